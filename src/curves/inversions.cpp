#include "curves/inversions.h"

#include "curves/curve_state.h"
#include "curves/rtd_curves.h"
#include "curves/sensor_signal.h"
#include "core/shared_state.h"

#include <cmath>

namespace calvex {

namespace {

// Bisection of the rising characteristic between lo and hi, starting at the midpoint. Stops
// when the signal is within tol of the target or after the halving limit, and returns the last
// point evaluated. A target that cannot be met (outside the interval's signals, or not a
// number) runs into the limit and ends next to one end; a tolerance that is zero, negative or
// not a number never stops the search early.
float Bisect(float target, float lo, float hi, float tol)
{
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return std::isfinite(lo) ? lo : (std::isfinite(hi) ? hi : 0.0f);
    float mid = (hi - lo) / 2.0f + lo;
    float sig = Calc_SensorSignal(mid, false);
    for (int count = 0; count < kSignalBisectionLimit; ++count) {
        const float d = std::fabs(target - sig);
        if (d <= tol)
            break;
        if (sig < target) {
            lo = mid;
            mid = mid + (hi - mid) / 2.0f;
        } else {
            hi = mid;
            mid = lo + (mid - lo) / 2.0f;
        }
        sig = Calc_SensorSignal(mid, false);
    }
    return mid;
}

float Tolerance(double fraction)
{
    const float span = SignalAtMax - SignalAtMin;
    return static_cast<float>(static_cast<double>(span) * fraction);
}

float Pt100(float t)
{
    float factor = 1.0f; // Calc_ResPt replaces it with R0
    return static_cast<float>(static_cast<double>(Calc_ResPt(t, factor)) / 1000.0);
}

} // namespace

float Calc_TempFromSignal(float Target)
{
    return Bisect(Target, CurConf.InpMin, CurConf.InpMax, Tolerance(1e-5));
}

float Calc_TempFromSignalLim(float Target)
{
    return Bisect(Target, LinEngMin, LinEngMax, Tolerance(1e-8));
}

float Calc_Pt100TempFromRes(double R)
{
    constexpr double kTol = static_cast<double>(0.01f);
    float t = 0.0f;
    float lo = -100.0f;
    float hi = 100.0f;
    float rt = Pt100(t);
    for (int count = 0;; ++count) {
        if (std::fabs(R - static_cast<double>(rt)) <= kTol)
            break;
        if (static_cast<double>(rt) < R) {
            lo = t;
            t = t + (hi - t) / 2.0f;
        } else {
            hi = t;
            t = lo + (t - lo) / 2.0f;
        }
        rt = Pt100(t);
        if (count + 1 >= kPt100BisectionLimit)
            break;
    }
    return t;
}

} // namespace calvex
