/*
 * These tests cover the second-generation custom table: Interp_CustTable, the input load
 * correction, and Get_CustLinEnds, which publishes the table's ends. The plain functions read
 * CurConf and the "Read" variants read TransConf, so tests set both records where they compare the
 * two. Interpolated results come in thousandths of the Y unit: Y 12.0 gives 12000. MatchesPrinted
 * compares a result with the text it should print as.
 */
#include "gen2/cust_table.h"
#include "printed.h"
#include "core/shared_state.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace calvex;
using calvex::test::MatchesPrinted;

namespace {

// Writes the pairs from index 0 and sets the count. Entries past the count keep earlier values.
void SetTable(TransConfRecord& r, std::initializer_list<std::pair<float, float>> pairs)
{
    std::size_t i = 0;
    for (const auto& [x, y] : pairs) {
        r.CustX[i] = x;
        r.CustY[i] = y;
        ++i;
    }
    // The count is narrowed to 8 bits; the 255 case later relies on that field width.
    r.CustNoOfPairs = static_cast<std::uint8_t>(i);
}

} // namespace

TEST(InterpCustTable, SegmentsAndContinuedEnds)
{
    SetTable(CurConf, {{0.0f, 100.0f}, {100.0f, 138.5f}});
    SetTable(TransConf, {{0.0f, 100.0f}, {100.0f, 138.5f}});
    struct Case { float x; const char* milli; };
    // Slope (138.5−100)/100 = 0.385 per unit. At −10: 100−3.85 = 96.15 → "96150"; at 110:
    // 138.5+3.85 = 142.35; at 50: 119.25.
    const Case cases[] = {{-10.0f, "96150"}, {110.0f, "142350"}, {50.0f, "119250"}, {0.0f, "100000"},
                          {100.0f, "138500"}};
    for (const Case& c : cases) {
        EXPECT_TRUE(MatchesPrinted(Interp_CustTable(c.x), c.milli)) << c.x;
        // Both records hold the same table, so the CurConf and TransConf variants must agree.
        EXPECT_EQ(Interp_CustTableRead(c.x), Interp_CustTable(c.x));
    }
    // Inner pairs: a value on a pair's X belongs to the segment ending there; the last pair's
    // X is the end itself.
    SetTable(CurConf, {{0.0f, 4.0f}, {50.0f, 12.0f}, {100.0f, 20.0f}, {200.0f, 21.0f}});
    EXPECT_EQ(Interp_CustTable(50.0f), 12000.0);
    EXPECT_EQ(Interp_CustTable(25.0f), 8000.0);
    // 150 lies in 100..200: 20 + 0.5×(21−20) = 20.5 → 20500. Beyond the ends the outer segments
    // continue: 300 gives 22, and −50 gives 4 − 8 = −4.
    EXPECT_EQ(Interp_CustTable(150.0f), 20500.0);
    EXPECT_EQ(Interp_CustTable(200.0f), 21000.0);
    EXPECT_EQ(Interp_CustTable(300.0f), 22000.0);
    EXPECT_EQ(Interp_CustTable(-50.0f), -4000.0);
}

TEST(InterpCustTable, FaultyTablesGiveDefinedValues)
{
    // A cleared table: every pair at 0.
    CurConf.CustNoOfPairs = 40;
    EXPECT_EQ(Interp_CustTable(-5.0f), 0.0);
    EXPECT_EQ(Interp_CustTable(5.0f), 0.0);
    // Repeated X inside the table: the zero-width segment is flat.
    SetTable(CurConf, {{0.0f, 1.0f}, {10.0f, 2.0f}, {10.0f, 5.0f}, {20.0f, 6.0f}});
    // At 10, the first 10 ends its segment, so 2.0 → 2000. At 15, 10..20 runs from 5 to 6, so 5.5
    // → 5500.
    EXPECT_EQ(Interp_CustTable(10.0f), 2000.0);
    EXPECT_EQ(Interp_CustTable(15.0f), 5500.0);
    // X falling: no segment holds x and the search ends on the last segment.
    SetTable(CurConf, {{0.0f, 0.0f}, {100.0f, 10.0f}, {50.0f, 20.0f}, {150.0f, 30.0f}});
    EXPECT_TRUE(std::isfinite(Interp_CustTable(120.0f)));
    // One pair: its signal everywhere; none: 0; a count beyond the arrays is cut to them.
    SetTable(CurConf, {{10.0f, 7.0f}});
    EXPECT_EQ(Interp_CustTable(-3.0f), 7000.0);
    CurConf.CustNoOfPairs = 0;
    EXPECT_EQ(Interp_CustTable(3.0f), 0.0);
    CurConf.CustNoOfPairs = 255;
    for (std::size_t i = 0; i < CurConf.CustX.size(); ++i) {
        CurConf.CustX[i] = static_cast<float>(i);
        CurConf.CustY[i] = static_cast<float>(2 * i);
    }
    // The table is x→2x throughout, so whatever count the arrays cut it to, 100 maps to 200 →
    // 200000.
    EXPECT_EQ(Interp_CustTable(100.0f), 200000.0);
}

TEST(InputLoadCorr, RangesOfTheInputStage)
{
    CurConf.InpType = 1;
    struct Case { float maxRaw; float v; double expected; };
    // Traced from the cases: each stage gives v×(1−v/R)/(1−ref/R). Below 400 there is no
    // correction. From 400, R = 1.5e6 with ref 800; from 800, R = 1e6 with ref 1600; from 1600, R
    // = 9e5 with ref 1600. At 3200 the result is 0. A v equal to ref gives itself.
    const Case cases[] = {
        {500.0f, 800.0f, 800.0},
        {500.0f, 400.0f, 400.0 * (1 - 400.0 / 1.5e6) / (1 - 800.0 / 1.5e6)},
        {399.9f, 300.0f, 300.0},
        {400.0f, 300.0f, 300.0 * (1 - 300.0 / 1.5e6) / (1 - 800.0 / 1.5e6)},
        {800.0f, 1000.0f, 1000.0 * (1 - 1000.0 / 1e6) / (1 - 1600.0 / 1e6)},
        {1600.0f, 1000.0f, 1000.0 * (1 - 1000.0 / 9e5) / (1 - 1600.0 / 9e5)},
        {3199.0f, 1600.0f, 1600.0},
        {3200.0f, 1000.0f, 0.0},
    };
    for (const Case& c : cases) {
        SignalAtMaxRaw = c.maxRaw;
        EXPECT_DOUBLE_EQ(Calc_InputLoadCorr(c.v, true), c.expected) << c.maxRaw << " " << c.v;
        // With the second argument false the value passes through unchanged.
        EXPECT_EQ(Calc_InputLoadCorr(c.v, false), c.v);
    }
    SignalAtMaxRaw = 500.0f;
    // 400×(1−400/1.5e6)/(1−800/1.5e6) ≈ 400.107.
    EXPECT_TRUE(MatchesPrinted(Calc_InputLoadCorr(400.0f, true), "400.107"));
    EXPECT_EQ(Calc_InputLoadCorr(0.0f, true), 0.0);
}

TEST(InputLoadCorr, InputTypesOfEachRecord)
{
    SignalAtMaxRaw = 500.0f;
    const double corrected = 400.0 * (1 - 400.0 / 1.5e6) / (1 - 800.0 / 1.5e6);
    struct Case { std::int16_t inpType; bool edited; bool read; };
    // Both records get the same type, so the one difference, type 22, lies in the lists the two
    // functions keep, not in the records.
    const Case cases[] = {{0, true, true},   {1, true, true},    {2, true, true},    {18, true, true},
                          {21, true, true},  {22, false, true},  {23, true, true},   {29, true, true},
                          {3, false, false}, {4, false, false},  {9, false, false},  {17, false, false},
                          {30, false, false}, {31, false, false}, {-1, false, false}};
    for (const Case& c : cases) {
        CurConf.InpType = c.inpType;
        TransConf.InpType = c.inpType;
        EXPECT_EQ(Calc_InputLoadCorr(400.0f, true), c.edited ? corrected : 400.0) << c.inpType;
        EXPECT_EQ(Calc_InputLoadCorrRead(400.0f, true), c.read ? corrected : 400.0) << c.inpType;
    }
}

TEST(GetCustLinEnds, PublishesTheSecondGenerationTableEnds)
{
    SetTable(CurConf, {{-20.0f, 3.5f}, {40.0f, 9.0f}, {120.0f, 17.25f}});
    struct Case { std::int16_t model; std::int16_t lin; bool defined; };
    // Published only for models 101 to 199 with LinType 3 or 5.
    const Case cases[] = {{101, 3, true}, {104, 5, true}, {199, 3, true}, {101, 4, false},
                          {101, 0, false}, {1, 3, false},  {200, 3, false}};
    for (const Case& c : cases) {
        // A sentinel, so a call that publishes nothing visibly leaves the four values untouched.
        LinInMin = LinInMax = LinEngMin = LinEngMax = -7.0f;
        CurConf.TransType = c.model;
        CurConf.LinType = c.lin;
        // Set opposite to the expected result, so the call must write the flag itself.
        CustLinDefined = c.defined ? 0 : -1;
        Get_CustLinEnds();
        EXPECT_EQ(CustLinDefined, c.defined ? -1 : 0) << c.model << "/" << c.lin;
        // Input ends come from the first and last Y, engineering ends from the first and last X.
        EXPECT_EQ(LinInMin, c.defined ? 3.5f : -7.0f);
        EXPECT_EQ(LinInMax, c.defined ? 17.25f : -7.0f);
        EXPECT_EQ(LinEngMin, c.defined ? -20.0f : -7.0f);
        EXPECT_EQ(LinEngMax, c.defined ? 120.0f : -7.0f);
    }
    // A table without pairs publishes nothing.
    CurConf.TransType = 101;
    CurConf.LinType = 3;
    CurConf.CustNoOfPairs = 0;
    Get_CustLinEnds();
    // With no pairs the flag is cleared to 0.
    EXPECT_EQ(CustLinDefined, 0);
}
