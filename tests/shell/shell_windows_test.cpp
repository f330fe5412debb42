// The main window: the menu tree with hidden menus kept off the screen, commands of other
// subsystems unavailable until their hooks are filled, the tool bar with its hold-off and
// self-disabling buttons, and pictures of the windows for a person to look at.
#include "shell/about_box.h"
#include "shell/commands.h"
#include "core/default_texts.h"
#include "dialogs/input_dialog.h"
#include "core/lang_tables.h"
#include "core/language.h"
#include "core/settings.h"
#include "shell/settings_dialog.h"
#include "dialogs/status_indicator.h"
#include "shell_test_support.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

using namespace calvex;
using namespace calvex::test;

namespace {

class WindowsTest : public ShellFixture {};

QStringList menuBarTitles(FormMain& w)
{
    QStringList out;
    for (QAction* a : w.menuBar()->actions())
        out << a->text();
    return out;
}

QStringList itemNames(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return out;
}

TEST_F(WindowsTest, MenuTreeShowsOnlyTheVisibleMenus)
{
    FormMain w;
    EXPECT_EQ(menuBarTitles(w), (QStringList{QStringLiteral("&File"), QStringLiteral("&Configuration"),
                                             QStringLiteral("&View"), QStringLiteral("&Print"),
                                             QStringLiteral("&Miscellaneous"), QStringLiteral("&Help")}));
    EXPECT_EQ(itemNames(w.TopMenu(Mnu::mnuFil)),
              (QStringList{"mnuFilOpe", "mnuFilSav", "mnuFilSas", "mnuFilExp", "-", "mnuFilExi"}));
    EXPECT_EQ(itemNames(w.TopMenu(Mnu::mnuCon)), (QStringList{"mnuConEdi", "mnuConVie"}));
    EXPECT_EQ(itemNames(w.TopMenu(Mnu::mnuVie)),
              (QStringList{"mnuVieInp", "mnuVieOut", "mnuVieGau", "mnuVieLin", "mnuVieBar", "mnuVieSen"}));
    EXPECT_EQ(itemNames(w.TopMenu(Mnu::mnuPri)),
              (QStringList{"mnuPriTra", "mnuPriLTr", "-", "mnuPriPC", "mnuPriLPC", "-", "mnuPriDisplay"}));
    EXPECT_EQ(itemNames(w.TopMenu(Mnu::mnuOpt)),
              (QStringList{"mnuMisSet", "mnuOptFor", "mnuMisFieldCal", "mnuOptPas", "mnuOptCal"}));
    EXPECT_EQ(itemNames(w.TopMenu(Mnu::mnuHel)), (QStringList{"mnuHelCon", "-", "mnuHelAbo"}));
    // Hidden menus have no widget at all, but their state and commands exist.
    for (Mnu m : {Mnu::mnuPolyFil, Mnu::mnuPolyFilExi, Mnu::mnuConTxt, Mnu::mnuLog, Mnu::mnuFieldCalTwo,
                  Mnu::mnuMisTemC, Mnu::mnuOptMai50h, Mnu::mnuOptSerCo3, Mnu::mnuOptLangLang12, Mnu::mnuWin}) {
        EXPECT_EQ(w.Action(m), nullptr) << MenuDef(m).name;
        EXPECT_FALSE(Menu_Displayed(m)) << MenuDef(m).name;
    }
    EXPECT_EQ(w.findChildren<QAction*>(QStringLiteral("mnuOptMai50h")).size(), 0);
    EXPECT_EQ(MenuByName(QStringLiteral("mnuOptLangLang(3)")), Mnu::mnuOptLangLang3);
    EXPECT_EQ(Menu_Caption(Mnu::mnuOptLangLang11), QStringLiteral("Sp&Anish"));
    EXPECT_FALSE(MenuByName(QStringLiteral("mnuNothing")).has_value());
}

TEST_F(WindowsTest, CaptionsFromTheLanguageTextsReachTheWindow)
{
    Init_Edition();
    FormMain w;
    Load_Language(0); // no language file here: the English defaults
    EXPECT_EQ(w.Action(Mnu::mnuConEdi)->text(), Menu_Caption(Mnu::mnuConEdi));
    EXPECT_EQ(w.Action(Mnu::mnuConEdi)->text(), QStringLiteral("&Edit"));
    EXPECT_EQ(w.Action(Mnu::mnuOptCal)->text(), QStringLiteral("Basic &Calibration"));
    EXPECT_TRUE(Menu_Checked(Mnu::mnuOptLangLang0));
    Set_ToolTips();
    const char* tips[kStripButtonCount] = {"Open",
                                           "Print configuration",
                                           "Edit configuration",
                                           "View configuration",
                                           "View input",
                                           "View input and output",
                                           "View gauge",
                                           "View bargraph",
                                           "View sensor status",
                                           "View chart recorder",
                                           "Instrument calibration",
                                           "Error Correction",
                                           "Settings",
                                           "Help",
                                           "Exit"};
    for (int i = 0; i < kStripButtonCount; ++i)
        EXPECT_EQ(w.ToolButton(static_cast<Tb>(i))->toolTip(), QLatin1String(tips[i])) << i;
}

TEST_F(WindowsTest, ToolBarHoldsFifteenButtonsInTheirPlaces)
{
    FormMain w;
    const int lefts[kStripButtonCount] = {105,  525,  1050, 1470, 1995, 2415, 2835, 3255,
                                          3675, 4200, 4725, 5145, 5670, 6195, 6720};
    for (int i = 0; i < kStripButtonCount; ++i) {
        QToolButton* b = w.ToolButton(static_cast<Tb>(i));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->x(), Twips(lefts[i]));
        EXPECT_EQ(b->size(), QSize(Twips(450), Twips(450)));
        EXPECT_FALSE(b->icon().isNull());
    }
    for (Tb below : {Tb::Cmd_Save, Tb::Cmd_Export, Tb::Cmd_LogInp, Tb::Cmd_BasicCal})
        EXPECT_EQ(w.ToolButton(below), nullptr);
}

TEST_F(WindowsTest, CommandsOfTheCalibrationSubsystemAreReached)
{
    FormMain w;
    for (Mnu m : {Mnu::mnuOptFor, Mnu::mnuMisFieldCal, Mnu::mnuOptCal})
        EXPECT_TRUE(w.Action(m)->isEnabled()) << MenuDef(m).name;
    for (Tb b : {Tb::Cmd_InstrCal, Tb::Cmd_FieldCal2})
        EXPECT_TRUE(w.ToolButton(b)->isEnabled()) << ToolDef(b).name;
    // The shell's own commands and those of the other subsystems are there.
    for (Mnu m : {Mnu::mnuConEdi, Mnu::mnuConVie, Mnu::mnuVieInp, Mnu::mnuVieOut, Mnu::mnuVieSen, Mnu::mnuVieGau,
                  Mnu::mnuVieBar, Mnu::mnuFilOpe, Mnu::mnuFilExp, Mnu::mnuFilExi, Mnu::mnuPriDisplay, Mnu::mnuMisSet,
                  Mnu::mnuOptPas, Mnu::mnuHelCon, Mnu::mnuHelAbo})
        EXPECT_TRUE(w.Action(m)->isEnabled()) << MenuDef(m).name;
    for (Tb b : {Tb::Cmd_EdiConf, Tb::Cmd_Open, Tb::Cmd_Misc, Tb::Cmd_Help, Tb::Cmd_Exit})
        EXPECT_TRUE(w.ToolButton(b)->isEnabled()) << ToolDef(b).name;
    // Without a transmitter each run of forced output and of field calibration ends with the
    // communication message: one message, one run.
    const auto runs = [] { return static_cast<int>(fakes().messages.shown.size()); };
    w.Action(Mnu::mnuOptFor)->trigger();
    w.ToolButton(Tb::Cmd_InstrCal)->click();
    EXPECT_EQ(runs(), 2);
    // Field calibration is reached from its hidden menu, the Miscellaneous item and the button.
    w.Action(Mnu::mnuMisFieldCal)->trigger();
    form_main::Menu_Click(Mnu::mnuFieldCalTwo);
    ToolBar::Click(Tb::Cmd_FieldCal2);
    EXPECT_EQ(runs(), 5);
    for (const auto& shown : fakes().messages.shown)
        EXPECT_TRUE(shown.text.startsWith(LangErr[80])) << shown.text.toStdString();
}

TEST_F(WindowsTest, MenuStatesSetByOtherPartsShowInTheWindow)
{
    FormMain w;
    Set_MenuEnabled(Mnu::mnuFilSav, true);
    EXPECT_TRUE(w.Action(Mnu::mnuFilSav)->isEnabled());
    Set_MenuEnabled(Mnu::mnuOpt, false);
    EXPECT_FALSE(w.Action(Mnu::mnuOpt)->isEnabled());
    Set_MenuCaption(Mnu::mnuHel, QStringLiteral("&Hilfe"));
    EXPECT_EQ(w.Action(Mnu::mnuHel)->text(), QStringLiteral("&Hilfe"));
    Set_ToolEnabled(Tb::Cmd_Misc, false);
    EXPECT_FALSE(w.ToolButton(Tb::Cmd_Misc)->isEnabled());
    // Tool tips of a language file are shown as they are written, never as markup.
    Set_ToolTipText(Tb::Cmd_Help, QStringLiteral("<b>Hilfe</b> & mehr"));
    EXPECT_TRUE(w.ToolButton(Tb::Cmd_Help)->toolTip().contains(QStringLiteral("&lt;b&gt;Hilfe&lt;/b&gt; &amp; mehr")));
    Set_ToolTipText(Tb::Cmd_Help, QStringLiteral("Hilfe"));
    EXPECT_EQ(w.ToolButton(Tb::Cmd_Help)->toolTip(), QStringLiteral("Hilfe"));
    // Hidden items keep their state without a widget.
    Set_MenuChecked(Mnu::mnuOptSerCo2, true);
    EXPECT_TRUE(Menu_Checked(Mnu::mnuOptSerCo2));
}

TEST_F(WindowsTest, ButtonIsDisabledWhileItsCommandRunsAndShowsTheWaitCursor)
{
    bool enabledDuring = true;
    bool busyDuring = false;
    bool otherEnabledDuring = false;
    // Without a transmitter the view command ends with its communication message; the state
    // while that message is shown is the state while the command runs.
    fakes().messages.whileShown = [&](const QString&) {
        enabledDuring = Tool_Enabled(Tb::Cmd_VieInp);
        otherEnabledDuring = Tool_Enabled(Tb::Cmd_VieGau);
        busyDuring = fakes().cursor.busy;
    };
    FormMain w;
    w.ToolButton(Tb::Cmd_VieInp)->click();
    fakes().messages.whileShown = nullptr;
    ASSERT_EQ(fakes().messages.shown.size(), 1u);
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(otherEnabledDuring);
    EXPECT_TRUE(busyDuring);
    EXPECT_TRUE(w.ToolButton(Tb::Cmd_VieInp)->isEnabled());
    EXPECT_FALSE(fakes().cursor.busy);
    EXPECT_TRUE(w.Text1()->hasFocus() || !w.isActiveWindow());

    // A command that sets its own button's state keeps what it set, and the disabled button
    // takes no further click.
    // Field calibration without a transmitter ends with its communication message; the button is
    // disabled while that message is shown, as a command of its own would.
    fakes().messages.shown.clear();
    int outs = 0;
    fakes().messages.whileShown = [&](const QString&) {
        ++outs;
        Set_ToolEnabled(Tb::Cmd_FieldCal2, false);
    };
    ToolBar::Click(Tb::Cmd_FieldCal2);
    EXPECT_FALSE(Tool_Enabled(Tb::Cmd_FieldCal2));
    ToolBar::Click(Tb::Cmd_FieldCal2);
    fakes().messages.whileShown = nullptr;
    EXPECT_EQ(outs, 1);
}

TEST_F(WindowsTest, ToolBarClicksAreHeldOffAroundAFileDialog)
{
    FormMain w;
    w.show();
    // While the file dialog is open.
    form_main::SetToolbarOff();
    EXPECT_EQ(ToolbarOff, -1);
    w.ToolButton(Tb::Cmd_Help)->click();
    EXPECT_TRUE(fakes().help.shown.isEmpty());

    // Clicks queued while the dialog closed arrive after the wait began and are ignored too;
    // the hold-off ends with the first tick of TimerMain.
    QMetaObject::invokeMethod(w.ToolButton(Tb::Cmd_Help), "click", Qt::QueuedConnection);
    QElapsedTimer sinceWait;
    sinceWait.start();
    form_main::WaitToolbarOn();
    QCoreApplication::processEvents();
    // On a busy machine the tick may have come in the same pass, after the click: the click is
    // ignored either way, and the hold-off lasts while the tick cannot have come.
    if (sinceWait.elapsed() < form_main::kTimerMainIntervalMs) {
        EXPECT_EQ(ToolbarOff, -1);
    }
    EXPECT_TRUE(fakes().help.shown.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(ToolbarOff, std::int16_t(0), test::kComesByItselfMs);
    EXPECT_EQ(form_main::WaitTicks, 0);
    EXPECT_TRUE(fakes().help.shown.isEmpty());
    // Menus keep working during the hold-off.
    form_main::SetToolbarOff();
    form_main::Menu_Click(Mnu::mnuHelCon);
    EXPECT_EQ(fakes().help.shown.size(), 1);
    form_main::WaitToolbarOn();
    QTRY_COMPARE_WITH_TIMEOUT(ToolbarOff, std::int16_t(0), test::kComesByItselfMs);
    // Afterwards clicks work again.
    w.ToolButton(Tb::Cmd_Help)->click();
    EXPECT_EQ(fakes().help.shown.size(), 2);
}

TEST_F(WindowsTest, ToolBarPicturesAreDrawnFromTheResources)
{
    FormMain w;
    w.ShowToolBar();
    for (int i = 0; i < kStripButtonCount; ++i) {
        const Tb b = static_cast<Tb>(i);
        SCOPED_TRACE(ToolDef(b).name);
        const QIcon icon = w.ToolButton(b)->icon();
        // Sharp at twice the size as well: drawn from the picture, not scaled up.
        const QImage big = icon.pixmap(QSize(96, 96)).toImage();
        ASSERT_EQ(big.size(), QSize(96, 96));
        int inked = 0;
        for (int y = 0; y < big.height(); y += 4)
            for (int x = 0; x < big.width(); x += 4)
                inked += qAlpha(big.pixel(x, y)) > 0 ? 1 : 0;
        EXPECT_GT(inked, 20);
    }
}

TEST_F(WindowsTest, ToolBarTickOfAnEarlierWaitDoesNotEndALaterHoldOff)
{
    // A second file dialog opened within the tick of the first wait.
    form_main::SetToolbarOff();
    form_main::WaitToolbarOn();
    form_main::SetToolbarOff();
    QTest::qWait(3 * form_main::kTimerMainIntervalMs);
    EXPECT_EQ(ToolbarOff, -1);
    form_main::WaitToolbarOn();
    QTRY_COMPARE_WITH_TIMEOUT(ToolbarOff, std::int16_t(0), test::kComesByItselfMs);
}

} // namespace
