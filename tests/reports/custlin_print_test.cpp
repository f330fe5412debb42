// The data-pair and polynomial pages read back from the recorded operations; one data-pair page
// also as a PDF read with pdftotext.
#include "core/display_format.h"
#include "core/lang_tables.h"
#include "reports/custlin_print.h"
#include "reports/print_commands.h"
#include "reports/report_test_support.h"
#include "custlin/datapair_window.h"
#include "custlin/polynomial_window.h"
#include "custlin/windows_fixture.h"
#include "support/hook_guard.h"
#include "support/waits.h"

#include <QFile>
#include <QToolButton>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace calvex;
using platform::LineStyle;

namespace {

// Fixture for the data-pair and polynomial pages. Its configuration uses TransType 102 and a
// custom thermocouple input, with process range 0 to 100 °C and input range 0 to 4.1 mV. It
// supplies a 10 pt font for the block diagram texts.
class CustLinPage : public test::ReportPage {
protected:
    void SetUp() override
    {
        ReportPage::SetUp();
        CurConf = test::Pt100Conf();
        CurConf.TransType = 102;
        CurConf.InpType = InpTypeCode::TcCustom;
        CurConf.EngMin = 0;
        CurConf.EngMax = 100;
        CurConf.InpMin = 0;
        CurConf.InpMax = 4.1f;
        font.setPointSizeF(10);
        EngUnitStr = QStringLiteral("°C");
        InpUnitStr = QStringLiteral("mV");
    }
    // Builds n pairs with X = 10·i and Y = 0.5·i as strings, plus seven CJC entries from -2 to 4.
    // For n = 3, X is 0, 10, 20 and Y is 0, 0.5, 1.
    static DatapairPageTexts pairs(int n)
    {
        DatapairPageTexts t;
        for (int i = 0; i < n; ++i) {
            t.x.push_back(QString::number(i * 10));
            t.y.push_back(QString::number(i * 0.5));
        }
        for (int k = 0; k < 7; ++k)
            t.cjc[static_cast<std::size_t>(k)] = QString::number(k - 2);
        return t;
    }
    // Builds n coefficient rows ranging from 100·i to 100·i + 100, with fixed coefficients 0,
    // 1234.6, -0.00012 and 5, plus cjc rows of one fixed set. The texts are unformatted, so the
    // page's own number formatting can be checked.
    static PolynomialPageTexts sections(int n, int cjc)
    {
        PolynomialPageTexts t;
        for (int i = 0; i < n; ++i)
            t.rows.push_back({QString::number(i * 100), QString::number(i * 100 + 100), "0", "1234.6", "-0.00012", "5"});
        for (int i = 0; i < cjc; ++i)
            t.cjcRows.push_back({"-50", "0", "0.0001235", "5", "0", "0"});
        return t;
    }
    QFont font;
};

TEST_F(CustLinPage, DatapairRowsAndSeparators)
{
    // Runs with 2 and 40 pairs. Rows sit 210 twips apart from y = 3400, with the row number from 1
    // at x = 2800, X at 4800 and Y at 6800. For n = 40 the last row is at 3400 + 210·39 = 11590.
    for (const int n : {2, 40}) {
        ASSERT_TRUE(Print_DatapairPage(pairs(n), font));
        const auto& doc = lastPage();
        EXPECT_EQ(at(doc, 4800, 3400), QStringLiteral("0"));
        EXPECT_EQ(at(doc, 2800, 3400 + 210 * (n - 1)), QString::number(n));
        EXPECT_EQ(at(doc, 6800, 3400 + 210 * (n - 1)), QString::number((n - 1) * 0.5));
        // No row is printed past the last pair.
        EXPECT_EQ(doc.textAt(2800, 3400 + 210 * n), nullptr);
        int separators = 0;
        // Exactly two width-5 solid column separators, at x = 3700 and 6000, span y = 3000 to
        // 11834 whatever the row count.
        for (const auto& op : doc.linesOf(5, LineStyle::Solid))
            if ((op.x == 3700 || op.x == 6000) && op.y == 3000 && op.y2 == 11834)
                ++separators;
        EXPECT_EQ(separators, 2);
    }
    // The title sits at (4600, 0) in bold.
    EXPECT_EQ(at(lastPage(), 4600, 0), LangText[62]);
    EXPECT_TRUE(lastPage().textAt(4600, 0)->font.bold);
    // After printing, the page leaves the printer's font size and pen width at their defaults.
    EXPECT_EQ(platform::Printer().FontSize, 10);
    EXPECT_EQ(platform::Printer().DrawWidth, 1);
}

TEST_F(CustLinPage, BlockDiagramTextsAreCentredWithTheWindowFont)
{
    ASSERT_TRUE(Print_DatapairPage(pairs(2), font));
    const auto& doc = lastPage();
    // 100 twips per character at 10 pt.
    EXPECT_EQ(at(doc, 2000 - 350 - 85, 1625), LangText[63]);
    // Each range is centred on its box centre. A 10-character range such as "0 - 100 °C" is 1000
    // twips wide, half of it 500, and the same 85 is taken off all three. "4 - 20 mA" has 9
    // characters, giving 450.
    EXPECT_EQ(at(doc, 2000 - 500 - 85, 2060), QStringLiteral("0 - 100 °C"));
    EXPECT_EQ(at(doc, 5000 - 500 - 85, 2060), QStringLiteral("0 - 4.1 mV"));
    EXPECT_EQ(at(doc, 8000 - 450 - 85, 2060), QStringLiteral("4 - 20 mA"));
    // The column heading is centred on 4800 without the 85 shift: "Process (°C)" has 12
    // characters, giving 600.
    EXPECT_EQ(at(doc, 4800 - 600, 3100), QStringLiteral("Process (°C)"));
    // The CJC table of a custom thermocouple, whatever its CjcMode.
    EXPECT_EQ(at(doc, 500, 12225), QStringLiteral("CJC"));
    QStringList temps;
    // Seven CJC temperatures sit at 210-twip steps from y = 12525. They run from -50 to 100 in
    // steps of 25, not from the cjc texts passed in.
    for (int k = 0; k < 7; ++k)
        temps << at(doc, 4800, 12525 + 210 * k);
    EXPECT_EQ(temps, (QStringList{"-50", "-25", "0", "25", "50", "75", "100"}));
    // With a standard thermocouple input the CJC table is left out.
    CurConf.InpType = InpTypeCode::TcK;
    ASSERT_TRUE(Print_DatapairPage(pairs(2), font));
    EXPECT_EQ(lastPage().textAt(500, 12225), nullptr);
}

TEST_F(CustLinPage, DatapairTexts)
{
    // TemperatureUnit 0 gives Fahrenheit here: the 0 to 100 °C range prints as 32 to 212.
    AppSettings.TemperatureUnit = 0;
    EngUnitStr = QStringLiteral("°F");
    EXPECT_EQ(Datapair_ProcessRange(), QStringLiteral("32 - 212 °F"));
    CurConf.EngMin = 37.7f;
    // 37.7f widens to 37.70000076... as a double. Times 1.8 plus 32 gives 99.860001373291, printed
    // without rounding to the float's precision.
    EXPECT_TRUE(Datapair_ProcessRange().startsWith(QStringLiteral("99.860001373291 - ")));
    QStringList temps;
    for (int k = 0; k < 7; ++k)
        temps << Datapair_CjcTemperature(k);
    // The CJC temperatures convert too: -50 °C gives -58 °F and 100 °C gives 212 °F.
    EXPECT_EQ(temps, (QStringList{"-58", "-13", "32", "77", "122", "167", "212"}));
    // Codes 103 and 104 show the model names of 101 and 102, and 105 gives an empty name.
    const std::vector<std::pair<int, QString>> models = {
        {103, Get_ModelName(101)}, {104, Get_ModelName(102)}, {105, QString()}};
    for (const auto& [code, name] : models) {
        CurConf.TransType = static_cast<std::int16_t>(code);
        EXPECT_EQ(Datapair_ModelName(), name) << code;
    }
    CurConf.OutType = 5;
    CurConf.OutMin = 0;
    CurConf.OutMax = 10;
    // OutType 5 turns the output range into volts.
    EXPECT_EQ(Datapair_OutputRange(), QStringLiteral("0 - 10 V"));
}

TEST_F(CustLinPage, CopiesStopOnAFailedSortAndOnAPrinterFailure)
{
    // The fake print dialog answers three copies. Each copy calls the sort first, and a true
    // result prints that copy.
    test::fakes().printDialog.answers = {3};
    int sorts = 0;
    Print_DatapairCopies([&] { return ++sorts > 0; }, [] { return pairs(2); }, font);
    EXPECT_EQ(printer().printed().size(), 3U);

    test::fakes().printDialog.answers = {3};
    sorts = 0;
    // The sort succeeds only on its first call, so one more copy prints and the rest stop without
    // any message.
    Print_DatapairCopies([&] { return ++sorts < 2; }, [] { return pairs(2); }, font);
    EXPECT_EQ(printer().printed().size(), 4U);
    EXPECT_TRUE(test::fakes().messages.shown.empty());

    // A cancelled dialog prints nothing and calls neither sort nor texts to any effect on the
    // count.
    test::fakes().printDialog.answers = {std::nullopt};
    Print_DatapairCopies([] { return true; }, [] { return pairs(2); }, font);
    EXPECT_EQ(printer().printed().size(), 4U);

    // A printer that cannot begin stops the copies after exactly one message and leaves no
    // document open.
    printer().failBegin = true;
    test::fakes().printDialog.answers = {3};
    Print_PolynomialCopies([] { return sections(1, 1); });
    EXPECT_EQ(test::fakes().messages.shown.size(), 1U);
    EXPECT_FALSE(platform::Printer().DocOpen());
}

TEST_F(CustLinPage, PolynomialPage)
{
    // Eight sections and four CJC rows. Section rows lie 250 twips apart from y = 3800, numbered
    // at x = 1000, so row 8 is at 3800 + 7·250 = 5550. CJC rows start at 10800, so row 4 is at
    // 11550.
    ASSERT_TRUE(Print_PolynomialPage(sections(8, 4)));
    const auto& doc = lastPage();
    EXPECT_EQ(at(doc, 4600, 0), LangText[44]);
    EXPECT_EQ(at(doc, 4600, 1200), QStringLiteral("P = P0 + P1 * X + P2 * X^2 + P3 * X^3"));
    EXPECT_EQ(at(doc, 1000, 3800), QStringLiteral("1"));
    EXPECT_EQ(at(doc, 1000, 5550), QStringLiteral("8"));
    // Range ends get one decimal: 0 and 100 print as 0.0 - 100.0, followed by the process unit.
    EXPECT_EQ(at(doc, 1700, 3800), QStringLiteral("0.0 - 100.0 ") + EngUnitStr);
    // Coefficients print in scientific form with three decimals, so 1234.6 becomes 1.235E+03 and
    // -0.00012 becomes -1.200E-04.
    EXPECT_EQ(at(doc, 4600, 3800), QStringLiteral("0.000E+00"));
    EXPECT_EQ(at(doc, 6300, 3800), QStringLiteral("1.235E+03"));
    EXPECT_EQ(at(doc, 8000, 3800), QStringLiteral("-1.200E-04"));
    EXPECT_EQ(at(doc, 9700, 3800), QStringLiteral("5.000E+00"));
    EXPECT_EQ(at(doc, 500, 10000), QStringLiteral("CJC"));
    EXPECT_EQ(at(doc, 4600, 10800), QStringLiteral("1.235E-04"));
    EXPECT_EQ(at(doc, 1000, 11550), QStringLiteral("4"));
    EXPECT_EQ(at(doc, 4600, 8700), InpUnitStr);

    ASSERT_TRUE(Print_PolynomialPage(sections(1, 0)));
    // With a single section there is no second row at 3800 + 250.
    EXPECT_EQ(lastPage().textAt(1000, 4050), nullptr);

    // A range number keeps its decimals up to three: 1200.5 stays, -50 gains .0, and 12.34567
    // rounds to 12.346. Text that is no number passes through unchanged.
    EXPECT_EQ(Poly_RangeNumber(QStringLiteral("1200.5")), QStringLiteral("1200.5"));
    EXPECT_EQ(Poly_RangeNumber(QStringLiteral("-50")), QStringLiteral("-50.0"));
    EXPECT_EQ(Poly_RangeNumber(QStringLiteral("12.34567")), QStringLiteral("12.346"));
    EXPECT_EQ(Poly_RangeNumber(QStringLiteral("abc")), QStringLiteral("abc"));
}

TEST_F(CustLinPage, CoefficientBeyondASingleStopsBeforeThePage)
{
    test::fakes().printDialog.answers = {2};
    PolynomialPageTexts t = sections(2, 0);
    // 1E+39 is beyond the largest single-precision float, about 3.4E+38. The copies stop with the
    // language text 22 before any document is started.
    t.rows[1].p3 = QStringLiteral("1E+39");
    Print_PolynomialCopies([&] { return t; });
    EXPECT_TRUE(printer().documents.empty());
    ASSERT_EQ(test::fakes().messages.shown.size(), 1U);
    EXPECT_EQ(test::fakes().messages.shown[0].text, LangText[22]);
}

TEST_F(CustLinPage, DatapairPageAsPdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pairs.pdf"));
    platform::InstallQtPrintServices();
    platform::printServices().target->StartJob();
    // The Qt print services replace the fake target and write this page to a temporary PDF.
    platform::SetPdfOutput(pdf);
    const bool ok = Print_DatapairPage(pairs(3), font);
    // The PDF path is cleared before the ASSERT, so a failed assertion's early return does not
    // leave it set.
    platform::SetPdfOutput(QString());
    ASSERT_TRUE(ok) << platform::Printer().ErrorText().toStdString();
    QProcess p;
    p.start(pdftotext, {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(test::kComesByItselfMs));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Read without -layout; each English page text only has to appear somewhere in the output.
    for (const char* s : {"Datapairs", "Sensor linearization", "Process", "Transmitter output", "CJC"})
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s;
}

} // namespace

// The editors' Print buttons print what their boxes hold: the data pairs sorted first.
TEST_F(CustLinPage, PrintButtonsOfTheEditorWindows)
{
    // The real window print functions are placed in the print hooks for the life of the guard.
    const test::HookGuard printHooks(custLinPrintHooks(), {&Print_DatapairWindow, &Print_PolynomialWindow});
    const EditorRangeTexts range{QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("0"),
                                 QStringLiteral("4.1"), QStringLiteral("0"), QStringLiteral("4.1")};
    // The editor range is served from fixed texts, and writes to it are ignored.
    const test::HookGuard editor(editorRangeAccess(), {[&] { return range; }, [](const EditorRangeTexts&) {}});
    CurConf.LinType = 3;
    // Three pairs are in use, so only three rows reach the page.
    CurConf.CustNoOfPairs = 3;

    test::WithModal<form_EnterDatapairs>(&Show_EnterDatapairs, [&](form_EnterDatapairs& w) {
        ASSERT_TRUE(w.Cmd_Print->isEnabled());
        // Entering 80 and 40 in rows 1 and 2 puts the X values out of order. Print sorts the
        // window's boxes first, so row 1 shows 40 afterwards.
        w.Txt_X[1]->setText(QStringLiteral("80"));
        w.Txt_X[2]->setText(QStringLiteral("40"));
        test::fakes().printDialog.answers = {1};
        w.Cmd_Print_Click();
        EXPECT_EQ(w.Txt_X[1]->text(), QStringLiteral("40")) << "sorted in the window";
    });
    ASSERT_EQ(printer().printed().size(), 1U);
    EXPECT_EQ(at(lastPage(), 2800, 3400 + 210 * 2), QStringLiteral("3"));
    EXPECT_EQ(lastPage().textAt(2800, 3400 + 210 * 3), nullptr) << "three pairs in use";
    // The second printed row, at y = 3400 + 210, carries the sorted 40.
    const QString x1 = at(lastPage(), 4800, 3400 + 210);
    EXPECT_EQ(x1, QStringLiteral("40"));

    test::WithModal<form_EnterPolynomials>(&Show_EnterPolynomials, [&](form_EnterPolynomials& w) {
        ASSERT_TRUE(w.Cmd_Print->isEnabled());
        test::fakes().printDialog.answers = {1};
        w.Cmd_Print_Click();
    });
    EXPECT_EQ(printer().printed().size(), 2U);
}
