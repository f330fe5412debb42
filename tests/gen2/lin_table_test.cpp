// The linearisation table: its five cases, the adaptive fit, the table scale and the custom
// polynomial evaluators; and the clearing of the custom tables.
#include "curves/curve_state.h"
#include "curves/sensor_signal.h"
#include "gen2/cust_table.h"
#include "gen2/lin_table.h"
#include "gen2_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace calvex;
using namespace calvex::test;

namespace {

// Each test writes the shared CurConf and image; SetUp puts back the round calibration constants,
// model 101 and temperature standard 1 before each one.
class Gen2LinTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetRoundCalConsts();
        CurConf.TransType = 101;
        AppSettings.TemperatureStandard = 1;
    }
    // The range signals as the write sets them.
    static void Signals()
    {
        const TransConfRecord& c = CurConf;
        // These globals give the signal ends of the range; tests that do not call Signals set them
        // by hand before Calc_LinTable.
        SignalAtMin = Calc_SensorSignal(c.InpMin, true);
        SignalAtMax = Calc_SensorSignal(c.InpMax, true);
    }
    static void SetPairs(std::initializer_list<std::pair<float, float>> pairs)
    {
        // Pairs fill from index 0 and CustNoOfPairs becomes their count; entries after them keep
        // older values.
        std::size_t i = 0;
        for (const auto& [x, y] : pairs) {
            CurConf.CustX[i] = x;
            CurConf.CustY[i] = y;
            ++i;
        }
        CurConf.CustNoOfPairs = static_cast<std::uint8_t>(i);
    }
    static std::vector<int> Words(int at, int n)
    {
        // Each word is the little-endian pair at at + 2i, as ImgWord reads it.
        std::vector<int> w;
        for (int i = 0; i < n; ++i)
            w.push_back(ImgWord(at + 2 * i));
        return w;
    }
    // Largest distance of the table's piecewise-linear temperature from the samples.
    static double TableError()
    {
        // The error is measured over the samples in FitSignal and FitTemp, which the tests leave
        // from the preceding Calc_LinTable.
        Find_MaxFitError();
        return FitMaxError;
    }
};

} // namespace

TEST_F(Gen2LinTable, ResistanceInputInTwentyPoints)
{
    TransConfRecord& c = CurConf;
    c.InpType = 2;
    c.LinType = 0;
    c.InpMin = 0;
    c.InpMax = 400;
    CalResB[2] = 40000; // 400 ohm range: scale = 400 x 40000 / 400 = 40000
    Signals();
    Calc_LinTable();
    ASSERT_EQ(CalcErrorCode, 0);
    ASSERT_EQ(c.CustNoOfPairs, 20);
    // Byte 79 holds the number of pairs less one; the twenty points are spaced evenly, so CustX[1]
    // = 400 / 19 = 21.0526.
    EXPECT_EQ(ImgByte(79), 19);
    EXPECT_NEAR(c.CustX[1], 21.0526f, 1e-4);
    EXPECT_EQ(c.CustX[19], 400.0f);
    for (int i = 0; i < 20; ++i) {
        // Signal words at 80 rise to the scale 40000 and output words at 168 to the 32768 span of
        // the round DAC counts; 0.51 allows rounding to the nearest count.
        EXPECT_NEAR(ImgWord(80 + 2 * i), 40000.0 * i / 19, 0.51) << i;
        EXPECT_NEAR(ImgWord(168 + 2 * i), 32768.0 * i / 19, 0.51) << i;
    }
}

TEST_F(Gen2LinTable, TransmitterLinearisationMirrorsAboutTheLine)
{
    TransConfRecord& c = CurConf;
    c.InpType = 4;
    c.LinType = 5;
    // With LinType 5 the middle pair is mirrored about the line through the ends: 2 x 50 - 25 =
    // 75, times 400 per unit gives 30000; LinType 3 keeps 25, giving 10000.
    SetPairs({{0, 0}, {50, 25}, {100, 100}});
    CalMv[2] = 56000; // 140 mV range: scale = 100 x 56000 / 140 = 40000
    SignalAtMin = 0;
    SignalAtMax = 100;
    Calc_LinTable();
    ASSERT_EQ(CalcErrorCode, 0);
    EXPECT_EQ(Words(80, 3), (std::vector<int>{0, 30000, 40000}));
    // Output words follow the temperature: 50 of 100 is half the 32768 span.
    EXPECT_EQ(Words(168, 3), (std::vector<int>{0, 16384, 32768}));
    c.LinType = 3; // the same pairs as they are
    Calc_LinTable();
    EXPECT_EQ(Words(80, 3), (std::vector<int>{0, 10000, 40000}));
}

TEST_F(Gen2LinTable, ScaleNormalisedAndOutputSpan)
{
    TransConfRecord& c = CurConf;
    c.InpType = 4;
    c.LinType = 3;
    SetPairs({{0, 0}, {100, 10}});
    SignalAtMin = 0;
    SignalAtMax = 10; // 35 mV range: 10 x 2^20 / 35 = 299593 halves three times to 37449
    Calc_LinTable();
    EXPECT_EQ(Words(80, 2), (std::vector<int>{0, 37449}));
    // A user output range from 20 down to 4 mA: ends swapped so the words rise.
    c.OutType = 2;
    c.OutMin = 20;
    c.OutMax = 4;
    Calc_LinTable();
    EXPECT_EQ(Words(168, 2), (std::vector<int>{0, 32768}));
    // A 4 mA span out of the 16 mA of 4 to 20 gives 32768 x 4 / 16 = 8192 at the top.
    c.OutMin = 8;
    c.OutMax = 12;
    Calc_LinTable();
    EXPECT_EQ(Words(168, 2), (std::vector<int>{0, 8192}));
}

TEST_F(Gen2LinTable, SignalLinearSensorsTakeTheEnds)
{
    TransConfRecord& c = CurConf;
    struct Case { int inp, lin; };
    // For these input and linearisation pairs the table holds only the two ends, the last signal
    // equal to SignalAtMax.
    for (const Case& k : {Case{9, 1}, Case{0, 2}, Case{24, 2}}) {
        c.InpType = static_cast<std::int16_t>(k.inp);
        c.LinType = static_cast<std::int16_t>(k.lin);
        c.InpMin = 0;
        c.InpMax = 100;
        c.ExtRefTemp = 50; // not used: r = 0 here
        Signals();
        Calc_LinTable();
        ASSERT_EQ(CalcErrorCode, 0) << k.inp;
        EXPECT_EQ(c.CustNoOfPairs, 2) << k.inp;
        EXPECT_EQ(ImgByte(79), 1);
        EXPECT_EQ(c.CustY[1], SignalAtMax);
        EXPECT_GE(ImgWord(82), 32768);
    }
}

TEST_F(Gen2LinTable, AdaptiveFitOfAPt100)
{
    TransConfRecord& c = CurConf;
    c.InpType = 0;
    c.LinType = 0;
    c.InpMin = 0;
    c.InpMax = 100;
    Signals();
    Calc_LinTable();
    ASSERT_EQ(CalcErrorCode, 0);
    // The fit must keep the table within 1e-4 of the signal span, with the ends at the range
    // limits and both the signal and word columns rising strictly.
    const int n = c.CustNoOfPairs;
    EXPECT_GT(n, 3);
    EXPECT_LT(n, 40);
    EXPECT_EQ(ImgByte(79), n - 1);
    EXPECT_EQ(c.CustX[0], 0.0f);
    EXPECT_EQ(c.CustX[static_cast<std::size_t>(n - 1)], 100.0f);
    for (int i = 1; i < n; ++i) {
        EXPECT_GT(c.CustY[static_cast<std::size_t>(i)], c.CustY[static_cast<std::size_t>(i - 1)]) << i;
        EXPECT_GT(ImgWord(80 + 2 * i), ImgWord(78 + 2 * i)) << i;
    }
    const double tol = 1e-4 * (SignalAtMax - SignalAtMin);
    EXPECT_LE(TableError(), tol);
}

TEST_F(Gen2LinTable, WideRangesFillTheTable)
{
    TransConfRecord& c = CurConf;
    c.InpType = 0;
    c.LinType = 0;
    c.InpMin = -200;
    c.InpMax = 850;
    Signals();
    Calc_LinTable();
    // A range of -200 to 850 reaches the 40-pair limit, with 39 in byte 79.
    EXPECT_EQ(c.CustNoOfPairs, 40);
    EXPECT_EQ(ImgByte(79), 39);
}

TEST_F(Gen2LinTable, ThermocoupleBNotFittedBelow50)
{
    TransConfRecord& c = CurConf;
    c.InpType = 6;
    c.LinType = 0;
    c.InpMin = 0;
    c.InpMax = 1800;
    Signals();
    Calc_LinTable();
    ASSERT_EQ(CalcErrorCode, 0);
    EXPECT_EQ(c.CustX[0], 0.0f);
    // Only the first point lies under 50 degrees; every added point is at 50 or above.
    for (int i = 1; i < c.CustNoOfPairs; ++i)
        EXPECT_GE(c.CustX[static_cast<std::size_t>(i)], 50.0f) << i;
}

TEST_F(Gen2LinTable, WorstSampleLowestIndexOnTies)
{
    CurConf.InpType = 0;
    SetPairs({{0, 0}, {10, 10}});
    // Signal and temperature agree at every sample and the table (0,0)-(10,10) is the identity, so
    // the only errors are the 0.5 added at 300 and 700; the tie goes to 300. The loop needs
    // kFitSamples above 700.
    for (std::size_t i = 0; i < kFitSamples; ++i) {
        FitSignal[i] = static_cast<double>(i) / 100.0;
        FitTemp[i] = FitSignal[i];
    }
    FitTemp[300] += 0.5;
    FitTemp[700] += 0.5;
    Find_MaxFitError();
    EXPECT_EQ(FitWorstIndex, 300);
    EXPECT_DOUBLE_EQ(FitMaxError, 0.5);
    // The point goes in at the worst sample, signal 300 / 100 = 3.0 and temperature 3.5, between
    // the two ends, moving (10, 10) to index 2.
    ASSERT_TRUE(Insert_FitPoint());
    EXPECT_EQ(CurConf.CustNoOfPairs, 3);
    EXPECT_EQ(CurConf.CustY[1], 3.0f);
    EXPECT_EQ(CurConf.CustX[1], 3.5f);
    EXPECT_EQ(CurConf.CustX[2], 10.0f);
    // A worst sample that lies on a point finds no place: the table stays as it is.
    FitWorstSignal = 3.0;
    EXPECT_FALSE(Insert_FitPoint());
    EXPECT_EQ(CurConf.CustNoOfPairs, 3);
    EXPECT_EQ(CurConf.CustX[2], 10.0f);
}

TEST_F(Gen2LinTable, CustomThermocoupleKeepsItsPairs)
{
    TransConfRecord& c = CurConf;
    c.InpType = 16;
    c.LinType = 3;
    c.CjcMode = 0;
    c.ExtRefTemp = 20;
    c.EngMin = 0;
    c.EngMax = 400;
    SetPairs({{0, 0}, {100, 4}, {200, 8.2f}, {400, 35.5f}});
    CalMv[0] = 1572864; // the 35 mV range differs from the 70 mV one
    SignalAtMin = 0;
    SignalAtMax = 35.5f;
    Calc_LinTable();
    ASSERT_EQ(CalcErrorCode, 0);
    // 177 bytes from 79 cover the count byte and both word columns, compared byte for byte after a
    // second Calc_LinTable.
    const std::vector<int> first = ImgBytes(79, 177);
    EXPECT_EQ(c.CustY[1], 4.0f);
    EXPECT_EQ(c.CustY[3], 35.5f);
    Calc_LinTable(); // a repeated write gives the same image
    EXPECT_EQ(ImgBytes(79, 177), first);
    // Less the reference signal at 20 degC (0.8 mV) the table fits the 35 mV range:
    // 35.5 x 1572864 / 35 = 1595333 halves five times to 49854 (the 70 mV range would give 33234).
    EXPECT_EQ(ImgWord(86), 49854);
    // The second signal word scales with its pair: 49854 x 4 / 35.5 = 5617.35, rounded to 5617.
    EXPECT_EQ(ImgWord(82), std::lround(49854 * 4 / 35.5));
}

TEST_F(Gen2LinTable, TableThatCannotBeScaledRefused)
{
    TransConfRecord& c = CurConf;
    c.InpType = 4;
    c.LinType = 3;
    SetPairs({{0, 5}, {100, 5}}); // no signal span
    SignalAtMin = 0;
    SignalAtMax = 10;
    Calc_LinTable();
    EXPECT_EQ(CalcErrorCode, 105);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Calculation error. Errorcode 105.")});
    // The error code is cleared so the second failure must set it again.
    CalcErrorCode = 0;
    SetPairs({{0, 0}, {100, 10}});
    CalMv = {};
    Calc_LinTable(); // no calibration: scale 0
    EXPECT_EQ(CalcErrorCode, 105);
}

TEST_F(Gen2LinTable, CustomPolynomials)
{
    TransConfRecord& c = CurConf;
    c.CustNoOfPoly = 3;
    // Each section evaluates P0 + P1 x + P2 x^2 + P3 x^3 inside its limits: 15 gives 2 + 15 = 17,
    // 27 gives 27^3 = 19683; in the gap or past the ends the result is 0.
    c.CustPoly[0] = {1, 0, 0, 0, 0, 10};
    c.CustPoly[1] = {2, 1, 0, 0, 10, 20};
    c.CustPoly[2] = {0, 0, 0, 1, 25, 30}; // a gap from 20 to 25
    EXPECT_EQ(Eval_CustPoly(10), 1.0); // a shared limit belongs to the lower section
    EXPECT_EQ(Eval_CustPoly(15), 17.0);
    EXPECT_EQ(Eval_CustPoly(22), 0.0);
    EXPECT_EQ(Eval_CustPoly(27), 19683.0);
    EXPECT_EQ(Eval_CustPoly(-1), 0.0);
    EXPECT_EQ(Eval_CustPoly(31), 0.0);
    c.CustNoOfPoly = 0;
    EXPECT_EQ(Eval_CustPoly(5), 0.0);
    c.CustNoOfCJCPoly = 1;
    c.CustCJCPoly[0] = {0, 0.04, 0, 0, -50, 100};
    // 0.04 x 25 = 1.0 inside -50 to 100; 101 lies past the only cold junction section.
    EXPECT_DOUBLE_EQ(Eval_CustCJCPoly(25), 1.0);
    EXPECT_EQ(Eval_CustCJCPoly(101), 0.0);
}

TEST_F(Gen2LinTable, PolyCurveFit)
{
    TransConfRecord& c = CurConf;
    c.InpType = 4;
    c.LinType = 3;
    c.EngMin = 0;
    c.EngMax = 100;
    c.CustNoOfPoly = 1;
    // At 100 the polynomial gives 0.1 x 100 + 0.001 x 10000 = 20, the last pair's signal; every
    // pair must lie on the polynomial.
    c.CustPoly[0] = {0, 0.1, 0.001, 0, 0, 100}; // signal 0..20, rising
    Build_PolyCurve();
    const int n = c.CustNoOfPairs;
    EXPECT_GT(n, 2);
    EXPECT_LE(n, 40);
    EXPECT_EQ(c.CustX[0], 0.0f);
    EXPECT_EQ(c.CustX[static_cast<std::size_t>(n - 1)], 100.0f);
    EXPECT_FLOAT_EQ(c.CustY[static_cast<std::size_t>(n - 1)], 20.0f);
    for (int i = 0; i < n; ++i)
        EXPECT_FLOAT_EQ(c.CustY[static_cast<std::size_t>(i)],
                        static_cast<float>(Eval_CustPoly(c.CustX[static_cast<std::size_t>(i)])));
    // A straight polynomial is within the tolerance at once (at most the one point more).
    c.CustPoly[0] = {0, 0.2, 0, 0, 0, 100};
    Build_PolyCurve();
    EXPECT_LE(c.CustNoOfPairs, 3);
}

TEST(Gen2CustTables, ClearTouchesExactlyItsEntries)
{
    TransConfRecord& c = CurConf;
    c.CustX.fill(7);
    c.CustY.fill(7);
    c.CustCJC.fill(7);
    c.CustPoly.fill({7, 7, 7, 7, 7, 7});
    c.CustCJCPoly.fill({7, 7, 7, 7, 7, 7});
    // Clear_CustTables sets the counts to 40, 8 and 4 and zeroes entries 0 to 40 of CustX and
    // CustY, 0 to 7 of CustCJC, 0 to 8 of CustPoly and 0 to 3 of CustCJCPoly; entries past those
    // keep the 7 fill.
    Clear_CustTables();
    EXPECT_EQ(c.CustNoOfPairs, 40);
    EXPECT_EQ(c.CustNoOfPoly, 8);
    EXPECT_EQ(c.CustNoOfCJCPoly, 4);
    for (std::size_t i = 0; i < 42; ++i) {
        EXPECT_EQ(c.CustX[i], i <= 40 ? 0.0f : 7.0f) << i;
        EXPECT_EQ(c.CustY[i], i <= 40 ? 0.0f : 7.0f) << i;
    }
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(c.CustCJC[i], i <= 7 ? 0.0f : 7.0f) << i;
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(c.CustPoly[i].HighLimit, i <= 8 ? 0.0 : 7.0) << i;
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(c.CustCJCPoly[i].P2, i <= 3 ? 0.0 : 7.0) << i;
}
