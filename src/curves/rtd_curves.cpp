/*
 * Evaluates the resistance-thermometer curves in double precision and returns milliohm rounded to
 * Single. Calc_ResPt switches coefficient sets with the temperature standard. The nickel, D100 and
 * Ni120 curves keep one set and convert T to IPTS-68 instead, writing the converted value back
 * into the caller's T.
 */
#include "curves/rtd_curves.h"

#include "curves/temperature_scale.h"
#include "core/shared_state.h"

namespace calvex {

namespace {

// Read on every call, so a change of standard applies to the next evaluation.
bool Its90() { return AppSettings.TemperatureStandard != 0; }

// R0 (1 + A t + B t^2 [+ C (t - 100) t^3 at or below 0]) in ohm.
double CallendarVanDusen(double r0, double a, double b, double c, double t)
{
    double r = 1.0 + a * t + b * t * t;
    // The C term applies only at or below 0 degC; above that, the curve is the quadratic alone.
    if (t <= 0.0)
        r += c * (t - 100.0) * t * t * t;
    return r0 * r;
}

float MilliOhm(double ohm) { return static_cast<float>(ohm * 1000.0); }

// Single-set curves take the IPTS-68 temperature in IPTS-68 mode and leave it in T.
double SingleSetTemperature(float& T)
{
    if (!Its90())
        T = Conv_T90ToT68(T);
    return T;
}

} // namespace

float Calc_ResPt(float& T, float& Factor)
{
    const float r0 = Factor * 100.0f;
    Factor = r0;
    const double t = T;
    // Pt100 at 100 degC: 100 x (1 + 0.39083 - 0.005775) = 138.5055 ohm, returned as about
    // 138505.5.
    if (Its90())
        return MilliOhm(CallendarVanDusen(r0, 3.9083e-3, -5.775e-7, -4.183e-12, t));
    // IEC 751:1983, its C term written out: -100 C t^3 + C t^4.
    double ohm = r0 * (1.0 + 3.90802e-3 * t + -5.802e-7 * t * t);
    if (t <= 0.0)
        ohm += r0 * (4.2735e-10 * t * t * t - 4.2735e-12 * t * t * t * t);
    return MilliOhm(ohm);
}

float Calc_ResNi(float& T, float& Factor)
{
    const double t = SingleSetTemperature(T);
    const double t2 = t * t;
    const double ohm = 100.0 + 0.5485 * t + 6.65e-4 * t2 + 2.805e-9 * t2 * t2 - 2e-15 * t2 * t2 * t2;
    // Factor scales the whole polynomial, so at 0 degC Ni100 gives 100000 and Ni1000 1000000
    // milliohm.
    return static_cast<float>(static_cast<double>(Factor) * 1000.0 * ohm);
}

float Calc_ResPt3903(float& T)
{
    return MilliOhm(CallendarVanDusen(100.0, 3.9619e-3, -5.8914e-7, -5.8712e-12, T));
}

float Calc_ResD100(float& T)
{
    const double t = SingleSetTemperature(T);
    return MilliOhm(CallendarVanDusen(100.0, 3.974973e-3, -5.8973e-7, -4.53e-12, t));
}

float Calc_ResNi120(float& T)
{
    static constexpr double c[] = {119.9590236222,       0.7079669256826,      8.78496006365e-4,
                                   2.66513095873e-6,     -2.421829544756e-8,   1.020733426075e-10,
                                   -1.313959493086e-13};
    const double t = SingleSetTemperature(T);
    double ohm = 0.0;
    double tn = 1.0;
    for (double cn : c) {
        ohm += cn * tn;
        tn *= t;
    }
    return MilliOhm(ohm);
}

float Calc_ResCu10(float& T)
{
    const double t = T;
    double ohm;
    // The pieces meet: at -50 both the lower and the middle piece give 9.035 x 0.786285, and at
    // 150 the upper piece starts at 9.035 x 1.641145, where the middle ends. Each boundary belongs
    // to the piece above it.
    if (t < -50.0) {
        const double u = t + 200.0;
        ohm = 9.035 * 0.117058 * (1.0 + 0.0392313 * u - 7.45044e-6 * u * u);
    } else if (t < 150.0) {
        ohm = 9.035 * (1.0 + 0.0042743 * t);
    } else {
        const double u = t - 150.0;
        ohm = 9.035 * 1.641145 * (1.0 + 0.00262628 * u + 2.43732e-8 * u * u);
    }
    return MilliOhm(ohm);
}

} // namespace calvex
