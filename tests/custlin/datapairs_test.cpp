/*
 * Checks the data-pair editor. Load_DatapairBoxes fills the boxes from CurConf's stored table and
 * the editor's range texts; Apply_DatapairCount and Reset_DatapairTab resize or clear them;
 * Sort_Datapairs, TestDatapairs, TestCJC and Accept_Datapairs check them. Accept_Datapairs sorts
 * the boxes first, then runs the checks, and only when all pass stores the pairs and voltages into
 * CurConf and updates the Lin* globals and the editor's range texts. A refusal shows one message
 * and names the box to focus. Tests snapshot CurConf and the editor texts to prove a refused table
 * stores nothing.
 */
#include "custlin/datapairs.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "custlin_fixture.h"

#include <vector>

using namespace calvex;
using calvex::test::CustLinTest;

namespace {

using Pairs = std::initializer_list<std::pair<const char*, const char*>>;

// Puts the given pairs in the first rows and sets NoOfPairs to how many there are.
DatapairBoxes BoxesOf(Pairs pairs)
{
    DatapairBoxes b;
    int i = 0;
    for (const auto& [x, y] : pairs) {
        b.X[static_cast<std::size_t>(i)] = QString::fromUtf8(x);
        b.Y[static_cast<std::size_t>(i)] = QString::fromUtf8(y);
        ++i;
    }
    b.NoOfPairs = i;
    return b;
}

// Fills all 42 stored entries whatever n is, with X = 2.5 i and Y = 0.25 i + 0.00049, so i = 4
// gives 10 and 1.00049; the 0.00049 shows whether the stored single or a rounded text is loaded.
void StoreTable(int n)
{
    CurConf.CustNoOfPairs = static_cast<std::uint8_t>(n);
    for (int i = 0; i < 42; ++i) {
        CurConf.CustX[static_cast<std::size_t>(i)] = static_cast<float>(i) * 2.5f;
        CurConf.CustY[static_cast<std::size_t>(i)] = static_cast<float>(i) * 0.25f + 0.00049f;
    }
}

} // namespace

using DatapairLoad = CustLinTest;

TEST_F(DatapairLoad, StoredCountDecidesRowsAndEnds)
{
    editor.Txt_EngMin = QStringLiteral("5");
    // Counts 0 and 1 leave no usable table: 40 rows of "0", and the preset "7" is cleared.
    for (int stored : {0, 1}) {
        StoreTable(stored);
        DatapairBoxes b;
        b.X[3] = QStringLiteral("7");
        Load_DatapairBoxes(b, editor);
        EXPECT_EQ(b.NoOfPairs, 40) << stored;
        EXPECT_EQ(b.NoOfDatapairs, QStringLiteral("40"));
        EXPECT_EQ(b.X[0], QStringLiteral("0")) << "no end pairs from the editor";
        EXPECT_EQ(b.X[3], QStringLiteral("0"));
    }
    StoreTable(40);
    CurConf.EngMin = -1; // a range the stored table (0 .. 97.5) no longer reaches at either end
    DatapairBoxes b;
    // Neither end is reached, so rows 0 and 39 take the editor's engineering range 5..100 as X and
    // its input range 0..10 as Y.
    Load_DatapairBoxes(b, editor);
    EXPECT_EQ(b.NoOfPairs, 40);
    EXPECT_EQ(b.X[0], QStringLiteral("5"));   // the editor's engineering minimum, not CustX(0)
    EXPECT_EQ(b.Y[0], QStringLiteral("0"));
    EXPECT_EQ(b.X[39], QStringLiteral("100"));
    EXPECT_EQ(b.Y[39], QStringLiteral("10"));
    EXPECT_EQ(b.X[4], QStringLiteral("10"));
    EXPECT_EQ(b.Y[4], QStringLiteral("1.00049")); // the stored single, not the display rounding

    // A table that reaches the range, or runs past it, keeps its own end pairs.
    CurConf.EngMin = 0;
    CurConf.EngMax = 90;
    Load_DatapairBoxes(b, editor);
    EXPECT_EQ(b.X[0], QStringLiteral("0"));
    EXPECT_EQ(b.Y[0], QStringLiteral("0.00049"));
    EXPECT_EQ(b.X[39], QStringLiteral("97.5"));
    EXPECT_EQ(b.Y[39], QStringLiteral("9.75049"));
}

TEST_F(DatapairLoad, UnchangedOkStoresTheTableAgain)
{
    // Tables reaching past the engineering range 0..100, with values a display rounding or a
    // degF round trip through a single would change; degC and degF display of a custom
    // thermocouple, with and without compensation.
    const std::vector<std::vector<std::pair<float, float>>> tables = {
        {{0, 0}, {250, 10.1532f}, {500, 20.6443f}, {750, 31.2134f}, {1000, 41.2763f}},
        {{-12.3456789f, -0.4561237f}, {0.1f, 0.0039f}, {33.33333f, 1.3579113f}, {100.00001f, 4.0961234f}},
        {{-50, 1e-7f}, {17.77777f, 0.20000002f}, {99.99999f, 3.1415927f}, {100.000015f, 3.1415929f}, {400.1f, 499.99997f}},
    };
    // Seven voltages, one of them needing more digits than a display rounding keeps.
    CurConf.CustCJC = {-1.9f, -0.95f, 0, 0.9876543f, 2.0f, 3.0f, 4.1f};
    // Unit 1 is degC and 0 is degF; each table is tried with and without compensation.
    for (int unit : {1, 0}) {
        for (int cjc : {0, 1}) {
            for (const auto& t : tables) {
                MakeCustomTc(cjc);
                AppSettings.TemperatureUnit = static_cast<std::int16_t>(unit);
                CurConf.CustNoOfPairs = static_cast<std::uint8_t>(t.size());
                for (std::size_t i = 0; i < t.size(); ++i) {
                    CurConf.CustX[i] = t[i].first;
                    CurConf.CustY[i] = t[i].second;
                }
                // A snapshot to compare the stored table after accepting the unchanged boxes.
                const TransConfRecord before = CurConf;
                DatapairBoxes b;
                Load_DatapairBoxes(b, editor);
                const DatapairBoxes shown = b;
                // Accepting what was loaded must store identical singles, including X values that
                // go through degF and back.
                ASSERT_TRUE(Accept_Datapairs(b, editor).ok) << unit << cjc << t[1].first;
                EXPECT_EQ(CurConf.CustNoOfPairs, before.CustNoOfPairs);
                EXPECT_EQ(CurConf.CustX, before.CustX) << unit << cjc << t[1].first;
                EXPECT_EQ(CurConf.CustY, before.CustY) << unit << cjc << t[1].first;
                EXPECT_EQ(CurConf.CustCJC, before.CustCJC) << unit << cjc;
                // And the next opening shows the same rows again.
                DatapairBoxes again;
                Load_DatapairBoxes(again, editor);
                EXPECT_EQ(again.X, shown.X);
                EXPECT_EQ(again.Y, shown.Y);
            }
        }
    }
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('|')).toStdString();
}

TEST_F(DatapairLoad, TransmitterEndsFahrenheitAndColdJunction)
{
    StoreTable(5);
    // LinType 5 takes its end pairs from the input range as X and the output range 4..20 as Y.
    CurConf.LinType = 5;
    CurConf.EngMin = -1; // the stored table (0 .. 10) reaches neither end of the range
    CurConf.InpMin = 0.1f;
    CurConf.InpMax = 12.5f;
    DatapairBoxes b;
    Load_DatapairBoxes(b, editor);
    EXPECT_EQ(b.X[0], QStringLiteral("0.1"));
    EXPECT_EQ(b.Y[0], QStringLiteral("4"));
    EXPECT_EQ(b.X[4], QStringLiteral("12.5"));
    EXPECT_EQ(b.Y[4], QStringLiteral("20"));

    // A custom thermocouple under degF shows X in degF; the voltages as the widened single.
    CurConf.LinType = 4; // no end pairs
    MakeCustomTc();
    AppSettings.TemperatureUnit = 0;
    CurConf.CustX[1] = 100;
    CurConf.CustCJC[0] = -1.9f;
    // 100 degC shows as 212 degF; the voltage is printed from the single widened to double, so
    // -1.9f shows its full binary value.
    Load_DatapairBoxes(b, editor);
    EXPECT_EQ(b.X[1], QStringLiteral("212"));
    EXPECT_EQ(b.CJC[0], QStringLiteral("-1.89999997615814"));
    CurConf.CjcMode = 0;
    DatapairBoxes uncompensated;
    Load_DatapairBoxes(uncompensated, editor);
    // Without compensation the CJC boxes load as "0".
    EXPECT_EQ(uncompensated.CJC[0], QStringLiteral("0"));
}

TEST_F(DatapairLoad, CountBoxCorrectsSilently)
{
    struct Case { const char* text; int rows; };
    // "abc" falls back to 40, "1" rises to the minimum 2, "41" drops to 40 and "2.5" becomes 2; no
    // message is shown for any of them.
    for (const Case c : {Case{"abc", 40}, Case{"1", 2}, Case{"41", 40}, Case{"12", 12}, Case{"2.5", 2}}) {
        DatapairBoxes b;
        b.X.fill(QStringLiteral("9"));
        b.NoOfDatapairs = QString::fromUtf8(c.text);
        Apply_DatapairCount(b, editor);
        EXPECT_EQ(b.NoOfPairs, c.rows) << c.text;
        EXPECT_EQ(b.NoOfDatapairs, QString::number(c.rows));
        // Setting 12 rows puts the editor's ends 100 and 10 into row 11 and clears the rows past
        // it, while row 0 keeps "9".
        if (c.rows == 12) {
            EXPECT_EQ(b.X[11], QStringLiteral("100"));
            EXPECT_EQ(b.Y[11], QStringLiteral("10"));
            EXPECT_EQ(b.X[12], QStringLiteral("0"));
            EXPECT_EQ(b.X[0], QStringLiteral("9")) << "the first pair is not touched";
        }
    }
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(DatapairLoad, ResetPerTab)
{
    DatapairBoxes b = BoxesOf({{"1", "2"}, {"3", "4"}, {"5", "6"}});
    b.CJC.fill(QStringLiteral("1"));
    CurConf.LinType = 5; // the ends still come from the editor's boxes
    // Tab 0 clears the pairs and puts the editor's ends into the first and last rows, leaving the
    // cold-junction boxes; tab 1 clears those.
    Reset_DatapairTab(b, 0, editor);
    EXPECT_EQ(b.X[0], QStringLiteral("0"));
    EXPECT_EQ(b.X[2], QStringLiteral("100"));
    EXPECT_EQ(b.Y[2], QStringLiteral("10"));
    EXPECT_EQ(b.X[1], QStringLiteral("0"));
    EXPECT_EQ(b.CJC[3], QStringLiteral("1"));
    Reset_DatapairTab(b, 1, editor);
    EXPECT_EQ(b.CJC[3], QStringLiteral("0"));
    // The caption swaps X for Y and drops the trailing space: "Unit, X: " gives "Unit, Y:".
    EXPECT_EQ(UnitY_Caption(QStringLiteral("Unit, X: ")), QStringLiteral("Unit, Y:"));
}

using DatapairChecks = CustLinTest;

TEST_F(DatapairChecks, SortOrdersAndRewrites)
{
    DatapairBoxes b = BoxesOf({{"3", "30"}, {"1", "10"}, {"2.50", "20"}});
    // Rows are ordered by X with each Y kept beside its X, and the texts are rewritten, so "2.50"
    // becomes "2.5".
    EXPECT_TRUE(Sort_Datapairs(b).ok);
    EXPECT_EQ(b.X[0], QStringLiteral("1"));
    EXPECT_EQ(b.X[1], QStringLiteral("2.5"));
    EXPECT_EQ(b.X[2], QStringLiteral("3"));
    EXPECT_EQ(b.Y[0], QStringLiteral("10"));
    EXPECT_EQ(b.Y[1], QStringLiteral("20"));
    EXPECT_EQ(b.Y[2], QStringLiteral("30"));

    // A box in use without a number: the numeric message, focus there, nothing sorted.
    DatapairBoxes bad = BoxesOf({{"3", "30"}, {"1", "x"}});
    const CheckResult r = Sort_Datapairs(bad);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.focus, (BoxRef{CustBox::Y, 1}));
    EXPECT_EQ(bad.X[0], QStringLiteral("3"));
    EXPECT_EQ(Shown(), QStringList{LangText[22]});
}

TEST_F(DatapairChecks, TestDatapairsRefusals)
{
    // Each case gives the pairs, the LangText index of the expected message, and the box to focus,
    // which is empty when there is none.
    struct Case { Pairs pairs; int text; BoxRef focus; };
    // A repeated X is refused at the second of the two rows (70), a falling Y at the row where it
    // falls (71), and a table that does not reach both ends of the engineering range 0..100 with
    // no focus (145).
    const Case cases[] = {
        {{{"0", "0"}, {"50", "5"}, {"50", "6"}, {"100", "10"}}, 70, {CustBox::X, 2}},
        {{{"0", "0"}, {"50", "5"}, {"100", "4"}}, 71, {CustBox::Y, 2}},
        {{{"10", "0"}, {"100", "10"}}, 145, {}},
        {{{"0", "0"}, {"99", "10"}}, 145, {}},
    };
    for (const Case& c : cases) {
        ClearShown();
        const TransConfRecord before = CurConf;
        const CheckResult r = TestDatapairs(BoxesOf(c.pairs), editor);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.focus, c.focus) << c.text;
        EXPECT_EQ(Shown(), QStringList{LangText[c.text]});
        // A refused check leaves the stored table as it was.
        EXPECT_EQ(CurConf.CustNoOfPairs, before.CustNoOfPairs);
    }
}

TEST_F(DatapairChecks, ValuesTheEditorRefusesNameTheirRow)
{
    // X is held to the engineering range's bounds on the scale it is shown on, Y to the sensor
    // limits of the input (-10..500 mV); the bounds themselves pass.
    struct Case { Pairs pairs; unsigned fahrenheit; const char* message; BoxRef focus; };
    const Case cases[] = {
        {{{"0", "0"}, {"50", "5"}, {"1E+30", "10"}}, 1, "No. 3: Engineer Max must be between -100000 and 100000",
         {CustBox::X, 2}},
        {{{"-1E+30", "0"}, {"100", "10"}}, 1, "No. 1: Engineer Min must be between -100000 and 100000",
         {CustBox::X, 0}},
        {{{"0", "-10.5"}, {"100", "10"}}, 1, "No. 1: Below allowed Input Min, -10mV is lowest allowed Input Min",
         {CustBox::Y, 0}},
        {{{"0", "0"}, {"100", "10"}, {"200", "500.1"}}, 1,
         "No. 3: Above allowed Input Max, 500mV is highest allowed Input Max", {CustBox::Y, 2}},
        {{{"32", "0"}, {"212", "4"}, {"180000", "5"}}, 0, "No. 3: Engineer Max must be between -100000 and 100000",
         {CustBox::X, 2}},
        {{{"-100001", "-10"}, {"0", "0"}, {"100", "10"}, {"100001", "500"}}, 1, "", {}},
    };
    // An uncompensated custom thermocouple, so X is a temperature and follows the unit setting.
    MakeCustomTc(0);
    for (const Case& c : cases) {
        ClearShown();
        AppSettings.TemperatureUnit = static_cast<std::int16_t>(c.fahrenheit);
        const TransConfRecord before = CurConf;
        const EditorRangeTexts editorBefore = editor;
        DatapairBoxes b = BoxesOf(c.pairs);
        const CheckResult r = Accept_Datapairs(b, editor);
        const QString message = QString::fromUtf8(c.message);
        if (message.isEmpty()) {
            EXPECT_TRUE(r.ok) << Shown().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(LinEngMax, 100001.0f);
            continue;
        }
        EXPECT_FALSE(r.ok) << c.message;
        EXPECT_EQ(r.focus, c.focus) << c.message;
        EXPECT_EQ(Shown(), QStringList{message});
        // A refusal stores nothing: the table, the editor's input maximum and CustLinDefined stay
        // as they were.
        EXPECT_EQ(CurConf.CustNoOfPairs, before.CustNoOfPairs);
        EXPECT_EQ(CurConf.CustX, before.CustX);
        EXPECT_EQ(editor.Txt_Max, editorBefore.Txt_Max);
        EXPECT_EQ(CustLinDefined, 0);
    }
}

TEST_F(DatapairChecks, TableWhoseInputSpanIsTooSmallIsRefusedWithTheSpanRule)
{
    // 0/0, 50/0.5, 100/1 mV give the input range 0..1 mV, below the 2 mV the editor allows.
    for (std::int16_t type : {InpTypeCode::MilliVolt, InpTypeCode::TcCustom}) {
        SCOPED_TRACE(type);
        ClearShown();
        CurConf.InpType = type;
        const TransConfRecord before = CurConf;
        const EditorRangeTexts editorBefore = editor;
        const float linInMax = LinInMax;
        DatapairBoxes b = BoxesOf({{"0", "0"}, {"50", "0.5"}, {"100", "1"}});
        const CheckResult r = Accept_Datapairs(b, editor);
        EXPECT_FALSE(r.ok);
        // The focus goes to the Y of the last row.
        EXPECT_EQ(r.focus, (BoxRef{CustBox::Y, 2}));
        EXPECT_EQ(Shown(), QStringList{QStringLiteral("Input Span is too small, 2 mV is minimum allowed Input Span")});
        EXPECT_EQ(CustLinDefined, 0);
        EXPECT_EQ(editor.Txt_Max, editorBefore.Txt_Max);
        // The check alone stores nothing either.
        EXPECT_FALSE(TestDatapairs(b, editor).ok);
        EXPECT_EQ(CurConf.CustNoOfPairs, before.CustNoOfPairs);
        EXPECT_EQ(CurConf.CustY, before.CustY);
        // LinInMax is compared with its value before the check.
        EXPECT_EQ(LinInMax, linInMax);
        EXPECT_EQ(editor.Txt_Max, editorBefore.Txt_Max);
    }
    // Exactly the minimum span passes.
    ClearShown();
    // Y 0..2 gives exactly the 2 mV minimum span, and the editor's input maximum becomes "2".
    ASSERT_TRUE(TestDatapairs(BoxesOf({{"0", "0"}, {"100", "2"}}), editor).ok);
    EXPECT_EQ(editor.Txt_Max, QStringLiteral("2"));
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(DatapairChecks, AcceptedTableStoresEndsAndInputRange)
{
    // The table -10/0 to 110/12 is interpolated at the engineering ends: at 0, Y = 12 * 10 / 120 =
    // 1, and at 100, Y = 12 * 110 / 120 = 11.
    ASSERT_TRUE(TestDatapairs(BoxesOf({{"-10", "0"}, {"110", "12"}}), editor).ok);
    EXPECT_EQ(CurConf.CustNoOfPairs, 2);
    EXPECT_EQ(CurConf.CustX[0], -10.0f);
    EXPECT_EQ(CurConf.CustY[1], 12.0f);
    EXPECT_EQ(editor.Lbl_InsignalMin, QStringLiteral("1")); // interpolated at EngMin 0
    EXPECT_EQ(editor.Txt_Min, QStringLiteral("1"));
    EXPECT_EQ(editor.Lbl_InsignalMax, QStringLiteral("11"));
    EXPECT_EQ(editor.Txt_Max, QStringLiteral("11"));
    // The Lin* globals take the table's own ends, not the interpolated ones.
    EXPECT_EQ(LinInMin, 0.0f);
    EXPECT_EQ(LinInMax, 12.0f);
    EXPECT_EQ(LinEngMin, -10.0f);
    EXPECT_EQ(LinEngMax, 110.0f);

    // Exactly the engineering range passes; in degF the bounds are converted and X stored in degC.
    EXPECT_TRUE(TestDatapairs(BoxesOf({{"0", "0"}, {"100", "10"}}), editor).ok);
    MakeCustomTc(0);
    AppSettings.TemperatureUnit = 0;
    ASSERT_TRUE(TestDatapairs(BoxesOf({{"32", "0"}, {"212", "4"}}), editor).ok);
    // 32 and 212 degF are stored as 0 and 100 degC.
    EXPECT_EQ(CurConf.CustX[0], 0.0f);
    EXPECT_EQ(CurConf.CustX[1], 100.0f);
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(DatapairChecks, ColdJunctionVoltages)
{
    // The seven voltages belong to -50..100 degC in steps of 25, as the messages show: index 1 is
    // -25 degC and index 5 is 75 degC, shown as 167 degF.
    struct Case { const char* v[7]; unsigned fahrenheit; QString message; int focus; };
    const QString relLess = LangText[173];
    // -5 at -50 degC passes and -5.01 fails, so the bound itself is allowed; 7.6 at 75 degC is
    // above its 7.5 mV bound.
    const Case cases[] = {
        {{"-5", "-2.5", "0", "0.1", "0.2", "0.3", "0.4"}, 1, {}, 0},
        {{"-2.6", "-2.5", "0", "0.1", "0.2", "0.3", "0.4"}, 1, {}, 0},
        {{"-0.1", "-0.15", "0", "1", "2", "3", "4"}, 1, LangText[69], 0},
        {{"-1", "-0.5", "0", "1", "2", "7.6", "8"}, 0,
         QStringLiteral("The compensation at 167 °F must be less than  7.5 mV"), 5},
        {{"-5.01", "-2.5", "0", "1", "2", "3", "4"}, 1,
         QStringLiteral("The compensation at -50 °C must be greater than  -5 mV"), 0},
        {{"-1", "-0.05", "0", "1", "2", "3", "4"}, 1,
         QStringLiteral("The compensation at -25 °C must be less than  -0,1 mV"), 1},
        {{"-1", "-0.5", "abc", "1", "2", "3", "4"}, 1, LangText[22], 2},
    };
    for (const Case& c : cases) {
        ClearShown();
        AppSettings.TemperatureUnit = static_cast<std::int16_t>(c.fahrenheit);
        // 9 is a sentinel: an accepted table stores the parsed single, and a refused one leaves
        // it.
        CurConf.CustCJC.fill(9);
        DatapairBoxes b;
        for (int k = 0; k < 7; ++k)
            b.CJC[static_cast<std::size_t>(k)] = QString::fromUtf8(c.v[k]);
        const CheckResult r = TestCJC(b);
        EXPECT_EQ(r.ok, c.message.isEmpty()) << c.v[0];
        if (c.message.isEmpty()) {
            EXPECT_EQ(CurConf.CustCJC[1], *Parse_Single(b.CJC[1]));
            EXPECT_TRUE(Shown().isEmpty());
        } else {
            EXPECT_EQ(Shown(), QStringList{c.message});
            EXPECT_EQ(r.focus, (BoxRef{CustBox::CJC, c.focus}));
            EXPECT_EQ(CurConf.CustCJC[1], 9.0f);
        }
    }
}

TEST_F(DatapairChecks, OkCommitsAllOrNothing)
{
    MakeCustomTc();
    const TransConfRecord before = CurConf;
    const EditorRangeTexts editorBefore = editor;
    // The pairs are given in falling X order, so Accept_Datapairs has to sort them.
    DatapairBoxes b = BoxesOf({{"100", "4"}, {"0", "0"}});
    b.CJC = {QStringLiteral("-1"), QStringLiteral("-0.5"), QStringLiteral("0"), QStringLiteral("1"),
             QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("11")};
    // Pairs good, the last voltage beyond its limit: nothing is stored, then Cancel.
    EXPECT_FALSE(Accept_Datapairs(b, editor).ok);
    EXPECT_EQ(b.X[0], QStringLiteral("0")) << "sorted all the same";
    EXPECT_EQ(CurConf.CustNoOfPairs, before.CustNoOfPairs);
    EXPECT_EQ(CurConf.CustX, before.CustX);
    EXPECT_EQ(CurConf.CustCJC, before.CustCJC);
    EXPECT_EQ(editor.Txt_Max, editorBefore.Txt_Max);
    // LinInMax is still 0 because nothing was accepted.
    EXPECT_EQ(LinInMax, 0.0f);
    EXPECT_EQ(CustLinDefined, 0);

    b.CJC[6] = QStringLiteral("4");
    // Preset so the test can see an accepted table set it to 0, together with CustLinDefined -1.
    CurConf.CustLinIsPoly = -1;
    ASSERT_TRUE(Accept_Datapairs(b, editor).ok);
    EXPECT_EQ(CurConf.CustNoOfPairs, 2);
    EXPECT_EQ(CurConf.CustCJC[6], 4.0f);
    EXPECT_EQ(editor.Txt_Max, QStringLiteral("4"));
    EXPECT_EQ(CurConf.CustLinIsPoly, 0);
    EXPECT_EQ(CustLinDefined, -1);
}
