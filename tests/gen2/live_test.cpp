// Second-generation live readings: count span, scales, the 1 % band, degF rules, output,
// terminal temperature and status, against the simulated transmitter.
#include "core/conf_file.h"
#include "curves/sensor_signal.h"
#include "gen2/torn_const.h"
#include "gen2/torn_live.h"
#include "gen2_fixture.h"
#include "link/frames.h"
#include "link/live_values.h"
#include "sim/sim_line.h"
#include "sim/sim_offer.h"
#include "support/failed_reads.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace calvex;
using namespace calvex::test;

namespace {

class Gen2Live : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppSettings.TemperatureStandard = 1;
        AppSettings.TemperatureUnit = 1;
        TransConf.TransType = 101;
        sim.PokeLongD(43, 10000);
        sim.PokeLongD(45, 42000);
    }
    // Input range and linearisation in the transmitter's mirror.
    void Mirror(int inpType, float lo, float hi, int lin, float outMin = 4, float outMax = 20)
    {
        sim.memD[288] = static_cast<std::uint8_t>(inpType);
        sim.PokeFloatD(289, lo);
        sim.PokeFloatD(292, hi);
        sim.memD[297] = static_cast<std::uint8_t>(lin);
        sim.PokeFloatD(320, outMin);
        sim.PokeFloatD(323, outMax);
    }
    int StatusFrames() const
    {
        int n = 0;
        for (const QByteArray& r : sim.received)
            n += r.startsWith(":C0026") ? 1 : 0;
        return n;
    }

    SimTransmitter sim = SimTransmitter::Gen2(101);
    ScopedSimSerial line{sim};
};

} // namespace

TEST_F(Gen2Live, CountSpanAndBand)
{
    struct Case { std::int32_t count; double value; int invalid; };
    const Case cases[] = {{16000, 50, 0}, {32160, 100.5, 0}, {32480, 101.5, -1}, {-160, -0.5, 0}, {0, 0, 0}};
    for (float outMin : {4.0f, 20.0f}) {
        Mirror(2, 0, 100, 1, outMin, 24.0f - outMin);
        for (const Case& k : cases) {
            sim.SetInputCount(k.count);
            Torn_ReadInpOutFull();
            ASSERT_EQ(CommError, 0);
            EXPECT_EQ(std::abs(LiveCntHigh - LiveCntLow), 32000);
            EXPECT_NEAR(LiveValues.LiveInputValue, k.value, 1e-9) << k.count;
            EXPECT_EQ(LiveValues.InputInvalid, k.invalid) << k.count;
            for (auto read : {&Torn_ReadInpOut, &Torn_ReadInputFull, &Torn_ReadInput}) {
                LiveValues.LiveInputValue = -999;
                read();
                EXPECT_NEAR(LiveValues.LiveInputValue, k.value, 1e-9) << k.count;
                EXPECT_EQ(LiveValues.InputInvalid, k.invalid) << k.count;
            }
        }
    }
    EXPECT_EQ(LiveCntLow, 42000); // 20..4 mA
    Mirror(2, 0, 100, 1, 4, 12);
    Torn_ReadInpOutFull();
    EXPECT_EQ(LiveCntHigh, 26000);
}

TEST_F(Gen2Live, OutputAndTerminalTemperature)
{
    Mirror(9, 0, 1000, 0);
    sim.SetOutputCount(26000);
    sim.SetCjcCount(524288 + SimTransmitter::kGen2Cal.cjc);
    Torn_ReadInpOutFull();
    EXPECT_NEAR(LiveValues.LiveOutputValue, 12.0, 1e-9);
    EXPECT_EQ(LiveCjcFactor, 1.0f);
    EXPECT_NEAR(LiveValues.TerminalTemp, 23.5, 0.03);
    sim.SetOutputCount(2000);
    Torn_ReadInpOut();
    EXPECT_NEAR(LiveValues.LiveOutputValue, 0.0, 1e-9); // no lower limit
    // A resistance input corrects the resistance by its factor (about 0.850).
    Mirror(0, 0, 100, 0);
    Torn_ReadInpOutFull();
    EXPECT_NEAR(LiveCjcFactor, 1.0, 0.2);
    EXPECT_NE(LiveCjcFactor, 1.0f);
}

// The transmitter calvex_sim serves stands on a bench: its terminals read room temperature for
// an RTD input (whose load the reading takes out) and for a thermocouple, also once a
// calibration has stored other constants.
TEST(Gen2LiveSim, ServedTransmitterReadsRoomTemperatureAtItsTerminals)
{
    AppSettings.TemperatureStandard = 1;
    AppSettings.TemperatureUnit = 1;
    SimTransmitter sim = Sim_Served(2, 101);
    ScopedSimSerial line{sim};
    TransConf.TransType = 101;
    for (const bool recalibrated : {false, true}) {
        if (recalibrated) {
            sim.PokeLongD(37, 280000);
            sim.PokeFloatD(40, 21.0);
        }
        for (const int input : {0, 9}) {
            SCOPED_TRACE(testing::Message() << "input " << input << (recalibrated ? ", recalibrated" : ""));
            sim.memD[288] = static_cast<std::uint8_t>(input);
            LiveValues.TerminalTemp = -999;
            Torn_ReadInpOutFull();
            ASSERT_EQ(CommError, 0);
            EXPECT_NEAR(LiveValues.TerminalTemp, 25.0, 0.1);
        }
    }
}

TEST_F(Gen2Live, ZeroDivisorsGiveNoValue)
{
    Mirror(2, 0, 100, 1, 4, 4); // equal counts
    sim.SetInputCount(16000);
    LiveValues.LiveInputValue = 7;
    Torn_ReadInpOutFull();
    EXPECT_EQ(LiveValues.LiveInputValue, 7.0);
    EXPECT_EQ(LiveValues.InputInvalid, -1);
    Torn_ReadInput();
    EXPECT_EQ(LiveValues.LiveInputValue, 7.0);
    sim.PokeLongD(37, 0); // CalCjc 0
    sim.PokeLongD(43, 20000);
    sim.PokeLongD(45, 20000); // CalDac20 = CalDac4
    LiveValues.TerminalTemp = 5;
    LiveValues.LiveOutputValue = 6;
    Torn_ReadInpOutFull();
    EXPECT_EQ(LiveValues.TerminalTemp, 5.0f);
    EXPECT_EQ(LiveValues.LiveOutputValue, 6.0);
    EXPECT_TRUE(std::isfinite(LiveValues.LiveInputValue));
}

TEST_F(Gen2Live, DegreesFahrenheit)
{
    AppSettings.TemperatureUnit = 0;
    Mirror(0, 0, 100, 2);
    sim.SetInputCount(16000);
    TransConf.InpType = 0;
    TransConf.TransType = 101;
    const double r0 = Calc_SensorSignalRead(0.0f);
    const double r100 = Calc_SensorSignalRead(100.0f);
    Torn_ReadInpOutFull();
    EXPECT_NEAR(LiveValues.LiveInputMin, r0, 1e-4);
    EXPECT_NEAR(LiveValues.LiveInputMax, r100, 1e-4);
    EXPECT_NEAR(LiveValues.LiveInputValue, (r0 + r100) / 2, 1e-3);
    Torn_ReadInputFull();
    EXPECT_NEAR(LiveValues.LiveInputMin, 32.0, 1e-4); // the temperature range in degF
    EXPECT_NEAR(LiveValues.LiveInputValue, (r0 + r100) / 2, 1e-3);
    Torn_ReadInput();
    EXPECT_NEAR(LiveValues.LiveInputValue, (r0 + r100) / 2, 1e-3);
    Mirror(0, 0, 100, 0);
    Torn_ReadInpOutFull();
    EXPECT_NEAR(LiveValues.LiveInputMin, 32.0, 1e-4);
    EXPECT_NEAR(LiveValues.LiveInputMax, 212.0, 1e-4);
    EXPECT_NEAR(LiveValues.LiveInputValue, 122.0, 1e-4);
    Mirror(30, 0, 10, 1);
    Torn_ReadInpOutFull();
    EXPECT_EQ(LiveValues.LiveInputMax, 10.0); // a voltage input keeps its range
}

TEST_F(Gen2Live, StatusRegisterOnlyOnModels101To104)
{
    sim.SetStatus(4 + 32);
    Torn_ReadStatusBits();
    EXPECT_EQ(LiveValues.SensorBroken, -1);
    EXPECT_EQ(LiveValues.LowIsoAlarm, -1);
    Torn_ReadSensorStatus();
    EXPECT_EQ(LiveValues.SensorBroken, 1);
    EXPECT_EQ(LiveValues.LowIsoMonitor, 0); // D 72 bit 2 clear
    sim.memD[72] |= 4;
    Torn_ReadSensorStatus();
    EXPECT_EQ(LiveValues.LowIsoMonitor, -1);
    for (int model : {100, 105}) {
        TransConf.TransType = static_cast<std::int16_t>(model);
        sim.received.clear();
        LiveValues.SensorBroken = 9;
        TransConf.TagNo = QStringLiteral("x");
        Torn_ReadStatusBits();
        Torn_ReadSensorStatus();
        EXPECT_EQ(StatusFrames(), 0) << model;
        EXPECT_EQ(LiveValues.SensorBroken, 9);
        EXPECT_EQ(TransConf.TagNo.trimmed(), QStringLiteral("SIM-TT-01"));
        EXPECT_EQ(CommError, 0);
    }
}

TEST_F(Gen2Live, UserUnitText)
{
    Mirror(4, 0, 50, 0);
    const QByteArray unit = "kg/h    ";
    for (int k = 0; k < 8; ++k)
        sim.memD[static_cast<std::size_t>(707 + k)] = static_cast<std::uint8_t>(unit.at(k));
    TransConf.CustEngUnit = QStringLiteral("old");
    sim.memD[715] = 17;
    Torn_ReadInpOutFull();
    EXPECT_EQ(TransConf.CustEngUnit.trimmed(), QStringLiteral("old"));
    sim.memD[715] = 18;
    Torn_ReadInputFull();
    EXPECT_EQ(TransConf.CustEngUnit.str(), QStringLiteral("kg/h    "));
}

TEST_F(Gen2Live, FailedExchangeEndsTheReadWithCommError)
{
    Mirror(2, 0, 100, 1);
    sim.SetInputCount(16000);
    Torn_ReadInpOutFull();
    const double before = LiveValues.LiveInputValue;
    sim.SetInputCount(20000);
    // C 58 silent: no value, no further frame, CommError -1.
    int silentAt = 58;
    sim.SetHandler('C', [&silentAt](SimTransmitter& t, const SimFrame& f) -> std::optional<QByteArray> {
        if (f.addr == silentAt)
            return std::nullopt;
        std::array<std::uint8_t, 4> b{};
        for (int k = 0; k < 4; ++k)
            b[static_cast<std::size_t>(k)] = t.memC[static_cast<std::size_t>(f.addr + k)];
        return SimTransmitter::MakeFrame('C', f.addr, b);
    });
    sim.received.clear();
    Torn_ReadInpOut();
    EXPECT_EQ(CommError, -1);
    EXPECT_EQ(LiveValues.LiveInputValue, before);
    EXPECT_FALSE(sim.received.back().startsWith(":C002C")); // no output read after the failure
    // In a set-up read the closing frames go through, yet the read ends with CommError -1.
    Torn_ReadInpOutFull();
    EXPECT_EQ(CommError, -1);
    // A silent status register: the periodic reads stop there.
    silentAt = 38;
    const double last = LiveValues.LiveInputValue;
    for (auto read : {&Torn_ReadInpOut, &Torn_ReadInput}) {
        sim.received.clear();
        read();
        EXPECT_EQ(CommError, -1);
        ASSERT_FALSE(sim.received.empty());
        EXPECT_TRUE(sim.received.back().startsWith(":C0026"));
        EXPECT_EQ(LiveValues.LiveInputValue, last);
    }
}

namespace {

// What a second-generation live read may change.
struct TornLiveState {
    LiveValuesRec values = LiveValues;
    std::int32_t low = LiveCntLow, high = LiveCntHigh;
    float factor = LiveCjcFactor;
    TransConfRecord conf = TransConf;
    void PutBack() const
    {
        LiveValues = values;
        LiveCntLow = low;
        LiveCntHigh = high;
        LiveCjcFactor = factor;
        TransConf = conf;
    }
    bool operator==(const TornLiveState& o) const
    {
        return values == o.values && low == o.low && high == o.high && factor == o.factor &&
               Encode_ConfRecord(conf) == Encode_ConfRecord(o.conf);
    }
};

} // namespace

// A read that reports failure leaves the record, the count span, the factor and the transmitter
// record as it found them, wherever in the read the exchange failed: the line silent for one
// exchange, gone for the rest of the read, or the replies of one exchange arriving after both
// its attempts.
TEST_F(Gen2Live, AFailedReadChangesNothing)
{
    Mirror(9, 0, 1000, 0);
    sim.SetInputCount(16000);
    Torn_ReadInpOutFull();
    ASSERT_EQ(CommError, 0);
    const TornLiveState base;
    // Everything the reads take from the transmitter now differs from what the record holds.
    Mirror(0, -50, 150, 2, 4, 12);
    sim.PokeFloatD(308, -10);
    sim.PokeFloatD(311, 90);
    sim.PokeFloatD(701, 3.5);
    sim.memD[715] = 18;
    sim.memD[707] = 'k';
    sim.memD[72] = 0x04;
    sim.memD[336] = 'X';
    sim.PokeLongD(45, 43000);
    sim.SetInputCount(20000);
    sim.SetOutputCount(30000);
    sim.SetCjcCount(524288 + 2 * SimTransmitter::kGen2Cal.cjc);
    sim.SetStatus(0x24);
    sim.lateDelayMs = 8500;

    test::ExpectFailedReadsChangeNothing(
        sim,
        {{"ReadInpOutFull", &Torn_ReadInpOutFull}, {"ReadInpOut", &Torn_ReadInpOut},
         {"ReadInputFull", &Torn_ReadInputFull}, {"ReadInput", &Torn_ReadInput},
         {"ReadSensorStatus", &Torn_ReadSensorStatus}, {"ReadStatusBits", &Torn_ReadStatusBits}},
        base, [] { return TornLiveState(); });
}
