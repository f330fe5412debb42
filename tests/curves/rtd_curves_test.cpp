/*
 * Tests the resistance curves, which take a temperature by reference and return milliohm.
 * AppSettings.TemperatureStandard chooses between ITS-90 (1) and IPTS-68 (0). Nickel, D100 and
 * Ni120 are evaluated at the IPTS-68-converted temperature and leave that value in the caller's
 * variable, while platinum, Pt3903 and Cu10 leave it untouched. Calc_ResPt scales by its factor
 * and writes R0 in ohm back into it; Calc_ResNi scales by its factor but keeps it.
 */
#include "curves/rtd_curves.h"
#include "printed.h"
#include "core/shared_state.h"

#include <gtest/gtest.h>

using namespace calvex;
using calvex::test::MatchesPrinted;

namespace {

// The values match the TemperatureStandard codes.
enum Scale : std::int16_t { Ipts68 = 0, Its90 = 1 };

// Passing by value keeps the curve's writes to temperature and factor in local copies.
float Pt(float t, float factor = 1.0f) { return Calc_ResPt(t, factor); }

} // namespace

TEST(CalcResPt, BothScales)
{
    struct Case { Scale scale; float t; const char* milliohm; };
    const Case cases[] = {
        {Its90, -200.0f, "18520.08"},   {Its90, -100.0f, "60255.84"},  {Its90, 0.0f, "100000"},
        {Its90, 100.0f, "138505.5"},    {Its90, 850.0f, "390481.1"},   {Ipts68, 100.0f, "138500"},
        {Ipts68, -200.0f, "18493.2"},   {Ipts68, 850.0f, "390262.3"},  {Ipts68, 0.0f, "100000"},
    };
    for (const Case& c : cases) {
        AppSettings.TemperatureStandard = c.scale;
        EXPECT_TRUE(MatchesPrinted(Pt(c.t), c.milliohm)) << c.t << " scale " << c.scale;
    }
}

TEST(CalcResPt, FactorScalesR0AndReceivesIt)
{
    AppSettings.TemperatureStandard = Its90;
    for (float t : {-150.0f, 0.0f, 200.0f}) {
        float factor = 10.0f;
        float temp = t;
        const float r = Calc_ResPt(temp, factor);
        EXPECT_FLOAT_EQ(r, 10.0f * Pt(t)) << t;
        // The factor comes back as R0 in ohm: 100 times 10 gives 1000.
        EXPECT_EQ(factor, 1000.0f);
        EXPECT_EQ(temp, t);
    }
    AppSettings.TemperatureStandard = Ipts68;
    float factor = 1.0f;
    float temp = 100.0f;
    (void)Calc_ResPt(temp, factor);
    // In IPTS-68 with factor 1, the factor comes back as 100.
    EXPECT_EQ(factor, 100.0f);
    EXPECT_EQ(temp, 100.0f); // platinum is never converted
}

TEST(CalcResNi, FactorsAndIpts68Conversion)
{
    AppSettings.TemperatureStandard = Its90;
    struct Case { float t; const char* ohm; };
    for (const Case& c : {Case{100.0f, "161.7785"}, Case{-60.0f, "69.5203"}, Case{250.0f, "289.1563"}}) {
        float t = c.t;
        float one = 1.0f;
        EXPECT_TRUE(MatchesPrinted(Calc_ResNi(t, one) / 1000.0, c.ohm)) << c.t;
        float ten = 10.0f;
        float t2 = c.t;
        // Factor 10 gives ten times the resistance, so dividing by 10000 recovers the same ohm
        // value.
        EXPECT_TRUE(MatchesPrinted(Calc_ResNi(t2, ten) / 10000.0, c.ohm)) << c.t;
        // Unlike Calc_ResPt, the nickel curve leaves its factor unchanged.
        EXPECT_EQ(ten, 10.0f);
        EXPECT_EQ(t, c.t);
    }
    AppSettings.TemperatureStandard = Ipts68;
    float t = 100.0f;
    float factor = 1.0f;
    EXPECT_TRUE(MatchesPrinted(Calc_ResNi(t, factor) / 1000.0, "161.7965"));
    EXPECT_EQ(t, 100.026001f); // the converted temperature stays in the caller's variable
    float zero = 0.0f;
    // In IPTS-68, 0 stays 0, so Ni100 with factor 1 gives 100 ohm, or 100000 milliohm.
    EXPECT_EQ(Calc_ResNi(zero, factor), 100000.0f);
}

TEST(CalcResCu10, ThreePieces)
{
    struct Case { float t; const char* ohm; };
    const Case cases[] = {{0.0f, "9.035"},     {150.0f, "14.82775"}, {-50.0f, "7.10408"},
                          {-100.0f, "5.128"},  {25.0f, "10.0005"}};
    // Cu10 gives the same values in both scales and never changes the temperature.
    for (Scale scale : {Its90, Ipts68}) {
        AppSettings.TemperatureStandard = scale;
        for (const Case& c : cases) {
            float t = c.t;
            EXPECT_TRUE(MatchesPrinted(Calc_ResCu10(t) / 1000.0, c.ohm)) << c.t;
            EXPECT_EQ(t, c.t);
        }
    }
    // Pieces 1 and 2 meet at -50 within 0.0001 ohm.
    float below = std::nextafter(-50.0f, -100.0f);
    // The float just below -50 falls in the lower piece, yet it lies within 1e-4 ohm of the upper
    // piece's value at -50.
    EXPECT_NEAR(Calc_ResCu10(below) / 1000.0, 7.10408, 1e-4);
}

TEST(SingleSetCurves, OwnCoefficientsAndIpts68Conversion)
{
    AppSettings.TemperatureStandard = Its90;
    float t = 100.0f;
    EXPECT_TRUE(MatchesPrinted(Calc_ResPt3903(t) / 1000.0, "139.02986"));
    EXPECT_TRUE(MatchesPrinted(Calc_ResD100(t) / 1000.0, "139.16"));
    EXPECT_TRUE(MatchesPrinted(Calc_ResNi120(t) / 1000.0, "200.673"));
    EXPECT_EQ(t, 100.0f);
    float zero = 0.0f;
    // Ni120 is about 119.959 ohm at 0, not 120.
    EXPECT_TRUE(MatchesPrinted(Calc_ResNi120(zero) / 1000.0, "119.959"));

    AppSettings.TemperatureStandard = Ipts68;
    float p = 100.0f;
    EXPECT_TRUE(MatchesPrinted(Calc_ResPt3903(p) / 1000.0, "139.02986"));
    EXPECT_EQ(p, 100.0f);
    // D100 and Ni120 are evaluated at 100.026 and leave it in the argument.
    float d = 100.0f;
    // Evaluating in ITS-90 at the converted temperature 100.026001 gives the reference for what
    // IPTS-68 mode must return at 100.
    float d68 = 100.026001f;
    AppSettings.TemperatureStandard = Its90;
    const float d100At68 = Calc_ResD100(d68);
    float n68 = 100.026001f;
    const float ni120At68 = Calc_ResNi120(n68);
    AppSettings.TemperatureStandard = Ipts68;
    // Exact equality shows that IPTS-68 mode only converts the temperature and then evaluates the
    // same curve.
    EXPECT_EQ(Calc_ResD100(d), d100At68);
    EXPECT_EQ(d, 100.026001f);
    float n = 100.0f;
    EXPECT_EQ(Calc_ResNi120(n), ni120At68);
    EXPECT_EQ(n, 100.026001f);
}
