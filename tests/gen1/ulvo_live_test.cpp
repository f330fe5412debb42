// Live readings of a first-generation transmitter: the pure pieces as tables, and the reads
// against the simulated transmitter.
#include "core/shared_state.h"
#include "gen1/ulvo_live.h"
#include "link/frames.h"
#include "link/live_values.h"
#include "sim/sim_gen1.h"
#include "sim/sim_line.h"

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
