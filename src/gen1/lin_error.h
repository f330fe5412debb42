// The linearisation-error check before a first-generation write. The transmitter's broken line of
// eight segments follows a thermocouple curve well where the curve is nearly straight, less well
// at the bottom of a wide range; the check estimates that error for a thermocouple range with
// standard linearisation and, from 0.3 % of span on, tells the user above which temperature it
// stays within 0.2 % and how large it grows below. It is informational only.
#pragma once

#include <QString>

namespace calvex {

// Runs the check on CurConf as edited (not shifted by the sensor errors) and shows its message
// when due. Leaves SignalAtMin and SignalAtMax at the signals of this range.
void Check_LinError();

// The largest error E (percent of span) and T_E, the temperature (degC) of the last point above
// the threshold: what the check finds, without a message. E is 0 when nothing exceeded it or the
// configuration is not checked.
struct LinErrorResult {
    float E = 0.0f;
    float TE = 0.0f;
};
LinErrorResult Find_LinError();

// The message for E and T_E; temperatureUnit 0 writes degF, anything else degC.
QString Format_LinErrorText(float E, float TE, int temperatureUnit);

} // namespace calvex
