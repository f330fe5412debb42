// Program-wide values of the sensor curves: the last characteristic value, the switch of the
// first-generation resistance scaling, the range-end signals that the inversions take as their
// tolerance base, the published end points of the custom linearisation table, and the hooks
// through which the signal dispatch reaches the drivers' custom linearisations and corrections.
#pragma once

#include <cstdint>

namespace calvex {

// The last characteristic value in milli-units (milliohm, microvolt, or 1000 x the electrical
// input value). Not cleared between calls: a call that computes nothing works on the previous one.
extern double CurveResult;

// -1 once the first-generation parameter computation has run; never cleared during a run.
// While set, first-generation signals pass through the resistance scaling.
extern std::int16_t ResScaleActive;

// Sensor signals at the two ends of the input range last computed (ohm, mV, mA or V); callers
// set them for their range before inverting.
extern float SignalAtMin;
extern float SignalAtMax;

// End points of the custom linearisation table of CurConf: -1 while published, else 0;
// signals and engineering values at the first and the last pair.
extern std::int16_t CustLinDefined;
extern float LinInMin;
extern float LinInMax;
extern float LinEngMin;
extern float LinEngMax;

// Hook: the curve dispatch (curves) calls the drivers' custom linearisations and corrections of
// gen1 and gen2, which lie above it. Filled by Install_Hooks(); an empty hook behaves as "no
// linearisation / no correction" (the value itself in milli-units, or the signal unchanged).
struct CurveDriverHooks {
    // First generation: linearisation polynomial at T, milli-units.
    float (*Eval_LinPoly)(float T) = nullptr;
    float (*Eval_LinPolyRead)(float T) = nullptr;
    // First generation: the scaled signal of a characteristic value given in milli-units.
    float (*Scale_Resistance)(double V) = nullptr;
    float (*Scale_ResistanceRead)(double V) = nullptr;
    // Second generation: custom data-pair table at T, milli-units.
    double (*Interp_CustTable)(float T) = nullptr;
    double (*Interp_CustTableRead)(float T) = nullptr;
    // Second generation: input-loading correction of a signal.
    double (*Calc_InputLoadCorr)(float V, bool ApplyLoadCorr) = nullptr;
    double (*Calc_InputLoadCorrRead)(float V, bool ApplyLoadCorr) = nullptr;
};
extern CurveDriverHooks CurveHooks;

// Puts the values above (not the hooks) back to their start-of-run state.
void Reset_CurvesState();

} // namespace calvex
