// Outcome flags that the drivers' transfers leave for their callers, and the calibration flow
// state shared by the calibration steps of both generations and the calibration windows.
#pragma once

#include <QString>
#include <cstdint>

namespace calvex {

// -1 when the last configuration write was refused by its own computation (nothing was sent
// past the opening frames): the callers neither retry it nor report a communication error.
// The writes clear it when they start.
extern std::int16_t WriteRefused;

// Calibration flow: -1 = aborted; answer code of the last calibration message box; -1 after
// both confirmations and the opening frames; -1 ends a step loop; the value typed in a step;
// the DAC counts added in the last trim pass.
extern std::int16_t CalAbort;
extern std::int16_t CalMsgAnswer;
extern std::int16_t CalProceed;
extern std::int16_t CalLoopDone;
extern float CalEntryValue;
extern double DacCorrection;

// The opening of a basic calibration of either generation: the two questions (LangErr 43 and 83,
// Yes / No with the icon given, a platform::MsgStyle), then ":I" and ":D" (open access).
// CalProceed -1 when both were answered Yes and ":D" went through; a failed ":I" or ":D" sets
// CalAbort -1 (after a failed ":D" CalProceed stays 0).
void Confirm_BasicCalibration(int icon);

// The terminal temperature that a basic calibration of either generation asks for, in the unit of
// the temperature setting. The prompt's label names that unit ("Terminal temperature (°F)").
QString CalTermTemp_Label();
// Accepted strictly between 15 and 35 degC (the typed value converted to degC first).
bool CalTermTemp_Accepted(float degC);
// The refusal of a value outside that range, with the range in the unit it was typed in (59-95 °F
// under degF).
QString CalTermTemp_RangeText();

// A calibration's readings are taken from here on: from now until its results are saved, every
// frame that comes on the line must be taken by the exchange it answers.
void Cal_MarkReadingsStart();
// Before a calibration's results are saved: tells whether every frame since the readings began was
// taken by the exchange it answers; when a reply did not come in time meanwhile, only after the
// line has been quiet for the reply time-out (that reply has come by then). When a frame was not
// taken, the readings cannot be trusted: CommError := -1 with that reason, and false. True when
// no readings were marked.
bool Cal_ReadingsInStep();

// Start-of-run values.
void Reset_TransferState();

} // namespace calvex
