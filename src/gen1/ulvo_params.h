// The first-generation parameter block. A first-generation transmitter does no linearisation,
// scaling or range selection of its own: it runs on a block of numbers that the PC computes from
// the edited configuration (CurConf) and the transmitter's own basic-calibration constants
// (CalConst), and that the configuration write stores in its D memory (ulvo_image.h).
//
// Calc_UlvoParams computes the whole block in a fixed order; each piece below can also be run on
// its own from CurConf, CalConst and the two range-end signals (SignalAtMin, SignalAtMax). A
// degenerate input (an uncalibrated transmitter, an empty range, an input or output type without
// a rule, a value that does not fit its memory field, anything not finite) refuses the whole
// computation: the result is false, CurConf reads as edited, UlvoParams keeps its earlier values
// and nothing is packed.
#pragma once

#include <cstdint>

namespace calvex {

// Calibration values of a first-generation transmitter, read from D 0..51 or measured by basic
// calibration. Counts are A/D or DAC counts; model 3 keeps its current-input counts in the slots
// of the resistance counts (Cnt4mA = Cnt100R, Cnt8mA = Cnt200R, Cnt40mA = Cnt1000R).
struct CalConstRec {
    std::int32_t Cnt5000R = 0; // D 3, model 4
    std::int32_t Dac2V = 0;    // D 6, model 4
    std::int32_t Dac10V = 0;   // D 8, model 4
    std::int32_t Cnt100R = 0;  // D 10
    std::int32_t Cnt4mA = 0;   // D 10, model 3
    std::int32_t Cnt200R = 0;  // D 13
    std::int32_t Cnt8mA = 0;   // D 13, model 3
    std::int32_t Cnt1000R = 0; // D 16
    std::int32_t Cnt40mA = 0;  // D 16, model 3
    std::int32_t Cnt50mV = 0;  // D 19
    std::int32_t Cnt20mA = 0;  // D 22
    std::int32_t CntCjc = 0;   // D 25
    float CalTermTemp = 0;     // D 28, degC
    std::int32_t Dac4mA = 0;   // D 32
    std::int32_t Dac20mA = 0;  // D 34
    std::int32_t CntA5 = 0;    // D 36, not on models 0 and 10
    std::int32_t Cnt5V = 0;    // D 39, model 4
};
extern CalConstRec CalConst;
// Multiplies the six counts that depend on the mains frequency (Cnt100R, Cnt200R, Cnt1000R,
// Cnt50mV, Cnt20mA, CntCjc) by factor, rounded to whole counts (halves to even): 545 / 655 turns
// the 50 Hz counts of a rotary-switch model into its 60 Hz ones, 655 / 545 back.
void Scale_MainsReadings(double factor);

// The computed parameter values, packed into D 52..159 (D 52..143 on models 0 and 10).
struct UlvoParamsRec {
    std::int32_t RangeConst1 = 0, RangeConst2 = 0, RangeConst3 = 0;
    float OutScale = 0;
    std::int32_t ZeroDac = 0;
    std::int32_t SavedInpType = 0;
    float SavedInpMin = 0;
    float SavedInpMax = 0;
    std::int32_t BreakDac = 0;  // sensor-break (or limit) output DAC count / 256
    std::int32_t LowIsoDac = 0; // low-isolation output DAC count / 256
    std::int32_t AdCode1 = 0, AdCode2 = 0, AdCode3 = 0, AdCode4 = 0, AdCode5 = 0, AdCode6 = 0;
    std::int32_t Flags1 = 0, Flags2 = 0;
    float Gain = 0;
    std::int32_t ZeroOffset = 0;
    std::int32_t Breakpoint1 = 0, Breakpoint2 = 0, Breakpoint3 = 0, Breakpoint4 = 0, Breakpoint5 = 0,
                 Breakpoint6 = 0, Breakpoint7 = 0;
    float CjcSlope1 = 0, CjcSlope2 = 0, CjcSlope3 = 0;
    std::int32_t CjcIntercept1 = 0, CjcIntercept2 = 0, CjcIntercept3 = 0;
    std::int32_t CjcCount25 = 0, CjcCount50 = 0;
    float CurrentTerm1 = 0, CurrentTerm2 = 0, InvCntA5 = 0; // not kept by models 0 and 10

    // AdCode1 .. AdCode6 by number 1..6, Breakpoint1 .. Breakpoint7 by number 1..7.
    std::int32_t& AdCode(int n);
    std::int32_t AdCode(int n) const;
    std::int32_t& Breakpoint(int n);
    std::int32_t Breakpoint(int n) const;
};
extern UlvoParamsRec UlvoParams;

// Computes UlvoParams (and, on model 4, packs the output-limit DAC counts at D 248 and D 250)
// for CurConf from CalConst. Sets ResScaleActive for the rest of the run, and leaves SignalAtMin,
// SignalAtMax and LinPolyCoef at this range's values. Works on the range shifted by the sensor
// errors and leaves CurConf exactly as edited. False when the configuration cannot be computed
// for this calibration: UlvoParams and WriteImage are then as before.
bool Calc_UlvoParams();

// The pieces, each run on CurConf (range already shifted), CalConst, SignalAtMin/SignalAtMax
// and earlier results of the same computation; false where their arithmetic has no result.
// The current-input shunt in ohm (5 on models 0 and 10, else 10).
double Ulvo_Shunt();
// Range constants 1..3, with the isolation threshold in RangeConst2 where monitored.
bool Calc_RangeConsts();
// The isolation threshold for IsoResLimit a (kOhm): rotary-switch model or not, thermocouple or not.
std::int32_t Calc_IsoThreshold(double a, bool rotaryModel, bool thermocouple);
// Does CurConf carry a custom linearisation that the polynomial fit must follow?
bool Needs_LinPolyFit();
// Gain and zero offset from the calibration count of the matching A/D range.
bool Calc_GainZero();
// Output scale and zero DAC.
bool Calc_OutputScale();
// Linearisation breakpoints 1..7.
bool Calc_LinBreakpoints();
// A/D register codes 1..6.
bool Calc_AdCodes();
// Flag bytes 1 and 2.
bool Calc_FlagBytes();
// Low-isolation output, then sensor-break or limit output (DAC count / 256).
bool Calc_OutputDacs();
// The cold-junction counts that stand for 0, 25, 50 and 75 degC, from the calibration count; false
// when the calibration leaves no scale or two of them coincide.
struct CjcCounts {
    std::int32_t c0 = 0, c25 = 0, c50 = 0, c75 = 0;
};
bool Calc_CjcCounts(CjcCounts& out);
// Cold-junction counts at 25 and 50 degC, and the thermocouples' cold-junction lines.
bool Calc_CjcConstants();
// Current terms and 1 / CntA5 (models other than 0 and 10).
bool Calc_CurrentTerms();

// The DAC counts of model 4's output limits (D 248, D 250) for CurConf's output type; false for an
// output type without a rule or a count that does not fit.
bool Calc_LimitDacs(std::int32_t& minDac, std::int32_t& maxDac);

// Start-of-run values of CalConst and UlvoParams.
void Reset_UlvoState();

} // namespace calvex
