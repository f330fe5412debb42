/*
 * These tests cover the inverse of the sensor characteristic. Calc_TempFromSignal halves the
 * InpMin..InpMax interval until the signal is within a tolerance taken from
 * SignalAtMax−SignalAtMin, or until kSignalBisectionLimit halvings have passed. The tests also
 * cover the limited variant over a custom table, Calc_Pt100TempFromRes, and the rise and
 * invertibility of every characteristic over its limits. The fixture routes each evaluation
 * through CountingScale by replacing CurveHooks.Scale_Resistance, and HookGuard puts the hooks
 * back after each test. SignalAtMin and SignalAtMax must be set before a search.
 */
#include "curves/curve_state.h"
#include "curves/inversions.h"
#include "curves/rtd_curves.h"
#include "curves/sensor_signal.h"
#include "gen2/cust_table.h"
#include "printed.h"
#include "core/shared_state.h"
#include "support/hook_guard.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace calvex;

namespace {

// Counts the evaluations of the characteristic: a first-generation record with the resistance
// scaling switched on passes every evaluation through the scaling hook, which counts here.
int gEvaluations = 0;
// The hook in place before the fixture's swap; CountingScale passes every call on to it.
float (*gRealScale)(double) = nullptr;
float CountingScale(double v)
{
    ++gEvaluations;
    return gRealScale(v);
}

class Inversion : public ::testing::Test {
protected:
    void SetUp() override
    {
        // saved_ is built before SetUp runs, so the guard has already captured the original hooks
        // before this replacement.
        gRealScale = CurveHooks.Scale_Resistance;
        CurveHooks.Scale_Resistance = &CountingScale;
        gEvaluations = 0;
        AppSettings.TemperatureStandard = 1;
        CurConf.TransType = 1;
        CurConf.InpType = 0;
        CurConf.InpMin = 0.0f;
        CurConf.InpMax = 200.0f;
        ResScaleActive = -1; // a Pt100 never reaches the scaled range
        SignalAtMin = Calc_SensorSignal(CurConf.InpMin);
        SignalAtMax = Calc_SensorSignal(CurConf.InpMax);
        // Reset again because the two signal evaluations above went through the counting hook.
        gEvaluations = 0;
    }
    test::HookGuard<CurveDriverHooks> saved_{CurveHooks};
};

} // namespace

TEST_F(Inversion, TargetAtTheFirstMidpointStopsAtOnce)
{
    // 138.5055 is the signal at 100, the midpoint of 0..200, so the first evaluation already hits
    // it.
    EXPECT_EQ(Calc_TempFromSignal(138.5055f), 100.0f);
    EXPECT_EQ(gEvaluations, 1);
}

TEST_F(Inversion, TargetsInsideTheRangeMeetTheTolerance)
{
    // One hundred-thousandth of the signal span. The 1.0001 factor below allows for float
    // rounding.
    const float tol = (SignalAtMax - SignalAtMin) * 1e-5f;
    for (float t : {0.5f, 12.25f, 55.0f, 99.9f, 150.0f, 199.0f}) {
        const float target = Calc_SensorSignal(t);
        gEvaluations = 0;
        const float found = Calc_TempFromSignal(target);
        EXPECT_LE(std::fabs(Calc_SensorSignal(found) - target), tol * 1.0001f) << t;
        EXPECT_NEAR(found, t, 0.01) << t;
        EXPECT_LT(gEvaluations, 60) << t;
    }
}

TEST_F(Inversion, UnreachableTargetsEndAtTheHalvingLimitNextToAnEnd)
{
    struct Case { float target; float end; };
    for (const Case& c : {Case{SignalAtMax + 1.0f, 200.0f}, Case{SignalAtMin - 1.0f, 0.0f}}) {
        gEvaluations = 0;
        const float found = Calc_TempFromSignal(c.target);
        EXPECT_NEAR(found, c.end, 200.0f * 1e-6f) << c.target;
        // A target outside the signal range never meets the tolerance: limit + 1 evaluations,
        // ending within 200×1e-6 of the nearer end.
        EXPECT_EQ(gEvaluations, kSignalBisectionLimit + 1);
    }
}

TEST_F(Inversion, NoToleranceOrNoTargetStillEndsWithAFiniteValue)
{
    SignalAtMax = SignalAtMin; // zero tolerance: only an exact hit stops early
    (void)Calc_TempFromSignal(150.0f);
    EXPECT_LE(gEvaluations, kSignalBisectionLimit + 1);
    gEvaluations = 0;
    SignalAtMax = SignalAtMin - 10.0f; // negative tolerance never stops early
    (void)Calc_TempFromSignal(150.0f);
    EXPECT_EQ(gEvaluations, kSignalBisectionLimit + 1);
    gEvaluations = 0;
    // A NaN target fails every comparison, yet the search still stops after the limit and returns
    // a finite value.
    const float found = Calc_TempFromSignal(std::nanf(""));
    EXPECT_TRUE(std::isfinite(found));
    EXPECT_EQ(gEvaluations, kSignalBisectionLimit + 1);
    // An interval end that is not a number gives a defined value instead of NaN.
    CurConf.InpMax = std::nanf("");
    // The result is 0 here, not NaN.
    EXPECT_EQ(Calc_TempFromSignal(120.0f), 0.0f);
}

TEST_F(Inversion, LimitedVariantSearchesTheCustomTableEngineeringRange)
{
    CurConf.TransType = 101;
    CurConf.InpType = 4;
    CurConf.LinType = 3;
    CurConf.CustNoOfPairs = 3;
    CurConf.CustX[0] = 0.0f;
    CurConf.CustX[1] = 50.0f;
    CurConf.CustX[2] = 100.0f;
    CurConf.CustY[0] = 4.0f;
    CurConf.CustY[1] = 12.0f;
    CurConf.CustY[2] = 20.0f;
    // Publishes the table's Y ends as LinInMin and LinInMax, which become the signal bounds of the
    // search.
    Get_CustLinEnds();
    SignalAtMin = LinInMin;
    SignalAtMax = LinInMax;
    // 8 lies in 4..12 over 0..50, so 25. 13 lies in 12..20 over 50..100, so 50 + (1/8)×50 = 56.25.
    EXPECT_EQ(Calc_TempFromSignalLim(8.0f), 25.0f);
    EXPECT_NEAR(Calc_TempFromSignalLim(13.0f), 56.25f, 1e-4);
    EXPECT_NEAR(Calc_TempFromSignalLim(30.0f), 100.0f, 1e-4); // beyond the table: its end
}

TEST(Pt100TempFromRes, ExamplesAndLimits)
{
    AppSettings.TemperatureStandard = 1;
    // Results are kept within −100..100: 50 Ω, 200 Ω and NaN all end at a limit.
    EXPECT_EQ(Calc_Pt100TempFromRes(100.0), 0.0f);
    EXPECT_EQ(Calc_Pt100TempFromRes(119.397), 50.0f);
    EXPECT_NEAR(Calc_Pt100TempFromRes(138.5055), 100.0f, 0.026f);
    EXPECT_EQ(Calc_Pt100TempFromRes(50.0), -100.0f);
    EXPECT_EQ(Calc_Pt100TempFromRes(200.0), 100.0f);
    EXPECT_EQ(Calc_Pt100TempFromRes(std::nan("")), -100.0f);
    for (double r : {80.31, 96.09, 107.79, 123.24}) {
        const float t = Calc_Pt100TempFromRes(r);
        float factor = 1.0f;
        float tt = t;
        // Calc_ResPt takes its arguments by reference and answers in thousandths, hence the copies
        // and the division by 1000.
        EXPECT_LE(std::fabs(Calc_ResPt(tt, factor) / 1000.0 - r), 0.01) << r;
    }
    // The IPTS-68 coefficients are used in that mode.
    AppSettings.TemperatureStandard = 0;
    EXPECT_NEAR(Calc_Pt100TempFromRes(60.2558), -100.0f, 0.05f);
}

TEST(SensorRanges, EveryCharacteristicIsFiniteAndInvertibleOverItsLimits)
{
    Init_SensorLimits();
    // Types 21 and 25 to 29 are left out; their limits are all zero.
    const std::int16_t codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 30};
    // Each type is checked under both temperature standards and for models 1 and 101.
    for (std::int16_t scale : {1, 0}) {
        for (std::int16_t model : {1, 101}) {
            for (std::int16_t code : codes) {
                AppSettings.TemperatureStandard = scale;
                ResScaleActive = -1;
                CurConf.InpType = code;
                CurConf.TransType = model;
                // Set for every type; the types that do not read it ignore it.
                CurConf.PtXR0 = 500.0f;
                // Type B falls below about 21 degC; its rising part starts higher.
                CurConf.InpMin = code == 6 ? 100.0f : SensMin[static_cast<std::size_t>(code)];
                CurConf.InpMax = SensMax[static_cast<std::size_t>(code)];
                SignalAtMin = Calc_SensorSignal(CurConf.InpMin);
                SignalAtMax = Calc_SensorSignal(CurConf.InpMax);
                const float span = CurConf.InpMax - CurConf.InpMin;
                float previous = -1e30f;
                for (int i = 0; i <= 100; ++i) {
                    const float t = CurConf.InpMin + span * static_cast<float>(i) / 100.0f;
                    const float s = Calc_SensorSignal(t);
                    ASSERT_TRUE(std::isfinite(s)) << code << " at " << t;
                    // 101 samples must be finite and strictly rising, which the bisection's
                    // ordering needs.
                    EXPECT_GT(s, previous) << code << " at " << t << " scale " << scale;
                    previous = s;
                }
                for (float f : {0.1f, 0.5f, 0.9f}) {
                    const float t = CurConf.InpMin + span * f;
                    const float found = Calc_TempFromSignal(Calc_SensorSignal(t));
                    // Round trips at 10%, 50% and 90% must land within 1e-4 of the span.
                    EXPECT_NEAR(found, t, 1e-4f * span) << code << " model " << model << " scale " << scale;
                }
            }
        }
    }
}
