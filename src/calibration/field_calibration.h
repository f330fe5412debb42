// Field calibration: the command that opens the error-correction wizard, the point checks and
// temperature texts of the wizard, and the write-back of the corrected configuration through the
// writer of the transmitter's generation.
#pragma once

#include <QString>
#include <cstdint>

namespace calvex {

// Miscellaneous > Error Correction and the tool-bar button: password, identification, then the
// wizard modally; LangErr[81] for a transmitter in instrument calibration or forced output,
// the communication message for no answer.
void FieldCal_Command();

// ---- temperatures as the wizard shows and takes them ------------------------------------------
// degC: the shortest text of the single; degF: t x 1.8 + 32 rounded to a whole degree (halves to
// the even neighbour). By AppSettings.TemperatureUnit (1 = degC).
QString FieldCal_ShownTemperature(float degC);
// A typed temperature in degC (degF converted with (v - 32) / 1.8).
float FieldCal_TypedTemperature(double value);

// ---- the point checks (against CurConf's range) -----------------------------------------------
// 0 when accepted, else the index of the LangErrCorr message: one point 16 (outside the range),
// two points 17 (outside the lower half).
int FieldCal_CheckFirstPoint(bool onePoint, float x1);
// 0 when x2 lies between x1 + half the span and the range maximum, else 18.
int FieldCal_CheckSecondPoint(float x1, float x2);

// ---- the write-back ---------------------------------------------------------------------------
// Writes CurConf (the corrections already added) back by the generation of ConnectedTransType,
// with the flags of the wizard's identification: the rotary-switch test of models 0 and 10, the
// linearisation check, the offer to save a changed configuration, the editor's write question,
// one retry of a failed write to a matching idle transmitter, and the messages of a failure.
void Write_ErrorCorrection();

} // namespace calvex
