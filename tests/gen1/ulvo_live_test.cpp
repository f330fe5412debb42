// Live readings of a first-generation transmitter: the pure pieces as tables, and the reads
// against the simulated transmitter.
#include "core/conf_file.h"
#include "core/shared_state.h"
#include "gen1/ulvo_live.h"
#include "link/frames.h"
#include "link/live_values.h"
#include "sim/sim_gen1.h"
#include "sim/sim_line.h"
#include "support/failed_reads.h"

#include <gtest/gtest.h>

#include <memory>

using namespace calvex;

TEST(UlvoLive, CustomBrokenLine)
{
    const std::array<std::int32_t, 7> p{8000, 16000, 24000, 32000, 40000, 48000, 56000};
    struct Case {
        double raw, mapped;
    };
    for (const Case& c : {Case{4000, 3750}, Case{8000, 7500}, Case{12000, 11250}, Case{58000, 56250},
                          Case{60000, 60000}, Case{-800, -750}, Case{56000, 52500}}) {
        double out = 0;
        ASSERT_TRUE(Map_CustomLin(c.raw, p, out));
        EXPECT_DOUBLE_EQ(out, c.mapped) << c.raw;
    }
    // Breakpoints that do not rise strictly inside 0..60000 give no line.
    double out = 0;
    for (const std::array<std::int32_t, 7>& bad :
         {std::array<std::int32_t, 7>{8000, 8000, 24000, 32000, 40000, 48000, 56000},
          std::array<std::int32_t, 7>{0, 16000, 24000, 32000, 40000, 48000, 56000},
          std::array<std::int32_t, 7>{8000, 16000, 24000, 32000, 40000, 48000, 60000},
          std::array<std::int32_t, 7>{}})
        EXPECT_FALSE(Map_CustomLin(30000, bad, out));
    CustLinBreak = {8000, 16000, 24000, 32000, 40000, 48000, 48000};
    LiveValues.LiveRawCount = 30000;
    LiveValues.InputInvalid = 0;
    EXPECT_FALSE(Apply_CustomLin());
    EXPECT_EQ(LiveValues.LiveRawCount, 30000);
    EXPECT_EQ(LiveValues.InputInvalid, -1);
}

TEST(UlvoLive, OutputAndTerminalTemperature)
{
    EXPECT_DOUBLE_EQ(Live_Output(8000, 8000, 40000, true), 4.0);
    EXPECT_DOUBLE_EQ(Live_Output(8000, 8000, 40000, false), 2.0);
    EXPECT_DOUBLE_EQ(Live_Output(24000, 8000, 40000, true), 12.0);
    EXPECT_DOUBLE_EQ(Live_Output(7000, 8000, 40000, true), 3.5);
    EXPECT_DOUBLE_EQ(Live_Output(0, 8000, 40000, true), 0.0);
    EXPECT_DOUBLE_EQ(Live_Output(24000, 8000, 8000, true), 0.0);
    float t = 99;
    ASSERT_TRUE(Live_TerminalTemp(40000, 0, 40000, 39939, t));
    EXPECT_FLOAT_EQ(t, 25.0f);
    ASSERT_TRUE(Live_TerminalTemp(40939, 1000, 40000, 39939, t));
    EXPECT_FLOAT_EQ(t, 50.0f);
    ASSERT_TRUE(Live_TerminalTemp(100, 0, 0, 200, t));
    EXPECT_FLOAT_EQ(t, 37.5f);
    t = 7;
    EXPECT_FALSE(Live_TerminalTemp(100, 0, 40000, 40000, t));
    EXPECT_EQ(t, 7.0f);
}

namespace {

class UlvoLiveRead : public testing::Test {
protected:
    void SetUp() override
    {
        sim = test::SimTransmitter::Gen1(1);
        line = std::make_unique<test::ScopedSimSerial>(sim);
        TransConf.TransType = 1;
        TransConf.FormatCode = 31;
        AppSettings.TemperatureUnit = 1;
        AppSettings.TemperatureStandard = 1;
    }
    test::SimTransmitter sim;
    std::unique_ptr<test::ScopedSimSerial> line;
};

} // namespace

TEST_F(UlvoLiveRead, SetUpAndPeriodicReadOfTheInputAndOutput)
{
    Ulvo_ReadInpOutFull();
    EXPECT_EQ(CommError, 0);
    const LiveValuesRec& v = LiveValues;
    EXPECT_EQ(v.LiveInputMin, 0.0);
    EXPECT_EQ(v.LiveInputMax, 100.0);
    EXPECT_DOUBLE_EQ(v.LiveInputValue, 50.0);
    EXPECT_EQ(v.LiveOutIsCurrent, -1);
    EXPECT_DOUBLE_EQ(v.LiveOutputValue, 12.0);
    EXPECT_FLOAT_EQ(v.TerminalTemp, 25.0f);
    EXPECT_EQ(TransConf.TagNo.trimmed(), QStringLiteral("SIM-TT"));
    EXPECT_EQ(TransConf.LinType, 0);
    EXPECT_EQ(v.CustLinActive, 1);

    test::Gen1_SetRawCount(sim, 63000);  // 105 %
    test::Gen1_SetDacNow(sim, 40000);
    test::Gen1_SetCjc(sim, 40939, 1000);
    Ulvo_ReadInpOut();
    EXPECT_EQ(CommError, 0);
    EXPECT_DOUBLE_EQ(v.LiveInputValue, 105.0);
    EXPECT_EQ(v.InputInvalid, 0);
    EXPECT_DOUBLE_EQ(v.LiveOutputValue, 20.0);
    EXPECT_FLOAT_EQ(v.TerminalTemp, 50.0f);
    test::Gen1_SetRawCount(sim, 63060);  // 105.1 %
    Ulvo_ReadInpOut();
    EXPECT_EQ(v.InputInvalid, -1);
}

TEST_F(UlvoLiveRead, InputViewBandsAndDisplayUnit)
{
    // Temperature-linear Pt100 0..100: the set-up read tests with a band of 1 %.
    test::Gen1_SetRawCount(sim, 60540); // 100.9
    Ulvo_ReadInputFull();
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(LiveValues.InputInvalid, 0);
    test::Gen1_SetRawCount(sim, 60900); // 101.5
    Ulvo_ReadInputFull();
    EXPECT_EQ(LiveValues.InputInvalid, -1);
    // The periodic read tests with 5 %.
    Ulvo_ReadInput();
    EXPECT_EQ(LiveValues.InputInvalid, 0);

    AppSettings.TemperatureUnit = 0;
    Ulvo_ReadInputFull();
    EXPECT_DOUBLE_EQ(LiveValues.LiveInputMin, 32.0);
    EXPECT_DOUBLE_EQ(LiveValues.LiveInputMax, 212.0);
}

TEST_F(UlvoLiveRead, SetUpReadsChooseTheScaleByInputClassLinearisationAndUnit)
{
    // Input scale 0..100 (degC in the transmitter), engineering range -50..250, raw count at
    // half scale; breakpoints on the straight line, so a custom linearisation keeps the count.
    test::Gen1_PutFloat(sim.memD, 184, -50);
    test::Gen1_PutFloat(sim.memD, 187, 250);
    for (int k = 0; k < 7; ++k) {
        sim.memD[static_cast<std::size_t>(90 + 2 * k)] = static_cast<std::uint8_t>((7500 * (k + 1)) & 0xFF);
        sim.memD[static_cast<std::size_t>(91 + 2 * k)] = static_cast<std::uint8_t>((7500 * (k + 1)) >> 8);
    }
    // Sensor signals at 0 and 100 degC: Pt100 (ohm) and type K (mV).
    constexpr double kPt0 = 100.0, kPt100 = 138.5055, kK0 = 0.0, kK100 = 4.096;
    enum Read { InpOut, Input };
    struct Case {
        Read read;
        int type;
        bool bit4; // linearisation bit of the working byte
        bool degF;
        double lo, hi, value; // LiveInputMin, LiveInputMax, LiveInputValue
    };
    const Case cases[] = {
        // Electrical inputs: L 1 or 2 the input scale, else the engineering scale, which the
        // set-up read also takes as the scale ends; never converted to degF.
        {InpOut, 2, false, true, 0, 100, 50},       {InpOut, 2, true, true, -50, 250, 100},
        {InpOut, 30, false, false, 0, 100, 50},     {InpOut, 30, true, true, -50, 250, 100},
        {Input, 2, false, true, 0, 100, 50},        {Input, 2, true, false, -50, 250, 100},
        {Input, 30, false, true, 0, 100, 50},       {Input, 30, true, true, -50, 250, 100},
        // Custom thermocouple: the engineering range, in degF when the display is; the input
        // view's set-up read leaves the scale ends as read.
        {InpOut, 16, true, false, -50, 250, 100},   {InpOut, 16, false, true, -58, 482, 212},
        {Input, 16, true, false, 0, 100, 100},      {Input, 16, false, true, 0, 100, 212},
        // Temperature inputs: L 1 or 2 the sensor signals at the ends (taken back to degC from
        // degF), else the input scale in the display unit.
        {InpOut, 0, false, false, kPt0, kPt100, (kPt0 + kPt100) / 2},
        {InpOut, 0, false, true, kPt0, kPt100, (kPt0 + kPt100) / 2},
        {InpOut, 9, false, true, kK0, kK100, (kK0 + kK100) / 2},
        {InpOut, 0, true, false, 0, 100, 50},       {InpOut, 0, true, true, 32, 212, 122},
        {Input, 0, false, false, kPt0, kPt100, (kPt0 + kPt100) / 2},
        {Input, 9, false, true, kK0, kK100, (kK0 + kK100) / 2},
        {Input, 0, true, false, 0, 100, 50},        {Input, 9, true, true, 32, 212, 122},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.read == InpOut ? "ReadInpOutFull" : "ReadInputFull") << " type "
                                        << c.type << " bit4 " << c.bit4 << (c.degF ? " degF" : " degC"));
        sim.memD[67] = static_cast<std::uint8_t>(c.type);
        sim.memD[82] = c.bit4 ? 0x15 : 0x05;
        test::Gen1_Mirror(sim);
        AppSettings.TemperatureUnit = c.degF ? 0 : 1;
        LiveValues = LiveValuesRec{};
        if (c.read == InpOut)
            Ulvo_ReadInpOutFull();
        else
            Ulvo_ReadInputFull();
        ASSERT_EQ(CommError, 0);
        EXPECT_NEAR(LiveValues.LiveInputMin, c.lo, 1e-3);
        EXPECT_NEAR(LiveValues.LiveInputMax, c.hi, 1e-3);
        EXPECT_NEAR(LiveValues.LiveInputValue, c.value, 1e-3);
    }
}

TEST_F(UlvoLiveRead, StatusFlags)
{
    // Monitoring off: any of bits 1..3 is a break; the periodic read stores -1, the set-up read 1.
    test::Gen1_SetStatus(sim, 0x04);
    Ulvo_ReadStatusBits();
    EXPECT_EQ(LiveValues.SensorBroken, -1);
    Ulvo_ReadSensorStatus();
    EXPECT_EQ(LiveValues.SensorBroken, 1);
    EXPECT_EQ(LiveValues.LowIsoAlarm, 0);
    // Monitoring on: bit 2 clear is the alarm.
    sim.memC[0xC3] = 0x01;
    test::Gen1_SetStatus(sim, 0x00);
    Ulvo_ReadSensorStatus();
    EXPECT_EQ(LiveValues.LowIsoMonitor, 1);
    EXPECT_EQ(LiveValues.SensorBroken, 0);
    EXPECT_EQ(LiveValues.LowIsoAlarm, -1);
}

TEST_F(UlvoLiveRead, AFailedExchangeIsReportedAtTheEnd)
{
    Ulvo_ReadInpOutFull();
    const double before = LiveValues.LiveInputValue;
    sim.SetFault(test::SimFault::Silence, 2, 2); // after the two status frames: the raw count goes unanswered
    test::Gen1_SetRawCount(sim, 0);
    Ulvo_ReadInpOut();
    EXPECT_EQ(CommError, -1);
    EXPECT_EQ(LiveValues.LiveInputValue, before);
}

namespace {

// What a first-generation live read may change.
struct UlvoLiveState {
    LiveValuesRec values = LiveValues;
    std::array<std::int32_t, 7> breaks = CustLinBreak;
    TransConfRecord conf = TransConf;
    void PutBack() const
    {
        LiveValues = values;
        CustLinBreak = breaks;
        TransConf = conf;
    }
    bool operator==(const UlvoLiveState& o) const
    {
        return values == o.values && breaks == o.breaks && Encode_ConfRecord(conf) == Encode_ConfRecord(o.conf);
    }
};

} // namespace

// A read that reports failure leaves the record, the breakpoints and the transmitter record as it
// found them, wherever in the read the exchange failed: the line silent for one exchange, gone
// for the rest of the read, or the replies of one exchange arriving after both its attempts.
TEST_F(UlvoLiveRead, AFailedReadChangesNothing)
{
    Ulvo_ReadInpOutFull();
    ASSERT_EQ(CommError, 0);
    const UlvoLiveState base;
    // Everything the reads take from the transmitter now differs from what the record holds: a
    // resistance input with a custom line on another engineering range, live registers, alarms
    // and the tag.
    sim.memD[67] = 2;
    sim.memD[82] = 0x15;
    const int breaks[7] = {6000, 15000, 22500, 30000, 37500, 45000, 50000};
    for (int k = 0; k < 7; ++k) {
        sim.memD[static_cast<std::size_t>(90 + 2 * k)] = static_cast<std::uint8_t>(breaks[k] & 0xFF);
        sim.memD[static_cast<std::size_t>(91 + 2 * k)] = static_cast<std::uint8_t>(breaks[k] >> 8);
    }
    test::Gen1_Mirror(sim);
    test::Gen1_PutFloat(sim.memD, 184, -50);
    test::Gen1_PutFloat(sim.memD, 187, 250);
    sim.memD[144] = 'X';
    test::Gen1_SetRawCount(sim, 12345);
    test::Gen1_SetDacNow(sim, 30000);
    test::Gen1_SetCjc(sim, 40500, 200);
    test::Gen1_SetStatus(sim, 0x04);
    sim.memC[0xC3] = 0x01;
    sim.lateDelayMs = 8500;

    test::ExpectFailedReadsChangeNothing(
        sim,
        {{"ReadInpOutFull", &Ulvo_ReadInpOutFull}, {"ReadInpOut", &Ulvo_ReadInpOut},
         {"ReadInputFull", &Ulvo_ReadInputFull}, {"ReadInput", &Ulvo_ReadInput},
         {"ReadSensorStatus", &Ulvo_ReadSensorStatus}, {"ReadStatusBits", &Ulvo_ReadStatusBits}},
        base, [] { return UlvoLiveState(); });
}
