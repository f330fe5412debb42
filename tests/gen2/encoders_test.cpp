// The input, range, output, cold-junction, filter, display and diagnostic encoders, and their
// refusals: a value that cannot be encoded gets the calculation-error message with its code,
// and every encoder after it computes nothing, so the write stops before its first block.
#include "curves/curve_state.h"
#include "gen2/cust_table.h"
#include "gen2/encoders.h"
#include "gen2/image_map.h"
#include "gen2_fixture.h"
#include "link/frames.h"
#include "sim/sim_line.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace calvex;
using namespace calvex::test;

namespace {

class Gen2Encoders : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetRoundCalConsts();
        CurConf.TransType = 101;
    }
    void Range(float lo, float hi)
    {
        SignalAtMin = lo;
        SignalAtMax = hi;
    }
    static void InputCfg()
    {
        Calc_InputCfg68();
        Calc_InputCfg69();
        Calc_InputCfg70();
    }
    // The one refusal message and its code; afterwards the program state is clean again.
    static void ExpectRefused(int code)
    {
        EXPECT_EQ(CalcErrorCode, code);
        EXPECT_EQ(Shown(), QStringList{QStringLiteral("Calculation error. Errorcode %1.").arg(code)});
    }
};

} // namespace

TEST_F(Gen2Encoders, InputConfigurationBytes)
{
    struct Case { int inp; int conn; int version; float sMax; std::vector<int> bytes; };
    const Case cases[] = {
        // Pt100 0..150 degC, four-wire: range code 4, byte 70 one range lower.
        {0, 4, 14, 157.33f, {0x34, 0x64, 0x23}},
        {0, 3, 13, 157.33f, {0x24, 0x04, 0x64}},
        {0, 3, 14, 157.33f, {0x24, 0x64, 0x64}},
        {0, 5, 14, 100.0f, {0x25, 0x65, 0x65}},
        {0, 6, 14, 90.0f, {0x24, 0x04, 0x64}},     // differential: one range lower in all three
        {2, 6, 14, 1700.0f, {0x20, 0x00, 0x60}},   // code 0 stays 0
        {0, 7, 14, 150.0f, {0x04, 0x04, 0x04}},    // no known connection: terminal code 0
        {4, 4, 14, 560.0f, {0x61, 0x01, 0x61}},    // voltage ladder, no connection rule
        {4, 4, 14, 35.0f, {0x65, 0x05, 0x65}},
        {5, 3, 14, 20.0f, {0x65, 0x05, 0x65}},
    };
    for (const Case& k : cases) {
        CurConf.InpType = static_cast<std::int16_t>(k.inp);
        CurConf.Connection = static_cast<std::int16_t>(k.conn);
        TransVersion = static_cast<std::int16_t>(k.version);
        Range(0, k.sMax);
        InputCfg();
        EXPECT_EQ(ImgBytes(68, 3), k.bytes) << k.inp << "/" << k.conn << "/" << k.version << "/" << k.sMax;
    }
    // A thermocouple's ladder takes the signal less the reference junction.
    CurConf.InpType = 9;
    CurConf.ExtRefTemp = 100.0f; // type K: 4.096 mV
    Range(0, 38.0f);
    InputCfg();
    EXPECT_EQ(ImgByte(68), 0x65);
}

TEST_F(Gen2Encoders, SpanShifts)
{
    // Resistance input, 100 ohm range with D = 6553600: each ohm is 65536 counts of span.
    CalResB[0] = 6553600;
    CurConf.InpType = 2;
    struct Case { double span; int b59; };
    const Case cases[] = {{1, 0xF0}, {32767, 0x10}, {32768, 0x00}, {65535, 0x00}, {65536, 0x01}, {131070, 0x02}};
    for (const Case& k : cases) {
        CurConf.Connection = 4;
        Range(0, static_cast<float>(k.span / 65536.0));
        Calc_ZeroSpan();
        EXPECT_EQ(ImgByte(59), k.b59) << k.span;
    }
    EXPECT_EQ(CalcErrorCode, 0);
}

TEST_F(Gen2Encoders, ZeroOffset)
{
    // Resistance: RoundEven(D x min / F) + Z; differential halves it downwards.
    CurConf.InpType = 0;
    CurConf.Connection = 4;
    CalZeroOhmDiv[1] = 1000;
    Range(100.0f, 150.0f); // 200 ohm range, D = 2097152 - 1000
    Calc_ZeroSpan();
    EXPECT_EQ(ImgLong(73), std::lround((2097152.0 - 1000) * 100.0 / 200.0) + 1000);
    CalZeroOhmDiv[0] = -3;
    CurConf.Connection = 6;
    Range(0.0f, 90.0f);
    Calc_ZeroSpan();
    EXPECT_EQ(ImgLong(73), -2); // Int(-1.5)
    EXPECT_EQ(ImgBytes(73, 3), (std::vector<int>{0xFE, 0xFF, 0xFF}));
    // Voltage: Z + RoundEven(D x (min - r) / F) on the 70 mV range with Z = CalZeroMv / 2.
    CurConf.InpType = 4;
    CurConf.Connection = 4;
    CalZeroMv = 1001;
    Range(-10.0f, 60.0f);
    Calc_ZeroSpan();
    // 500.5 + RoundEven(1048075.5 x -10 / 70) = 500.5 - 149725 = -149224.5, to even: -149224.
    EXPECT_EQ(ImgLong(73), -149224);
}

TEST_F(Gen2Encoders, RangeBeyond560MillivoltRefused)
{
    CurConf.InpType = 4;
    Range(0, 560.0f);
    Calc_ZeroSpan();
    EXPECT_EQ(CalcErrorCode, 0);
    Range(0, 560.001f);
    WriteImage[59] = 0x77;
    Calc_ZeroSpan();
    ExpectRefused(101);
    EXPECT_EQ(ImgByte(59), 0x77);
    // Nothing further is computed, and no second message comes.
    Calc_OutStartDac();
    Calc_ZeroSpan();
    EXPECT_EQ(ImgWord(60), 0);
    EXPECT_EQ(Shown().size(), 1);
}

TEST_F(Gen2Encoders, EmptyOrUncalibratedSpanRefused)
{
    struct Case { float lo, hi; std::int32_t resB0; };
    const Case cases[] = {{50, 50, 1048576}, {0, 100, 0}, {0, 3300, 1048576}, {0, NAN, 1048576}};
    for (const Case& k : cases) {
        CalcErrorCode = 0;
        fakes().messages.shown.clear();
        CurConf.InpType = 2;
        CalResB[0] = k.resB0;
        Range(k.lo, k.hi);
        Calc_ZeroSpan();
        ExpectRefused(101);
    }
}

TEST_F(Gen2Encoders, OutputStartAndFlags)
{
    TransConfRecord& c = CurConf;
    struct Case { int outType; float outMin, outMax; int dac; bool falling; };
    const Case cases[] = {{0, 4, 20, 8192, false}, {1, 20, 4, 40960, true}, {2, 20, 12, 40960, true},
                          {2, 8, 12, 16384, false}, {9, 10, 0, 8192, true}, {7, 0, 10, 8192, true}};
    for (const Case& k : cases) {
        c.OutType = static_cast<std::int16_t>(k.outType);
        c.OutMin = k.outMin;
        c.OutMax = k.outMax;
        Calc_OutStartDac();
        Calc_FlagByte71();
        EXPECT_EQ(ImgWord(60), k.dac) << k.outType;
        EXPECT_EQ((ImgByte(71) >> 5) & 1, k.falling ? 1 : 0) << k.outType;
    }
    // Byte 71 of a four-wire Pt100 with table and filter; of a compensated thermocouple.
    c = TransConfRecord{};
    c.InpType = 0;
    c.Connection = 4;
    c.LinType = 0;
    c.Filter = TaggedValue::integer(1);
    Calc_FlagByte71();
    EXPECT_EQ(ImgByte(71), 1 + 8 + 16 + 64);
    c.InpType = 9;
    c.Connection = 3;
    c.CjcMode = 2;
    c.LinType = 1;
    c.Filter = TaggedValue::single(0.9f);
    Calc_FlagByte71();
    EXPECT_EQ(ImgByte(71), 2);
    c.InpType = 24; // Cu10 counts as a resistance measurement here
    Calc_FlagByte71();
    EXPECT_EQ(ImgByte(71), 1 + 4);
}

TEST_F(Gen2Encoders, FlagByte72)
{
    struct Case { int inp, conn, cjc; float lowIso, brk; int outType; int flags; };
    const Case cases[] = {
        {0, 5, 0, -1, -1, 0, 1},                  // monitoring without a low-isolation output
        {0, 5, 0, 3.5f, -1, 0, 1 + 4},
        {19, 5, 2, 3.5f, -1, 0, 1 + 4},           // Pt100 (a=3916), three wires with monitoring
        {23, 6, 3, 3.5f, -1, 0, 0},               // differential Pt100 (a=3902): not monitored
        {9, 3, 3, 3.5f, 22.8f, 9, 1 + 4 + 8 + 16},
        {1, 5, 0, 3.5f, 22.8f, 0, 16 + 64},       // Pt1000 is not in the monitoring set
        {0, 4, 0, 3.5f, 22.8f, 2, 8 + 16 + 32 + 64},
        {24, 4, 0, 3.5f, 22.8f, 0, 16},           // Cu10: not in bits 5 and 6
        {4, 4, 0, 3.5f, 22.8f, 0, 0},
    };
    for (const Case& k : cases) {
        CurConf.InpType = static_cast<std::int16_t>(k.inp);
        CurConf.Connection = static_cast<std::int16_t>(k.conn);
        CurConf.CjcMode = static_cast<std::int16_t>(k.cjc);
        CurConf.LowIsoOut = k.lowIso;
        CurConf.SensBreakOut = k.brk;
        CurConf.OutType = static_cast<std::int16_t>(k.outType);
        Calc_FlagByte72();
        EXPECT_EQ(ImgByte(72), k.flags) << k.inp << "/" << k.conn << "/" << k.cjc;
    }
}

TEST_F(Gen2Encoders, OutputDacCounts)
{
    TransConfRecord& c = CurConf;
    c.MinLimit = 3.8f;
    c.MaxLimit = 20.5f;
    c.SensBreakOut = 22.8f;
    Calc_NamurDac();
    Calc_SensorErrDac();
    EXPECT_EQ(ImgWord(53), 8192 + 32768 * 19 / 80 * 0 + std::lround(32768 * -0.2 / 16));
    EXPECT_EQ(ImgWord(55), 8192 + std::lround(32768 * 16.5 / 16));
    EXPECT_EQ(ImgWord(63), 46694);
    c.SensBreakOut = -1;
    Calc_SensorErrDac();
    EXPECT_EQ(ImgWord(63), 8192);
    // Low isolation only with monitoring; CjcMode 3 counts as monitoring too. A differential
    // Pt100 carries the connection list's index in CjcMode and is not monitored.
    struct Case { int inp, conn, cjc; bool written; };
    const Case cases[] = {{0, 5, 0, true},  {9, 3, 2, true},   {9, 3, 3, true},  {9, 3, 1, false},
                          {0, 4, 0, false}, {19, 6, 3, false}, {23, 6, 2, false}};
    for (const Case& k : cases) {
        WriteImage[65] = WriteImage[66] = 0;
        c.InpType = static_cast<std::int16_t>(k.inp);
        c.Connection = static_cast<std::int16_t>(k.conn);
        c.CjcMode = static_cast<std::int16_t>(k.cjc);
        c.LowIsoOut = 3.5f;
        Calc_LowDac();
        EXPECT_EQ(ImgWord(65), k.written ? 8192 - 1024 : 0) << k.inp << "/" << k.conn << "/" << k.cjc;
    }
    // Counts beyond the DAC are held at its ends, never wrapped.
    c.InpType = 0;
    c.Connection = 5;
    c.LowIsoOut = -40.0f;
    Calc_LowDac();
    EXPECT_EQ(ImgWord(65), 0);
    c.MaxLimit = 40.0f;
    Calc_NamurDac();
    EXPECT_EQ(ImgWord(55), 65535);
}

TEST_F(Gen2Encoders, FilterCodePerModel)
{
    struct Case { int model; float f; int code; };
    const Case cases[] = {{101, 0.9f, 0}, {103, 0.9f, 7}, {101, 7, 4}, {104, 7, 1},   {102, 1, 10},
                          {101, 30, 1},   {103, 1.2f, 5}, {103, 3.1f, 2}, {103, 5.5f, 1}, {102, 14.9f, 3}};
    for (const Case& k : cases) {
        CurConf.TransType = static_cast<std::int16_t>(k.model);
        CurConf.Filter = TaggedValue::single(k.f);
        Calc_FilterCode();
        EXPECT_EQ(ImgByte(67), k.code) << k.model << " " << k.f;
    }
    WriteImage[67] = 0x55;
    CurConf.TransType = 105;
    CurConf.Filter = TaggedValue::single(2.0f);
    Calc_FilterCode();
    EXPECT_EQ(ImgByte(67), 0x55);
    EXPECT_EQ(ImgBytes(299, 3), (std::vector<int>{0x00, 0x40, 0x02})); // 2.0 = 0.5 x 2^2
}

TEST_F(Gen2Encoders, ColdJunctionConstant)
{
    test::SimTransmitter sim = test::SimTransmitter::Gen2(101);
    test::ScopedSimSerial line(sim);
    CurConf.InpType = 9;
    EXPECT_TRUE(Calc_CjcConst());
    EXPECT_EQ(ImgLong(49), 1000000 + 524288);
    CurConf.InpType = 0;
    Calc_CjcConst();
    // W = (1.23 - 511 x 0.00036) / 1.23 = 0.850439, R entering only through the rounding.
    EXPECT_NEAR(ImgLong(49) - 524288, 850439, 2);
    EXPECT_EQ(ImgByte(719), 0);
}

TEST_F(Gen2Encoders, TemperatureCompensationByte)
{
    test::SimTransmitter sim = test::SimTransmitter::Gen2(101);
    test::ScopedSimSerial line(sim);
    struct Case { int inp; float lo, hi; double a, b; int byte; };
    const Case cases[] = {
        {4, -25, -24, 0, 0.5, 130},      // x = -12.5: 2.5 rounds to 2, sign bit
        {4, 10, 20, 0, 0.5, 0},          // x = 0.5
        {4, 40, 41, 0, 0.5, 4},          // x = 20
        {0, 100, 150, 3, 1.5, 1},        // resistance: 100 x 1.5 / 50 + 3 = 6
        {0, 100, 101, 0, 300, 40},       // held at 200
        {0, 100, 150, 255, 1.5, 0},      // coefficient not set
    };
    for (const Case& k : cases) {
        sim.PokeFloatD(728, k.b);
        sim.PokeFloatD(731, k.a);
        sim.PokeFloatD(734, k.b);
        CurConf.InpType = static_cast<std::int16_t>(k.inp);
        Range(k.lo, k.hi);
        EXPECT_TRUE(Calc_CjcConst());
        EXPECT_EQ(ImgByte(724), k.byte) << k.inp << " " << k.lo;
    }
    // A silent transmitter: byte 724 stays 0 and the failure shows as a communication error.
    sim.SetFault(test::SimFault::Silence, -1);
    EXPECT_FALSE(Calc_CjcConst());
    EXPECT_EQ(ImgByte(724), 0);
    EXPECT_EQ(CommError, -1);
    EXPECT_EQ(CalcErrorCode, 0);
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(Gen2Encoders, ColdJunctionTable)
{
    test::SimTransmitter sim = test::SimTransmitter::Gen2(101);
    test::ScopedSimSerial line(sim);
    CalCjc = 400000;
    TransConfRecord& c = CurConf;
    c.InpType = 9;
    c.InpMin = 0;
    c.InpMax = 1000;
    c.CjcMode = 0;
    WriteImage[52] = 0x55;
    Calc_CjcTable();
    EXPECT_EQ(ImgByte(52), 0x55); // no compensation: nothing written

    c.CjcMode = 1;
    Calc_CjcTable();
    ASSERT_EQ(CalcErrorCode, 0);
    // Type K up to 1000 degC (41.3 mV) takes the 140 mV gain, here equal to G70 = 2^20 / 70.
    const double G = 1048576.0 / 70.0;
    const double e[7] = {-1.889, -0.968, 0.0, 1.000, 2.023, 3.059, 4.096}; // mV, to 1 uV
    const double O = 1.889 * G;
    EXPECT_NEAR(ImgWord(76), O, 16);
    // top = (4.096 + 1.889) x G = 89654: one halving, in the high nibble.
    EXPECT_EQ(ImgByte(52), 0x10);
    EXPECT_EQ(ImgWord(272), 0);
    for (int k = 1; k < 7; ++k)
        EXPECT_NEAR(ImgWord(272 + 2 * k), (e[k] * G + O) / 2, 16) << k;
    // First half: the cold-junction sensor counts / 8, through CalCjc / 8 at CalTemp (25 degC).
    EXPECT_NEAR(ImgWord(262), 400000 / 8, 1);
    EXPECT_LT(ImgWord(256), ImgWord(268));

    // A small gain needs doublings, in the low nibble: top 11206 doubles twice.
    CalMv[1] = 1048576 / 8;
    Calc_CjcTable();
    EXPECT_EQ(ImgByte(52), 0x02);
}

TEST_F(Gen2Encoders, ColdJunctionTableRefusals)
{
    test::SimTransmitter sim = test::SimTransmitter::Gen2(101);
    test::ScopedSimSerial line(sim);
    TransConfRecord& c = CurConf;
    c.InpType = 16; // custom thermocouple, signals from its data pairs
    c.CjcMode = 1;
    c.LinType = 3;
    c.CustNoOfPairs = 2;
    c.CustX[0] = 0;
    c.CustY[0] = 0;
    c.CustX[1] = 1000;
    c.CustY[1] = 1200; // above 1120 mV: no gain
    for (int k = 0; k < 7; ++k)
        c.CustCJC[static_cast<std::size_t>(k)] = 0.04f * static_cast<float>(25 * k - 50);
    Calc_CjcTable();
    ExpectRefused(104);

    CalcErrorCode = 0;
    fakes().messages.shown.clear();
    c.CustY[1] = 50;
    c.CustCJC.fill(1.0f); // flat: top value 0
    Calc_CjcTable();
    ExpectRefused(104);
}

TEST_F(Gen2Encoders, DisplayScaling)
{
    TransConfRecord& c = CurConf;
    struct Case { float lo, hi; int b760, b761, b762, b769, l763, l766; };
    const Case cases[] = {
        // 0..100: s = 10, lo' 1, hi' 1001; slope 1000/32768 doubled 13 times is 250.0.
        {0, 100, 250, 13, 66, 0, 1, 8159},
        {-50, 50, 250, 13, 70, 0, 499, 24543},
        // 0..25000 is divided twice: 0..250, s = 1, slope 250/32768 x 2^15 = 250.
        {0, 25000, 250, 15, 2, 0, 1, 8061},
        // 3998/32768 x 2^11 = 249.875: fraction byte 224.
        {-1999, 1999, 249, 11, 6, 224, 1998, 24568},
        {0, 0, 0, 0, 0, 0, 0, 0},
        {0, 1.5f, 187, 12, 18, 128, 1, 8170},
    };
    for (const Case& k : cases) {
        c.DispMin = k.lo;
        c.DispMax = k.hi;
        Calc_DisplayData();
        ASSERT_EQ(CalcErrorCode, 0) << k.hi;
        EXPECT_EQ((std::vector<int>{ImgByte(760), ImgByte(761), ImgByte(762), ImgByte(769), ImgLong(763), ImgLong(766)}),
                  (std::vector<int>{k.b760, k.b761, k.b762, k.b769, k.l763, k.l766}))
            << k.lo << ".." << k.hi;
    }
    // A falling range is swapped in CurConf, and the floats follow the swap.
    c.DispMin = 100;
    c.DispMax = 0;
    Calc_DisplayData();
    EXPECT_EQ(c.DispMin, 0.0f);
    EXPECT_EQ(c.DispMax, 100.0f);
    EXPECT_EQ(ImgBytes(779, 3), (std::vector<int>{0x00, 0x64, 0x07})); // 100 = 0.78125 x 2^7
}

TEST_F(Gen2Encoders, DisplayScalingRefusals)
{
    struct Case { float lo, hi; std::int32_t dac20; };
    const Case cases[] = {{5, 5, 40960}, {0, 100, 8192}, {0, 100, 4000}, {0, INFINITY, 40960},
                          // slope already above 128 before the first doubling: the byte cannot hold it
                          {-1999, 1999, 8200}};
    for (const Case& k : cases) {
        CalcErrorCode = 0;
        fakes().messages.shown.clear();
        CalDac20 = k.dac20;
        CurConf.DispMin = k.lo;
        CurConf.DispMax = k.hi;
        WriteImage[760] = 0x55;
        Calc_DisplayData();
        ExpectRefused(103);
        EXPECT_EQ(ImgByte(760), 0x55);
    }
}

TEST_F(Gen2Encoders, DiagnosticParameter)
{
    struct Case { float iso; int l755; };
    for (const Case& k : {Case{100, 0}, Case{1500, 2}, Case{2500, 2}, Case{3500, 4}}) {
        CurConf.IsoResLimit = k.iso;
        Calc_DiagParam();
        EXPECT_EQ(ImgLong(755), k.l755) << k.iso;
    }
    CurConf.InpType = 9;
    CurConf.IsoResLimit = 100;
    Calc_DiagParam();
    const double q = 1048576.0 * 33554432.0 / 16777216.0;
    EXPECT_NEAR(ImgLong(752), (100 + 49.794407) / (100 + 89.76814) * q * 2.0413482, 2);

    CalResB[4] = 0;
    Calc_DiagParam();
    ExpectRefused(102);
}

TEST(Gen2Version, ReadVersion)
{
    test::SimTransmitter sim = test::SimTransmitter::Gen2(101);
    test::ScopedSimSerial line(sim);
    sim.firmwareVersion = 13;
    Torn_ReadVersion();
    EXPECT_EQ(TransVersion, 13);
    EXPECT_EQ(sim.received.back(), QByteArray(":P00000000000000!"));
    sim.SetFault(test::SimFault::Silence, -1);
    sim.firmwareVersion = 15;
    Torn_ReadVersion();
    EXPECT_EQ(TransVersion, 13); // a failed request keeps the version
    EXPECT_EQ(CommError, -1);
}
