// Inversions of the sensor characteristic by bisection, all in single precision and each with
// a fixed limit on the number of halvings.
#pragma once

namespace calvex {

// Temperature in [CurConf.InpMin, CurConf.InpMax] at which Calc_SensorSignal (without loading
// correction) gives Target; tolerance 1e-5 of SignalAtMax - SignalAtMin; at most 501 halvings.
float Calc_TempFromSignal(float Target);

// Engineering value in [LinEngMin, LinEngMax] at which Calc_SensorSignal gives Target;
// tolerance 1e-8 of SignalAtMax - SignalAtMin; at most 501 halvings.
float Calc_TempFromSignalLim(float Target);

// Temperature of a Pt100 of resistance R ohm, within -100 .. 100 degC, to 0.01 ohm; at most
// 1001 halvings.
float Calc_Pt100TempFromRes(double R);

// Halving limits (the first evaluation is not a halving).
constexpr int kSignalBisectionLimit = 501;
constexpr int kPt100BisectionLimit = 1001;

} // namespace calvex
