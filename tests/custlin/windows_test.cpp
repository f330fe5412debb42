/*
 * Opens the data-pair editor, the first-generation table window and its viewer as modal windows
 * through WithModal, then types, clicks and presses keys in them. Each test checks what the window
 * shows and where Enter or leaving a box moves the focus. It also checks which messages Shown
 * collects and what OK or Esc leaves in CurConf and in the range texts written through the
 * fixture's hook. Opening a file goes through the faked file dialog, which returns the paths
 * queued in fakes().files.
 */
#include "core/lang_tables.h"
#include "custlin/cust_linear_window.h"
#include "custlin/cust_widgets.h"
#include "custlin/datapair_window.h"
#include "custlin/polynomial_window.h"
#include "windows_fixture.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QFontMetrics>
#include <functional>

using namespace calvex;
using namespace calvex::test;

TEST_F(CustLinWindows, DatapairEditor)
{
    MakeCustomTc();
    CurConf.CustNoOfPairs = 3;
    WithModal<form_EnterDatapairs>(&Show_EnterDatapairs, [&](form_EnterDatapairs& w) {
        EXPECT_EQ(w.windowTitle(), LangText[120]);
        EXPECT_EQ(w.NoOfPairs(), 3);
        // With three pairs the third X box holds the range end 100, later rows stay hidden, and
        // the second head panel is not shown.
        EXPECT_EQ(w.Txt_X[2]->text(), QStringLiteral("100"));
        EXPECT_TRUE(w.Txt_X[2]->isVisible());
        EXPECT_FALSE(w.Txt_X[3]->isVisible());
        EXPECT_FALSE(w.Pnl_Head[1]->isVisible());
        EXPECT_TRUE(w.Cmd_Print->isEnabled());

        // The count box, then a box left without a number.
        w.Txt_NoOfDatapairs->setText(QStringLiteral("12"));
        // Twelve pairs show the second head panel, and the new last pair again ends at 100.
        Leave(w.Txt_NoOfDatapairs, w.Txt_X[0]);
        EXPECT_EQ(w.NoOfPairs(), 12);
        EXPECT_TRUE(w.Pnl_Head[1]->isVisible());
        EXPECT_EQ(w.Txt_X[11]->text(), QStringLiteral("100"));
        w.Txt_NoOfDatapairs->setText(QStringLiteral("2"));
        Leave(w.Txt_NoOfDatapairs, w.Txt_X[0]);
        w.Txt_Y[0]->setText(QStringLiteral("abc"));
        // A box left without a number is reset to 0 and shows LangText[22]. It keeps the focus so
        // the value can be typed again.
        Leave(w.Txt_Y[0], w.Txt_X[1]);
        EXPECT_EQ(w.Txt_Y[0]->text(), QStringLiteral("0"));
        EXPECT_EQ(Shown(), QStringList{LangText[22]});
        EXPECT_TRUE(w.Txt_Y[0]->hasFocus());

        // Enter moves along the pairs and past the locked cold-junction box.
        QTest::keyClick(w.Txt_X[0], Qt::Key_Return);
        // Enter in an X box moves to the Y box of the same pair.
        EXPECT_TRUE(w.Txt_Y[0]->hasFocus());
        w.SSTab1->setCurrentIndex(1);
        EXPECT_EQ(w.SSTab1->currentIndex(), 1);
        w.Txt_CJC[1]->setFocus();
        QTest::keyClick(w.Txt_CJC[1], Qt::Key_Return);
        // Enter from cold-junction box 1 skips box 2 and lands on box 3.
        EXPECT_TRUE(w.Txt_CJC[3]->hasFocus());

        // Seven compensation values with 0 in the third box; the last, 4, is what CustCJC[6] holds
        // after OK.
        const std::array<const char*, 7> cjc = {"-1", "-0.5", "0", "1", "2", "3", "4"};
        for (int k = 0; k < 7; ++k)
            w.Txt_CJC[static_cast<std::size_t>(k)]->setText(QString::fromUtf8(cjc[static_cast<std::size_t>(k)]));
        // Y[1] = 4 makes 4 the largest output, which is written as Txt_Max.
        w.Txt_Y[1]->setText(QStringLiteral("4"));
        ClearShown();
        w.Cmd_OK->click();
    });
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(EnterDatapairs_Loaded());
    EXPECT_EQ(CurConf.CustNoOfPairs, 2);
    EXPECT_EQ(CurConf.CustCJC[6], 4.0f);
    EXPECT_EQ(CustLinDefined, -1);
    // A passing OK writes the range hook exactly once.
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(written.Txt_Max, QStringLiteral("4"));

    // The cold-junction tab stays closed for an input without compensation.
    CurConf.CjcMode = 0;
    WithModal<form_EnterDatapairs>(&Show_EnterDatapairs, [](form_EnterDatapairs& w) {
        w.SSTab1->setCurrentIndex(1);
        // With CjcMode 0 the switch to index 1 is undone, and the first tab stays current.
        EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    });
}

TEST_F(CustLinWindows, DatapairFileKeptByUnchangedOk)
{
    // A custom thermocouple with the engineering range 0..100 and a file reaching to 1000.
    MakeCustomTc(0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("typek.dap"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The pair count comes on the first line, then X and Y on alternating CRLF-ended lines: five
    // pairs from 0 to 1000.
    file.write("5\r\n0\r\n0\r\n0\r\n250\r\n10.1532\r\n500\r\n20.6443\r\n750\r\n31.2134\r\n1000\r\n41.2763\r\n");
    file.close();
    auto& dialogs = fakes().files;
    // The faked open dialog returns this path at its next request.
    dialogs.results.push_back(path);
    WithModal<form_EnterDatapairs>(&Show_EnterDatapairs, [](form_EnterDatapairs& w) {
        w.Cmd_Open->click();
        EXPECT_EQ(w.NoOfPairs(), 5);
        // The engineering range 0..100 does not stop OK from storing all five pairs up to 1000.
        w.Cmd_OK->click();
    });
    ASSERT_EQ(CurConf.CustNoOfPairs, 5);
    const TransConfRecord accepted = CurConf;
    EXPECT_EQ(CurConf.CustX[4], 1000.0f);
    EXPECT_EQ(CurConf.CustY[4], 41.2763f);
    // Copying the written texts into editor makes the next opening read the table's input range.
    editor = written; // the configuration editor now shows the input range of the table

    // Reopened twice and closed with OK without an edit: the stored pairs stay exactly.
    for (int round = 0; round < 2; ++round) {
        WithModal<form_EnterDatapairs>(&Show_EnterDatapairs, [](form_EnterDatapairs& w) {
            // The boxes show the stored floats with all their digits. OK without an edit therefore
            // writes identical values back in both rounds.
            EXPECT_EQ(w.Txt_X[4]->text(), QStringLiteral("1000"));
            EXPECT_EQ(w.Txt_Y[4]->text(), QStringLiteral("41.2763"));
            EXPECT_EQ(w.Txt_Y[1]->text(), QStringLiteral("10.1532"));
            w.Cmd_OK->click();
            EXPECT_FALSE(w.isVisible());
        });
        EXPECT_EQ(CurConf.CustNoOfPairs, accepted.CustNoOfPairs);
        EXPECT_EQ(CurConf.CustX, accepted.CustX);
        EXPECT_EQ(CurConf.CustY, accepted.CustY);
    }
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('|')).toStdString();

    // A name that does not exist comes back from the dialog and gets the program's own message.
    const QString missing = dir.filePath(QStringLiteral("gone.dap"));
    // The dialog may return a name that does not exist because the request allows missing files,
    // as the check on allowMissing confirms.
    dialogs.results.push_back(missing);
    WithModal<form_EnterDatapairs>(&Show_EnterDatapairs, [](form_EnterDatapairs& w) {
        w.Cmd_Open->click();
        // A failed open leaves the loaded pairs in the boxes.
        EXPECT_EQ(w.Txt_X[4]->text(), QStringLiteral("1000"));
    });
    ASSERT_FALSE(dialogs.requests.empty());
    EXPECT_TRUE(dialogs.requests.back().allowMissing);
    // The message is the upper-cased path, then LangText[164] and LangText[165], joined by
    // newlines.
    EXPECT_EQ(Shown(), QStringList{missing.toUpper() + QLatin1Char('\n') + LangText[164] + QLatin1Char('\n') +
                                   LangText[165]});
}

TEST_F(CustLinWindows, FirstGenerationTable)
{
    // TransType 4 with InpMax 100 gives an input column ending in " 100" and no cold-junction
    // block.
    CurConf.TransType = 4;
    CurConf.InpMax = 100;
    const TransConfRecord before = CurConf;
    // Esc in a box closes without storing, also after typing.
    WithModal<form_CustLinear>(&Show_CustLinear, [](form_CustLinear& w) {
        EXPECT_FALSE(w.CjcBlock->isVisible());
        EXPECT_EQ(w.Pnl_Inp[8]->text(), QStringLiteral(" 100"));
        w.Txt_Out[0]->setText(QStringLiteral("50"));
        w.Txt_Out[0]->setFocus();
        // Enter in the last output box, Txt_Out[6], moves the focus to OK.
        QTest::keyClick(w.Txt_Out[6], Qt::Key_Return);
        EXPECT_TRUE(w.Cmd_OK->hasFocus());
        // Esc closes without storing, even though Txt_Out[0] was changed to 50.
        QTest::keyClick(w.Txt_Out[0], Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(CurConf.LinPoints, before.LinPoints);
    EXPECT_FALSE(CustLinear_Loaded());

    WithModal<form_CustLinear>(&Show_CustLinear, [](form_CustLinear& w) {
        const char* out[7] = {"1", "2", "3", "4", "5", "6", "99"};
        for (int k = 0; k < 7; ++k)
            w.Txt_Out[static_cast<std::size_t>(k)]->setText(QString::fromUtf8(out[k]));
        // A non-number makes OK show LangErr[103] and keep the window open; after the second OK
        // passes, Shown holds only that one message.
        w.Txt_Out[2]->setText(QStringLiteral("abc"));
        w.Cmd_OK->click();
        EXPECT_TRUE(w.isVisible());
        w.Txt_Out[2]->setText(QStringLiteral("3"));
        w.Cmd_OK->click();
    });
    EXPECT_EQ(Shown(), QStringList{LangErr[103]});
    // LinPoints receives the seven output texts in order, so the last one is 99.
    EXPECT_EQ(CurConf.LinPoints[6], 99.0f);

    // The viewer reads TransConf, not CurConf. Its output panel 4 shows LinPoints[3], and its
    // input panels carry one decimal with a comma.
    TransConf.InpType = InpTypeCode::TcCustom;
    TransConf.LinPoints[3] = 50;
    WithModal<Form_ViewCustLin>(&Show_ViewCustLin, [](Form_ViewCustLin& w) {
        EXPECT_EQ(w.windowTitle(), LangCtrlText[103]);
        EXPECT_EQ(w.Pnl_Out[4]->text(), QStringLiteral(" 50"));
        EXPECT_EQ(w.Pnl_Inp[8]->text(), QStringLiteral(" 100,0"));
        // For a custom thermocouple the cold-junction block is shown; isVisibleTo asks only about
        // visibility relative to the window.
        EXPECT_TRUE(w.CjcBlock->isVisibleTo(&w));
        w.Cmd_Cancel->click();
    });
}

TEST_F(CustLinWindows, LongNumbersShowFromTheirFirstCharacter)
{
    // Numbers wider than their boxes, filled by the window and typed by the user: each box shows
    // its sign and leading digits, never only the tail.
    const auto wider = [](QLineEdit* box) {
        // A box counts as too narrow when its text's pixel advance in the box font exceeds its
        // contents rectangle.
        return QFontMetrics(box->font()).horizontalAdvance(box->text()) > box->contentsRect().width();
    };
    CurConf.CustNoOfPairs = 3;
    // These values have more digits than the boxes can show at once.
    CurConf.CustX = {-12.34568f, 0.00012345679f, 987.6543f};
    CurConf.CustY = {-1.2345678f, 0.00012345679f, 9.8765432f};
    WithModal<form_EnterDatapairs>(&Show_EnterDatapairs, [&](form_EnterDatapairs& w) {
        ASSERT_EQ(w.Txt_X[1]->text(), QStringLiteral("0.00012345679"));
        EXPECT_TRUE(wider(w.Txt_X[1]));
        // Cursor position 0 keeps the first character in view, so each box opens showing its sign
        // and leading digits.
        for (QLineEdit* box : {w.Txt_X[0], w.Txt_X[1], w.Txt_X[2], w.Txt_Y[0], w.Txt_Y[1], w.Txt_Y[2]})
            EXPECT_EQ(box->cursorPosition(), 0) << box->objectName().toStdString();
        w.Txt_Y[1]->setFocus();
        QTest::keyClicks(w.Txt_Y[1], QStringLiteral("0.000123456789012"));
        // Typing leaves the cursor at the end, where only the tail shows.
        EXPECT_GT(w.Txt_Y[1]->cursorPosition(), 0);
        Leave(w.Txt_Y[1], w.Txt_X[2]);
        // Leaving the box puts the cursor back at 0.
        EXPECT_EQ(w.Txt_Y[1]->cursorPosition(), 0);
        // Sort writes every row again, most of them with the texts they already hold.
        w.Cmd_Sort->click();
        // Sort rewrites every row, and rows whose texts are unchanged must still end with the
        // cursor at 0.
        for (QLineEdit* box : {w.Txt_X[0], w.Txt_X[1], w.Txt_Y[0], w.Txt_Y[1]})
            EXPECT_EQ(box->cursorPosition(), 0) << box->objectName().toStdString();
    });

    CurConf.CustNoOfPoly = 2;
    // Two sections of y = x from −12.34568 to 1000.5, whose high limit 987.6543 is wider than its
    // box.
    CurConf.CustPoly[0] = {0, 1, 0, 0, -12.34568, 987.6543};
    CurConf.CustPoly[1] = {0, 1, 0, 0, 987.6543, 1000.5};
    WithModal<form_EnterPolynomials>(&Show_EnterPolynomials, [&](form_EnterPolynomials& w) {
        ASSERT_EQ(w.Rows[0].LowLimit->text(), QStringLiteral("-12.34568"));
        EXPECT_TRUE(wider(w.Rows[0].HighLimit));
        // The polynomial window's limit boxes follow the same rule.
        for (QLineEdit* box : {w.Rows[0].LowLimit, w.Rows[0].HighLimit, w.Rows[1].LowLimit, w.Rows[1].HighLimit})
            EXPECT_EQ(box->cursorPosition(), 0) << box->objectName().toStdString();
    });
}
