/*
 * Exercises the Printer facade. The fake print target records each text, line and box call
 * together with the font, pen and fill in force. A drawing call with no document open starts one,
 * and EndDoc or KillDoc closes it. Printer state carries over from one document to the next until
 * Reset_PrinterState. The QtPrinting fixture switches to the Qt print services, writes PDFs and
 * reads them back with pdftotext, and skips when that tool is missing.
 */
#include "platform/printer.h"
#include "support/fakes.h"
#include "support/waits.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace calvex;
using platform::LineStyle;
using platform::Printer;
using platform::PrintOp;

namespace {

// Sets the current position and then prints, so the recorded op carries exactly (x, y). This is
// the position that doc.textAt and at look up.
void textAt(double x, double y, const QString& text)
{
    Printer().CurrentX = x;
    Printer().CurrentY = y;
    Printer().Print(text);
}

// The text of a PDF as pdftotext reads it (in the order of the page layout).
QString pdfText(const QString& path)
{
    // The '-' argument sends pdftotext's output to stdout. A timeout or nonzero exit yields a
    // marker string that none of the contains checks can match.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(test::kComesByItselfMs) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(Printer, RecordsEveryOperationWithThePositionFontAndPenInForce)
{
    auto& target = test::fakes().printer;
    Printer().FontName = QStringLiteral("Arial");
    Printer().FontSize = 24;
    Printer().FontBold = true;
    textAt(4600, 0, QStringLiteral("Protocol"));
    Printer().FontSize = 8;
    Printer().FontBold = false;
    textAt(800, 500, QStringLiteral("Printed: today"));
    Printer().DrawWidth = 5;
    Printer().Line(2500, 1400, 3500, 1400);
    Printer().DrawWidth = 1;
    Printer().DrawStyle = LineStyle::Dot;
    Printer().Line(4950, 1350, 8550, 1350);
    Printer().DrawStyle = LineStyle::Solid;
    Printer().FillColor = QColor(240, 240, 240);
    Printer().FillStyle = platform::FillMode::Solid;
    Printer().Box(0, 0, 1850, 682);
    EXPECT_EQ(Printer().CurrentX, 1850); // a box leaves the position at its far corner
    EXPECT_EQ(Printer().CurrentY, 682);
    // EndDoc returns true only when the document reached the target. Its result is checked before
    // the recording is inspected.
    ASSERT_TRUE(Printer().EndDoc());

    ASSERT_EQ(target.documents.size(), 1u);
    const auto& doc = target.documents[0];
    EXPECT_TRUE(doc.ended);
    // Two texts, two lines and one box make five ops. The property assignments between them add no
    // operations of their own.
    ASSERT_EQ(doc.ops.size(), 5u);
    const PrintOp* title = doc.textAt(4600, 0);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, QStringLiteral("Protocol"));
    // The recorded font is the one in force at the Print call. The later switch to size 8, not
    // bold, does not reach the title.
    EXPECT_EQ(title->font, (platform::PrintFont{QStringLiteral("Arial"), 24, true}));
    EXPECT_EQ(doc.textAt(800, 500)->font, (platform::PrintFont{QStringLiteral("Arial"), 8, false}));
    // linesOf selects by pen width and style, so the width-5 solid line and the width-1 dotted
    // line are found separately.
    ASSERT_EQ(doc.linesOf(5, LineStyle::Solid).size(), 1u);
    ASSERT_EQ(doc.linesOf(1, LineStyle::Dot).size(), 1u);
    EXPECT_EQ(doc.linesOf(1, LineStyle::Dot)[0].x2, 8550);
    // Ops keep call order, so the box drawn last is at index 4.
    EXPECT_EQ(doc.ops[4].kind, PrintOp::Box);
    EXPECT_EQ(doc.ops[4].fill, QColor(240, 240, 240));
    EXPECT_EQ(doc.ops[4].fillStyle, platform::FillMode::Solid);
}

TEST(Printer, StateLastsFromOneDocumentToTheNextAndEachEndIsADocument)
{
    auto& target = test::fakes().printer;
    Printer().FontSize = 22;
    Printer().DrawWidth = 3;
    textAt(0, 0, QStringLiteral("first"));
    ASSERT_TRUE(Printer().EndDoc());
    // After EndDoc no document is open, and the next textAt starts the second document.
    EXPECT_FALSE(Printer().DocOpen());
    textAt(0, 0, QStringLiteral("second"));
    Printer().Line(0, 0, 10, 10);
    ASSERT_TRUE(Printer().EndDoc());
    ASSERT_EQ(target.printed().size(), 2u);
    // Font size 22 and draw width 3, set before the first document, still apply to the second
    // one's text and line.
    EXPECT_EQ(target.documents[1].ops[0].font.size, 22);
    EXPECT_EQ(target.documents[1].ops[1].width, 3);

    // Reset_PrinterState brings back the defaults: font size 10 and draw width 1.
    platform::Reset_PrinterState();
    EXPECT_EQ(Printer().FontSize, 10);
    EXPECT_EQ(Printer().DrawWidth, 1);
}

TEST(Printer, APageThatCannotStartIsIgnoredToTheEndAndReportedThere)
{
    auto& target = test::fakes().printer;
    // failBegin makes the fake refuse to start the page when the first drawing call opens the
    // document.
    target.failBegin = true;
    textAt(100, 100, QStringLiteral("lost"));
    Printer().Line(0, 0, 100, 100);
    // The text and line after the failed start are dropped. Failed reports the failure at once,
    // while EndDoc returns false and leaves a non-empty error text.
    EXPECT_TRUE(Printer().Failed());
    EXPECT_FALSE(Printer().EndDoc());
    EXPECT_FALSE(Printer().ErrorText().isEmpty());
    EXPECT_FALSE(Printer().DocOpen()); // no document is left open
    // The fake still records one document, with no ops, and printed() excludes it.
    ASSERT_EQ(target.documents.size(), 1u);
    EXPECT_TRUE(target.documents[0].ops.empty());
    EXPECT_TRUE(target.printed().empty());

    // The next document tries again.
    target.failBegin = false;
    textAt(0, 0, QStringLiteral("again"));
    EXPECT_TRUE(Printer().EndDoc());
    EXPECT_EQ(target.printed().size(), 1u);
}

TEST(Printer, KillDocThrowsTheDocumentAway)
{
    auto& target = test::fakes().printer;
    textAt(0, 0, QStringLiteral("half a page"));
    Printer().KillDoc();
    EXPECT_FALSE(Printer().DocOpen());
    ASSERT_EQ(target.documents.size(), 1u);
    // KillDoc marks the document aborted, and printed() leaves aborted documents out.
    EXPECT_TRUE(target.documents[0].aborted);
    EXPECT_TRUE(target.printed().empty());
}

TEST(Printer, ScaleSizeIsThePrintableAreaBeforeAndDuringADocument)
{
    auto& target = test::fakes().printer;
    target.pageWidth = 11200;
    target.pageHeight = 16000;
    // ScaleWidth comes from the target's page size even before any document is open. It stays the
    // same once a document is open.
    EXPECT_EQ(Printer().ScaleWidth(), 11200);
    textAt(0, 0, QStringLiteral("x"));
    EXPECT_EQ(Printer().ScaleWidth(), 11200);
    EXPECT_EQ(Printer().ScaleHeight(), 16000);
    Printer().KillDoc();
}

class QtPrinting : public testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp skips the whole test body, and TearDown still runs.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        ASSERT_TRUE(dir.isValid());
        platform::InstallQtPrintServices();
        platform::printServices().target->StartJob();
    }
    // Clears the PDF output path that each test sets.
    void TearDown() override { platform::SetPdfOutput(QString()); }
    QTemporaryDir dir;
};

TEST_F(QtPrinting, APdfKeepsTheTextsSearchableAndEachCopyHasItsOwnFile)
{
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    platform::SetPdfOutput(path);
    // Two documents go to one path: the first keeps page.pdf and the second is written as
    // page-2.pdf, which the check below relies on.
    for (int copy = 1; copy <= 2; ++copy) {
        Printer().FontSize = 24;
        Printer().FontBold = true;
        textAt(4600, 0, QStringLiteral("Protocol"));
        Printer().FontSize = 10;
        Printer().FontBold = false;
        textAt(1500, 9000, QStringLiteral("12.5"));
        // The degree sign must come through as searchable text, not just as drawn glyphs.
        textAt(3500, 9000, QStringLiteral("In (°C)"));
        Printer().DrawStyle = LineStyle::Dot;
        Printer().Line(4950, 1350, 8550, 1350);
        Printer().DrawStyle = LineStyle::Solid;
        Printer().DrawWidth = 5;
        // The thick line runs to the full printable width read from the Qt target.
        Printer().Line(500, 700, Printer().ScaleWidth(), 700);
        ASSERT_TRUE(Printer().EndDoc()) << Printer().ErrorText().toStdString();
    }
    // Only the first copy's file is read back for its texts.
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Protocol"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("12.5"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("In (°C)"))) << text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("page-2.pdf"))));
    EXPECT_GT(Printer().ScaleWidth(), 9000); // an A4 or letter page less its margins
}

TEST_F(QtPrinting, APdfThatCannotBeWrittenFailsTheDocument)
{
    // A folder that does not exist makes the PDF unwritable. The failure shows at the first
    // drawing call, and the error text names the file.
    platform::SetPdfOutput(dir.filePath(QStringLiteral("missing/folder/page.pdf")));
    textAt(0, 0, QStringLiteral("nowhere"));
    EXPECT_TRUE(Printer().Failed());
    EXPECT_FALSE(Printer().EndDoc());
    EXPECT_TRUE(Printer().ErrorText().contains(QStringLiteral("page.pdf")));
    EXPECT_FALSE(Printer().DocOpen());
}

TEST_F(QtPrinting, ThePrinterDialogGivesItsCopiesAndKeepsTheFileOfTheSettings)
{
    const QString path = dir.filePath(QStringLiteral("dialog.pdf"));
    platform::SetPdfOutput(path);
    QTimer accept;
    // The lambda accepts whichever modal dialog is open, every 20 ms, because ShowPrinter blocks
    // until its dialog closes.
    QObject::connect(&accept, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->accept();
    });
    accept.start(20);
    // Accepting the dialog unchanged yields one copy.
    EXPECT_EQ(platform::printServices().dialog->ShowPrinter(), std::optional<int>(1));
    accept.stop();
    textAt(0, 0, QStringLiteral("through the dialog"));
    ASSERT_TRUE(Printer().EndDoc()) << Printer().ErrorText().toStdString();
    // The PDF path set before the dialog survives it, so the document still lands there.
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST(TextMeasure, TheQtMeasureGrowsWithTheTextAndTheFont)
{
    platform::InstallQtPrintServices();
    platform::TextMeasure& m = *platform::printServices().measure;
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(10);
    // Widths grow with the number of characters. At twice the point size the same text must be
    // more than 1.5 times as wide.
    const double one = m.TextWidth(QStringLiteral("%"), f);
    const double five = m.TextWidth(QStringLiteral("1/min"), f);
    EXPECT_GT(one, 0);
    EXPECT_GT(five, one);
    f.setPointSize(20);
    EXPECT_GT(m.TextWidth(QStringLiteral("1/min"), f), five * 1.5);
}
