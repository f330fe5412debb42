// The display unit label sheet: the boxes and texts recorded, the custom text after OK and after
// Cancel, the input window's limit, a printer failure.
#include "dialogs/input_dialog.h"
#include "reports/display_labels.h"
#include "reports/report_test_support.h"
#include "shell/commands.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

using namespace calvex;
using platform::PrintOp;

namespace {

// Fixture that scripts the answer to the modal custom-unit window and keeps the caption and length
// limit that window showed, so tests can compare them after the command has returned.
class DisplayLabels : public test::ReportPage {
protected:
    // Answers the custom-unit window with a typed text and OK or Cancel.
    void answer(const QString& typed, bool ok)
    {
        // A zero-delay single shot runs only when an event loop turns; the menu command's modal
        // window runs its own loop, so the lambda finds that window active. It must be queued
        // before the command is called.
        QTimer::singleShot(0, [=, this] {
            auto* w = qobject_cast<FormInput*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            // Title and limit are copied into the fixture before the text is set and the window is
            // closed.
            caption = w->windowTitle();
            maxLength = w->TxtInput->maxLength();
            w->TxtInput->setText(typed);
            (ok ? w->cmdOK : w->cmdcancel)->click();
        });
    }
    QString caption;
    int maxLength = 0;
};

TEST_F(DisplayLabels, SheetOfEighteenBoxesAndTexts)
{
    // The custom unit text is passed in directly, and a finished print returns true.
    ASSERT_TRUE(Print_DisplaySheet(QStringLiteral("rpm")));
    ASSERT_EQ(printer().printed().size(), 1U);
    const auto& doc = lastPage();
    std::vector<const PrintOp*> boxes;
    for (const PrintOp& op : doc.ops)
        if (op.kind == PrintOp::Box)
            boxes.push_back(&op);
    // The boxes form six columns by three rows: box 17 starts at x 9250 = 5 × 1850 and y 1364 = 2
    // × 682, one box size from box 0's corner.
    ASSERT_EQ(boxes.size(), 18U);
    EXPECT_EQ(boxes[0]->x, 0);
    EXPECT_EQ(boxes[0]->y, 0);
    EXPECT_EQ(boxes[0]->x2, 1850);
    EXPECT_EQ(boxes[0]->y2, 682);
    EXPECT_EQ(boxes[17]->x, 9250);
    EXPECT_EQ(boxes[17]->y, 1364);
    EXPECT_EQ(boxes[17]->x2, 11100);
    EXPECT_EQ(boxes[17]->y2, 2046);
    EXPECT_EQ(boxes[5]->width, 3);
    EXPECT_EQ(boxes[5]->fillStyle, platform::FillMode::Solid);
    EXPECT_EQ(boxes[5]->fill, QApplication::palette().color(QPalette::Button));
    // Texts sit 172 below a row's top, so y 1536 = 2 × 682 + 172 is the third row; the custom text
    // is in box 17, whose left edge is 9250.
    ASSERT_NE(doc.textAt(527.5, 172), nullptr);
    EXPECT_EQ(doc.textAt(527.5, 172)->text, QStringLiteral("%"));
    EXPECT_EQ(doc.textAt(527.5, 172)->font.size, 22);
    ASSERT_NE(doc.textAt(7529.5, 1536), nullptr);
    EXPECT_EQ(doc.textAt(7529.5, 1536)->text, QStringLiteral("1/min"));
    ASSERT_NE(doc.textAt(1850 * 5 + 627 - 298.5, 1536), nullptr);
    EXPECT_EQ(doc.textAt(1850 * 5 + 627 - 298.5, 1536)->text, QStringLiteral("rpm"));
    EXPECT_EQ(doc.texts().size(), 18);
}

TEST_F(DisplayLabels, CustomTextAfterOkAndAfterCancel)
{
    for (const bool ok : {true, false}) {
        answer(QStringLiteral("rpm"), ok);
        form_main::mnuPriDisplay_Click();
        EXPECT_EQ(caption, QStringLiteral("Print units for display"));
        EXPECT_EQ(maxLength, 5);
        // Cancel does not stop the print: both passes add a page whose last text is the typed one.
        EXPECT_EQ(lastPage().texts().last(), QStringLiteral("rpm")) << ok;
    }
    answer(QString(), false);
    form_main::mnuPriDisplay_Click();
    EXPECT_EQ(lastPage().texts().last(), QString());
    // The empty Cancel answer gives an empty custom text, so the text follows the field as typed;
    // each of the three runs printed a page.
    EXPECT_EQ(printer().printed().size(), 3U);
    // The next user of the input window has no limit.
    EXPECT_EQ(form_Input().TxtInput->maxLength(), 32767);
    Unload_FormInput();
}

TEST_F(DisplayLabels, PrinterFailureGivesOneMessageAndNoOpenDocument)
{
    printer().failBegin = true;
    answer(QStringLiteral("x"), true);
    // With the printer failing at the start of a document, nothing counts as printed, no document
    // is left open, and exactly one message with the exclamation style bit is shown.
    form_main::mnuPriDisplay_Click();
    EXPECT_TRUE(printer().printed().empty());
    EXPECT_FALSE(platform::Printer().DocOpen());
    ASSERT_EQ(test::fakes().messages.shown.size(), 1U);
    EXPECT_NE(test::fakes().messages.shown[0].style & platform::Exclamation, 0);
}

} // namespace
