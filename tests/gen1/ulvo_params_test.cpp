/*
 * Tests the first-generation parameter computation one step at a time. Each Calc_ function reads
 * the globals CurConf and CalConst and the signal pair SignalAtMin/SignalAtMax, and the test reads
 * its result back from the global UlvoParams record. The fixture puts back the fixed calibration
 * constants and a model-1 Pt100 configuration before every test, so a test only sets the fields it
 * changes. Within one test, settings from an earlier case carry over to the next one.
 * Calc_UlvoParams runs the whole chain, and when it refuses, the tests check that the range, the
 * parameters and the write image are left as they were.
 */
#include "curves/curve_state.h"
#include "curves/sensor_signal.h"
#include "gen1/lin_poly.h"
#include "gen1/ulvo_params.h"
#include "gen1_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace calvex;

namespace {

class UlvoParamsTest : public testing::Test {
protected:
    // Runs before every test, so each test starts from the same calibration constants and model-1
    // Pt100 configuration, whatever the previous test left.
    void SetUp() override
    {
        test::SetFixedCalConst();
        test::SetPt100Config(1);
    }
    // Signals at the range ends as the computation would leave them.
    static void Signals(double s, double S)
    {
        // Both ends are narrowed to float here, and the gain check narrows its expected S the same
        // way so the two match exactly.
        SignalAtMin = static_cast<float>(s);
        SignalAtMax = static_cast<float>(S);
    }
};

// Copies the six values from the 1-based AdCode accessor into a 0-based array, so that a whole set
// compares in one EXPECT_EQ.
std::array<int, 6> Codes()
{
    std::array<int, 6> out{};
    for (int n = 1; n <= 6; ++n)
        out[static_cast<std::size_t>(n - 1)] = UlvoParams.AdCode(n);
    return out;
}
// Copies the seven values from the 1-based Breakpoint accessor into an array, so that two runs can
// be compared as a whole.
std::array<int, 7> Breakpoints()
{
    std::array<int, 7> out{};
    for (int n = 1; n <= 7; ++n)
        out[static_cast<std::size_t>(n - 1)] = UlvoParams.Breakpoint(n);
    return out;
}

} // namespace

TEST_F(UlvoParamsTest, IsolationThresholds)
{
    struct Case {
        double a;
        bool rotary, tc;
        int expected;
    };
    // On the plain configuration, the limits 100, 150 and 200 give thresholds 35 apart (485, 520,
    // 555). A rotary or tc flag gives different values for the same limit, for example 100 gives
    // 220 with the rotary flag.
    for (const Case& c : {Case{100, false, false, 485}, Case{150, false, false, 520}, Case{200, false, false, 555},
                          Case{50, false, false, 410}, Case{300, false, false, 630}, Case{20, false, true, 335},
                          Case{100, false, true, 485}, Case{100, true, false, 220}, Case{250, true, false, 440},
                          Case{40, true, true, 160}, Case{150, true, true, 640}, Case{200, true, true, 680}})
        EXPECT_EQ(Calc_IsoThreshold(c.a, c.rotary, c.tc), c.expected) << c.a << " " << c.rotary << c.tc;

    // Only a monitored configuration replaces range constant 2; type 19 like type 0.
    struct Conf {
        std::int16_t model, type, connection, cjc;
        int rc1, rc2;
    };
    // The isolation limit stays at 150 for every row. Non-monitored rows keep RangeConst2 equal to
    // RangeConst1 (700 on model 1, 460 on model 0). Monitored rows (connection 5, type 9 with CJC
    // mode 2, type 6 with CJC mode 3) get 520, the plain threshold for 150.
    CurConf.IsoResLimit = 150;
    for (const Conf& c : {Conf{1, 0, 5, 0, 700, 520}, Conf{1, 19, 5, 0, 700, 520}, Conf{1, 0, 3, 0, 700, 700},
                          Conf{1, 9, 3, 1, 700, 700}, Conf{0, 9, 3, 1, 460, 460}, Conf{1, 9, 3, 2, 700, 520},
                          Conf{1, 6, 3, 3, 700, 520}}) {
        CurConf.TransType = c.model;
        CurConf.InpType = c.type;
        CurConf.Connection = c.connection;
        CurConf.CjcMode = c.cjc;
        // ASSERT stops the loop, so a refused computation is never judged by values left over from
        // the previous row.
        ASSERT_TRUE(Calc_RangeConsts());
        EXPECT_EQ(UlvoParams.RangeConst1, c.rc1);
        EXPECT_EQ(UlvoParams.RangeConst2, c.rc2) << c.model << " " << c.type << " " << c.cjc;
        EXPECT_EQ(UlvoParams.RangeConst3, c.rc1);
    }
}

TEST_F(UlvoParamsTest, CalibrationRangeOfTheGain)
{
    // With s = 0 the zero offset is 0 and the gain 60000 / (S / b x a): the pair (a, b) shows.
    const CalConstRec& k = CalConst;
    struct Case {
        std::int16_t model, type, connection;
        double S;
        float inpMax;
        double a;
        float b;
    };
    // e200 is the per-ohm 200-ohm count over the per-ohm 100-ohm count, and e50mid is its inverse.
    // The expected b values for the 100 mV rows and for the 20 mA rows at S = 14 and S = 7 are
    // built from them.
    const double e200 = (k.Cnt200R / 200.0) / (k.Cnt100R / 100.0);
    const double e50mid = (k.Cnt100R / 100.0) / (k.Cnt200R / 200.0);
    // The first two rows place the switch from the 100-ohm to the 200-ohm count between S = 176
    // and 176.01, while connection 6 is already on the 200-ohm count at 176. On model 4, 2000.5
    // ohm takes the 5000-ohm count. The mV rows up to 70 use b = 50, and at 100 mV model 1 adds
    // the factor (1 - 0.2 / 1000) that model 0 lacks.
    const Case cases[] = {
        {1, 0, 3, 176.0, 0, static_cast<double>(k.Cnt100R), 100.0f},
        {1, 0, 3, 176.01, 0, static_cast<double>(k.Cnt200R), 200.0f},
        {1, 19, 6, 176.0, 0, static_cast<double>(k.Cnt200R), 200.0f},
        {1, 2, 3, 2000.0, 0, static_cast<double>(k.Cnt1000R), 1000.0f},
        {4, 2, 3, 2000.5, 0, static_cast<double>(k.Cnt5000R), 5000.0f},
        {1, 9, 3, 41.0, 0, static_cast<double>(k.Cnt50mV), 50.0f},
        {1, 4, 0, 70.0, 0, static_cast<double>(k.Cnt50mV), 50.0f},
        {1, 4, 0, 100.0, 0, static_cast<double>(k.Cnt50mV), static_cast<float>(50 * e50mid * (1 - 0.2 / 1000))},
        {0, 4, 0, 100.0, 0, static_cast<double>(k.Cnt50mV), static_cast<float>(50 * e50mid)},
        // A current input on the general models goes by the range maximum, not the signal.
        {1, 5, 0, 20.0, 20.0f, static_cast<double>(k.Cnt40mA), 40.0f},
        {1, 5, 0, 20.0, 7.0f, static_cast<double>(k.Cnt4mA), 4.0f},
        {1, 5, 0, 20.0, 14.0f, static_cast<double>(k.Cnt8mA), 8.0f},
        {0, 5, 0, 20.0, 20.0f, static_cast<double>(k.Cnt20mA), 20.0f},
        {0, 5, 0, 14.0, 14.0f, static_cast<double>(k.Cnt20mA), static_cast<float>(20 * e200)},
        {4, 5, 0, 7.0, 7.0f, static_cast<double>(k.Cnt20mA), static_cast<float>(20 * e200)},
        {4, 30, 0, 7.0, 7.0f, static_cast<double>(k.Cnt5V), 5.0f},
    };
    for (const Case& c : cases) {
        CurConf.TransType = c.model;
        CurConf.InpType = c.type;
        CurConf.Connection = c.connection;
        // Only the current-input rows depend on InpMax. The other rows set it to 0.
        CurConf.InpMax = c.inpMax;
        Signals(0.0, c.S);
        ASSERT_TRUE(Calc_GainZero());
        // The expected value uses S narrowed to float, because that is what Signals stored; with
        // 176.01 the double would give a slightly different gain.
        const double S = static_cast<float>(c.S);
        EXPECT_EQ(UlvoParams.ZeroOffset, 0);
        // Example: S = 176 with a = Cnt100R and b = 100 expects 60000 / (1.76 x Cnt100R).
        EXPECT_FLOAT_EQ(UlvoParams.Gain, static_cast<float>(60000 / (S / c.b * c.a)))
            << c.model << " type " << c.type << " S " << c.S;
    }
    // The differential Pt100 subtracts 100 ohm from both signals.
    CurConf.TransType = 1;
    CurConf.InpType = 0;
    CurConf.Connection = 6;
    // After the subtraction the signals become 0 and 38.5, so the offset is 0 and the 38.5-ohm
    // span is scaled on the 200-ohm count with b = 200.
    Signals(100.0, 138.5);
    ASSERT_TRUE(Calc_GainZero());
    EXPECT_EQ(UlvoParams.ZeroOffset, 0);
    EXPECT_FLOAT_EQ(UlvoParams.Gain, static_cast<float>(60000 / (38.5 / 200 * k.Cnt200R)));
    // The zero offset rounds s x a / b with halves to even.
    CurConf.Connection = 3;
    // S = 150 stays on the 100-ohm count, so a = b = 100 and s x a / b = 2.5. Rounding half to
    // even gives 2, where rounding half up would give 3.
    CalConst.Cnt100R = 100;
    Signals(2.5, 150);
    ASSERT_TRUE(Calc_GainZero());
    EXPECT_EQ(UlvoParams.ZeroOffset, 2);
}

// The sensor errors narrow the range only during the run. After it, InpMin and InpMax read 0 and
// 100 again, the saved copies in the result hold the same values, and ResScaleActive is back at
// -1.
TEST_F(UlvoParamsTest, SensorErrorsShiftTheRangeOnlyWhileComputing)
{
    CurConf.SensorErrorMin = 0.5f;
    // Adding 0.5 at the low end and -0.5 at the high end turns 0..100 into 0.5..99.5.
    CurConf.SensorErrorMax = -0.5f;
    ASSERT_TRUE(Calc_UlvoParams());
    // The shifted result and signals are kept, so the second run can be compared against them.
    const UlvoParamsRec shifted = UlvoParams;
    const float sMin = SignalAtMin, sMax = SignalAtMax;
    EXPECT_EQ(CurConf.InpMin, 0.0f);
    EXPECT_EQ(CurConf.InpMax, 100.0f);
    EXPECT_EQ(shifted.SavedInpMin, 0.0f);
    EXPECT_EQ(shifted.SavedInpMax, 100.0f);
    EXPECT_EQ(ResScaleActive, -1);

    // The same as the range 0.5 .. 99.5 without corrections.
    CurConf.SensorErrorMin = 0;
    CurConf.SensorErrorMax = 0;
    CurConf.InpMin = 0.5f;
    CurConf.InpMax = 99.5f;
    ASSERT_TRUE(Calc_UlvoParams());
    EXPECT_EQ(SignalAtMin, sMin);
    EXPECT_EQ(SignalAtMax, sMax);
    EXPECT_EQ(UlvoParams.Gain, shifted.Gain);
    EXPECT_EQ(UlvoParams.ZeroOffset, shifted.ZeroOffset);
    // The breakpoints are compared through the accessor. The shifted record is copied back into
    // UlvoParams so that Breakpoints() reads it, and it must match the unshifted run.
    const std::array<int, 7> unshifted = Breakpoints();
    UlvoParams = shifted;
    EXPECT_EQ(Breakpoints(), unshifted);
}

TEST_F(UlvoParamsTest, AdCodes)
{
    struct Case {
        const char* what;
        std::int16_t model, type, connection, cjc, out;
        double s, S;
        float brk, brkMa, brkV;
        std::array<int, 6> codes;
    };
    // Each row sets every field the code rules read, and all six codes are compared. Rows with
    // SensBreakOut -1, and model 4 rows with their break value -1, get 0x14 in the last three
    // codes. On model 4 the break comes from SensBreakOutMa or SensBreakOutV, so SensBreakOut is 0
    // in those rows.
    const Case cases[] = {
        {"Pt100 3-wire", 1, 0, 3, 0, 0, 100, 138.5, 21.6f, 0, 0, {0x36, 0x16, 0x56, 0x30, 0x50, 0x50}},
        {"Pt100 4-wire", 1, 0, 4, 0, 0, 100, 138.5, 21.6f, 0, 0, {0x46, 0x56, 0x14, 0x40, 0x30, 0x50}},
        {"176 ohm", 1, 0, 3, 0, 0, 100, 176, 21.6f, 0, 0, {0x36, 0x16, 0x56, 0x30, 0x50, 0x50}},
        {"350 ohm", 1, 0, 3, 0, 0, 100, 350, 21.6f, 0, 0, {0x37, 0x17, 0x57, 0x30, 0x50, 0x50}},
        {"isolation", 1, 0, 5, 0, 0, 100, 138.5, 21.6f, 0, 0, {0x36, 0x16, 0x56, 0x30, 0x40, 0x50}},
        {"differential", 1, 0, 6, 0, 0, 100, 138.5, 21.6f, 0, 0, {0x37, 0x17, 0x57, 0x30, 0x50, 0x50}},
        {"Pt1000", 1, 1, 3, 0, 0, 1000, 1385, 21.6f, 0, 0, {0x34, 0x14, 0x54, 0x30, 0x50, 0x50}},
        {"Pt1000 model 0", 0, 1, 3, 0, 0, 1000, 1385, 21.6f, 0, 0, {0x34, 0x14, 0x54, 0x30, 0x50, 0x50}},
        {"Pt1000 small model 0", 0, 1, 3, 0, 0, 200, 300, 21.6f, 0, 0, {0x34, 0x14, 0x54, 0x30, 0x50, 0x50}},
        {"Pt1000 small model 1", 1, 1, 3, 0, 0, 200, 300, 21.6f, 0, 0, {0x37, 0x17, 0x57, 0x30, 0x50, 0x50}},
        {"Ni1000", 1, 18, 3, 0, 0, 1000, 1500, 21.6f, 0, 0, {0x34, 0x14, 0x54, 0x30, 0x50, 0x50}},
        {"PtX", 1, 20, 4, 0, 0, 500, 700, 21.6f, 0, 0, {0x44, 0x54, 0x14, 0x40, 0x30, 0x50}},
        {"K upscale", 1, 9, 3, 1, 0, 0, 41.3, 21.6f, 0, 0, {0x56, 0x16, 0x14, 0x53, 0x53, 0x13}},
        {"K no break", 1, 9, 3, 1, 0, 0, 41.3, -1, 0, 0, {0x56, 0x16, 0x14, 0x14, 0x14, 0x14}},
        {"K monitored", 1, 9, 3, 2, 0, 0, 41.3, 21.6f, 0, 0, {0x56, 0x16, 0x14, 0x53, 0x40, 0x13}},
        {"K downscale", 1, 9, 3, 1, 0, 0, 41.3, 3.6f, 0, 0, {0x56, 0x16, 0x14, 0x53, 0x53, 0x13}},
        {"B monitored", 1, 6, 3, 3, 0, 0, 13.6, 21.6f, 0, 0, {0x56, 0x16, 0x14, 0x53, 0x40, 0x13}},
        {"B cjc 2", 1, 6, 3, 2, 0, 0, 13.6, -1, 0, 0, {0x56, 0x16, 0x14, 0x14, 0x14, 0x14}},
        {"B unmonitored", 1, 6, 3, 0, 0, 0, 13.6, 21.6f, 0, 0, {0x56, 0x16, 0x14, 0x53, 0x53, 0x13}},
        {"K model 0", 0, 9, 3, 1, 0, 0, 41.3, 21.6f, 0, 0, {0x56, 0x16, 0x14, 0x52, 0x52, 0x12}},
        {"AE model 0", 0, 17, 3, 2, 0, 0, 30, -1, 0, 0, {0x56, 0x16, 0x14, 0x14, 0x40, 0x14}},
        {"B model 4 voltage", 4, 6, 3, 0, 5, 0, 13.6, 0, 0, -0.1f, {0x56, 0x16, 0x14, 0x53, 0x14, 0x13}},
        {"B model 4 current", 4, 6, 3, 0, 0, 0, 13.6, 0, -0.1f, 0, {0x56, 0x16, 0x14, 0x53, 0x53, 0x13}},
        {"K model 4 none", 4, 9, 3, 0, 0, 0, 41.3, 0, -1, 0, {0x56, 0x16, 0x14, 0x14, 0x14, 0x14}},
        {"custom tc", 1, 16, 3, 1, 0, 0, 100, 21.6f, 0, 0, {0x57, 0x17, 0x14, 0x53, 0x53, 0x13}},
        {"mV model 4", 4, 4, 0, 0, 0, -15, 50, 0, 0, 0, {0x57, 0x17, 0x14, 0x14, 0x14, 0x14}},
        {"mV model 1", 1, 4, 0, 0, 0, -15, 50, 0, 0, 0, {0x56, 0x16, 0x14, 0x14, 0x14, 0x14}},
        {"mV above 140", 1, 4, 0, 0, 0, 0, 150, 0, 0, 0, {0x54, 0x14, 0x14, 0x14, 0x14, 0x14}},
        {"mA model 1", 1, 5, 0, 0, 0, 4, 20, 0, 0, 0, {0x54, 0x14, 0x14, 0x14, 0x14, 0x14}},
        {"mA model 0", 0, 5, 0, 0, 0, 4, 20, 0, 0, 0, {0x77, 0x17, 0x14, 0x14, 0x14, 0x14}},
        {"mA model 4", 4, 5, 0, 0, 0, 4, 20, 0, 0, 0, {0x04, 0x14, 0x14, 0x14, 0x14, 0x14}},
        {"mA model 1 small", 1, 5, 0, 0, 0, -1.5, 5, 0, 0, 0, {0x56, 0x17, 0x14, 0x14, 0x14, 0x14}},
        {"V model 4", 4, 30, 0, 0, 0, 0, 10, 0, 0, 0, {0x77, 0x17, 0x14, 0x14, 0x14, 0x14}},
        {"V model 4 small", 4, 30, 0, 0, 0, -1, 7, 0, 0, 0, {0x76, 0x16, 0x14, 0x14, 0x14, 0x14}},
    };
    // Fields that no row sets, such as the range ends, keep the fixture values throughout the
    // loop.
    for (const Case& c : cases) {
        CurConf.TransType = c.model;
        CurConf.InpType = c.type;
        CurConf.Connection = c.connection;
        CurConf.CjcMode = c.cjc;
        CurConf.OutType = c.out;
        CurConf.SensBreakOut = c.brk;
        CurConf.SensBreakOutMa = c.brkMa;
        CurConf.SensBreakOutV = c.brkV;
        Signals(c.s, c.S);
        ASSERT_TRUE(Calc_AdCodes()) << c.what;
        EXPECT_EQ(Codes(), c.codes) << c.what;
    }
    // No rule: input types 21 and 25..29, a resistance input without a known connection.
    for (std::int16_t type : {21, 25, 29, 31, -1}) {
        // Model, connection and the other fields stay as the last row left them (model 4,
        // connection 0), so only the input type differs between these calls.
        CurConf.InpType = type;
        EXPECT_FALSE(Calc_AdCodes()) << type;
    }
    CurConf.InpType = 0;
    // Connection 0, which the voltage and current rows use, has no rule for a resistance input.
    CurConf.Connection = 0;
    EXPECT_FALSE(Calc_AdCodes());
}

TEST_F(UlvoParamsTest, OutputScaleAndZeroDac)
{
    CalConst.Dac4mA = 8000;
    CalConst.Dac20mA = 40000;
    CalConst.Dac2V = 6400;
    CalConst.Dac10V = 32000;
    CurConf.TransType = 4;
    struct Case {
        std::int16_t out;
        float outMin, outMax;
        int zero;
        float scale;
        bool reversed;
    };
    // ZeroDac is the count at the lower output value, whichever end it sits at. For example, 10..6
    // V gives 6400 + 4 x 3200 = 19200. OutScale is the DAC span over 60000: 4..20 mA spans 32000
    // counts, and 32000 / 60000 = 0.5333333. Reversed rows (20..4, 10..0, 10..6) set bit 5 of
    // Flags1.
    for (const Case& c : {Case{0, 4, 20, 8000, 0.5333333f, false}, Case{1, 20, 4, 8000, 0.5333333f, true},
                          Case{-1, 4, 20, 8000, 0.5333333f, false}, Case{3, 0, 20, 0, 0.6666667f, false},
                          Case{4, 20, 0, 0, 0.6666667f, true}, Case{2, 20, 4, 8000, 0.5333333f, true},
                          Case{2, 4, 20, 8000, 0.5333333f, false}, Case{2, 12, 20, 24000, 0.26666667f, false},
                          Case{5, 0, 10, 0, 0.5333333f, false}, Case{7, 10, 0, 0, 0.5333333f, true},
                          Case{6, 2, 10, 6400, 0.42666668f, false}, Case{8, 10, 2, 6400, 0.42666668f, true},
                          Case{9, 10, 6, 19200, 0.21333334f, true}}) {
        CurConf.OutType = c.out;
        CurConf.OutMin = c.outMin;
        CurConf.OutMax = c.outMax;
        ASSERT_TRUE(Calc_OutputScale()) << c.out;
        EXPECT_EQ(UlvoParams.ZeroDac, c.zero) << c.out;
        EXPECT_FLOAT_EQ(UlvoParams.OutScale, c.scale) << c.out;
        // Calc_FlagBytes reads the same configuration, so the reversed bit can be checked for
        // every row.
        ASSERT_TRUE(Calc_FlagBytes());
        EXPECT_EQ((UlvoParams.Flags1 >> 5) & 1, c.reversed ? 1 : 0) << c.out;
    }
    CurConf.OutType = 10;
    EXPECT_FALSE(Calc_OutputScale());
    // A DAC difference beyond 32 bits has no result.
    CurConf.OutType = 0;
    // The difference 4000000000 is above the largest 32-bit signed value 2147483647.
    CalConst.Dac4mA = -2000000000;
    CalConst.Dac20mA = 2000000000;
    EXPECT_FALSE(Calc_OutputScale());
}

TEST_F(UlvoParamsTest, BreakAndLowIsolationDacs)
{
    CalConst.Dac4mA = 8000;
    CalConst.Dac20mA = 40000;
    CalConst.Dac2V = 6400;
    CalConst.Dac10V = 32000;
    struct Case {
        const char* what;
        std::int16_t model, type, out;
        float brk, brkMa, brkV, lowIso, maxLimit, minLimit;
        int breakDac, lowIsoDac;
    };
    // With the same calibration, 21.6 mA is 8000 + 17.6 x 2000 = 43200 counts, and 43200 / 256 =
    // 168.75 gives the byte 169. The row without a break output keeps 169 on model 1. LowIsoDac is
    // 0 wherever LowIsoOut is -1.
    const Case cases[] = {
        {"21.6 mA", 1, 0, 0, 21.6f, 0, 0, 3.5f, 0, 0, 169, 28},
        {"no break output", 1, 0, 0, -1, 0, 0, -1, 0, 0, 169, 0},
        {"model 4 current", 4, 0, 0, 0, -1, 0, 3.5f, 0, 0, 180, 27},
        {"model 4 0.5 mA", 4, 0, 0, 0, 0.5f, 0, -0.2f, 0, 0, 4, 0},
        {"model 4 voltage", 4, 0, 6, 0, 0, -1, -1, 0, 0, 139, 0},
        {"model 4 voltage 1 V", 4, 0, 6, 0, 0, 1, 1, 0, 0, 12, 12},
        {"current input", 1, 5, 0, 3.6f, 0, 0, -1, 22.8f, 3.6f, 178, 0},
        {"current input reversed", 1, 5, 1, 21.6f, 0, 0, -1, 22.8f, 3.6f, 28, 0},
        {"current input user range", 1, 5, 2, 21.6f, 0, 0, -1, 22.8f, 3.6f, 178, 0},
        {"voltage input, 10-0 V", 4, 30, 7, 21.6f, 0, 0, -1, 10.5f, 0.5f, 6, 0},
    };
    for (const Case& c : cases) {
        CurConf.TransType = c.model;
        CurConf.InpType = c.type;
        CurConf.OutType = c.out;
        // Only output type 2 gets the user range 4..20. Every other row has 0..0 there.
        CurConf.OutMin = c.out == 2 ? 4.0f : 0.0f;
        CurConf.OutMax = c.out == 2 ? 20.0f : 0.0f;
        CurConf.SensBreakOut = c.brk;
        CurConf.SensBreakOutMa = c.brkMa;
        CurConf.SensBreakOutV = c.brkV;
        CurConf.LowIsoOut = c.lowIso;
        CurConf.MaxLimit = c.maxLimit;
        CurConf.MinLimit = c.minLimit;
        ASSERT_TRUE(Calc_OutputDacs()) << c.what;
        EXPECT_EQ(UlvoParams.BreakDac, c.breakDac) << c.what;
        EXPECT_EQ(UlvoParams.LowIsoDac, c.lowIsoDac) << c.what;
    }
}

TEST_F(UlvoParamsTest, FlagBytes)
{
    struct Case {
        const char* what;
        std::int16_t model, type, connection, cjc, lin, out;
        float inpMax, lowIso;
        bool filter;
        std::int16_t rotary;
        int flags1, flags2;
    };
    // Every row uses the output range 4..20. The 2000-ohm and 2500-ohm rows differ only in InpMax
    // and give Flags2 0x30 and 0x10. Connection 5 gives 0x35 with a low-isolation output (3.5, or
    // -0.2 on model 4) and 0x31 with -1. The filter row sets bit 6 of Flags1.
    const Case cases[] = {
        {"Pt100 3-wire", 1, 0, 3, 0, 0, 0, 100, -1, false, 0, 0x15, 0x30},
        {"Pt100 4-wire filter", 1, 0, 4, 0, 2, 1, 100, -1, true, 0, 0x69, 0x30},
        {"Pt100 monitored", 1, 0, 5, 0, 0, 0, 100, 3.5f, false, 0, 0x15, 0x35},
        {"monitored, no output", 1, 0, 5, 0, 0, 0, 100, -1, false, 0, 0x15, 0x31},
        {"model 4 low-iso -0.2", 4, 0, 5, 0, 0, 0, 100, -0.2f, false, 0, 0x15, 0x35},
        {"K compensated", 1, 9, 3, 1, 0, 0, 1000, -1, false, 0, 0x12, 0x30},
        {"K monitored", 1, 9, 3, 2, 1, 0, 1000, 3.5f, false, 0, 0x02, 0x35},
        {"mA user range", 1, 5, 0, 0, 3, 2, 20, -1, false, 0, 0x10, 0x3A},
        {"rotary switch", 0, 0, 3, 0, 0, 0, 100, -1, false, 0x11, 0x95, 0x30},
        {"V output", 4, 30, 0, 0, 1, 6, 10, -1, false, 0, 0x00, 0x20},
        {"2000 ohm", 1, 2, 3, 0, 2, 0, 2000, -1, false, 0, 0x05, 0x30},
        {"2500 ohm", 1, 2, 3, 0, 2, 0, 2500, -1, false, 0, 0x05, 0x10},
    };
    for (const Case& c : cases) {
        CurConf.TransType = c.model;
        CurConf.InpType = c.type;
        CurConf.Connection = c.connection;
        CurConf.CjcMode = c.cjc;
        CurConf.LinType = c.lin;
        CurConf.OutType = c.out;
        CurConf.OutMin = 4;
        CurConf.OutMax = 20;
        CurConf.InpMax = c.inpMax;
        CurConf.LowIsoOut = c.lowIso;
        // The filter is given as a tagged flag here. The check after the loop uses an integer
        // instead.
        CurConf.Filter = TaggedValue::flag(c.filter);
        CurConf.RotarySwitch = c.rotary;
        ASSERT_TRUE(Calc_FlagBytes());
        EXPECT_EQ(UlvoParams.Flags1, c.flags1) << c.what;
        EXPECT_EQ(UlvoParams.Flags2, c.flags2) << c.what;
    }
    // A filter read back from a transmitter (the integer 1) counts as on.
    CurConf.Filter = TaggedValue::integer(1);
    ASSERT_TRUE(Calc_FlagBytes());
    // Bit 6 of Flags1 is the bit the filter row sets.
    EXPECT_EQ((UlvoParams.Flags1 >> 6) & 1, 1);
}

TEST_F(UlvoParamsTest, Breakpoints)
{
    // Signal-linear: the eighths of the signal span.
    CurConf.InpType = 4;
    CurConf.LinType = 1;
    CurConf.InpMin = 0;
    CurConf.InpMax = 50;
    Signals(0, 50);
    ASSERT_TRUE(Calc_LinBreakpoints());
    // Each eighth of the span is 60000 / 8 = 7500 counts, so the n-th breakpoint is 7500 x n, up
    // to 52500.
    EXPECT_EQ(Breakpoints(), (std::array<int, 7>{7500, 15000, 22500, 30000, 37500, 45000, 52500}));

    // A straight custom line: the same on model 4, with the offsets on model 1.
    CurConf.LinType = 3;
    CurConf.InpMax = 100;
    // The points 12.5 to 87.5 are the eighths of 0..100, so the custom curve is the straight line.
    for (std::size_t k = 0; k < 7; ++k)
        CurConf.LinPoints[k] = 12.5f * static_cast<float>(k + 1);
    CurConf.TransType = 4;
    // The whole chain runs here instead of Calc_LinBreakpoints alone, and the model-4 result may
    // differ by one count from 7500 x n.
    ASSERT_TRUE(Calc_UlvoParams());
    for (int n = 1; n <= 7; ++n)
        EXPECT_NEAR(UlvoParams.Breakpoint(n), 7500 * n, 1) << n;
    CurConf.TransType = 1;
    ASSERT_TRUE(Calc_UlvoParams());
    EXPECT_EQ(Breakpoints(), (std::array<int, 7>{7510, 15019, 22529, 30038, 37529, 45019, 52510}));

    // Pt100 0..600 degC: below the straight line.
    test::SetPt100Config(1);
    CurConf.InpMax = 600;
    ASSERT_TRUE(Calc_UlvoParams());
    const std::array<int, 7> expected{6916, 13977, 21196, 28582, 36130, 43871, 51822};
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_NEAR(Breakpoints()[i], expected[i], 2) << i;
}

TEST_F(UlvoParamsTest, ColdJunctionCounts)
{
    CalConst.Cnt100R = 100;
    CalConst.Cnt50mV = 50;
    CalConst.Cnt1000R = 1000; // d = 1
    CalConst.CntCjc = 40000;
    struct Case {
        float T;
        int c0, c25, c50, c75;
    };
    // At T = 25 the 25 degC count is CntCjc itself, and 0 and 50 degC lie 61 counts either side
    // (2.45 x 25 = 61.25, d = 1). Above 50 the step to 75 degC is 64. At T = 20 every count moves
    // down by 12, about 2.45 x 5.
    for (const Case& c : {Case{25, 40061, 40000, 39939, 39875}, Case{20, 40049, 39988, 39927, 39863}}) {
        CalConst.CalTermTemp = c.T;
        CjcCounts n;
        ASSERT_TRUE(Calc_CjcCounts(n));
        EXPECT_EQ(n.c0, c.c0) << c.T;
        EXPECT_EQ(n.c25, c.c25) << c.T;
        EXPECT_EQ(n.c50, c.c50) << c.T;
        EXPECT_EQ(n.c75, c.c75) << c.T;
    }
    // Model 3 scales by the 40 mA count: d = Cnt40mA / 500.
    CurConf.TransType = 3;
    CalConst.Cnt4mA = 1234;
    // 1000 / 500 gives d = 2, which doubles the step of the 50 degC count.
    CalConst.Cnt40mA = 1000; // d = 2
    CalConst.CalTermTemp = 25;
    CjcCounts n;
    ASSERT_TRUE(Calc_CjcCounts(n));
    EXPECT_EQ(n.c50, 39877); // 40000 - 2.45 x 25 x 2 = 39877.4999..
    CalConst.Cnt4mA = 0;
    // On model 3, a zero 4 mA count refuses the counts.
    EXPECT_FALSE(Calc_CjcCounts(n));

    // A resistance input: fixed lines, counts still stored.
    CurConf.TransType = 1;
    CalConst.CalTermTemp = 25;
    // The stored counts are those of the T = 25 row above.
    ASSERT_TRUE(Calc_CjcConstants());
    EXPECT_EQ(UlvoParams.CjcCount25, 40000);
    EXPECT_EQ(UlvoParams.CjcCount50, 39939);
    EXPECT_EQ(UlvoParams.CjcSlope2, -1.0f);
    EXPECT_EQ(UlvoParams.CjcIntercept3, 100000);

    // A custom thermocouple takes the entered voltages: with a signal span of 60000 the lines
    // are in mV per count.
    CurConf.InpType = 16;
    CurConf.CjcEmf = {0.0f, 1.0f, 2.0f, 3.0f};
    Signals(0, 60000);
    ASSERT_TRUE(Calc_CjcConstants());
    // Each slope is the mV step between neighbouring entries over the count step: (1 - 0) / (40000
    // - 40061) = 1 / -61, and the third segment uses 39875 - 39939 = -64.
    EXPECT_FLOAT_EQ(UlvoParams.CjcSlope1, static_cast<float>(1.0 / -61));
    EXPECT_FLOAT_EQ(UlvoParams.CjcSlope2, static_cast<float>(1.0 / -61));
    EXPECT_FLOAT_EQ(UlvoParams.CjcSlope3, static_cast<float>(1.0 / -64));
    EXPECT_EQ(UlvoParams.CjcIntercept1, 657);  // round(0 + 40061 / 61)
    EXPECT_EQ(UlvoParams.CjcIntercept2, 657);  // round(1 + 40000 / 61)
    EXPECT_EQ(UlvoParams.CjcIntercept3, 626);  // round(2 + 39939 / 64)

    // A standard type K uses its reference function at 0, 25, 50 and 75 degC.
    CurConf.InpType = 9;
    // The reference function is taken through Calc_SensorSignal, so the expected slope follows the
    // same TemperatureStandard setting.
    AppSettings.TemperatureStandard = 1;
    ASSERT_TRUE(Calc_CjcConstants());
    const double e0 = Calc_SensorSignal(0.0f), e25 = Calc_SensorSignal(25.0f);
    EXPECT_FLOAT_EQ(UlvoParams.CjcSlope1, static_cast<float>((e25 - e0) / -61));
}

TEST_F(UlvoParamsTest, CurrentTerms)
{
    UlvoParams.CjcCount25 = 40000;
    UlvoParams.CjcCount50 = 39939;
    CalConst.CntA5 = 40000;
    CurConf.InpType = 9;
    ASSERT_TRUE(Calc_CurrentTerms());
    // q is the 25 degC step over the count step between the 25 and 50 degC counts: 25 / (39939 -
    // 40000).
    const float q = static_cast<float>(25.0 / -61);
    EXPECT_FLOAT_EQ(UlvoParams.CurrentTerm1, static_cast<float>(20.0 / 1000000 * q));
    EXPECT_FLOAT_EQ(UlvoParams.CurrentTerm2, static_cast<float>(q * 50.0 / 1000000));
    // InvCntA5 is 1 / CntA5.
    EXPECT_FLOAT_EQ(UlvoParams.InvCntA5, 1.0f / 40000);
    CurConf.InpType = 0;
    ASSERT_TRUE(Calc_CurrentTerms());
    // A resistance input sets the term to 0.
    EXPECT_EQ(UlvoParams.CurrentTerm1, 0.0f);

    // Models 0 and 10 keep their earlier values.
    UlvoParams.CurrentTerm1 = 7.0f;
    UlvoParams.InvCntA5 = 9.0f;
    test::SetPt100Config(0);
    // A zero CntA5 refuses the chain on model 1 (see DegenerateInputsAreRefused). Here model 0
    // still succeeds, and both fields keep the marks 7 and 9.
    CalConst.CntA5 = 0;
    ASSERT_TRUE(Calc_UlvoParams());
    EXPECT_EQ(UlvoParams.CurrentTerm1, 7.0f);
    EXPECT_EQ(UlvoParams.InvCntA5, 9.0f);
}

TEST_F(UlvoParamsTest, DegenerateInputsAreRefused)
{
    struct Case {
        const char* what;
        // The changes are captureless lambdas, so they convert to plain function pointers.
        void (*change)();
    };
    const Case cases[] = {
        {"uncalibrated 100-ohm count", [] { CalConst.Cnt100R = 0; }},
        {"no 50 mV count", [] { CalConst.Cnt50mV = 0; }},
        {"no 1000-ohm count", [] { CalConst.Cnt1000R = 0; }},
        {"no count of step a5", [] { CalConst.CntA5 = 0; }},
        {"model 3 without 4 mA count", [] {
             CurConf.TransType = 3;
             CurConf.InpType = 5;
             CurConf.InpMin = 4;
             CurConf.InpMax = 20;
             CalConst.Cnt4mA = 0;
         }},
        {"empty range", [] { CurConf.InpMax = 0; }},
        {"empty shifted range", [] {
             CurConf.SensorErrorMin = 50;
             CurConf.SensorErrorMax = -50;
         }},
        {"input type 21", [] { CurConf.InpType = 21; }},
        {"input type 25", [] { CurConf.InpType = 25; }},
        {"output type 10", [] { CurConf.OutType = 10; }},
        {"DAC difference overflow", [] {
             CalConst.Dac4mA = -2000000000;
             CalConst.Dac20mA = 2000000000;
         }},
        {"break DAC above a byte", [] { CalConst.Dac20mA = 80000; }},
        {"zero DAC beyond 24 bits", [] {
             CalConst.Dac4mA = 9000000;
             CalConst.Dac20mA = 9000100;
         }},
        {"cold-junction counts coincide", [] { CalConst.Cnt1000R = 1; }},
        {"terminal temperature not a number", [] { CalConst.CalTermTemp = std::numeric_limits<float>::quiet_NaN(); }},
        {"isolation limit not a number", [] {
             CurConf.Connection = 5;
             CurConf.IsoResLimit = std::numeric_limits<float>::quiet_NaN();
         }},
        {"engineering range infinite", [] { CurConf.EngMax = std::numeric_limits<float>::infinity(); }},
        {"engineering unit above a byte", [] { CurConf.EngUnit = 256; }},
        {"model 4 limit beyond a word", [] {
             CurConf.TransType = 4;
             CurConf.MaxLimit = 40;
         }},
        {"model 4 late failure", [] {
             CurConf.TransType = 4;
             CalConst.CntA5 = 0;
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from the fixture state again, so only its own change can cause the
        // refusal.
        test::SetFixedCalConst();
        test::SetPt100Config(1);
        c.change();
        // Snapshots taken before the run, to compare the range, the model and the whole record
        // after the refusal.
        const TransConfRecord before = CurConf;
        UlvoParams = UlvoParamsRec{};
        UlvoParams.Gain = 12.5f; // a mark of the earlier computation
        UlvoParams.Breakpoint4 = 4444;
        const UlvoParamsRec params = UlvoParams;
        // Filling the image with 0xEE makes any byte written by the refused run show up in the
        // loop below.
        WriteImage.fill(0xEE);
        EXPECT_FALSE(Calc_UlvoParams()) << c.what;
        EXPECT_EQ(ResScaleActive, -1);
        EXPECT_EQ(CurConf.InpMin, before.InpMin) << c.what;
        EXPECT_EQ(CurConf.InpMax, before.InpMax) << c.what;
        EXPECT_EQ(CurConf.TransType, before.TransType);
        // memcmp compares the record byte for byte, so any field changed by the refused run fails
        // the check.
        EXPECT_EQ(std::memcmp(&UlvoParams, &params, sizeof params), 0) << c.what;
        // Checks every image byte from 0 up to and including kImageLast.
        for (int i = 0; i <= kImageLast; ++i)
            ASSERT_EQ(WriteImage[static_cast<std::size_t>(i)], 0xEE) << c.what << " D " << i;
    }
    // The same configuration with its calibration goes through, also on model 4.
    test::SetFixedCalConst();
    test::SetPt100Config(4);
    EXPECT_TRUE(Calc_UlvoParams());
}
