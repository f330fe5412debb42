#include "custlin/polynomials.h"

#include "core/lang_tables.h"
#include "custlin_fixture.h"
#include "gen2/lin_table.h"

using namespace calvex;
using calvex::test::CustLinTest;

namespace {

struct Row {
    const char* low;
    const char* high;
    const char* p0;
    const char* p1;
    const char* p2 = "0";
    const char* p3 = "0";
};

void SetRow(PolyRowBoxes& r, const Row& v)
{
    r.LowLimit = QString::fromUtf8(v.low);
    r.HighLimit = QString::fromUtf8(v.high);
    const char* p[4] = {v.p0, v.p1, v.p2, v.p3};
    for (int j = 0; j < 4; ++j)
        r.Set_CoefficientText(j, QString::fromUtf8(p[j]));
}

PolyBoxes Sections(std::initializer_list<Row> rows)
{
    PolyBoxes b;
    int k = 0;
    for (const Row& r : rows)
        SetRow(b.Rows[static_cast<std::size_t>(k++)], r);
    b.NoOfPoly = k;
    return b;
}

// Cold-junction sections y = c + 0.04 x over -50..100.
void SetCjc(PolyBoxes& b, const char* c)
{
    SetRow(b.CJCRows[0], {"-50", "100", c, "0.04"});
    b.NoOfCJCPoly = 1;
}

} // namespace

using PolyLoad = CustLinTest;

TEST_F(PolyLoad, EmptyRecordAndFahrenheitLimits)
{
    PolyBoxes b;
    Load_PolyBoxes(b);
    EXPECT_EQ(b.NoOfPoly, 8);
    EXPECT_EQ(b.Rows[3].P[2], QStringLiteral("0.00E+00"));
    EXPECT_EQ(b.Rows[3].LowLimit, QStringLiteral("0"));
    EXPECT_EQ(b.Rows[0].LowLimit, QStringLiteral("0"));
    EXPECT_EQ(b.Rows[7].HighLimit, QStringLiteral("100"));

    // degF with a custom thermocouple: stored limits 0 and 100 show as 32 and 212; an empty
    // cold-junction record shows 32 in both end boxes.
    MakeCustomTc();
    AppSettings.TemperatureUnit = 0;
    CurConf.CustNoOfPoly = 2;
    CurConf.CustPoly[0] = {0, 1, 0, 0, 0, 100};
    CurConf.CustPoly[1] = {0, 1, 0, 0, 100, 200};
    CurConf.CustPoly[0].P1 = 0.0245;
    CurConf.EngMax = 200;
    Load_PolyBoxes(b);
    EXPECT_EQ(b.NoOfPoly, 2);
    EXPECT_EQ(b.Rows[0].HighLimit, QStringLiteral("212"));
    EXPECT_EQ(b.Rows[1].LowLimit, QStringLiteral("212"));
    EXPECT_EQ(b.Rows[0].LowLimit, QStringLiteral("32"));
    EXPECT_EQ(b.Rows[0].P[1], QStringLiteral("2.45E-02"));
    EXPECT_EQ(b.NoOfCJCPoly, 4);
    EXPECT_EQ(b.CJCRows[0].LowLimit, QStringLiteral("32"));
    EXPECT_EQ(b.CJCRows[3].HighLimit, QStringLiteral("32"));
    AppSettings.TemperatureUnit = 1;
    Load_PolyBoxes(b);
    EXPECT_EQ(b.CJCRows[0].LowLimit, QStringLiteral("-50"));
    EXPECT_EQ(b.CJCRows[3].HighLimit, QStringLiteral("100"));

    // A record holding six cold-junction sections shows four.
    CurConf.CustNoOfCJCPoly = 6;
    Load_PolyBoxes(b);
    EXPECT_EQ(b.NoOfCJCPoly, 4);
    EXPECT_EQ(b.NoOfCJCPolynomials, QStringLiteral("4"));
}

TEST_F(PolyLoad, CountBoxesAndRememberedTexts)
{
    struct Case { const char* text; int rows; int cjcRows; };
    for (const Case c : {Case{"3.6", 4, 4}, Case{"0", 1, 1}, Case{"12", 8, 4}, Case{"abc", 8, 4}}) {
        PolyBoxes b;
        b.NoOfPolynomials = QString::fromUtf8(c.text);
        Apply_PolyCount(b);
        EXPECT_EQ(b.NoOfPoly, c.rows) << c.text;
        EXPECT_EQ(PolyText.NoOfPolynomials, QString::number(c.rows));
        EXPECT_EQ(b.Rows[static_cast<std::size_t>(c.rows - 1)].HighLimit, QStringLiteral("100"));
        b.NoOfCJCPolynomials = QString::fromUtf8(c.text);
        Apply_CjcPolyCount(b);
        EXPECT_EQ(b.NoOfCJCPoly, c.cjcRows) << c.text;
    }
    EXPECT_TRUE(Shown().isEmpty());

    // Remembered count and coefficient win over the record at the next opening.
    CurConf.CustNoOfPoly = 2;
    PolyBoxes b;
    b.Rows[1].P[3] = QStringLiteral("7");
    EXPECT_TRUE(PolyBox_Left(b, CustBox::P3, 1));
    Load_PolyBoxes(b);
    EXPECT_EQ(b.NoOfPoly, 8); // "abc" was remembered as 8
    EXPECT_EQ(b.Rows[1].P[3], QStringLiteral("7"));
}

TEST_F(PolyLoad, LimitBoxesCopyAndRemember)
{
    PolyBoxes b;
    Load_PolyBoxes(b);
    b.Rows[2].HighLimit = QStringLiteral("40");
    EXPECT_TRUE(PolyBox_Left(b, CustBox::HighLimit, 2));
    EXPECT_EQ(b.Rows[3].LowLimit, QStringLiteral("40"));
    EXPECT_EQ(PolyText.LowLimit[3], QStringLiteral("40"));
    b.Rows[5].LowLimit = QStringLiteral("60");
    EXPECT_TRUE(PolyBox_Left(b, CustBox::LowLimit, 5));
    EXPECT_EQ(b.Rows[4].HighLimit, QStringLiteral("60"));
    EXPECT_TRUE(PolyText.LowLimit[5].isEmpty()) << "a low limit itself is not remembered";
    EXPECT_TRUE(PolyText.HighLimit[4].isEmpty());
    b.Rows[7].HighLimit = QStringLiteral("90");
    EXPECT_TRUE(PolyBox_Left(b, CustBox::HighLimit, 7));
    EXPECT_EQ(PolyText.HighLimit[7], QStringLiteral("90"));

    // Cold-junction low limits are remembered, also the "0" of a refused text.
    b.CJCRows[1].LowLimit = QStringLiteral("x");
    EXPECT_FALSE(PolyBox_Left(b, CustBox::LowLimitCJC, 1));
    EXPECT_EQ(b.CJCRows[1].LowLimit, QStringLiteral("0"));
    EXPECT_EQ(PolyText.CJCLowLimit[1], QStringLiteral("0"));
    EXPECT_EQ(Shown(), QStringList{LangText[22]});

    // A coefficient beyond a double and a limit beyond a single are no numbers.
    ClearShown();
    b.Rows[0].P[1] = QStringLiteral("1E400");
    EXPECT_FALSE(PolyBox_Left(b, CustBox::P1, 0));
    EXPECT_EQ(b.Rows[0].P[1], QStringLiteral("0"));
    b.Rows[0].HighLimit = QStringLiteral("1E39");
    EXPECT_FALSE(PolyBox_Left(b, CustBox::HighLimit, 0));
    EXPECT_EQ(Shown().size(), 2);

    Reset_PolyTab(b, 1);
    EXPECT_EQ(b.Rows[2].P[0], QStringLiteral("0.00E+00"));
    b.Rows[2].P[0] = QStringLiteral("5");
    b.CJCRows[0].P[0] = QStringLiteral("5");
    Reset_PolyTab(b, 0);
    EXPECT_EQ(b.Rows[2].P[0], QStringLiteral("0.00E+00"));
    EXPECT_EQ(b.CJCRows[0].P[0], QStringLiteral("5"));
}

using PolyChecks = CustLinTest;

TEST_F(PolyChecks, SingleSectionStoresPairsRangeAndEnds)
{
    PolyBoxes b = Sections({{"0", "100", "1", "0.1"}});
    SetRow(b.Rows[5], {"3", "4", "5", "6"}); // hidden row, stored untested
    ASSERT_TRUE(TestPolynomials(b, editor).ok);
    EXPECT_EQ(CurConf.CustNoOfPoly, 1);
    EXPECT_EQ(CurConf.CustPoly[0].P1, 0.1);
    EXPECT_EQ(CurConf.CustPoly[5].P1, 6.0);
    EXPECT_EQ(CurConf.CustPoly[5].HighLimit, 4.0);
    const int pairs = CurConf.CustNoOfPairs;
    ASSERT_GE(pairs, 2);
    EXPECT_EQ(CurConf.CustX[0], 0.0f);
    EXPECT_EQ(CurConf.CustY[static_cast<std::size_t>(pairs - 1)], 11.0f);
    EXPECT_EQ(editor.Lbl_InsignalMin, QStringLiteral("1"));
    EXPECT_EQ(editor.Txt_Max, QStringLiteral("11"));
    EXPECT_EQ(LinInMax, 11.0f);
    EXPECT_EQ(LinEngMax, 100.0f);
    EXPECT_EQ(CurConf.CustLinIsPoly, -1);
    EXPECT_EQ(CustLinDefined, -1);
}

TEST_F(PolyChecks, RefusalsStoreNothing)
{
    struct Case { PolyBoxes b; QString message; BoxRef focus; };
    const Case cases[] = {
        {Sections({{"0", "0", "0", "1"}}), LangText[36], {CustBox::HighLimit, 0}},
        {Sections({{"0", "50", "0", "1"}, {"50.002", "100", "0", "1"}}), LangText[37], {CustBox::LowLimit, 1}},
        {Sections({{"1", "100", "0", "1"}}), LangText[38], {CustBox::LowLimit, 0}},
        {Sections({{"0", "50", "0", "1"}, {"50", "99", "0", "1"}}), LangText[39], {CustBox::HighLimit, 1}},
        {Sections({{"0", "100", "5", "0"}}), LangText[40], {}},
        {Sections({{"0", "100", "0", "1E400"}}), LangText[22], {CustBox::P1, 0}},
        {Sections({{"0", "100", "0", "1E300", "0", "1E305"}}), LangText[40], {}},
    };
    for (const Case& c : cases) {
        ClearShown();
        const TransConfRecord before = CurConf;
        const CheckResult r = TestPolynomials(c.b, editor);
        EXPECT_FALSE(r.ok) << c.message.toStdString();
        EXPECT_EQ(r.focus, c.focus) << c.message.toStdString();
        EXPECT_EQ(Shown(), QStringList{c.message});
        EXPECT_EQ(CurConf.CustPoly, before.CustPoly);
        EXPECT_EQ(CurConf.CustNoOfPoly, before.CustNoOfPoly);
    }
    // Half the tolerance apart passes; a sample in that gap takes the nearer section.
    ClearShown();
    PolyBoxes gap = Sections({{"0", "50.05", "0", "1"}, {"50.0508", "100", "0", "1"}});
    EXPECT_TRUE(TestPolynomials(gap, editor).ok) << Shown().join(QLatin1Char('|')).toStdString();
    EXPECT_NEAR(Eval_PolySections(false, 50.0504), 50.0504, 1e-9);
    EXPECT_EQ(CurConf.CustPoly[0].HighLimit, 50.05) << "stored limits stay as typed";
    EXPECT_EQ(Eval_CustPoly(50.0504), 0.0);
}

TEST_F(PolyChecks, FahrenheitLimitsStoredInCelsius)
{
    MakeCustomTc(0);
    AppSettings.TemperatureUnit = 0;
    ASSERT_TRUE(TestPolynomials(Sections({{"32", "212", "0", "0.04"}}), editor).ok);
    EXPECT_EQ(CurConf.CustPoly[0].LowLimit, 0.0);
    EXPECT_NEAR(CurConf.CustPoly[0].HighLimit, 100.0, 1e-12);
}

TEST_F(PolyChecks, ColdJunctionSectionsAndVoltages)
{
    MakeCustomTc();
    PolyBoxes b = Sections({{"0", "100", "0", "0.04"}});
    SetCjc(b, "0.05");
    ASSERT_TRUE(TestPolynomials(b, editor).ok) << Shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(CurConf.CustNoOfCJCPoly, 1);
    EXPECT_EQ(CurConf.CustCJC[2], 0.05f);
    EXPECT_EQ(CurConf.CustCJC[6], static_cast<float>(0.05 + 0.04 * 100));

    struct Case { const char* c; const char* low; const char* high; unsigned celsius; QString message; };
    const Case cases[] = {
        {"0.06", "-50", "100", 1, QStringLiteral("The compensation at 0 °C must be equal to 0 mV")},
        {"0.06", "-58", "212", 0, QStringLiteral("The compensation at 32 °F must be equal to 0 mV")},
        {"0", "-49", "100", 1, LangText[41] + QStringLiteral(" -50°C")},
        {"0", "-58", "211", 0, LangText[42] + QStringLiteral(" 212°F")},
    };
    for (const Case& c : cases) {
        ClearShown();
        AppSettings.TemperatureUnit = static_cast<std::int16_t>(c.celsius);
        const TransConfRecord before = CurConf;
        const float minBefore = LinInMin;
        PolyBoxes bad = Sections({{c.celsius ? "0" : "32", c.celsius ? "100" : "212", "1", "0.04"}});
        SetRow(bad.CJCRows[0], {c.low, c.high, c.c, "0.04"});
        EXPECT_FALSE(TestPolynomials(bad, editor).ok) << c.c;
        EXPECT_EQ(Shown(), QStringList{c.message});
        // Nothing of the failed OK stays (Cancel afterwards keeps the record as it was).
        EXPECT_EQ(CurConf.CustPoly, before.CustPoly);
        EXPECT_EQ(CurConf.CustX, before.CustX);
        EXPECT_EQ(CurConf.CustCJC, before.CustCJC);
        EXPECT_EQ(LinInMin, minBefore);
    }
}

TEST_F(PolyChecks, LoadThenOkKeepsFullCoefficients)
{
    CurConf.CustNoOfPoly = 1;
    CurConf.CustPoly[0] = {0.5, 0.1234567, 0, 0, 0, 100};
    PolyBoxes b;
    Load_PolyBoxes(b);
    EXPECT_EQ(b.Rows[0].P[1], QStringLiteral("1.23E-01"));
    b.NoOfPoly = 1;
    ASSERT_TRUE(TestPolynomials(b, editor).ok);
    EXPECT_EQ(CurConf.CustPoly[0].P1, 0.1234567);
    // An edited box stores what was typed.
    b.Rows[0].P[1] = QStringLiteral("0.2");
    ASSERT_TRUE(TestPolynomials(b, editor).ok);
    EXPECT_EQ(CurConf.CustPoly[0].P1, 0.2);
}
