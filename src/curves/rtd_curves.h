// Resistance of the resistance-thermometer types at a temperature, in milliohm (Single).
// AppSettings.TemperatureStandard is read at every call: non-zero ITS-90, 0 IPTS-68.
#pragma once

namespace calvex {

// Platinum, Callendar-Van Dusen with R0 = 100 x Factor (1 Pt100, 10 Pt1000, PtXR0/100 PtX);
// IEC 60751 coefficients in ITS-90 mode, IEC 751:1983 in IPTS-68 mode. T is not changed;
// Factor receives R0 in ohm, so every caller sets it again before each call.
float Calc_ResPt(float& T, float& Factor);

// Nickel (Ni100 Factor 1, Ni1000 Factor 10). In IPTS-68 mode T is first converted to IPTS-68
// and the converted value stays in T. Factor is not changed.
float Calc_ResNi(float& T, float& Factor);

// Platinum 100 ohm with its own coefficients (input code 23); the same in both modes.
float Calc_ResPt3903(float& T);

// Platinum "D100" (input code 19); in IPTS-68 mode T is converted and stays converted.
float Calc_ResD100(float& T);

// Nickel "Ni120 Edison7" (input code 22); in IPTS-68 mode T is converted and stays converted.
float Calc_ResNi120(float& T);

// Copper "Cu10", 9.035 ohm at 0 degC, in three pieces; the same in both modes, T not changed.
float Calc_ResCu10(float& T);

} // namespace calvex
