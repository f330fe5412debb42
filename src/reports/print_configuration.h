// The configuration report: one portrait page documenting the configuration in PrintConf (head,
// signal-chain diagram, "Sensor" and "Transmitter" sections) with the calibration protocol
// table and a signature line, drawn on the program-wide printer object.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace calvex {

// -1 when PrintConf was read from the transmitter, 0 when it comes from the PC; set by the print
// commands before the report.
extern std::int16_t PrintFromTrans;

// Prints the page and ends the document. The page is computed with TransConf holding a copy of
// PrintConf (the sensor signals of the protocol use the transmitter record); TransConf and the
// unit texts get back what they held before once the page is done. PrintConf.FileName is
// upper-cased when the file line is printed, PrintConf.TransText trimmed. Returns false when the
// printer failed (Printer().ErrorText() says why; the document is gone).
bool PrintConfiguration();

// The calibration protocol under the heading: column heads, nine rows, signature line.
void Print_CalibrationTable();
// A temperature sensor (or the custom thermocouple) whose output is linear in the sensor signal:
// PrintConf.InpType not 2, 4, 5 or 30 and PrintConf.LinType 1 or 2.
bool Test_PrintInputKind();

// ---- texts of the page (PrintConf and the unit texts in force) ----------------------------------

// The connection text of the "Sensor" section.
QString Print_ConnectionText();
// The linearisation text of the "Sensor" section.
QString Print_LinearisationText();
// The output on a sensor break or low isolation of value v (mA for a current output, V for a
// voltage output).
QString Print_BreakOutText(float v);
// The sensor-break text of a model 4 (its current or voltage value by the output type).
QString Print_Model4BreakText();
// The four lines of a transmitter text, cut at line breaks or after 44 characters of 45.
std::array<QString, 4> Cut_TransText(const QString& trimmedText);
// A temperature of the printed record in the display unit: x * 1.8 + 32 under the degF setting
// for a temperature input type, else as stored.
double Print_Temperature(float x);
// An engineering value of the printed record in the unit the page names: the custom
// thermocouple's (a temperature) x * 1.8 + 32 under the degF setting, every other as stored.
double Print_EngValue(float x);
// A sensor-error correction in the unit the page names: x * 1.8 under the degF setting for a
// temperature input type (a temperature difference), else as stored.
double Print_SensorError(float x);
// The column-3 value of the protocol row i (0..8); empty where the cell stays blank.
QString Print_TheoreticalOutput(int i);

} // namespace calvex
