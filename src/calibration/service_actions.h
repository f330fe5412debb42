// The workshop functions behind the about box's service controls, without windows: reading and
// poking the calibration constants of a first-generation memory image, the display block, the
// two loggers of live registers, the output-DAC frames, the Pt100/T table and the memory dumps.
//
// Files go to the service-output folder (settings key ServiceDir, else the saving folder) under
// their fixed names; text lines end in CR LF and are written in Windows-1252. A file that cannot
// be written is reported by the caller with Service_FileErrorText(); nothing of the action runs.
// Frames that fail leave CommError at -1 and the action goes on with its next step.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace calvex {

// ---- files ----------------------------------------------------------------------------------
// The folder the service files go to, ending in "/".
QString Service_Folder();
QString Service_FilePath(const QString& name);
inline constexpr char kServiceDumpFull[] = "e2prom.log";  // ReadImage 0..172
inline constexpr char kServiceDumpConst[] = "eeprom.log"; // ReadImage 8..47
inline constexpr char kServiceLog[] = "logg.log";         // both loggers, appended
inline constexpr char kServiceTable[] = "emk.txt";        // the Pt100/T table
// The message for a file that could not be written: LangText[231] and the path on its own line.
QString Service_FileErrorText(const QString& path);

// Replaces (or, with append, extends) the file with the lines, each ended by CR LF. False when
// the file could not be opened or written.
bool Write_ServiceLines(const QString& path, const QStringList& lines, bool append = false);

// The dump lines: i, four blanks, ReadImage[i] for i = 0..172; three blanks, i, three blanks,
// ReadImage[i] for i = 8..47.
QStringList Dump_FullLines();
QStringList Dump_ConstLines();

// ---- the calibration-constant boxes ---------------------------------------------------------
enum class ServiceCodec { Long24, Word16, Float24 };
struct ServiceField {
    const char* box;   // the text box that shows it
    const char* label; // the caption beside it
    int addr;          // byte address in D
    ServiceCodec codec;
};
// Text4 .. Text15 and Text19 .. Text21 of the constant block (D 8..47, D 740..751).
const std::array<ServiceField, 15>& ServiceConstFields();
// The temperature-compensation coefficients Text1 .. Text3 (3-byte floats at D 728, 731, 734).
const std::array<ServiceField, 3>& ServiceCoefFields();

// The value of a field in ReadImage as its box shows it.
QString Service_FieldText(const ServiceField& f);
// Stores a box text into WriteImage at the field by its codec. An integer is the text rounded
// half to even; it must fit its field (24-bit: -8388608..16777215, word: 0..65535). False, with
// nothing stored, when the text is no number or does not fit.
bool Service_StoreField(const ServiceField& f, const QString& text);

// Sends the fixed frames that open and close access to D around the service reads and writes.
void Service_OpenAccess();
void Service_CloseAccess();

// ---- single actions -------------------------------------------------------------------------
// The display block of a display range (the service panel sends the built-in range 0..100):
// bytes 760..769 of WriteImage; 770 and 771 stay as they are. The configuration's display
// encoder (Encode_DisplayScaling) on the nominal output counts 8215..41075, the ends without the
// configuration's offset; nothing for a range it cannot hold.
std::optional<std::array<std::uint8_t, 10>> Calc_DisplayBlock(float low, float high);
// ":I", the block of 0..100 into WriteImage 760..769, the 12 bytes D 760..771 written, ":J".
void Send_DisplayBlock();

// The single measurement of the 100-ohm calibration step's A/D configuration: the signed 24-bit
// value of the reply (ValLong as the decoder left it when the frame failed).
std::int32_t Service_SingleMeasurement();

// One ':C' read of four live bytes at addr; ValLong := the signed 24-bit value of the reply
// (unchanged when the frame failed).
std::int32_t Service_ReadLive24(int addr);

// The output logger's line of one reading: the number as the old run time printed it (a blank
// in place of the sign of a value that is not negative, and a trailing blank).
QString Service_LogNumber(std::int32_t value);

// The Pt100/T table: the heading "DegC" TAB "Pt100", then for i = 0..500 the count i, the Pt100
// resistance and the T thermocouple voltage at i / 10 degC under ITS-90, each with two decimals
// in the user's number format. CurConf and the temperature-scale setting are left as they were.
QStringList Pt100_TableLines();

} // namespace calvex
