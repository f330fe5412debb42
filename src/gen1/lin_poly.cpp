#include "gen1/lin_poly.h"

#include "platform/platform.h"
#include "core/shared_state.h"

#include <cmath>
#include <cstddef>

namespace calvex {

std::array<float, 8> LinPolyCoef{};

namespace {

constexpr std::size_t kPoints = 9;

// The transmitter linearisation's fixed sample values (the first is 0, not 4).
constexpr float kTransmitterLinY[kPoints] = {0.0f, 4.25f, 5.0f, 6.25f, 8.0f, 10.25f, 13.0f, 16.25f, 20.0f};

// Degree-7 polynomial with equal and alternating errors at the nine points:
// p(X_i) + (-1)^i E = Y_i. The eighth divided difference of Y - E s vanishes, which gives E;
// the Newton form of Y - E s through the first eight points then passes through all nine and
// is turned into the power form.
std::array<float, 8> MinimaxFit(const float (&xs)[kPoints], const float (&ys)[kPoints])
{
    using Real = long double;
    Real x[kPoints], y[kPoints], s[kPoints];
    for (std::size_t i = 0; i < kPoints; ++i) {
        x[i] = xs[i];
        y[i] = ys[i];
        s[i] = (i % 2 == 0) ? 1 : -1;
    }
    // Eighth divided differences of Y and of the signs.
    Real ddY = 0, ddS = 0;
    for (std::size_t i = 0; i < kPoints; ++i) {
        Real w = 1;
        for (std::size_t j = 0; j < kPoints; ++j) {
            if (j != i)
                w *= x[i] - x[j];
        }
        ddY += y[i] / w;
        ddS += s[i] / w;
    }
    const Real e = ddY / ddS;
    // Newton coefficients of g = Y - E s over the first eight points.
    constexpr std::size_t n = kPoints - 1;
    Real a[n];
    for (std::size_t i = 0; i < n; ++i)
        a[i] = y[i] - e * s[i];
    for (std::size_t k = 1; k < n; ++k) {
        for (std::size_t i = n - 1; i >= k; --i)
            a[i] = (a[i] - a[i - 1]) / (x[i] - x[i - k]);
    }
    // Power form by nested multiplication: p = a0 + (x - x0)(a1 + (x - x1)(a2 + ...)).
    Real c[n] = {};
    c[0] = a[n - 1];
    std::size_t degree = 0;
    for (std::size_t k = n - 1; k-- > 0;) {
        // c := c * (x - x_k) + a_k
        for (std::size_t d = degree + 1; d > 0; --d)
            c[d] = c[d - 1] - x[k] * c[d];
        c[0] = a[k] - x[k] * c[0];
        ++degree;
    }
    std::array<float, 8> out{};
    for (std::size_t k = 0; k < n; ++k)
        out[k] = static_cast<float>(c[k]);
    return out;
}

// Sum of x^k c_k for k = 0..7, rounded to a Single after every term, times 1000.
float EvalAt(float x)
{
    float sum = 0.0f;
    for (int k = 0; k < 8; ++k) {
        const double xk = (k == 0) ? 1.0 : std::pow(static_cast<double>(x), k);
        sum = static_cast<float>(static_cast<double>(sum) + xk * static_cast<double>(LinPolyCoef[static_cast<std::size_t>(k)]));
    }
    return static_cast<float>(static_cast<double>(sum) * 1000.0);
}

float PercentOfSpan(float T, float inpMin, float inpMax)
{
    const double span = static_cast<double>(inpMax) - static_cast<double>(inpMin);
    return static_cast<float>((static_cast<double>(T) - inpMin) / span * 100.0);
}

} // namespace

void Fit_LinPolynomial()
{
    const TransConfRecord& c = CurConf;
    float xs[kPoints];
    float ys[kPoints];
    for (std::size_t i = 0; i < kPoints; ++i)
        xs[i] = 12.5f * static_cast<float>(i);
    if (c.LinType == 5) {
        // The output range plays no part in these values, so an empty one does not stop the fit.
        for (std::size_t i = 0; i < kPoints; ++i)
            ys[i] = kTransmitterLinY[i];
    } else {
        ys[0] = c.InpMin;
        ys[kPoints - 1] = c.InpMax;
        const double span = static_cast<double>(c.InpMax) - static_cast<double>(c.InpMin);
        for (std::size_t i = 1; i + 1 < kPoints; ++i) {
            ys[i] = c.LinType == 3 ? static_cast<float>(c.InpMin + span * c.LinPoints[i - 1] / 100.0) : 0.0f;
        }
    }
    LinPolyCoef = MinimaxFit(xs, ys);
}

float Eval_LinPoly(float T)
{
    if (CurConf.InpMax - CurConf.InpMin == 0.0f) {
        platform::MsgBox(QStringLiteral("Parameter error div by zero"), platform::OkOnly);
        return EvalAt(0.0f);
    }
    return EvalAt(PercentOfSpan(T, CurConf.InpMin, CurConf.InpMax));
}

float Eval_LinPolyRead(float T)
{
    // A transmitter record with an empty range is evaluated at 0 % like the edited one; the
    // live views call this on every reading, so no message here.
    if (TransConf.InpMax - TransConf.InpMin == 0.0f)
        return EvalAt(0.0f);
    return EvalAt(PercentOfSpan(T, TransConf.InpMin, TransConf.InpMax));
}

void Reset_LinPolyState() { LinPolyCoef.fill(0.0f); }

} // namespace calvex
