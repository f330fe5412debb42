/*
 * Tests the dispatch from an input code to a signal. Calc_SensorSignal uses CurConf and
 * Calc_SensorSignalRead uses TransConf; the dispatch depends on InpType, LinType and TransType.
 * The result is ohm for resistance sensors, mV for thermocouples (the curve's microvolts / 1000),
 * or the input itself for electrical inputs, and the milli-unit value stays in CurveResult. Custom
 * linearisations use the polynomial for model 1 and the CustX/CustY table for model 101. Codes
 * with no characteristic return the previous result. Model 1 results can be scaled once
 * ResScaleActive is set, and model 101 results get a load correction only when the second argument
 * is true.
 */
#include "curves/curve_state.h"
#include "curves/sensor_signal.h"
#include "gen1/lin_poly.h"
#include "gen2/cust_table.h"
#include "printed.h"
#include "core/shared_state.h"
#include "straight_line_fit.h"
#include "support/fakes.h"
#include "support/hook_guard.h"

#include <gtest/gtest.h>

using namespace calvex;
using calvex::test::MatchesPrinted;

namespace {

constexpr std::int16_t kGen1Model = 1;
// Model 1 stands for the first generation and 101 for the second; the test at model 200 shows that
// custom linearisation computes nothing there.
constexpr std::int16_t kGen2Model = 101;

// Writes the same codes to both records so that the edited and read variants take the same branch.
void SetBoth(std::int16_t inpType, std::int16_t linType, std::int16_t model)
{
    for (TransConfRecord* r : {&CurConf, &TransConf}) {
        r->InpType = inpType;
        r->LinType = linType;
        r->TransType = model;
    }
}

// Second-generation record with the three-pair table engineering 0, 50, 100 -> signal 4, 12, 20
// on the input range 4..20.
class CustomTableDispatch : public ::testing::Test {
protected:
    // The table maps 0 to 4, 50 to 12 and 100 to 20, so 25 gives 8 and 75 gives 16 by linear
    // interpolation.
    void SetUp() override
    {
        AppSettings.TemperatureStandard = 1;
        for (TransConfRecord* r : {&CurConf, &TransConf}) {
            r->TransType = kGen2Model;
            r->InpMin = 4.0f;
            r->InpMax = 20.0f;
            r->CustNoOfPairs = 3;
            r->CustX[0] = 0.0f;
            r->CustX[1] = 50.0f;
            r->CustX[2] = 100.0f;
            r->CustY[0] = 4.0f;
            r->CustY[1] = 12.0f;
            r->CustY[2] = 20.0f;
        }
    }
};

} // namespace

TEST(SensorSignal, PlatinumFactors)
{
    AppSettings.TemperatureStandard = 1;
    CurConf.PtXR0 = 500.0f;
    struct Case { std::int16_t inpType; float ohm; };
    // Code 20 takes its R0 from PtXR0 (500), while codes 0 and 1 are fixed at 100 and 1000 ohm.
    for (const Case& c : {Case{0, 100.0f}, Case{1, 1000.0f}, Case{20, 500.0f}}) {
        CurConf.InpType = c.inpType;
        EXPECT_EQ(Calc_SensorSignal(0.0f), c.ohm) << c.inpType;
        // CurveResult holds the curve's milliohm value, 1000 times the returned ohm.
        EXPECT_EQ(CurveResult, c.ohm * 1000.0);
    }
}

TEST(SensorSignal, EveryCharacteristicInMilliUnitsOnBothRecords)
{
    // Each code reaches its own curve: the signal is the curve value / 1000 and both variants
    // agree for equal records without custom linearisation or correction.
    AppSettings.TemperatureStandard = 1;
    struct Case { std::int16_t inpType; float t; const char* signal; };
    // Thermocouple codes return mV: code 9 at 100 gives 4.09623, the type K value of 4096.23 uV
    // divided by 1000.
    const Case cases[] = {
        {0, 100.0f, "138.5055"}, {1, 100.0f, "1385.055"}, {3, 100.0f, "161.7785"}, {18, 100.0f, "1617.785"},
        {19, 100.0f, "139.16"},  {22, 100.0f, "200.673"}, {23, 100.0f, "139.02986"}, {24, 25.0f, "10.0005"},
        {6, 1000.0f, "4.83434"}, {7, 100.0f, "6.31893"}, {8, 100.0f, "5.26892"},   {9, 100.0f, "4.09623"},
        {10, 100.0f, "5.37097"}, {11, 100.0f, "2.77412"}, {12, 1000.0f, "10.50596"}, {13, 1000.0f, "9.58710"},
        {14, 100.0f, "4.27852"}, {15, 100.0f, "4.25150"}, {17, 100.0f, "1.45079"},
    };
    for (const Case& c : cases) {
        SetBoth(c.inpType, 0, kGen1Model);
        const float edited = Calc_SensorSignal(c.t);
        EXPECT_TRUE(MatchesPrinted(edited, c.signal)) << "code " << c.inpType;
        EXPECT_EQ(Calc_SensorSignalRead(c.t), edited) << "code " << c.inpType;
    }
}

TEST(SensorSignal, Ipts68ConvertsOnlyTheCurvesCopy)
{
    AppSettings.TemperatureStandard = 0;
    SetBoth(3, 0, kGen1Model);
    const float t = 100.0f;
    // In IPTS-68, Ni100 at 100 gives the value at 100.026, on both variants.
    EXPECT_TRUE(MatchesPrinted(Calc_SensorSignal(t), "161.7965"));
    EXPECT_TRUE(MatchesPrinted(Calc_SensorSignalRead(t), "161.7965"));
    SetBoth(15, 0, kGen1Model);
    EXPECT_TRUE(MatchesPrinted(Calc_SensorSignal(t), "4.25268"));
}

TEST(SensorSignal, ElectricalInputsGiveTheValueItself)
{
    SetBoth(2, 0, kGen1Model);
    EXPECT_TRUE(MatchesPrinted(Calc_SensorSignal(123.4f), "123.4"));
    for (std::int16_t code : {4, 5, 16, 30}) {
        SetBoth(code, 0, kGen2Model);
        // With LinType 0, these codes pass the value through even on a second-generation model.
        EXPECT_EQ(Calc_SensorSignal(7.5f), 7.5f) << code;
        EXPECT_EQ(CurveResult, 7500.0);
    }
}

TEST_F(CustomTableDispatch, CurrentInputUsesTheTableExceptAtTheExactRangeEnds)
{
    SetBoth(5, 3, kGen2Model);
    // Code 5 with LinType 3 goes through the table: 25 lies between 0 and 50, giving 4 + 25 / 50
    // times 8 = 8.
    EXPECT_EQ(Calc_SensorSignal(25.0f), 8.0f);
    // Exactly 4 and exactly 20, the range ends, return the input unchanged instead of the table
    // value.
    EXPECT_EQ(Calc_SensorSignal(4.0f), 4.0f);
    EXPECT_EQ(Calc_SensorSignal(20.0f), 20.0f);
    // In the table, x = 4 gives 4 + 4 / 50 times 8 = 4.64.
    EXPECT_TRUE(MatchesPrinted(Interp_CustTable(4.0f) / 1000.0, "4.64")); // what the table gives
    // The next float above 4 is no longer an exact end, so it gets the table value.
    EXPECT_TRUE(MatchesPrinted(Calc_SensorSignal(std::nextafter(4.0f, 5.0f)), "4.64"));
    EXPECT_EQ(Calc_SensorSignalRead(25.0f), 8.0f);
    EXPECT_EQ(Calc_SensorSignalRead(4.0f), 4.0f);
    SetBoth(30, 4, kGen2Model);
    EXPECT_EQ(Calc_SensorSignal(20.0f), 20.0f);
    // Code 30 with LinType 4 also uses the table: 75 gives 16.
    EXPECT_EQ(Calc_SensorSignal(75.0f), 16.0f);
}

TEST_F(CustomTableDispatch, EditedAndReadVariantsDifferForCodes4And16)
{
    struct Case { std::int16_t inpType; std::int16_t linType; float edited; float read; };
    const Case cases[] = {
        {4, 5, 8.0f, 25.0f},  // LinType 5 is custom only for the edited millivolt input
        {16, 0, 25.0f, 8.0f}, // the transmitter's custom thermocouple always takes its table
        {4, 3, 8.0f, 8.0f},   {16, 5, 8.0f, 8.0f}, {2, 4, 8.0f, 8.0f},
        {2, 5, 25.0f, 25.0f}, {5, 5, 25.0f, 25.0f},
    };
    for (const Case& c : cases) {
        SetBoth(c.inpType, c.linType, kGen2Model);
        EXPECT_EQ(Calc_SensorSignal(25.0f), c.edited) << c.inpType << "/" << c.linType;
        EXPECT_EQ(Calc_SensorSignalRead(25.0f), c.read) << c.inpType << "/" << c.linType;
    }
    // The exact-end rule holds for code 4 only on the read side.
    SetBoth(4, 3, kGen2Model);
    // The edited variant of code 4 has no exact-end rule, so 4 goes through the table.
    EXPECT_TRUE(MatchesPrinted(Calc_SensorSignal(4.0f), "4.64"));
    EXPECT_EQ(Calc_SensorSignalRead(4.0f), 4.0f);
}

TEST_F(CustomTableDispatch, ReadVariantUsesTheTransmitterTable)
{
    SetBoth(5, 3, kGen2Model);
    TransConf.CustY[1] = 10.0f;
    EXPECT_EQ(Calc_SensorSignal(50.0f), 12.0f);
    // Only TransConf's table changed, so only the read variant gives 10.
    EXPECT_EQ(Calc_SensorSignalRead(50.0f), 10.0f);
}

TEST(SensorSignal, CodesWithoutCharacteristicKeepThePreviousValue)
{
    AppSettings.TemperatureStandard = 1;
    SetBoth(0, 0, kGen1Model);
    // This computes a Pt100 at 100 and sets the previous result that the codes below must return.
    const float pt = Calc_SensorSignal(100.0f);
    for (std::int16_t code : {21, 25, 29, -1, 31, 999}) {
        SetBoth(code, 0, kGen1Model);
        EXPECT_EQ(Calc_SensorSignal(-50.0f), pt) << code;
        // Any input and either variant leave the previous result in place.
        EXPECT_EQ(Calc_SensorSignalRead(500.0f), pt) << code;
    }
    // A custom linearisation on a model from 200 on computes nothing either.
    SetBoth(2, 3, 200);
    EXPECT_EQ(Calc_SensorSignal(1.0f), pt);
}

TEST(SensorSignal, FirstGenerationResistanceScalingOnceActive)
{
    AppSettings.TemperatureStandard = 1;
    SetBoth(1, 0, kGen1Model);
    // The Pt1000 at 200 gives 1758.56 ohm, unscaled while ResScaleActive is unset.
    EXPECT_TRUE(MatchesPrinted(Calc_SensorSignal(200.0f), "1758.56"));
    EXPECT_TRUE(MatchesPrinted(Calc_SensorSignalRead(200.0f), "1758.56"));
    ResScaleActive = -1;
    // The scaling is s (1 - (s - 1000) 5e-7): 758.56 times 5e-7 is 3.7928e-4, and 1758.56 times (1
    // - 3.7928e-4) gives 1757.89.
    const double expected = 1758.56 * (1 - 758.56 * 5e-7);
    EXPECT_NEAR(Calc_SensorSignal(200.0f), expected, 0.005);
    EXPECT_TRUE(MatchesPrinted(Calc_SensorSignal(200.0f), "1757.89"));
    EXPECT_TRUE(MatchesPrinted(Calc_SensorSignalRead(200.0f), "1757.89"));
    // Second-generation models and the Pt100 are not scaled.
    SetBoth(1, 0, kGen2Model);
    EXPECT_TRUE(MatchesPrinted(Calc_SensorSignal(200.0f), "1758.56"));
}

TEST(SensorSignal, SecondGenerationLoadCorrectionOnlyWhenAsked)
{
    AppSettings.TemperatureStandard = 1;
    SignalAtMaxRaw = 500.0f;
    SetBoth(1, 0, kGen2Model);
    // The correction multiplies 1000 ohm by (1 - 1000 / 1.5e6) / (1 - 800 / 1.5e6).
    const double corrected = 1000.0 * (1 - 1000.0 / 1.5e6) / (1 - 800.0 / 1.5e6);
    EXPECT_EQ(Calc_SensorSignal(0.0f), 1000.0f);
    // The default and false both skip the correction; only true applies it, on either variant.
    EXPECT_EQ(Calc_SensorSignal(0.0f, false), 1000.0f);
    EXPECT_EQ(Calc_SensorSignal(0.0f, true), static_cast<float>(corrected));
    EXPECT_EQ(Calc_SensorSignalRead(0.0f), 1000.0f);
    EXPECT_EQ(Calc_SensorSignalRead(0.0f, true), static_cast<float>(corrected));
    // Thermocouples are never corrected.
    SetBoth(9, 0, kGen2Model);
    // A thermocouple is not corrected even when the correction is asked for.
    EXPECT_TRUE(MatchesPrinted(Calc_SensorSignal(100.0f, true), "4.09623"));
}

TEST(SensorSignal, FirstGenerationCustomPolynomial)
{
    test::FitStraightLine();
    // This gives TransConf the same straight-line setup, so the read variant is checked too.
    Copy_CurToTrans();
    SetBoth(4, 3, kGen1Model);
    // Model 1 with custom LinType 3 uses the fitted polynomial p(x) = x, so 40 gives 40.
    EXPECT_NEAR(Calc_SensorSignal(40.0f), 40.0f, 1e-4);
    EXPECT_NEAR(Calc_SensorSignalRead(40.0f), 40.0f, 1e-4);
    // With an empty range the edited variant names the fault once per call and goes on at 0 %.
    CurConf.LinType = 5;
    Fit_LinPolynomial(); // c0 = 0.015625
    CurConf.InpMax = 0.0f;
    // On the empty range, the value at 0 % is 1000 c0, and dividing by 1000 gives c0 = 0.015625.
    EXPECT_EQ(Calc_SensorSignal(40.0f), 0.015625f);
    ASSERT_EQ(test::fakes().messages.shown.size(), 1u);
    EXPECT_EQ(test::fakes().messages.shown[0].text, QStringLiteral("Parameter error div by zero"));
    // The read variant stays silent (and finite) on an empty transmitter range.
    TransConf.InpMax = 0.0f;
    EXPECT_TRUE(std::isfinite(Calc_SensorSignalRead(40.0f)));
    EXPECT_EQ(test::fakes().messages.shown.size(), 1u);
}

TEST(SensorSignal, CallerTemperatureUnchangedAndEmptyHooksAreNeutral)
{
    AppSettings.TemperatureStandard = 0;
    SetBoth(10, 0, kGen1Model);
    float t = 100.0f;
    (void)Calc_SensorSignal(t);
    EXPECT_EQ(t, 100.0f);

    // Replaces CurveHooks with an empty CurveDriverHooks for the rest of this scope.
    const test::HookGuard noDrivers(CurveHooks, CurveDriverHooks{});
    SetBoth(5, 3, kGen2Model);
    // With no hooks installed, both the table path with correction and the scaled polynomial path
    // return the input unchanged.
    EXPECT_EQ(Calc_SensorSignal(12.5f, true), 12.5f);
    SetBoth(2, 3, kGen1Model);
    ResScaleActive = -1;
    EXPECT_EQ(Calc_SensorSignalRead(1500.0f), 1500.0f);
}
