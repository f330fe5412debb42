#include "curves/thermocouples.h"
#include "printed.h"
#include "core/shared_state.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace calvex;
using calvex::test::MatchesPrinted;

namespace {

enum Scale : std::int16_t { Ipts68 = 0, Its90 = 1 };
using EmfFn = float (*)(float&);

struct EmfCase {
    const char* type;
    EmfFn fn;
    Scale scale;
    float t;
    const char* microvolt;
};

float Emf(EmfFn fn, Scale scale, float t)
{
    AppSettings.TemperatureStandard = scale;
    return fn(t);
}

float Up(float t) { return std::nextafter(t, 1e9f); }
float Down(float t) { return std::nextafter(t, -1e9f); }

} // namespace

TEST(Thermocouples, PublishedValuesInBothScales)
{
    const EmfCase cases[] = {
        {"K", Calc_EmfK, Its90, 100.0f, "4096.23"},    {"K", Calc_EmfK, Its90, 1000.0f, "41275.6"},
        {"K", Calc_EmfK, Its90, -200.0f, "-5891.40"},  {"J", Calc_EmfJ, Its90, 100.0f, "5268.92"},
        {"J", Calc_EmfJ, Its90, 760.0f, "42918.6"},    {"J", Calc_EmfJ, Its90, 1200.0f, "69553.2"},
        {"E", Calc_EmfE, Its90, 100.0f, "6318.93"},    {"E", Calc_EmfE, Its90, -200.0f, "-8824.58"},
        {"T", Calc_EmfT, Its90, 100.0f, "4278.52"},    {"N", Calc_EmfN, Its90, 100.0f, "2774.12"},
        {"N", Calc_EmfN, Its90, 1300.0f, "47512.8"},   {"R", Calc_EmfR, Its90, 1000.0f, "10505.96"},
        {"R", Calc_EmfR, Its90, 1768.0f, "21101.5"},   {"S", Calc_EmfS, Its90, 1000.0f, "9587.10"},
        {"S", Calc_EmfS, Its90, 1768.0f, "18692.5"},   {"B", Calc_EmfB, Its90, 1000.0f, "4834.34"},
        {"B", Calc_EmfB, Its90, 1820.0f, "13820.3"},
        // IPTS-68 type J steps by 0.057 uV at 760; 760 itself belongs to the first range.
        {"J", Calc_EmfJ, Ipts68, 760.0f, "42921.957"}, {"J", Calc_EmfJ, Ipts68, Up(760.0f), "42921.90"},
        {"K", Calc_EmfK, Ipts68, 100.0f, "4095.27"},   {"T", Calc_EmfT, Ipts68, 100.0f, "4277.34"},
        {"J", Calc_EmfJ, Ipts68, 100.0f, "5267.69"},   {"E", Calc_EmfE, Ipts68, 100.0f, "6317.06"},
        {"B", Calc_EmfB, Ipts68, 1000.0f, "4832.64"},  {"R", Calc_EmfR, Ipts68, 1000.0f, "10503.16"},
        {"R", Calc_EmfR, Ipts68, 1500.0f, "17444.7"},  {"R", Calc_EmfR, Ipts68, 1768.0f, "21108.2"},
        {"S", Calc_EmfS, Ipts68, 1500.0f, "15576.5"},  {"S", Calc_EmfS, Ipts68, 1768.0f, "18698.2"},
        // Type N: 0 belongs to the upper range; below 0 both scales share the ITS-90 set.
        {"N", Calc_EmfN, Its90, 0.0f, "0.00"},            {"N", Calc_EmfN, Ipts68, 0.0f, "-0.10"},
        {"N", Calc_EmfN, Its90, -200.0f, "-3990.38"},  {"N", Calc_EmfN, Ipts68, -200.0f, "-3990.38"},
        // Type K at 0 is in the lower range in both scales, without the exponential term.
        {"K", Calc_EmfK, Its90, 0.0f, "0.00"},         {"K", Calc_EmfK, Ipts68, 0.0f, "0.00"},
        // Outside the published ranges the nearest polynomial continues.
        {"K", Calc_EmfK, Its90, 1500.0f, "59159.3"},   {"T", Calc_EmfT, Its90, 500.0f, "26695.58"},
        {"B", Calc_EmfB, Its90, -10.0f, "3.06"},
        // The program's own fits do not pass through 0 at 0 degC.
        {"U", Calc_EmfU, Its90, 0.0f, "3.05"},         {"L", Calc_EmfL, Its90, 0.0f, "0.51"},
        {"AE", Calc_EmfAE, Its90, 0.0f, "-0.26"},      {"U", Calc_EmfU, Ipts68, 0.0f, "3.05"},
        // Steps where the fits of L and U meet.
        {"L", Calc_EmfL, Its90, 100.0f, "5370.97"},    {"L", Calc_EmfL, Its90, Up(100.0f), "5372.96"},
        {"L", Calc_EmfL, Its90, 600.0f, "33669.66"},   {"L", Calc_EmfL, Its90, Up(600.0f), "33675.25"},
        {"U", Calc_EmfU, Its90, Up(0.0f), "3.44"},
        // L and U in IPTS-68 are evaluated at the converted temperature.
        {"U", Calc_EmfU, Ipts68, 100.0f, "4252.68"},   {"L", Calc_EmfL, Ipts68, 100.0f, "5374.36"},
        {"U", Calc_EmfU, Its90, 100.0f, "4251.50"},
        // AE is the same in both scales.
        {"AE", Calc_EmfAE, Its90, 100.0f, "1450.79"},  {"AE", Calc_EmfAE, Ipts68, 100.0f, "1450.79"},
        {"AE", Calc_EmfAE, Its90, 1000.0f, "18258.1"}, {"AE", Calc_EmfAE, Ipts68, 1000.0f, "18258.1"},
        {"AE", Calc_EmfAE, Its90, 2315.0f, "37064.2"}, {"AE", Calc_EmfAE, Ipts68, 2315.0f, "37064.2"},
    };
    for (const EmfCase& c : cases) {
        EXPECT_TRUE(MatchesPrinted(Emf(c.fn, c.scale, c.t), c.microvolt))
            << c.type << " at " << c.t << (c.scale == Its90 ? " ITS-90" : " IPTS-68");
    }
}

TEST(Thermocouples, TypeKContinuesFromZeroAboveZero)
{
    for (Scale s : {Its90, Ipts68})
        EXPECT_NEAR(Emf(Calc_EmfK, s, Up(0.0f)), 0.0, 0.01) << s;
}

TEST(Thermocouples, RangeBoundariesComparedInSinglePrecision)
{
    // A temperature equal to a boundary belongs to the range below it; the boundaries are the
    // single-precision constants, so the next float above is the first of the upper range.
    AppSettings.TemperatureStandard = Its90;
    struct Boundary { const char* type; EmfFn fn; Scale scale; float at; double maxJoin; };
    const Boundary joins[] = {
        {"B", Calc_EmfB, Its90, 630.615f, 0.01}, {"J", Calc_EmfJ, Its90, 760.0f, 0.01},
        {"R", Calc_EmfR, Its90, 1064.18f, 0.01}, {"R", Calc_EmfR, Its90, 1664.5f, 0.01},
        {"S", Calc_EmfS, Its90, 1064.18f, 0.01}, {"S", Calc_EmfS, Its90, 1664.5f, 0.01},
        {"R", Calc_EmfR, Ipts68, 630.74f, 0.5},  {"R", Calc_EmfR, Ipts68, 1064.43f, 0.5},
        {"R", Calc_EmfR, Ipts68, 1665.0f, 0.5},  {"S", Calc_EmfS, Ipts68, 630.74f, 0.5},
        {"S", Calc_EmfS, Ipts68, 1064.43f, 0.5}, {"S", Calc_EmfS, Ipts68, 1665.0f, 0.5},
        {"J", Calc_EmfJ, Ipts68, 760.0f, 0.1},   {"E", Calc_EmfE, Its90, 0.0f, 0.001},
        {"T", Calc_EmfT, Ipts68, 0.0f, 0.001},
    };
    for (const Boundary& b : joins) {
        const float below = Emf(b.fn, b.scale, b.at);
        const float above = Emf(b.fn, b.scale, Up(b.at));
        EXPECT_NEAR(above, below, b.maxJoin + 0.01) << b.type << " at " << b.at;
    }
    // The single 1064.43f lies above 1064.43, yet it is still the second column of R in IPTS-68
    // mode; there the two columns differ by one single step.
    AppSettings.TemperatureStandard = Ipts68;
    float t = 1064.43f;
    EXPECT_EQ(Calc_EmfR(t), 11363.849609375f);
    t = Up(1064.43f);
    EXPECT_EQ(Calc_EmfR(t), 11363.8525390625f);
}

TEST(Thermocouples, AeStepsWhereXCrosses968And1968)
{
    // x = 1.8 t is formed in double precision; find the last float temperature of each column.
    auto lastBelow = [](double xBoundary) {
        float t = static_cast<float>(xBoundary / 1.8);
        while (1.8 * static_cast<double>(t) > xBoundary)
            t = Down(t);
        while (1.8 * static_cast<double>(Up(t)) <= xBoundary)
            t = Up(t);
        return t;
    };
    const float t1 = lastBelow(968.0);
    const float t2 = lastBelow(1968.0);
    for (Scale s : {Its90, Ipts68}) {
        EXPECT_TRUE(MatchesPrinted(Emf(Calc_EmfAE, s, t1), "9390.02"));
        EXPECT_TRUE(MatchesPrinted(Emf(Calc_EmfAE, s, Up(t1)), "9389.09"));
        EXPECT_TRUE(MatchesPrinted(Emf(Calc_EmfAE, s, t2), "19945.99"));
        EXPECT_TRUE(MatchesPrinted(Emf(Calc_EmfAE, s, Up(t2)), "19946.58"));
    }
    // "From 1968/1.8 on": the single nearest to it already lies in the third column.
    EXPECT_EQ(Up(t2), static_cast<float>(1968.0 / 1.8));
}

TEST(Thermocouples, OnlyLAndUWriteTheConvertedTemperatureBack)
{
    AppSettings.TemperatureStandard = Ipts68;
    float l = 100.0f;
    (void)Calc_EmfL(l);
    EXPECT_EQ(l, 100.026001f);
    float u = 100.0f;
    (void)Calc_EmfU(u);
    EXPECT_EQ(u, 100.026001f);
    const EmfFn others[] = {Calc_EmfB, Calc_EmfE, Calc_EmfJ, Calc_EmfK, Calc_EmfN,
                            Calc_EmfR, Calc_EmfS, Calc_EmfT, Calc_EmfAE};
    for (Scale s : {Its90, Ipts68}) {
        AppSettings.TemperatureStandard = s;
        for (EmfFn fn : others) {
            float t = 100.0f;
            (void)fn(t);
            EXPECT_EQ(t, 100.0f);
        }
    }
    AppSettings.TemperatureStandard = Its90;
    float l90 = 100.0f;
    (void)Calc_EmfL(l90);
    EXPECT_EQ(l90, 100.0f);
}
