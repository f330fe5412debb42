/*
 * Drives TestPolynomials, the check behind the polynomial editor's OK, with boxes filled by
 * Sections and SetRow. It then reads back what that check stored in CurConf, in the editor range
 * texts and in the linearisation globals. A refused table must leave the stored sections as they
 * were and show one message, with the box to focus. Loading with Load_PolyBoxes and checking again
 * must keep full coefficients and section ends. The last test runs the same flow through the real
 * window via WithModal.
 */
#include "custlin/polynomials.h"

#include "core/lang_tables.h"
#include "custlin_fixture.h"
#include "gen2/lin_table.h"
#include "custlin/polynomial_window.h"
#include "poly_rows.h"
#include "windows_fixture.h"

#include <QLabel>
#include <QToolButton>

using namespace calvex;
using namespace calvex::test;

using PolyChecks = CustLinTest;

TEST_F(PolyChecks, SingleSectionStoresPairsRangeAndEnds)
{
    // One section y = 1 + 0.1x over 0..100, so the input ends are 1 + 0.1·0 = 1 and 1 + 0.1·100 =
    // 11. They reappear as Lbl_InsignalMin, Txt_Max, LinInMax and the last stored Y.
    PolyBoxes b = Sections({{"0", "100", "1", "0.1"}});
    // Row 5 lies beyond NoOfPoly 1, yet its texts still land in CustPoly[5], as the checks below
    // show.
    SetRow(b.Rows[5], {"3", "4", "5", "6"}); // hidden row, stored untested
    ASSERT_TRUE(TestPolynomials(b, editor).ok);
    EXPECT_EQ(CurConf.CustNoOfPoly, 1);
    EXPECT_EQ(CurConf.CustPoly[0].P1, 0.1);
    EXPECT_EQ(CurConf.CustPoly[5].P1, 6.0);
    EXPECT_EQ(CurConf.CustPoly[5].HighLimit, 4.0);
    // The section is stored again as sampled pairs; only the first and last pair are checked, so
    // the count just has to hold both ends.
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
    // Each case gives a typed table, the message it shows and the box OK would focus; an empty
    // focus names no box. In order: equal ends, a 0.002 gap between sections, a start 1 above the
    // range start 0, a last section ending at 99, a constant section of 5, a coefficient beyond
    // the double range, and a cubic whose value at 100 (1E305·100³) overflows a double.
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
        // The record is copied before each check, so a refusal can be shown to store nothing.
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
    // A gap of 0.0008 between 50.05 and 50.0508 is accepted; 50.0504 lies exactly in its middle.
    PolyBoxes gap = Sections({{"0", "50.05", "0", "1"}, {"50.0508", "100", "0", "1"}});
    EXPECT_TRUE(TestPolynomials(gap, editor).ok) << Shown().join(QLatin1Char('|')).toStdString();
    // Both sections are y = x, so the section evaluator returns the sample unchanged whichever
    // section serves it.
    EXPECT_NEAR(Eval_PolySections(false, 50.0504), 50.0504, 1e-9);
    EXPECT_EQ(CurConf.CustPoly[0].HighLimit, 50.05) << "stored limits stay as typed";
    // Eval_CustPoly works on the limits as stored, so a sample inside the gap gives 0.
    EXPECT_EQ(Eval_CustPoly(50.0504), 0.0);
}

TEST_F(PolyChecks, FahrenheitLimitsStoredInCelsius)
{
    MakeCustomTc(0);
    AppSettings.TemperatureUnit = 0;
    // With unit 0 the limits are read in °F: 32 °F becomes (32 − 32)·5/9 = 0 °C and 212 °F becomes
    // 180·5/9 = 100 °C. The second is compared only to within 1e-12.
    ASSERT_TRUE(TestPolynomials(Sections({{"32", "212", "0", "0.04"}}), editor).ok);
    EXPECT_EQ(CurConf.CustPoly[0].LowLimit, 0.0);
    EXPECT_NEAR(CurConf.CustPoly[0].HighLimit, 100.0, 1e-12);
}

TEST_F(PolyChecks, ColdJunctionSectionsAndVoltages)
{
    MakeCustomTc();
    PolyBoxes b = Sections({{"0", "100", "0", "0.04"}});
    // SetCjc adds one cold-junction section y = 0.05 + 0.04x over −50..100.
    SetCjc(b, "0.05");
    ASSERT_TRUE(TestPolynomials(b, editor).ok) << Shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(CurConf.CustNoOfCJCPoly, 1);
    // CustCJC[2] equals y(0) = 0.05, and CustCJC[6] equals y(100) = 0.05 + 0.04·100 = 4.05.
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
        // The unit is 1 for the °C cases and 0 for the °F cases, matching the expected messages.
        AppSettings.TemperatureUnit = static_cast<std::int16_t>(c.celsius);
        const TransConfRecord before = CurConf;
        const float minBefore = LinInMin;
        // The main section spans 0..100 °C in either unit; 32..212 is the same span in °F.
        PolyBoxes bad = Sections({{c.celsius ? "0" : "32", c.celsius ? "100" : "212", "1", "0.04"}});
        SetRow(bad.CJCRows[0], {c.low, c.high, c.c, "0.04"});
        EXPECT_FALSE(TestPolynomials(bad, editor).ok) << c.c;
        EXPECT_EQ(Shown(), QStringList{c.message});
        // Nothing of the failed OK stays (Cancel afterwards keeps the record as it was).
        EXPECT_EQ(CurConf.CustPoly, before.CustPoly);
        EXPECT_EQ(CurConf.CustX, before.CustX);
        EXPECT_EQ(CurConf.CustCJC, before.CustCJC);
        // LinInMin is compared too, so a failed check must not touch the input range globals
        // either.
        EXPECT_EQ(LinInMin, minBefore);
    }
}

TEST_F(PolyChecks, LoadThenOkKeepsFullCoefficients)
{
    CurConf.CustNoOfPoly = 1;
    // The fields are P0..P3 followed by the low and high limit, so this is y = 0.5 + 0.1234567x
    // over 0..100.
    CurConf.CustPoly[0] = {0.5, 0.1234567, 0, 0, 0, 100};
    PolyBoxes b;
    Load_PolyBoxes(b);
    // The box shows only three significant digits.
    EXPECT_EQ(b.Rows[0].P[1], QStringLiteral("1.23E-01"));
    b.NoOfPoly = 1;
    // OK on the untouched box must store 0.1234567, not the 0.123 the box shows.
    ASSERT_TRUE(TestPolynomials(b, editor).ok);
    EXPECT_EQ(CurConf.CustPoly[0].P1, 0.1234567);
    // An edited box stores what was typed.
    b.Rows[0].P[1] = QStringLiteral("0.2");
    ASSERT_TRUE(TestPolynomials(b, editor).ok);
    EXPECT_EQ(CurConf.CustPoly[0].P1, 0.2);
}

TEST_F(CustLinWindows, PolynomialEditor)
{
    WithModal<form_EnterPolynomials>(&Show_EnterPolynomials, [&](form_EnterPolynomials& w) {
        EXPECT_EQ(w.windowTitle(), LangText[121]);
        // With an empty record all eight rows are filled, and the last ends at the range end 100.
        EXPECT_EQ(w.Rows[7].HighLimit->text(), QStringLiteral("100"));
        w.Txt_NoOfPolynomials->setText(QStringLiteral("2"));
        // Dropping the count to 2 hides rows 2 onward and moves the end 100 into row 1's high box.
        Leave(w.Txt_NoOfPolynomials, w.Rows[0].P[0]);
        EXPECT_FALSE(w.Rows[2].Pnl->isVisible());
        EXPECT_EQ(w.Rows[1].HighLimit->text(), QStringLiteral("100"));
        w.Rows[0].HighLimit->setText(QStringLiteral("40"));
        // Leaving a high limit copies it into the next row's low limit.
        Leave(w.Rows[0].HighLimit, w.Rows[0].P[0]);
        EXPECT_EQ(w.Rows[1].LowLimit->text(), QStringLiteral("40"));
        // Enter walks through a row; the last row's p3 keeps the focus.
        w.Rows[1].P[3]->setFocus();
        QTest::keyClick(w.Rows[1].P[3], Qt::Key_Return);
        EXPECT_TRUE(w.Rows[1].P[3]->hasFocus());
        w.Rows[0].P[1]->setText(QStringLiteral("0.1"));
        w.Rows[1].P[1]->setText(QStringLiteral("0.1"));
        // With P0 = −10, row 1 gives −6 at 40 where row 0 gives 4, and OK refuses the table. With
        // P0 set back to 0 both give 4, and OK passes.
        w.Rows[1].P[0]->setText(QStringLiteral("-10"));
        // A failed OK leaves the window open with the focus on the failing box.
        w.Cmd_OK->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(Shown().back(), LangText[40]);
        w.Rows[1].P[0]->setText(QStringLiteral("0"));
        ClearShown();
        w.Cmd_OK->click();
    });
    // The accepted OK shows no message and unloads the window.
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(EnterPolynomials_Loaded());
    EXPECT_EQ(CurConf.CustNoOfPoly, 2);
    EXPECT_EQ(CurConf.CustPoly[1].LowLimit, 40.0);
    EXPECT_EQ(CurConf.CustLinIsPoly, -1);
    // written holds what the range hook received: row 1 at 100 gives 0 + 0.1·100 = 10.
    EXPECT_EQ(written.Txt_Max, QStringLiteral("10"));

    // Remembered texts come back at the next opening.
    WithModal<form_EnterPolynomials>(&Show_EnterPolynomials, [](form_EnterPolynomials& w) {
        // PolyText keeps the texts between openings, so the row count and the copied low limit
        // return.
        EXPECT_EQ(w.NoOfPoly(), 2);
        EXPECT_EQ(w.Rows[1].LowLimit->text(), QStringLiteral("40"));
    });
}

