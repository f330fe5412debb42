// The transmitter label: the placement window's offsets and messages, the page and its texts.
#include "core/command_state.h"
#include "core/lang_tables.h"
#include "reports/print_commands.h"
#include "reports/print_label.h"
#include "reports/print_text.h"
#include "reports/report_test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace calvex;

namespace {

// Tests the transmitter label's placement window, its printing and its texts. Each test queues
// steps on a zero timer with onWindow, and the steps then act on the placement window once
// Show_FormPrint or Print_PCLabel shows it. The window's OK path, keyboard path and close box set
// the global LabelTop and LabelLeft, which the tests then read. The fake message boxes, print
// dialog and printer are read back the same way. SetUp runs before each test and starts every test
// with metric units, zero offsets and the firm name "Firm".
class Label : public test::ReportPage {
protected:
    void SetUp() override
    {
        ReportPage::SetUp();
        // The PC label validates the record through the editor, which offers only the models of
        // the edition.
        EditionStrings.ModelList[static_cast<std::size_t>(ModelIndexOfCode(PrintConf.TransType))].Enabled = -1;
        // -1 turns metric units on, as the case loop also uses -1 for metric rows.
        AppSettings.Metric = -1;
        LabelTop = 0;
        LabelLeft = 0;
        InpUnitStr = QStringLiteral("°C");
        EditionStrings.FirmName = QStringLiteral("Firm");
    }
    // Returns the texts of the message boxes the fakes recorded, in the order they were shown.
    QStringList messages()
    {
        QStringList out;
        for (const auto& m : test::fakes().messages.shown)
            out << m.text;
        return out;
    }
    // Runs the steps on the placement window once it shows.
    void onWindow(std::function<void(FormPrint&)> steps)
    {
        // A zero timer only fires from the event loop, so the steps wait until the window's own
        // loop is running rather than running before it exists.
        QTimer::singleShot(0, [steps] {
            auto* w = FormPrint_Window();
            ASSERT_NE(w, nullptr);
            steps(*w);
        });
    }
    // Fills both fields without pressing anything, so a test chooses the OK button, Return or the
    // close box itself.
    static void enter(FormPrint& w, const QString& top, const QString& left)
    {
        w.Txt_Topval->setText(top);
        w.Txt_Leftval->setText(left);
    }
};

// Metric rows keep 56.7 twips per millimetre: 230 gives 13041 and 120 gives 6804. An empty top
// shows two messages and resets the field to "0". "abc" fails with its own message; its 57 is
// never checked because that row is rejected.
TEST_F(Label, OffsetsOfTheOkButton)
{
    struct Case {
        const char* top;
        const char* left;
        bool metric;
        bool accepted;
        std::int16_t topTwips, leftTwips;
        QStringList messages;
    };
    const std::vector<Case> cases = {
        {"230", "120", true, true, 13041, 6804, {}},
        {"230.1", "0", true, false, 0, 0, {LangText[110]}},
        {"9", "0", false, true, 12954, 0, {}},
        {"10", "1", false, false, 0, 1448, {LangText[110]}},
        {"", "150", true, false, 0, 0, {LangText[108], LangText[110]}},
        {"1", "abc", true, false, 57, 0, {LangText[109]}},
        {"12.6", "0", true, true, 714, 0, {}},
        {"-1", "0", true, false, 0, 0, {LangText[110]}},
    };
    for (const Case& c : cases) {
        // Messages and offsets carry over between rows unless they are reset here.
        test::fakes().messages.shown.clear();
        LabelTop = LabelLeft = 0;
        AppSettings.Metric = c.metric ? -1 : 0;
        bool stillOpen = false;
        QString topAfter;
        onWindow([&](FormPrint& w) {
            enter(w, QString::fromUtf8(c.top), QString::fromUtf8(c.left));
            w.cmdOK->click();
            stillOpen = w.isVisible();
            topAfter = w.Txt_Topval->text();
            // A rejected entry leaves the window open, so Cancel closes it and lets Show_FormPrint
            // return to the checks.
            if (stillOpen)
                w.cmdcancel->click();
        });
        Show_FormPrint();
        EXPECT_EQ(stillOpen, !c.accepted) << c.top;
        EXPECT_EQ(messages(), c.messages) << c.top;
        if (c.accepted) {
            EXPECT_EQ(LabelTop, c.topTwips) << c.top;
            EXPECT_EQ(LabelLeft, c.leftTwips) << c.top;
        }
        if (QString::fromUtf8(c.top).isEmpty()) {
            EXPECT_EQ(topAfter, QStringLiteral("0"));
        }
    }
    // The inch conversion is checked directly, apart from the window.
    EXPECT_EQ(Label_OffsetOf(10, false), 14402);
    EXPECT_EQ(Label_OffsetOf(1, false), 1448);
}

// Return in the top field moves on to the left field, and Return there accepts. 12.6 is rounded to
// 13 first, so 13 times 56.7 gives 737, where the OK button gives 714.
TEST_F(Label, KeyboardPathRoundsToWholeNumbersAndKeepsTheLimits)
{
    onWindow([](FormPrint& w) {
        enter(w, QStringLiteral("12.6"), QStringLiteral("0"));
        w.Txt_Topval->setFocus();
        QTest::keyClick(w.Txt_Topval, Qt::Key_Return);
        EXPECT_TRUE(w.Txt_Leftval->hasFocus() || !QApplication::focusWidget());
        QTest::keyClick(w.Txt_Leftval, Qt::Key_Return);
    });
    Show_FormPrint();
    EXPECT_EQ(LabelTop, 737);
    EXPECT_TRUE(messages().isEmpty());

    bool stillOpen = false;
    onWindow([&](FormPrint& w) {
        enter(w, QStringLiteral("600"), QStringLiteral("0"));
        w.Cmd_OK->click();
        stillOpen = w.isVisible();
        // Closing after a rejected entry sets both offsets to -1, which the checks after the
        // window read.
        w.close(); // the close box cancels
    });
    Show_FormPrint();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(messages(), QStringList{LangText[110]});
    EXPECT_EQ(LabelTop, -1);
    EXPECT_EQ(LabelLeft, -1);
}

TEST_F(Label, CancelledCopyPrintsNothingAndTheNextIsPlacedAnew)
{
    // With two copies answered, cancelling the first placement prints nothing for it and opens a
    // fresh window for the second. That window again starts at "0".
    test::fakes().printDialog.answers = {2};
    int shown = 0;
    std::function<void()> next;
    next = [&] {
        onWindow([&](FormPrint& w) {
            ++shown;
            EXPECT_EQ(w.Txt_Topval->text(), QStringLiteral("0"));
            if (shown == 1) {
                w.cmdcancel->click();
                next();
            } else {
                // 10 mm and 20 mm give top 567 and left 1134. Those are the origin that every line
                // and text position below is measured from.
                enter(w, QStringLiteral("10"), QStringLiteral("20"));
                w.cmdOK->click();
            }
        });
    };
    next();
    CurConf = PrintConf;
    Set_MenuEnabled(Mnu::mnuPriPC, true);
    Print_PCLabel();
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(printer().printed().size(), 1U);
    const auto& doc = *printer().printed()[0];
    const auto lines = doc.linesOf(1, platform::LineStyle::Solid);
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[0].x, 1134);
    EXPECT_EQ(lines[0].y, 567);
    // The frame is 4100 twips wide, and the same width limits the left edge in the clamping test.
    EXPECT_EQ(lines[0].x2, 1134 + 4100);
    EXPECT_EQ(at(doc, 1134 + 200, 567 + 200), QStringLiteral("Firm ") + EditionStrings.ModelList[2].Name);
    EXPECT_TRUE(doc.textAt(1134 + 200, 567 + 200)->font.bold);
    EXPECT_FALSE(doc.textAt(1134 + 1400, 567 + 550)->font.bold);
    // The tag number is padded with trailing blanks.
    EXPECT_EQ(at(doc, 1134 + 1400, 567 + 550), QStringLiteral("TT-101         "));
    EXPECT_EQ(at(doc, 1134 + 1400, 567 + 850), QStringLiteral("Pt100, 3 wires"));
    EXPECT_EQ(at(doc, 1134 + 1400, 567 + 1150), QStringLiteral("0 - 600 °C"));
    EXPECT_EQ(at(doc, 1134 + 1400, 567 + 1450), LangCtrlText[26]);
    EXPECT_EQ(at(doc, 1134 + 200, 567 + 1450), LangCtrlText[51]);
    EXPECT_EQ(at(doc, 1134 + 2600, 567 + 200), DateText(QDate::currentDate()));
}

TEST_F(Label, PlacementBeyondThePageIsClampedToItsEdges)
{
    // Top 14000 clamps to 13200, which is 1800 below the page height. Left 8000 clamps to 6900,
    // which is the 11000 page width less the 4100 label width.
    printer().pageHeight = 15000;
    printer().pageWidth = 11000;
    LabelTop = 14000;
    LabelLeft = 8000;
    ASSERT_TRUE(Print_LabelPage());
    EXPECT_EQ(LabelTop, 13200);
    EXPECT_EQ(LabelLeft, 6900);
    EXPECT_NE(lastPage().textAt(6900 + 200, 13200 + 200), nullptr);
}

TEST_F(Label, Texts)
{
    PrintConf.TransType = 3;
    EXPECT_EQ(Label_ModelLine(), QStringLiteral("Firm ") + EditionStrings.ModelList[3].Name);
    // An unknown type 77 gives the same line as type 3. Type 0 gives a fixed text instead of a
    // model name.
    PrintConf.TransType = 77;
    EXPECT_EQ(Label_ModelLine(), QStringLiteral("Firm ") + EditionStrings.ModelList[3].Name);
    PrintConf.TransType = 0;
    EXPECT_EQ(Label_ModelLine(), LangCtrlText[61]);

    // 1234.567 prints as 1234.5, cut to one decimal rather than rounded.
    PrintConf.InpMax = 1234.567f;
    EXPECT_EQ(Label_RangeText(), QStringLiteral("0 - 1234.5 °C"));
    // With unit 0 the range is converted to Fahrenheit, so -50 and 150 become -58 and 302. A
    // milliampere input prints 4 - 20 unconverted but still takes the unit string.
    AppSettings.TemperatureUnit = 0;
    InpUnitStr = QStringLiteral("°F");
    PrintConf.InpMin = -50;
    PrintConf.InpMax = 150;
    EXPECT_EQ(Label_RangeText(), QStringLiteral("-58 - 302 °F"));
    PrintConf.InpType = InpTypeCode::MilliAmp;
    PrintConf.InpMin = 4;
    PrintConf.InpMax = 20;
    EXPECT_EQ(Label_RangeText(), QStringLiteral("4 - 20 °F"));

    const std::vector<std::pair<int, QString>> sensors = {
        {9, LangCtrlText[13] + QStringLiteral("  K")},
        {20, QStringLiteral("Pt100, ") + LangCtrlText[20]},
        {25, QString()},
        {30, LangVoltOut[1]},
        {4, LangCtrlText[15]},
    };
    PrintConf.PtXR0 = 100;
    for (const auto& [type, text] : sensors) {
        PrintConf.InpType = static_cast<std::int16_t>(type);
        EXPECT_EQ(Label_SensorText(), text) << type;
    }
    PrintConf.OutType = 5;
    PrintConf.OutMin = 0;
    PrintConf.OutMax = 10;
    EXPECT_EQ(Label_OutputText(), QStringLiteral("0-10 V"));
}

TEST_F(Label, PrinterFailureEndsTheDocumentAndStopsTheCopies)
{
    // Three copies are asked for, but a failed start of the job shows one message, leaves no
    // document open and places no further copies.
    printer().failBegin = true;
    test::fakes().printDialog.answers = {3};
    int shown = 0;
    onWindow([&](FormPrint& w) {
        ++shown;
        w.cmdOK->click();
    });
    CurConf = PrintConf;
    Set_MenuEnabled(Mnu::mnuPriPC, true);
    Print_PCLabel();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(platform::Printer().DocOpen());
    EXPECT_EQ(test::fakes().messages.shown.size(), 1U);
}

} // namespace
