/*
 * Tests the polynomial fit of the shared CurConf record and its evaluation. Fit_LinPolynomial
 * reads LinType, InpMin, InpMax and the seven LinPoints from CurConf and writes the eight
 * LinPolyCoef values. Eval_LinPoly maps its input to a percentage of CurConf's input range and
 * returns 1000 times p of it; Eval_LinPolyRead does the same over TransConf's range. An empty
 * CurConf range is reported through the fake message sink, while an empty TransConf range is not.
 */
#include "gen1/lin_poly.h"
#include "printed.h"
#include "core/shared_state.h"
#include "straight_line_fit.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace calvex;
using calvex::test::MatchesPrinted;

namespace {

// p(x) of the fitted coefficients in double precision.
double P(double x)
{
    // Sums c_k x^k over the fitted float coefficients in double, as a reference for the residuals
    // checked below.
    double sum = 0, xn = 1;
    for (float c : LinPolyCoef) {
        sum += c * xn;
        xn *= x;
    }
    return sum;
}

// Compares all eight coefficients with their printed values; a failure names the coefficient as c0
// to c7.
void ExpectCoefficients(const char* const (&printed)[8])
{
    for (std::size_t k = 0; k < 8; ++k)
        EXPECT_TRUE(MatchesPrinted(LinPolyCoef[k], printed[k])) << "c" << k;
}

} // namespace

TEST(FitLinPolynomial, StraightLineGivesTheIdentity)
{
    test::FitStraightLine();
    EXPECT_NEAR(LinPolyCoef[1], 1.0f, 1e-6f);
    for (std::size_t k : {0u, 2u, 3u, 4u, 5u, 6u, 7u})
        EXPECT_NEAR(LinPolyCoef[k], 0.0, 1e-6 * std::pow(100.0, 1.0 - static_cast<double>(k))) << k;
    // 40 on the range 0 .. 100 is 40 %, p(40) = 40, and the result is in thousandths: 40000.
    EXPECT_EQ(Eval_LinPoly(40.0f), 40000.0f);
}

TEST(FitLinPolynomial, StepAtTheLastPointLevelsTheError)
{
    // Y = 0 at the first eight points and 100 at the last, from the points (LinType 3) or from
    // any other linearisation (the inner points are then 0).
    for (std::int16_t lin : {3, 0}) {
        CurConf.LinType = lin;
        CurConf.InpMin = 0.0f;
        CurConf.InpMax = 100.0f;
        // Zeroed points give the LinType 3 pass the same data as the other pass, so one expected
        // set of coefficients covers both iterations.
        CurConf.LinPoints.fill(0.0f);
        Fit_LinPolynomial();
        ExpectCoefficients({"-0.390625", "1.4380952", "-0.23955556", "0.015182222", "-4.7288889e-4",
                            "7.7368889e-6", "-6.3715556e-8", "2.0805079e-10"});
        // Every point is missed by 0.390625, alternately below and above.
        for (int i = 0; i < 9; ++i) {
            // The nine nodes are x = 12.5 i, from 0 to 100; only the last one is 100.
            const double y = i == 8 ? 100.0 : 0.0;
            const double sign = (i % 2 == 0) ? 1.0 : -1.0;
            // The 0.005 tolerance absorbs the single-precision coefficients; 0.390625 is 100 /
            // 256.
            EXPECT_NEAR(y - P(12.5 * i), sign * 0.390625, 0.005) << i;
        }
    }
}

TEST(FitLinPolynomial, TransmitterLinearisationIgnoresPointsAndRanges)
{
    struct Range { float inMin, inMax, outMin, outMax; };
    // The third range is empty on both sides, yet LinType 5 still yields the same coefficients.
    for (const Range& r : {Range{0, 100, 4, 20}, Range{-50, 300, 0, 10}, Range{5, 5, 4, 4}}) {
        CurConf.LinType = 5;
        CurConf.InpMin = r.inMin;
        CurConf.InpMax = r.inMax;
        CurConf.OutMin = r.outMin;
        CurConf.OutMax = r.outMax; // an empty output range does not stop the fit
        // These points differ from every other test, and they still do not change the result.
        CurConf.LinPoints = {1, 2, 3, 4, 5, 6, 7};
        Fit_LinPolynomial();
        ExpectCoefficients({"0.015625", "0.77219048", "-0.05552", "0.0021432889", "-4.48e-5", "5.2792889e-7",
                            "-3.2768e-9", "8.3220317e-12"});
    }
}

TEST(EvalLinPoly, RangeEndsAndEmptyRanges)
{
    CurConf.LinType = 0;
    CurConf.InpMin = 0.0f;
    CurConf.InpMax = 100.0f;
    // LinType 0 on 0 .. 100 reproduces the step fit above, so c0 = -0.390625.
    Fit_LinPolynomial();
    // At InpMin the value is 1000 c0, which misses 1000 Y_1 by 1000 E.
    EXPECT_EQ(Eval_LinPoly(0.0f), 1000.0f * LinPolyCoef[0]);
    EXPECT_TRUE(MatchesPrinted(Eval_LinPoly(0.0f), "-390.625"));
    TransConf.InpMin = 50.0f;
    TransConf.InpMax = 150.0f;
    // TransConf 50 .. 150 maps 50 to 0 % and 100 to 50 %, matching the edited side at 0 and 50.
    EXPECT_EQ(Eval_LinPolyRead(50.0f), Eval_LinPoly(0.0f));
    EXPECT_NEAR(Eval_LinPolyRead(100.0f), Eval_LinPoly(50.0f), 0.01f);
    EXPECT_TRUE(test::fakes().messages.shown.empty());

    CurConf.InpMax = CurConf.InpMin;
    // Each call on the empty range returns the 0 % value and adds one more message, so the count
    // goes 1, then 2.
    for (int call = 1; call <= 2; ++call) {
        EXPECT_EQ(Eval_LinPoly(33.0f), 1000.0f * LinPolyCoef[0]);
        ASSERT_EQ(test::fakes().messages.shown.size(), static_cast<std::size_t>(call));
        EXPECT_EQ(test::fakes().messages.shown.back().text, QStringLiteral("Parameter error div by zero"));
    }
    TransConf.InpMax = TransConf.InpMin;
    // The read side falls back to the same 0 % value but adds no message, so the count stays at 2.
    EXPECT_EQ(Eval_LinPolyRead(33.0f), 1000.0f * LinPolyCoef[0]);
    EXPECT_EQ(test::fakes().messages.shown.size(), 2u);
}

TEST(EvalLinPoly, ReadSideUsesTheLastFitOrZero)
{
    TransConf.InpMin = 0.0f;
    TransConf.InpMax = 10.0f;
    // This relies on the coefficients being zero when the test starts.
    EXPECT_EQ(Eval_LinPolyRead(7.0f), 0.0f); // no fit yet in this run
}
