// The field-calibration correction: from one or two reference points it computes a temperature
// correction at each end of the input range and adds them to CurConf.SensorErrorMin and
// CurConf.SensorErrorMax, so that repeated field calibrations add up. Plain computation, no
// windows and no transmitter; the wizard (form_ErrorCorrection) writes the result back.
//
// A correction has the sign of the indicated temperature minus the actual one: a sensor that
// reads 0.5 degC too high needs +0.5 at both ends. Arithmetic is done in extended precision and
// every named value is kept as a single-precision float, as the stored configuration is.
#pragma once

#include "core/shared_state.h"

#include <cstdint>

namespace calvex {

// The points the user entered (degC, and the output signal in mA or V for a system correction).
struct ErrorCorrectionPoints {
    std::int16_t OnePoint = 0;   // -1 = one point: the same correction at both ends
    std::int16_t SensorMode = 0; // -1 = sensor correction (observed temperature), 0 = system (output signal)
    float PointX1 = 0;           // actual (sensor) or applied (system) temperature of the first point
    float PointY1 = 0;           // observed temperature (sensor) or output signal (system)
    float PointX2 = 0;
    float PointY2 = 0;
};

// The working values of one computation.
struct ErrorCorrectionWork {
    float TempAtMin = 0, TempAtMax = 0; // the range ends, degC
    float OutAtMin = 0, OutAtMax = 0;   // the output signal at the range ends
    float WorkY1 = 0, WorkY2 = 0;       // the readings after conversion
    float CorrMin = 0, CorrMax = 0;     // the corrections at the range ends, degC
};

// The output signal at the range minimum and maximum by output code: 4-20, 20-4, 0-20, 20-0 mA,
// 0-10, 2-10, 10-0, 10-2 V, and the configured OutMin/OutMax for the free ranges 2 and 9. Any
// other code gives 0 and 0.
void Out_AtRangeEnds(const TransConfRecord& conf, float& outAtMin, float& outAtMax);

// The two-point line: with the points (PointX1, WorkY1) and (PointX2, WorkY2) from actual
// temperature to output signal, CorrMin := A0 - TempAtMin and CorrMax := A1 - TempAtMax, where the
// line reaches OutAtMin at A0 and the line through (A0, OutAtMin) and the second point reaches
// OutAtMax at A1 (the caller negates both). Yields once to the event loop. False, with the
// corrections untouched, when a divisor is zero (equal readings at both points, or a second
// reading equal to the output at the range minimum).
bool Calc_Corrections(const ErrorCorrectionPoints& p, ErrorCorrectionWork& w);

// Why a computation gave no correction.
enum class ErrorCorrectionResult {
    Done,        // the corrections were added to CurConf
    NoDivisor,   // a divisor of the computation was zero: CurConf unchanged
    NotFinite,   // the points give no finite correction: CurConf unchanged
    TooLarge,    // a sum would pass ErrorCorrection_Limit: CurConf unchanged
};

// The largest sensor-error sum a range end may hold: a tenth of CurConf's input span, the bound
// the configuration editor puts on the sensor errors (a sum equal to it is allowed).
float ErrorCorrection_Limit();

// Whether a point's observed value can give a correction: a value within single precision whose
// temperature (the observed temperature itself for a sensor correction, degC; the temperature
// the output signal stands for on CurConf's range for a system correction) lies within
// ErrorCorrection_Limit of the actual temperature x. Decided on doubles. A system correction
// whose output ends are equal has no temperature to compare; the computation refuses it.
bool ErrorCorrection_PointUsable(bool sensorMode, float x, double observed);

// Computes the corrections for CurConf's range and output and adds them to
// CurConf.SensorErrorMin and CurConf.SensorErrorMax. Anything but Done leaves CurConf unchanged.
ErrorCorrectionResult Calc_ErrorCorrection(const ErrorCorrectionPoints& p, ErrorCorrectionWork& w);

// The refusal message of a computation that gave no correction.
QString ErrorCorrection_RefusalText(ErrorCorrectionResult result);
// The message of an observed value that ErrorCorrection_PointUsable refuses.
QString ErrorCorrection_PointRefusalText();

} // namespace calvex
