// The computation shared by the configuration write and the correction write: the whole
// configuration area of WriteImage from CurConf and the calibration constants.
#pragma once

#include <functional>

namespace calvex {

// Clears WriteImage 0..1024, adds the sensor-error corrections to the input range, sets
// SignalAtMin, SignalAtMax and SignalAtMaxRaw for the range in force (the engineering range for
// a custom thermocouple and for a custom table of a linear input), runs the encoders in the
// transmitter's order (with controlBytes also byte 860, the connection word and the filter
// code 864), takes the corrections off the range again and writes the mirror.
// progress, when given, receives the fraction reached after each encoder step.
// False when the configuration was refused (CalcErrorCode set) or the coefficient read of the
// temperature-compensation byte failed (CommError -1); CurConf holds the user's range either way.
bool Calc_ConfigImage(bool controlBytes, const std::function<void(float)>& progress = {});

// Signals of the range lo..hi: SignalAtMax and SignalAtMaxRaw without, then SignalAtMin and
// SignalAtMax with the input-loading correction.
void Set_RangeSignals(float lo, float hi);

} // namespace calvex
