// A first-generation customised sensor linearisation whose points lie on a straight line over
// the input range 0 .. 100: the fit gives p(x) = x.
#pragma once

#include "gen1/lin_poly.h"
#include "core/shared_state.h"

namespace calvex::test {

inline void FitStraightLine()
{
    CurConf.LinType = 3;
    CurConf.InpMin = 0.0f;
    CurConf.InpMax = 100.0f;
    CurConf.LinPoints = {12.5f, 25.0f, 37.5f, 50.0f, 62.5f, 75.0f, 87.5f};
    Fit_LinPolynomial();
}

} // namespace calvex::test
