#include "custlin/polynomials.h"

#include "core/lang_tables.h"
#include "custlin_fixture.h"
#include "poly_rows.h"

using namespace calvex;
using namespace calvex::test;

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


TEST_F(PolyLoad, ReopenedSectionsKeepTheirEnds)
{
    // Sections running past the engineering range 0..100 at both ends, in degC and, for a custom
    // thermocouple, in degF: reopened and closed with OK unchanged, they are stored again as they were.
    struct Case { std::int16_t inpType; std::int16_t unit; Row first, last; const char* low; const char* high; };
    const Case cases[] = {
        {InpTypeCode::MilliVolt, 1, {"-10", "500", "0", "0.1"}, {"500", "1000", "0", "0.1"}, "-10", "1000"},
        {InpTypeCode::TcCustom, 0, {"0", "500", "1", "0.01"}, {"500", "1832", "1", "0.01"}, "0", "1832"},
    };
    for (const Case& c : cases) {
        CurConf.InpType = c.inpType;
        AppSettings.TemperatureUnit = c.unit;
        PolyBoxes typed = Sections({c.first, c.last});
        ASSERT_TRUE(TestPolynomials(typed, editor).ok) << Shown().join(QLatin1Char('|')).toStdString();
        const TransConfRecord stored = CurConf;
        PolyBoxes b;
        Load_PolyBoxes(b);
        EXPECT_EQ(b.Rows[0].LowLimit, QString::fromUtf8(c.low));
        EXPECT_EQ(b.Rows[1].HighLimit, QString::fromUtf8(c.high));
        ASSERT_TRUE(TestPolynomials(b, editor).ok) << Shown().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(CurConf.CustPoly, stored.CustPoly) << c.inpType;
        EXPECT_EQ(CurConf.CustNoOfPairs, stored.CustNoOfPairs);
        EXPECT_EQ(CurConf.CustX, stored.CustX);
        EXPECT_EQ(CurConf.CustY, stored.CustY);
    }
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('|')).toStdString();

    // An end that no longer covers the range takes the engineering value, as OK would want it.
    CurConf.EngMin = -20;
    CurConf.EngMax = 2000;
    PolyBoxes b;
    Load_PolyBoxes(b);
    EXPECT_EQ(b.Rows[0].LowLimit, QStringLiteral("-4"));
    EXPECT_EQ(b.Rows[1].HighLimit, QStringLiteral("3632"));
}
