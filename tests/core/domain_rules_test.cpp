#include "core/domain_rules.h"

#include "core/shared_state.h"

#include <gtest/gtest.h>

#include <set>

using namespace calvex;

// Every input code from -1 to 31 against the sets the drivers, views and print-outs rely on.
TEST(DomainRules, InputClassesHoldTheirCodes)
{
    const std::set<int> thermocouples = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    const std::set<int> rtdCurves = {0, 1, 3, 18, 19};
    const std::set<int> resistances = {0, 1, 2, 3, 18, 19, 20, 22, 23, 24};
    const std::set<int> electrical = {2, 4, 5, 30};
    for (int t = -1; t <= 31; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(InpTypeCode::IsThermocouple(t), thermocouples.count(t) == 1);
        EXPECT_EQ(InpTypeCode::IsStandardThermocouple(t), thermocouples.count(t) == 1 && t != 16);
        EXPECT_EQ(InpTypeCode::IsRtdCurve(t), rtdCurves.count(t) == 1);
        EXPECT_EQ(InpTypeCode::IsResistance(t), resistances.count(t) == 1);
        EXPECT_EQ(InpTypeCode::IsElectrical(t), electrical.count(t) == 1);
        EXPECT_EQ(InpTypeCode::IsPrintedElectrical(t), electrical.count(t) == 1 || t == 16);
        EXPECT_EQ(InpTypeCode::IsTemperatureInput(t), electrical.count(t) == 0 && t != 16);
        // The measuring circuit takes every code without a name for a resistance.
        EXPECT_EQ(InpTypeCode::IsMeasuredAsResistance(t), !((t >= 4 && t <= 17) || t == 30));
    }
}

// Isolation monitoring: the Pt100 curves on connection 5 and the thermocouples with a monitoring
// cold-junction choice; the code the connection list leaves in the other field counts for nothing.
TEST(DomainRules, IsolationMonitoringByInputConnectionAndCompensation)
{
    struct Case { int inp, connection, cjc; bool monitored; };
    const Case cases[] = {
        {0, 5, 2, true},   {19, 5, 2, true},  {23, 5, 2, true},  {0, 5, 0, true},   // three wires, monitored
        {0, 3, 0, false},  {19, 4, 1, false},                                      // three and four wires
        {19, 6, 3, false}, {23, 6, 3, false}, {23, 6, 2, false}, {0, 6, 2, false}, // differential
        {1, 5, 2, false},  {3, 5, 2, false},  {20, 5, 2, false}, {2, 5, 2, false}, // other resistances
        {9, 3, 2, true},   {9, 3, 3, true},   {9, 5, 1, false},  {9, 3, 0, false}, // thermocouple K
        {6, 3, 3, true},   {6, 3, 0, false},  {16, 3, 2, true},  {17, 3, 3, true},
        {4, 5, 2, false},  {5, 3, 3, false},  {30, 5, 2, false}, {21, 5, 2, false}, // signals, no name
    };
    for (const Case& c : cases)
        EXPECT_EQ(InpTypeCode::IsIsolationMonitored(c.inp, c.connection, c.cjc), c.monitored)
            << c.inp << "/" << c.connection << "/" << c.cjc;
}

TEST(DomainRules, ModelCodesSplitIntoGenerations)
{
    struct Case { int code; bool gen1, gen2, beforeGen2; };
    const Case cases[] = {{-1, false, false, true}, {0, true, false, true},   {99, true, false, true},
                          {100, false, true, false}, {199, false, true, false}, {200, false, false, false},
                          {TransTypeCode::None, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(TransTypeCode::IsGen1(c.code), c.gen1);
        EXPECT_EQ(TransTypeCode::IsGen2(c.code), c.gen2);
        EXPECT_EQ(TransTypeCode::IsBeforeGen2(c.code), c.beforeGen2);
    }
}

TEST(DomainRules, TemperatureUnitDecidesTheDegreeTextAndWhichValuesShowInDegF)
{
    const std::int16_t kept = AppSettings.TemperatureUnit;
    AppSettings.TemperatureUnit = 1;
    EXPECT_FALSE(IsDegF());
    EXPECT_EQ(DegreeText(), QStringLiteral("°C"));
    EXPECT_FALSE(IsInputInDegF(InpTypeCode::Pt100));
    EXPECT_FALSE(IsCustomTcInDegF(InpTypeCode::TcCustom));
    AppSettings.TemperatureUnit = 0;
    EXPECT_TRUE(IsDegF());
    EXPECT_EQ(DegreeText(), QStringLiteral("°F"));
    EXPECT_TRUE(IsInputInDegF(InpTypeCode::Pt100));
    EXPECT_TRUE(IsInputInDegF(InpTypeCode::TcK));
    // Resistance, signals and the custom thermocouple (in mV) keep their own unit ...
    EXPECT_FALSE(IsInputInDegF(InpTypeCode::Resistance));
    EXPECT_FALSE(IsInputInDegF(InpTypeCode::TcCustom));
    // ... while the custom thermocouple's engineering values follow the setting.
    EXPECT_TRUE(IsCustomTcInDegF(InpTypeCode::TcCustom));
    EXPECT_FALSE(IsCustomTcInDegF(InpTypeCode::TcK));
    AppSettings.TemperatureUnit = kept;

    EXPECT_EQ(DegCToF(100.0), 212.0);
    EXPECT_EQ(DegFToC(-40.0), -40.0);
    EXPECT_EQ(DegCDiffToF(10.0), 18.0);
    EXPECT_EQ(DegFDiffToC(18.0), 10.0);
    EXPECT_EQ(DegCToFSingle(-40.0f), -40.0f);
}
