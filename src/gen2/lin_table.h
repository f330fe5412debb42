// The linearisation table of a second-generation transmitter: up to 40 points that map input
// counts to output DAC counts piecewise linearly. For a sensor curve (or the custom polynomials)
// it is fitted adaptively: from the two end points, the sample of 1001 with the largest
// temperature error is inserted until that error is at most 1e-4 of the signal span or the
// table has 40 points.
#pragma once

#include <array>
#include <cstdint>

namespace calvex {

constexpr int kFitSamples = 1001;
constexpr int kLinTableMax = 40;

// Work state of the fit, kept between fits (a polynomial fit for another LinType works on the
// samples left by the previous one).
extern std::array<double, kFitSamples> FitTemp;   // sample temperatures (engineering values)
extern std::array<double, kFitSamples> FitSignal; // sample signals
extern std::array<double, kFitSamples> FitInterp; // temperature interpolated through the table
extern std::array<double, kFitSamples> FitError;  // abs(FitTemp - FitInterp)
extern double FitMaxError;     // largest eligible error of the last search
extern double FitWorstSignal;  // its signal
extern std::int16_t FitWorstIndex; // its sample

// Builds the table in CurConf (or, for the custom thermocouple, in a copy reduced by the
// reference signal) and stores byte 79 (points - 1), the input words at 80 + 2i and the output
// words at 168 + 2i. Expects the corrected range in CurConf and SignalAtMin / SignalAtMax set.
// Refuses 105 when the table cannot be scaled.
void Calc_LinTable();

// Walks the samples through the table of CurConf and finds the worst eligible one.
void Find_MaxFitError();
// Inserts the worst sample where its signal lies strictly between two points; false (and the
// table unchanged) when there is no such place.
bool Insert_FitPoint();

// Fits the table of CurConf to the custom polynomials over EngMin..EngMax.
void Build_PolyCurve();
// The custom polynomial (sections of CurConf.CustPoly) at x; 0 outside the sections.
double Eval_CustPoly(double x);
// The same on the cold-junction sections CurConf.CustCJCPoly.
double Eval_CustCJCPoly(double x);

// Start-of-run values of the fit state.
void Reset_LinTableState();

} // namespace calvex
