// The field-calibration correction computed alone: worked one- and two-point cases of both kinds,
// an inverse output, the accumulation into the sensor-error sums, and the refusals of a zero
// divisor, which leave the configuration as it was.
#include "calibration/error_correction.h"
#include "core/shared_state.h"

#include <gtest/gtest.h>
#include <limits>

using namespace calvex;

namespace {

struct CorrCase {
    const char* name;
    std::int16_t outType;
    std::int16_t onePoint, sensorMode;
    float x1, y1, x2, y2;
    float corrMin, corrMax, tolerance;
};

void SetRange(std::int16_t outType, float inpMin = 0, float inpMax = 100)
{
    CurConf = TransConfRecord{};
    CurConf.InpMin = inpMin;
    CurConf.InpMax = inpMax;
    CurConf.OutType = outType;
}

} // namespace

TEST(ErrorCorrection, WorkedCasesAddTheirCorrectionsAtBothRangeEnds)
{
    const CorrCase cases[] = {
        {"one-point sensor", 0, -1, -1, 100.0f, 100.5f, 0, 0, 0.5f, 0.5f, 1e-5f},
        {"one-point system", 0, -1, 0, 50.0f, 12.08f, 0, 0, 0.5f, 0.5f, 1e-4f},
        {"two-point system", 0, 0, 0, 25.0f, 8.08f, 75.0f, 16.08f, 0.5f, 0.5f, 1e-4f},
        {"two-point sensor", 0, 0, -1, 20.0f, 20.3f, 80.0f, 80.9f, 0.0990f, 1.0891f, 1e-3f},
        {"observed equals actual", 0, 0, -1, 20.0f, 20.0f, 80.0f, 80.0f, 0, 0, 1e-4f},
        // 20-4 mA: the readings of the 4-20 mA case mirrored give the same corrections.
        {"inverse output", 1, 0, 0, 25.0f, 15.92f, 75.0f, 7.92f, 0.5f, 0.5f, 1e-4f},
        {"one-point system, 2-10 V", 6, -1, 0, 50.0f, 6.04f, 0, 0, 0.5f, 0.5f, 1e-4f},
    };
    for (const CorrCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetRange(c.outType);
        CurConf.SensorErrorMin = 0.25f;
        CurConf.SensorErrorMax = -1.0f;
        const ErrorCorrectionPoints p{c.onePoint, c.sensorMode, c.x1, c.y1, c.x2, c.y2};
        ErrorCorrectionWork w;
        ASSERT_EQ(Calc_ErrorCorrection(p, w), ErrorCorrectionResult::Done);
        EXPECT_NEAR(w.CorrMin, c.corrMin, c.tolerance);
        EXPECT_NEAR(w.CorrMax, c.corrMax, c.tolerance);
        // Repeated calibrations add up.
        EXPECT_FLOAT_EQ(CurConf.SensorErrorMin, 0.25f + w.CorrMin);
        EXPECT_FLOAT_EQ(CurConf.SensorErrorMax, -1.0f + w.CorrMax);
    }
}

TEST(ErrorCorrection, OnePointSystemTurnsTheOutputIntoTheTemperatureItStandsFor)
{
    SetRange(0);
    ErrorCorrectionWork w;
    ASSERT_EQ(Calc_ErrorCorrection({-1, 0, 50.0f, 12.08f, 0, 0}, w), ErrorCorrectionResult::Done);
    EXPECT_NEAR(w.WorkY1, 50.5f, 1e-4f);
    EXPECT_EQ(w.OutAtMin, 4.0f);
    EXPECT_EQ(w.OutAtMax, 20.0f);
}

TEST(ErrorCorrection, OutputEndsFollowTheOutputCode)
{
    struct Row {
        std::int16_t outType;
        float atMin, atMax;
    };
    const Row rows[] = {{0, 4, 20}, {1, 20, 4},  {2, 3.5f, 19.5f}, {3, 0, 20}, {4, 20, 0}, {5, 0, 10},
                        {6, 2, 10}, {7, 10, 0}, {8, 10, 2},      {9, 3.5f, 19.5f}, {10, 0, 0}, {-1, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.outType);
        TransConfRecord conf;
        conf.OutType = r.outType;
        conf.OutMin = 3.5f;
        conf.OutMax = 19.5f;
        float atMin = -7, atMax = -7;
        Out_AtRangeEnds(conf, atMin, atMax);
        EXPECT_EQ(atMin, r.atMin);
        EXPECT_EQ(atMax, r.atMax);
    }
}

TEST(ErrorCorrection, AZeroDivisorIsRefusedAndLeavesTheConfigurationUnchanged)
{
    struct Row {
        const char* name;
        std::int16_t outType;
        float inpMin, inpMax;
        ErrorCorrectionPoints p;
    };
    const Row rows[] = {
        {"equal outputs at the range ends", 10, 0, 100, {-1, 0, 50, 12, 0, 0}},
        {"equal range ends", 0, 50, 50, {0, -1, 50, 50.2f, 50, 50.4f}},
        {"equal readings at both points", 0, 0, 100, {0, 0, 25, 8, 75, 8}},
        {"second reading at the output of the range minimum", 0, 0, 100, {0, 0, 25, 8, 75, 4}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetRange(r.outType, r.inpMin, r.inpMax);
        CurConf.SensorErrorMin = 0.125f;
        CurConf.SensorErrorMax = 0.375f;
        const TransConfRecord before = CurConf;
        ErrorCorrectionWork w;
        EXPECT_EQ(Calc_ErrorCorrection(r.p, w), ErrorCorrectionResult::NoDivisor);
        EXPECT_EQ(CurConf.SensorErrorMin, before.SensorErrorMin);
        EXPECT_EQ(CurConf.SensorErrorMax, before.SensorErrorMax);
    }
}

// An observed value gives a correction only when it lies within a tenth of the span of the actual
// temperature (the bound the editor puts on the sensor errors); the output signal of a system
// correction counts as the temperature it stands for. Numbers beyond single precision never do.
TEST(ErrorCorrection, ObservedValuesOutsideATenthOfTheSpanAreRefused)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        bool sensorMode;
        double observed;
        bool usable;
    };
    const Row rows[] = {
        {true, 60, true},     {true, 40, true},      {true, 60.01, false}, {true, 39.99, false},
        {true, 1e30, false},  {true, -1e30, false},  {true, 1e39, false},  {true, inf, false},
        {true, nan, false},   {false, 13.59, true},  {false, 10.41, true}, {false, 13.61, false},
        {false, 10.39, false}, {false, 1e30, false}, {false, -1e30, false}, {false, inf, false},
        {false, nan, false},
    };
    SetRange(0); // 0..100 degC, 4-20 mA: 50 degC is 12 mA
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << (r.sensorMode ? "sensor " : "system ") << r.observed);
        EXPECT_EQ(ErrorCorrection_PointUsable(r.sensorMode, 50.0f, r.observed), r.usable);
    }
    // A 20-4 mA output: 50 degC is 12 mA too, 10.41 mA stands for 59.9 degC.
    SetRange(1);
    EXPECT_TRUE(ErrorCorrection_PointUsable(false, 50.0f, 10.41));
    EXPECT_FALSE(ErrorCorrection_PointUsable(false, 50.0f, 10.39));
}

// The sums the configuration keeps are bounded like the editor's sensor errors: points that would
// take one beyond a tenth of the span (with what the transmitter already holds) are refused.
TEST(ErrorCorrection, SumsBeyondATenthOfTheSpanAreRefusedAndLeaveTheConfigurationUnchanged)
{
    struct Row {
        const char* name;
        float errMin, errMax;
        ErrorCorrectionPoints p;
        ErrorCorrectionResult result;
    };
    const Row rows[] = {
        {"up to the bound", 9.0f, 0, {-1, -1, 50, 51, 0, 0}, ErrorCorrectionResult::Done},
        {"past it with the earlier correction", 9.5f, 0, {-1, -1, 50, 51, 0, 0}, ErrorCorrectionResult::TooLarge},
        {"two points leaning apart", 0, 0, {0, -1, 25, 32, 75, 68}, ErrorCorrectionResult::TooLarge},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetRange(0);
        CurConf.SensorErrorMin = r.errMin;
        CurConf.SensorErrorMax = r.errMax;
        const TransConfRecord before = CurConf;
        ErrorCorrectionWork w;
        EXPECT_EQ(Calc_ErrorCorrection(r.p, w), r.result);
        if (r.result != ErrorCorrectionResult::Done) {
            EXPECT_EQ(CurConf.SensorErrorMin, before.SensorErrorMin);
            EXPECT_EQ(CurConf.SensorErrorMax, before.SensorErrorMax);
        }
    }
}
