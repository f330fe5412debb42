#include "core/lang_tables.h"
#include "custlin/cust_linear_window.h"
#include "custlin/cust_widgets.h"
#include "custlin/datapair_window.h"
#include "custlin/polynomial_window.h"
#include "custlin_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace calvex;
using calvex::test::CustLinTest;

namespace {

// Runs `body` on the modal window of type W once `show` has shown it; closes it afterwards.
template <class W>
void WithModal(const std::function<void()>& show, const std::function<void(W&)>& body)
{
    bool ran = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            W* window = dynamic_cast<W*>(top);
            if (!window || !window->isVisible() || ran)
                continue;
            ran = true;
            poll.stop();
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window, 2000));
            body(*window);
            if (window->isVisible())
                window->reject();
            return;
        }
    });
    poll.start();
    show();
    EXPECT_TRUE(ran);
}

class CustLinWindows : public CustLinTest {
protected:
    void SetUp() override
    {
        CustLinTest::SetUp();
        editorRangeAccess().read = [this] { return editor; };
        editorRangeAccess().write = [this](const EditorRangeTexts& t) { written = t; ++writes; };
    }
    void TearDown() override { editorRangeAccess() = {}; }
    // Leaves `box` for `next` as a user would (the box's leave handler runs).
    static void Leave(QLineEdit* box, QWidget* next)
    {
        box->setFocus(Qt::OtherFocusReason);
        next->setFocus(Qt::OtherFocusReason);
    }
    EditorRangeTexts written;
    int writes = 0;
};

} // namespace

TEST_F(CustLinWindows, DatapairEditor)
{
    MakeCustomTc();
    CurConf.CustNoOfPairs = 3;
    WithModal<form_EnterDatapairs>(&Show_EnterDatapairs, [&](form_EnterDatapairs& w) {
        EXPECT_EQ(w.windowTitle(), LangText[120]);
        EXPECT_EQ(w.NoOfPairs(), 3);
        EXPECT_EQ(w.Txt_X[2]->text(), QStringLiteral("100"));
        EXPECT_TRUE(w.Txt_X[2]->isVisible());
        EXPECT_FALSE(w.Txt_X[3]->isVisible());
        EXPECT_FALSE(w.Pnl_Head[1]->isVisible());
        EXPECT_FALSE(w.Cmd_Print->isEnabled()) << "no print-out yet";

        // The count box, then a box left without a number.
        w.Txt_NoOfDatapairs->setText(QStringLiteral("12"));
        Leave(w.Txt_NoOfDatapairs, w.Txt_X[0]);
        EXPECT_EQ(w.NoOfPairs(), 12);
        EXPECT_TRUE(w.Pnl_Head[1]->isVisible());
        EXPECT_EQ(w.Txt_X[11]->text(), QStringLiteral("100"));
        w.Txt_NoOfDatapairs->setText(QStringLiteral("2"));
        Leave(w.Txt_NoOfDatapairs, w.Txt_X[0]);
        w.Txt_Y[0]->setText(QStringLiteral("abc"));
        Leave(w.Txt_Y[0], w.Txt_X[1]);
        EXPECT_EQ(w.Txt_Y[0]->text(), QStringLiteral("0"));
        EXPECT_EQ(Shown(), QStringList{LangText[22]});
        EXPECT_TRUE(w.Txt_Y[0]->hasFocus());

        // Enter moves along the pairs and past the locked cold-junction box.
        QTest::keyClick(w.Txt_X[0], Qt::Key_Return);
        EXPECT_TRUE(w.Txt_Y[0]->hasFocus());
        w.SSTab1->setCurrentIndex(1);
        EXPECT_EQ(w.SSTab1->currentIndex(), 1);
        w.Txt_CJC[1]->setFocus();
        QTest::keyClick(w.Txt_CJC[1], Qt::Key_Return);
        EXPECT_TRUE(w.Txt_CJC[3]->hasFocus());

        const std::array<const char*, 7> cjc = {"-1", "-0.5", "0", "1", "2", "3", "4"};
        for (int k = 0; k < 7; ++k)
            w.Txt_CJC[static_cast<std::size_t>(k)]->setText(QString::fromUtf8(cjc[static_cast<std::size_t>(k)]));
        w.Txt_Y[1]->setText(QStringLiteral("4"));
        ClearShown();
        w.Cmd_OK->click();
    });
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(EnterDatapairs_Loaded());
    EXPECT_EQ(CurConf.CustNoOfPairs, 2);
    EXPECT_EQ(CurConf.CustCJC[6], 4.0f);
    EXPECT_EQ(CustLinDefined, -1);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(written.Txt_Max, QStringLiteral("4"));

    // The cold-junction tab stays closed for an input without compensation.
    CurConf.CjcMode = 0;
    WithModal<form_EnterDatapairs>(&Show_EnterDatapairs, [](form_EnterDatapairs& w) {
        w.SSTab1->setCurrentIndex(1);
        EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    });
}

TEST_F(CustLinWindows, PolynomialEditor)
{
    WithModal<form_EnterPolynomials>(&Show_EnterPolynomials, [&](form_EnterPolynomials& w) {
        EXPECT_EQ(w.windowTitle(), LangText[121]);
        EXPECT_EQ(w.Rows[7].HighLimit->text(), QStringLiteral("100"));
        w.Txt_NoOfPolynomials->setText(QStringLiteral("2"));
        Leave(w.Txt_NoOfPolynomials, w.Rows[0].P[0]);
        EXPECT_FALSE(w.Rows[2].Pnl->isVisible());
        EXPECT_EQ(w.Rows[1].HighLimit->text(), QStringLiteral("100"));
        w.Rows[0].HighLimit->setText(QStringLiteral("40"));
        Leave(w.Rows[0].HighLimit, w.Rows[0].P[0]);
        EXPECT_EQ(w.Rows[1].LowLimit->text(), QStringLiteral("40"));
        // Enter walks through a row; the last row's p3 keeps the focus.
        w.Rows[1].P[3]->setFocus();
        QTest::keyClick(w.Rows[1].P[3], Qt::Key_Return);
        EXPECT_TRUE(w.Rows[1].P[3]->hasFocus());
        w.Rows[0].P[1]->setText(QStringLiteral("0.1"));
        w.Rows[1].P[1]->setText(QStringLiteral("0.1"));
        w.Rows[1].P[0]->setText(QStringLiteral("-10"));
        // A failed OK leaves the window open with the focus on the failing box.
        w.Cmd_OK->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(Shown().back(), LangText[40]);
        w.Rows[1].P[0]->setText(QStringLiteral("0"));
        ClearShown();
        w.Cmd_OK->click();
    });
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(EnterPolynomials_Loaded());
    EXPECT_EQ(CurConf.CustNoOfPoly, 2);
    EXPECT_EQ(CurConf.CustPoly[1].LowLimit, 40.0);
    EXPECT_EQ(CurConf.CustLinIsPoly, -1);
    EXPECT_EQ(written.Txt_Max, QStringLiteral("10"));

    // Remembered texts come back at the next opening.
    WithModal<form_EnterPolynomials>(&Show_EnterPolynomials, [](form_EnterPolynomials& w) {
        EXPECT_EQ(w.NoOfPoly(), 2);
        EXPECT_EQ(w.Rows[1].LowLimit->text(), QStringLiteral("40"));
    });
}

TEST_F(CustLinWindows, FirstGenerationTable)
{
    CurConf.TransType = 4;
    CurConf.InpMax = 100;
    const TransConfRecord before = CurConf;
    // Esc in a box closes without storing, also after typing.
    WithModal<form_CustLinear>(&Show_CustLinear, [](form_CustLinear& w) {
        EXPECT_FALSE(w.CjcBlock->isVisible());
        EXPECT_EQ(w.Pnl_Inp[8]->text(), QStringLiteral(" 100"));
        w.Txt_Out[0]->setText(QStringLiteral("50"));
        w.Txt_Out[0]->setFocus();
        QTest::keyClick(w.Txt_Out[6], Qt::Key_Return);
        EXPECT_TRUE(w.Cmd_OK->hasFocus());
        QTest::keyClick(w.Txt_Out[0], Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(CurConf.LinPoints, before.LinPoints);
    EXPECT_FALSE(CustLinear_Loaded());

    WithModal<form_CustLinear>(&Show_CustLinear, [](form_CustLinear& w) {
        const char* out[7] = {"1", "2", "3", "4", "5", "6", "99"};
        for (int k = 0; k < 7; ++k)
            w.Txt_Out[static_cast<std::size_t>(k)]->setText(QString::fromUtf8(out[k]));
        w.Txt_Out[2]->setText(QStringLiteral("abc"));
        w.Cmd_OK->click();
        EXPECT_TRUE(w.isVisible());
        w.Txt_Out[2]->setText(QStringLiteral("3"));
        w.Cmd_OK->click();
    });
    EXPECT_EQ(Shown(), QStringList{LangErr[103]});
    EXPECT_EQ(CurConf.LinPoints[6], 99.0f);

    TransConf.InpType = InpTypeCode::TcCustom;
    TransConf.LinPoints[3] = 50;
    WithModal<Form_ViewCustLin>(&Show_ViewCustLin, [](Form_ViewCustLin& w) {
        EXPECT_EQ(w.windowTitle(), LangCtrlText[103]);
        EXPECT_EQ(w.Pnl_Out[4]->text(), QStringLiteral(" 50"));
        EXPECT_EQ(w.Pnl_Inp[8]->text(), QStringLiteral(" 100,0"));
        EXPECT_TRUE(w.CjcBlock->isVisibleTo(&w));
        w.Cmd_Cancel->click();
    });
}
