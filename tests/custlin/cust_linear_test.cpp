/*
 * Checks the custom linearisation table of a first-generation configuration. CustLin_Columns fills
 * the display columns from CurConf and AppSettings. Accept_CustLinTable checks the seven output
 * points and, for a compensated custom thermocouple, the four cold-junction EMFs before storing
 * them into CurConf. ViewCustLin_Texts shows the same table for TransConf. A refused table shows
 * its messages through the fake message sink and leaves the stored values as they were.
 */
#include "custlin/cust_linear.h"

#include "core/lang_tables.h"
#include "custlin_fixture.h"

using namespace calvex;

namespace {

class CustLinTable : public calvex::test::CustLinTest {
protected:
    void SetUp() override
    {
        CustLinTest::SetUp();
        CurConf.TransType = 4; // first generation
        CurConf.InpMin = 0;
        CurConf.InpMax = 100;
    }
    // Builds the boxes from seven output texts and four EMF texts; the default EMFs 0..3 rise, so
    // they pass whenever they are checked.
    static CustLinEntries Entries(std::array<const char*, 7> out, std::array<const char*, 4> emf = {"0", "1", "2", "3"})
    {
        CustLinEntries e;
        for (int k = 0; k < 7; ++k)
            e.Out[static_cast<std::size_t>(k)] = QString::fromUtf8(out[static_cast<std::size_t>(k)]);
        for (int j = 0; j < 4; ++j)
            e.Emf[static_cast<std::size_t>(j)] = QString::fromUtf8(emf[static_cast<std::size_t>(j)]);
        return e;
    }
};

} // namespace

TEST_F(CustLinTable, Columns)
{
    // Sensor linearisation of a custom thermocouple, 0..400 degC shown in degF.
    CurConf.InpType = InpTypeCode::TcCustom;
    CurConf.CjcMode = 1;
    CurConf.EngMax = 400;
    CurConf.InpMin = 0;
    CurConf.InpMax = 16;
    AppSettings.TemperatureUnit = 0;
    CurConf.CjcEmf = {0, 1.0f, 2.0f, 3.0f};
    CustLinColumns c = CustLin_Columns();
    EXPECT_TRUE(c.showCjc);
    // The nine input columns step EngMax/8 = 50 degC, shown here in degF: 0 -> 32, 50 -> 122, 400
    // -> 752.
    EXPECT_EQ(c.Inp[0], QStringLiteral(" 32"));
    EXPECT_EQ(c.Inp[1], QStringLiteral(" 122"));
    EXPECT_EQ(c.Inp[8], QStringLiteral(" 752"));
    // The four cold-junction temperatures 0, 25, 50 and 75 degC, shown in degF.
    EXPECT_EQ(c.CjcTemp, (std::array<QString, 4>{QStringLiteral("32"), QStringLiteral("77"), QStringLiteral("122"),
                                                 QStringLiteral("167")}));
    EXPECT_EQ(c.InpGrc, LangCtrlText[75] + QStringLiteral(" (°F)"));
    EXPECT_EQ(c.Emf[3], QStringLiteral("3"));
    // All points 0: every output shows the low end of the output column.
    EXPECT_EQ(c.Out[3], QStringLiteral("0"));
    EXPECT_EQ(c.Out00, QStringLiteral(" 0"));
    // These ends match InpMin 0 and InpMax 16 set above.
    EXPECT_EQ(c.Out100, QStringLiteral(" 16"));
    EXPECT_EQ(c.OutText, QStringLiteral(" ") + LangCtrlText[86] + QStringLiteral(" (mV)"));
    // Unit 1 is degC, so the same columns read 50 and 25.
    AppSettings.TemperatureUnit = 1;
    c = CustLin_Columns();
    EXPECT_EQ(c.Inp[1], QStringLiteral(" 50"));
    EXPECT_EQ(c.CjcTemp[1], QStringLiteral("25"));

    // Transmitter linearisation 4..20 mA: a stored 12.5 % shows 6; the input range unconverted.
    CurConf.LinType = 5;
    CurConf.InpMin = 0;
    CurConf.InpMax = 10;
    AppSettings.TemperatureUnit = 0;
    CurConf.LinPoints[0] = 12.5f;
    c = CustLin_Columns();
    // A transmitter point is kept as a percentage of the output span: 4 + 12.5 % of 16 mA = 6.
    EXPECT_EQ(c.Out[0], QStringLiteral("6"));
    EXPECT_EQ(c.Inp[8], QStringLiteral(" 10"));
    EXPECT_EQ(c.InpText, QStringLiteral(" ") + LangCtrlText[84] + QStringLiteral(" (mV)"));
    EXPECT_EQ(CheckOK, -1);

    CurConf.InpType = InpTypeCode::MilliVolt;
    // A millivolt input has no cold-junction columns.
    EXPECT_FALSE(CustLin_Columns().showCjc);
}

TEST_F(CustLinTable, SensorChecks)
{
    // Each case gives the outputs and the messages expected, in order; an empty list means the
    // table is accepted.
    struct Case { std::array<const char*, 7> out; QStringList messages; };
    // The third case shows both messages, so checking goes on after a first refusal; a non-number
    // and a value beyond a single share LangErr[103].
    const Case cases[] = {
        {{"1", "2", "3", "4", "5", "6", "99"}, {}},
        {{"0.5", "2", "3", "4", "5", "6", "99"}, {LangErr[87]}},
        {{"0.5", "1.2", "3", "4", "5", "6", "99"}, {LangErr[87], LangErr[30]}},
        {{"10", "20", "30", "40", "50", "60", "99.5"}, {LangErr[88]}},
        {{"10", "20", "30", "40", "40.5", "60", "90"}, {LangErr[33]}},
        {{"10", "20", "abc", "40", "50", "60", "90"}, {LangErr[103]}},
        {{"10", "20", "1E39", "40", "50", "60", "90"}, {LangErr[103]}},
    };
    for (const Case& c : cases) {
        calvex::test::fakes().messages.shown.clear();
        // 7 is a sentinel: a refused table must leave it, while an accepted one stores the last
        // point 99.
        CurConf.LinPoints.fill(7);
        const bool stored = Accept_CustLinTable(Entries(c.out));
        EXPECT_EQ(stored, c.messages.isEmpty()) << c.out[0];
        EXPECT_EQ(Shown(), c.messages) << c.out[0];
        if (stored)
            EXPECT_EQ(CurConf.LinPoints[6], 99.0f);
        else
            EXPECT_EQ(CurConf.LinPoints[6], 7.0f) << "nothing stored";
    }
}

TEST_F(CustLinTable, TransmitterChecks)
{
    CurConf.LinType = 5;
    struct Case { float outMin, outMax; std::array<const char*, 7> out; QStringList messages; };
    // A point equal to OutMin is refused with LangErr[114] and one equal to OutMax with
    // LangErr[113], whichever way the range runs; equal neighbours give LangErr[110] on a rising
    // range and LangErr[112] on a falling one.
    const Case cases[] = {
        {4, 20, {"5", "6", "7", "8", "9", "10", "19.9"}, {}},
        {4, 20, {"4", "6", "7", "8", "9", "10", "19"}, {LangErr[114]}},
        {4, 20, {"5", "5", "7", "8", "9", "10", "19"}, {LangErr[110]}},
        {4, 20, {"5", "6", "7", "8", "9", "10", "20"}, {LangErr[113]}},
        {20, 4, {"20", "18", "16", "14", "12", "10", "5"}, {LangErr[113]}},
        {20, 4, {"19", "18", "18", "14", "12", "10", "5"}, {LangErr[112]}},
        {20, 4, {"19", "18", "16", "14", "12", "10", "4"}, {LangErr[114]}},
        {20, 0, {"19", "18", "16", "14", "12", "10", "0"}, {LangErr[114]}},
        {0, 10, {"9", "1", "5", "5", "-3", "100", "2"}, {}},
        {4, 20, {"5", "6", "abc", "8", "9", "10", "19"}, {LangErr[111]}},
    };
    for (const Case& c : cases) {
        calvex::test::fakes().messages.shown.clear();
        CurConf.OutMin = c.outMin;
        CurConf.OutMax = c.outMax;
        EXPECT_EQ(Accept_CustLinTable(Entries(c.out)), c.messages.isEmpty()) << c.outMin << " " << c.out[0];
        EXPECT_EQ(Shown(), c.messages) << c.outMin << " " << c.out[0];
    }

    // Points of a transmitter linearisation are kept on the output span: the window shows what
    // was typed when it opens again, also with different input and output ranges.
    CurConf.OutMin = 4;
    CurConf.OutMax = 20;
    CurConf.InpMin = 0;
    CurConf.InpMax = 50;
    ASSERT_TRUE(Accept_CustLinTable(Entries({"5", "6", "7", "8", "9", "10", "19.9"})));
    // "6" on 4..20 mA is stored as (6 - 4) / 16 = 12.5 % of the span.
    EXPECT_EQ(CurConf.LinPoints[1], 12.5f);
    const CustLinColumns col = CustLin_Columns();
    // Shown again in mA from the stored percentages, the first and last points match what was
    // typed.
    EXPECT_EQ(col.Out[0], QStringLiteral("5"));
    EXPECT_EQ(col.Out[6], QStringLiteral("19.9"));
}

TEST_F(CustLinTable, ColdJunctionEmfs)
{
    CurConf.InpType = InpTypeCode::TcCustom;
    CurConf.CjcMode = 1;
    const std::array<const char*, 7> good = {"1", "2", "3", "4", "5", "6", "99"};
    struct Case { std::array<const char*, 4> emf; QStringList messages; };
    const Case cases[] = {
        {{"3", "4", "5", "6"}, {}},
        {{"-1", "4", "5", "6"}, {}},
        {{"3.01", "4", "5", "6"}, {LangErr[26]}},
        {{"1", "1", "5", "6"}, {LangErr[36]}},
        {{"1", "2", "x", "6"}, {LangErr[28]}},
        {{"1", "2", "3", "2"}, {LangErr[38]}},
    };
    for (const Case& c : cases) {
        calvex::test::fakes().messages.shown.clear();
        // 9 is a sentinel; only an accepted table replaces CjcEmf[3] with the typed value.
        CurConf.CjcEmf.fill(9);
        EXPECT_EQ(Accept_CustLinTable(Entries(good, c.emf)), c.messages.isEmpty()) << c.emf[0];
        EXPECT_EQ(Shown(), c.messages) << c.emf[0];
        EXPECT_EQ(CurConf.CjcEmf[3], c.messages.isEmpty() ? std::stof(c.emf[3]) : 9.0f);
    }
    // Without compensation the EMF boxes are neither tested nor stored.
    CurConf.CjcMode = 0;
    CurConf.CjcEmf.fill(9);
    CustLin_Columns(); // the window's filling copies the stored EMFs into the work copy
    EXPECT_TRUE(Accept_CustLinTable(Entries(good, {"x", "x", "x", "x"})));
    EXPECT_EQ(CurConf.CjcEmf[0], 9.0f);

    // The fixture's 3 is the sensor linearisation and 5 the transmitter one; 4 is neither, so the
    // table is refused with a fixed English text.
    CurConf.LinType = 4;
    calvex::test::fakes().messages.shown.clear();
    EXPECT_FALSE(Accept_CustLinTable(Entries(good)));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Must choose either Sensor or Transmitter linearization!")});
}

TEST_F(CustLinTable, ViewOfTheTransmitterTable)
{
    TransConf.InpType = InpTypeCode::TcCustom;
    TransConf.LinPoints[0] = 12.5f;
    TransConf.CjcEmf[1] = 1.0123456f;
    // The view reads TransConf, not CurConf.
    ViewCustLinTexts v = ViewCustLin_Texts();
    EXPECT_TRUE(v.showCjc);
    EXPECT_EQ(v.Inp[1], QStringLiteral(" 12,5"));
    EXPECT_EQ(v.Out[0], QStringLiteral(" 12.5"));
    // The EMFs show with four significant digits.
    EXPECT_EQ(v.Emf[1], QStringLiteral(" 1.012"));
    TransConf.InpType = InpTypeCode::MilliVolt;
    EXPECT_FALSE(ViewCustLin_Texts().showCjc);
}
