// Writing the edited configuration into a connected first-generation transmitter, and forcing
// its output for the calibration of downstream instruments.
#pragma once

#include <QString>
#include <cstdint>

namespace calvex {

// -1 when the last write was refused by its parameter computation (nothing written, the fixed
// message shown): the callers make no second attempt and show no communication message.
// The write sets the shared WriteRefused of link/transfer_state.h alike, so callers serving both
// generations test that one flag.
extern std::int16_t UlvoWriteRefused;
// The message of a refused computation.
QString Ulvo_RefusedText();

// Identifies the transmitter and, when it is the edited model and idle, writes CurConf: reads the
// calibration constants, computes and packs the parameter block, writes the blocks of the model
// with their read-backs and comparisons, and closes with ":J" ":F" on every path past the
// identification. CommError -1 on return when anything failed (nothing after the failure was
// written); the success message (ShowProgress not 0) only after a clean write.
void Ulvo_WriteConfig();

// Minutes of a forced output (0..30), set by the forced-output command before the call.
extern float ForceMinutesValue;
// The duration the transmitter is sent for ForceMinutesValue, in whole quarter-minutes (halves to
// even): 2.625 minutes are sent as 10, 2.5 minutes.
std::int32_t Ulvo_ForceQuarterMinutes();
// Forces the output to the low, middle and high ends of the configured output range for
// ForceMinutesValue minutes. A failed read of the calibration points, the output kind or type
// stops with ":J" and forces nothing; CommError -1 when anything failed.
void Ulvo_ForceOutput();
// Ends the transmitter's instrument-calibration (forced-output) mode.
void Quit_InstrumentCal();

// Start-of-run values of the flags above.
void Reset_UlvoWriteState();

} // namespace calvex
