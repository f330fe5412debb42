/*
 * Defines the shared curve values, each starting at zero, and the hook table, which
 * Reset_CurvesState leaves untouched.
 */
#include "curves/curve_state.h"

namespace calvex {

double CurveResult = 0;
std::int16_t ResScaleActive = 0;
float SignalAtMin = 0;
float SignalAtMax = 0;
std::int16_t CustLinDefined = 0;
float LinInMin = 0;
float LinInMax = 0;
float LinEngMin = 0;
float LinEngMax = 0;
// Default-constructed, so every hook stays nullptr until installed.
CurveDriverHooks CurveHooks;

void Reset_CurvesState()
{
    CurveResult = 0;
    ResScaleActive = 0;
    SignalAtMin = 0;
    SignalAtMax = 0;
    CustLinDefined = 0;
    LinInMin = 0;
    LinInMax = 0;
    LinEngMin = 0;
    LinEngMax = 0;
}

} // namespace calvex
