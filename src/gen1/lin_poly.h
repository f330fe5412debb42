// The first-generation custom linearisation: a polynomial of degree 7 in the percentage of the
// input span, fitted through nine sample points (the seven entered points at 12.5 .. 87.5 %
// and the two range ends) so that its largest error over them is smallest.
#pragma once

#include <array>

namespace calvex {

// c0 .. c7 of p(x) = c0 + c1 x + .. + c7 x^7, x in percent of the span; 0 at start and kept
// from one fit to the next.
extern std::array<float, 8> LinPolyCoef;

// Fits LinPolyCoef to the sample points of CurConf (LinType 3: the entered points over the
// input range; LinType 5: the fixed transmitter-linearisation values; otherwise the two range
// ends with 0 between).
void Fit_LinPolynomial();

// 1000 x p(x) at x = (T - InpMin) / (InpMax - InpMin) x 100 of CurConf, in milli-units of the
// signal. An empty input range shows "Parameter error div by zero" and evaluates at x = 0.
float Eval_LinPoly(float T);

// The same on the range of TransConf; an empty range evaluates at x = 0 without a message.
float Eval_LinPolyRead(float T);

// Puts LinPolyCoef back to its start-of-run value.
void Reset_LinPolyState();

} // namespace calvex
