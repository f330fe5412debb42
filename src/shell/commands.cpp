/*
 * Routes each menu-item click and tool-bar button click to the command behind it, most of which
 * forward to another subsystem. Menu_Click first catches the language and serial-port submenu
 * items, which are numbered by their offset from a first member, then dispatches the rest through
 * a switch to the mnu*_Click functions. ToolBar::Click checks the button's range, runs the buttons
 * past the visible strip directly, and runs a strip button only while ToolbarOff is not -1 and the
 * button is enabled, disabling it for the length of its command. Several commands share a password
 * check that copies PasswordCancelled into InputCancelled, and the commands that use the serial
 * line first require Check_LinkIdle. A button's availability comes from the menu item that
 * kButtonMenus pairs with it.
 */
#include "shell/commands.h"

#include "calibration/basic_calib.h"
#include "calibration/field_calibration.h"
#include "calibration/force_output.h"
#include "link/exchange_guard.h"
#include "views/chart_windows.h"
#include "views/view_commands.h"

#include "platform/platform.h"
#include "platform/serial_port.h"
#include "shell/about_box.h"
#include "core/file_commands.h"
#include "dialogs/input_dialog.h"
#include "editor/form_editconf.h"
#include "core/lang_tables.h"
#include "core/language.h"
#include "core/password.h"
#include "core/settings.h"
#include "core/settings_actions.h"
#include "shell/settings_dialog.h"
#include "core/shared_state.h"
#include "reports/database_export.h"
#include "reports/display_labels.h"
#include "reports/form_print_conf.h"
#include "reports/print_commands.h"
#include "shell/startup.h"

#include <QLineEdit>
#include <utility>

namespace calvex {

namespace {

// The password step of the mains-frequency and serial-port commands: a refused entry gets
// "Bad Password" once more, a cancelled prompt ends silently.
bool passwordStep()
{
    const bool passed = Check_Password();
    // InputCancelled is copied on every path, passed or not, so it always reflects this prompt.
    InputCancelled = PasswordCancelled;
    if (passed)
        return true;
    // A PasswordCancelled of -1 marks a cancelled prompt; any other failure is a refused password.
    if (PasswordCancelled != -1)
        platform::MsgBox(LangCtrlText[82], platform::Exclamation);
    return false;
}

void focusText1()
{
    // MainWindow() is nullptr while no window exists, and the focus move is then skipped.
    if (FormMain* w = MainWindow())
        w->Text1()->setFocus();
}

void hourglass() { platform::SetBusy(true); }

void setTemperatureUnit(bool celsius)
{
    // The editor's boxes are read back, and its edits saved, in the unit they were filled in, so
    // it closes (asking its own save question) before the unit changes; an editor the user keeps
    // open keeps the unit as it is. Edits the user wanted saved but that were not are kept rather
    // than replaced by the default.
    bool keepEdits = false;
    if (EditConf_Loaded()) {
        const EditorCloseAnswer closed = Unload_EditConf();
        if (closed == EditorCloseAnswer::Stay)
            return;
        keepEdits = closed == EditorCloseAnswer::CloseUnsaved;
    } else {
        // Without an editor open, a false answer means changed edits stayed unsaved, so the
        // default configuration is not loaded over them.
        keepEdits = !Offer_SaveChangedConf();
    }
    Apply_TemperatureUnit(celsius, true);
    if (!keepEdits)
        Load_DefaultConf();
}

void setMains(bool fifty)
{
    // A cancelled or refused password leaves the mains frequency unchanged.
    if (!passwordStep())
        return;
    Apply_MainsFrequency(fifty, true);
}

// The menu item whose command a tool-bar button runs, for the buttons that reach a command of
// another subsystem through a menu item.
constexpr std::pair<Tb, Mnu> kButtonMenus[] = {
    {Tb::Cmd_EdiConf, Mnu::mnuConEdi},   {Tb::Cmd_VieConf, Mnu::mnuConVie},
    {Tb::Cmd_VieInp, Mnu::mnuVieInp},    {Tb::Cmd_VieInOut, Mnu::mnuVieOut},
    {Tb::Cmd_VieGau, Mnu::mnuVieGau},    {Tb::Cmd_VieBarg, Mnu::mnuVieBar},
    {Tb::Cmd_VieSenS, Mnu::mnuVieSen},   {Tb::Cmd_InstrCal, Mnu::mnuOptFor},
    {Tb::Cmd_FieldCal2, Mnu::mnuFieldCalTwo}, {Tb::Cmd_Export, Mnu::mnuFilExp},
    {Tb::Cmd_LogInp, Mnu::mnuLogInp},    {Tb::Cmd_BasicCal, Mnu::mnuOptCal},
};

// Whether a button's command is reachable: as its menu item's, else always.
bool buttonAvailable(Tb b)
{
    // The 12 pairs are scanned in order. For example, Cmd_Export takes the availability of
    // mnuFilExp, while Cmd_Open, which has no pair, is always available.
    for (const auto& [button, menu] : kButtonMenus) {
        if (button == b)
            return form_main::Menu_CommandAvailable(menu);
    }
    return true;
}

} // namespace

namespace form_main {

bool Menu_CommandAvailable(Mnu item)
{
    // Only the two label print items depend on state; every other item is available.
    switch (item) {
    case Mnu::mnuPriLTr:
    case Mnu::mnuPriLPC: return PrintLabel_Available();
    default: return true;
    }
}

void Menu_Click(Mnu item)
{
    // Once the program has ended, menu clicks are dropped.
    if (ProgramEnded)
        return;
    // Any child of the language menu other than the menu itself is a language item, and its index
    // is its offset from mnuOptLangLang0. For example, the item two places after it loads language
    // 2. This relies on the language items following mnuOptLangLang0 in enum order.
    if (const auto lang = MenuDef(item).parent; lang == Mnu::mnuOptLang && item != Mnu::mnuOptLang) {
        mnuOptLangLang_Click(static_cast<std::int16_t>(static_cast<int>(item) - static_cast<int>(Mnu::mnuOptLangLang0)));
        return;
    }
    if (MenuDef(item).parent == Mnu::mnuOptSer && item != Mnu::mnuOptSer) {
        // The offset from mnuOptSerNon picks the port: 0 is the None item and 3 becomes
        // mnuOptSerCo_Click(3), which itself drops numbers outside 1..6.
        const int n = static_cast<int>(item) - static_cast<int>(Mnu::mnuOptSerNon);
        if (n == 0)
            mnuOptSerNon_Click();
        else
            mnuOptSerCo_Click(n);
        return;
    }
    switch (item) {
    case Mnu::mnuFilOpe: mnuFilOpe_Click(); break;
    case Mnu::mnuFilSav: mnuFilSav_Click(); break;
    case Mnu::mnuFilSas: mnuFilSas_Click(); break;
    case Mnu::mnuFilExp: mnuFilExp_Click(); break;
    case Mnu::mnuFilExi: mnuFilExi_Click(); break;
    case Mnu::mnuPolyFilExi: mnuPolyFilExi_Click(); break;
    case Mnu::mnuConEdi: mnuConEdi_Click(); break;
    case Mnu::mnuConVie: mnuConVie_Click(); break;
    case Mnu::mnuVieInp: mnuVieInp_Click(); break;
    case Mnu::mnuVieOut: mnuVieOut_Click(); break;
    case Mnu::mnuVieGau: mnuVieGau_Click(); break;
    case Mnu::mnuVieLin: mnuVieLin_Click(); break;
    case Mnu::mnuVieBar: mnuVieBar_Click(); break;
    case Mnu::mnuVieSen: mnuVieSen_Click(); break;
    case Mnu::mnuLogInp: mnuLogInp_Click(); break;
    case Mnu::mnuPriTra: mnuPriTra_Click(); break;
    case Mnu::mnuPriLTr: mnuPriLTr_Click(); break;
    case Mnu::mnuPriPC: mnuPriPC_Click(); break;
    case Mnu::mnuPriLPC: mnuPriLPC_Click(); break;
    case Mnu::mnuPriDisplay: mnuPriDisplay_Click(); break;
    case Mnu::mnuFieldCalOne: mnuFieldCalOne_Click(); break;
    case Mnu::mnuFieldCalTwo: mnuFieldCalTwo_Click(); break;
    case Mnu::mnuMisSet: mnuMisSet_Click(); break;
    case Mnu::mnuMisTemC: mnuMisTemC_Click(); break;
    case Mnu::mnuMisTemF: mnuMisTemF_Click(); break;
    case Mnu::mnuOptMai50h: mnuOptMai50h_Click(); break;
    case Mnu::mnuOptMai60h: mnuOptMai60h_Click(); break;
    case Mnu::mnuOptFor: mnuOptFor_Click(); break;
    case Mnu::mnuMisFieldCal: mnuMisFieldCal_Click(); break;
    case Mnu::mnuOptPas: mnuOptPas_Click(); break;
    case Mnu::mnuOptCal: mnuOptCal_Click(); break;
    case Mnu::mnuHelCon: mnuHelCon_Click(); break;
    case Mnu::mnuHelAbo: mnuHelAbo_Click(); break;
    default: break; // menus, separators and the items without a command
    }
}

void mnuFilOpe_Click() { form_main_mnuFilOpe_Click(); }
void mnuFilSav_Click() { form_main_mnuFilSav_Click(); }
void mnuFilSas_Click() { form_main_mnuFilSas_Click(); }
void mnuFilExp_Click() { Export_CurConfToDatabase(); }
void mnuFilExi_Click() { Exit_Program(); }
// Unlike File > Exit it leaves the USB interface as it is.
void mnuPolyFilExi_Click() { End_Program(false); }

void mnuConEdi_Click()
{
    // Unlike passwordStep, a refused password gets no extra message here.
    const bool passed = Check_Password();
    InputCancelled = PasswordCancelled;
    if (passed)
        Show_EditConf();
}

void mnuConVie_Click() { Toggle_ViewConfig(); }
void mnuVieInp_Click() { Toggle_ViewInput(); }
void mnuVieOut_Click() { Toggle_ViewInpOut(); }
void mnuVieGau_Click() { Toggle_ViewGauge(); }
void mnuVieLin_Click() { Toggle_ViewLineprinter(); }
void mnuVieBar_Click() { Toggle_ViewBargraph(); }
void mnuVieSen_Click() { Toggle_ViewStatus(); }
void mnuLogInp_Click() { Show_LogInpConf(); }
void mnuPriTra_Click() { Print_TransConfiguration(); }
void mnuPriLTr_Click() { Print_TransLabel(); }
void mnuPriPC_Click() { Print_PCConfiguration(); }
void mnuPriLPC_Click() { Print_PCLabel(); }
void mnuPriDisplay_Click() { Print_DisplayLabels(); }
void mnuFieldCalOne_Click() {}
void mnuFieldCalTwo_Click() { FieldCal_Command(); }
// This runs the same command as the second field-calibration item.
void mnuMisFieldCal_Click() { mnuFieldCalTwo_Click(); }
void mnuOptFor_Click() { Run_ForceOutput(); }
void mnuOptCal_Click() { Run_BasicCalibration(); }

void mnuMisSet_Click()
{
    if (!Check_LinkIdle()) // the settings close and reopen the serial port
        return;
    const bool passed = Check_Password();
    InputCancelled = PasswordCancelled;
    if (passed)
        Show_SettingsDialog();
}

void mnuMisTemC_Click() { setTemperatureUnit(true); }
void mnuMisTemF_Click() { setTemperatureUnit(false); }
void mnuOptMai50h_Click() { setMains(true); }
void mnuOptMai60h_Click() { setMains(false); }

void mnuOptSerNon_Click()
{
    if (!Check_LinkIdle())
        return;
    if (!passwordStep())
        return;
    // Choosing None when no port is selected (ComPort 0) changes nothing.
    if (AppSettings.ComPort == 0)
        return;
    Select_SerialPort(PortChoice{0, QString(), true, true});
}

void mnuOptSerCo_Click(int n)
{
    // The checks run in this order: range, idle link, password, already selected. So the password
    // is asked for even when port n is already the current one.
    if (n < 1 || n > 6)
        return;
    if (!Check_LinkIdle())
        return;
    if (!passwordStep())
        return;
    if (AppSettings.ComPort == n)
        return;
    Select_SerialPort(PortChoice{n, LangErr[85], true, true});
}

void mnuOptLangLang_Click(std::int16_t index)
{
    // The language tables are loaded before the captions are set, because the captions are read
    // from those tables.
    Load_Language(index);
    Set_MainCaptions();
}

void mnuOptPas_Click()
{
    const bool passed = Check_Password();
    InputCancelled = PasswordCancelled;
    if (!passed)
        return;
    // The new password is asked for twice; cancelling either prompt abandons the change without a
    // message.
    const std::optional<QString> first =
        Ask_PasswordText(LangCtrlText[80], QLatin1Char(' ') + LangCtrlText[80] + QLatin1Char(':'), 0);
    if (!first)
        return;
    const std::optional<QString> second =
        Ask_PasswordText(LangCtrlText[81], QLatin1Char(' ') + LangCtrlText[81] + QLatin1Char(':'), 0);
    if (!second)
        return;
    // A mismatch or a text longer than kMaxPasswordLength gets the LangCtrlText[83] message and
    // keeps the old password. For example, "abc" then "abd" is refused.
    if (*first != *second || first->size() > kMaxPasswordLength || second->size() > kMaxPasswordLength) {
        platform::MsgBox(LangCtrlText[83], platform::Exclamation);
        return;
    }
    // Only the password's stored form is kept in the settings, which are then saved.
    AppSettings.Password = Password_StoredForm(*second);
    Save_SettingsOrTell();
}

void mnuHelCon_Click()
{
    // When Show fails, this message uses fixed English text rather than the language tables.
    if (!platform::services().help->Show(AppHelpFile)) {
        // Where the help system would have reported the missing file.
        platform::MsgBox(QStringLiteral("The help file cannot be opened:\n") + AppHelpFile, platform::Exclamation);
    }
}

void mnuHelAbo_Click()
{
    if (!Check_LinkIdle()) // the about box asks the line which device is attached
        return;
    Show_AboutBox();
}

} // namespace form_main

namespace ToolBar {

bool Command_Available(Tb button) { return buttonAvailable(button); }

void Click(Tb button)
{
    // Once the program has ended, button clicks are dropped as well.
    if (ProgramEnded)
        return;
    const int i = static_cast<int>(button);
    // Values outside 0..kToolButtonCount-1 are ignored.
    if (i < 0 || i >= kToolButtonCount)
        return;
    // Indices from kStripButtonCount upward are the buttons that have no widget on the strip.
    if (i >= kStripButtonCount) {
        // The buttons below the strip: no hold-off, no disabling.
        switch (button) {
        case Tb::Cmd_Save: Cmd_Save_Click(); break;
        case Tb::Cmd_Export: Cmd_Export_Click(); break;
        case Tb::Cmd_LogInp: Cmd_LogInp_Click(); break;
        case Tb::Cmd_BasicCal: Cmd_BasicCal_Click(); break;
        default: break;
        }
        return;
    }
    // Held off around a file dialog; a disabled button takes no click, also not from code.
    if (ToolbarOff == -1 || !Tool_Enabled(button))
        return;
    // Exit bypasses the disable and re-enable pair, since the program may end during it.
    if (button == Tb::Cmd_Exit) {
        Cmd_Exit_Click();
        return;
    }
    // The button is disabled while its command runs; a command that sets the button's state
    // itself keeps what it set.
    Set_ToolEnabled(button, false);
    // The change counter of the button's enabled state is taken after disabling. If the command
    // calls Set_ToolEnabled for this button, the counter moves and the button keeps the state the
    // command gave it.
    const unsigned mark = Tool_EnabledChanges(button);
    switch (button) {
    case Tb::Cmd_Open: Cmd_Open_Click(); break;
    case Tb::Cmd_Print: Cmd_Print_Click(); break;
    case Tb::Cmd_EdiConf: Cmd_EdiConf_Click(); break;
    case Tb::Cmd_VieConf: Cmd_VieConf_Click(); break;
    case Tb::Cmd_VieInp: Cmd_VieInp_Click(); break;
    case Tb::Cmd_VieInOut: Cmd_VieInOut_Click(); break;
    case Tb::Cmd_VieGau: Cmd_VieGau_Click(); break;
    case Tb::Cmd_VieBarg: Cmd_VieBarg_Click(); break;
    case Tb::Cmd_VieSenS: Cmd_VieSenS_Click(); break;
    case Tb::Cmd_VieLinp: Cmd_VieLinp_Click(); break;
    case Tb::Cmd_InstrCal: Cmd_InstrCal_Click(); break;
    case Tb::Cmd_FieldCal2: Cmd_FieldCal2_Click(); break;
    case Tb::Cmd_Misc: Cmd_Misc_Click(); break;
    case Tb::Cmd_Help: Cmd_Help_Click(); break;
    default: break;
    }
    // After the program has ended, the button is left disabled.
    if (!ProgramEnded && Tool_EnabledChanges(button) == mark)
        Set_ToolEnabled(button, true);
}

void Cmd_Open_Click() { form_main::mnuFilOpe_Click(); }

void Cmd_Print_Click()
{
    // The print configuration is shown, the focus goes to the hidden Text1 so no button keeps it,
    // and then the print window is raised.
    ShowPrintConf();
    focusText1();
    PrintConfToFront();
}

void Cmd_EdiConf_Click()
{
    form_main::mnuConEdi_Click();
    form_main::SetMouseTo0();
}

void Cmd_VieConf_Click()
{
    form_main::mnuConVie_Click();
    focusText1();
    ViewConfig_ToFront();
}

void Cmd_VieInp_Click()
{
    hourglass();
    form_main::mnuVieInp_Click();
    focusText1();
    form_main::SetMouseTo0();
}

void Cmd_VieInOut_Click()
{
    hourglass();
    form_main::mnuVieOut_Click();
    focusText1();
    form_main::SetMouseTo0();
}

void Cmd_VieGau_Click()
{
    hourglass();
    form_main::mnuVieGau_Click();
    form_main::SetMouseTo0();
}

void Cmd_VieBarg_Click()
{
    hourglass();
    form_main::mnuVieBar_Click();
    focusText1();
    form_main::SetMouseTo0();
}

void Cmd_VieSenS_Click()
{
    hourglass();
    form_main::mnuVieSen_Click();
    focusText1();
    form_main::SetMouseTo0();
}

void Cmd_VieLinp_Click()
{
    hourglass();
    // This calls Toggle_ViewLineprinter directly, which is the same call mnuVieLin_Click makes.
    Toggle_ViewLineprinter();
    focusText1();
    form_main::SetMouseTo0();
}

void Cmd_InstrCal_Click() { form_main::mnuOptFor_Click(); }
void Cmd_FieldCal2_Click() { form_main::mnuFieldCalTwo_Click(); }
void Cmd_Misc_Click() { form_main::mnuMisSet_Click(); }

void Cmd_Help_Click()
{
    form_main::mnuHelCon_Click();
    focusText1();
}

void Cmd_Exit_Click()
{
    // Checked again here because this function can also be called directly, outside Click.
    if (ToolbarOff == -1)
        return;
    Exit_Program();
}

void Cmd_Save_Click() { form_main::mnuFilSav_Click(); }

void Cmd_Export_Click()
{
    form_main::mnuFilExp_Click();
    focusText1();
}

void Cmd_LogInp_Click()
{
    form_main::mnuLogInp_Click();
    focusText1();
}

void Cmd_BasicCal_Click() { form_main::mnuOptCal_Click(); }
void Cmd_FieldCal1_Click() { form_main::mnuFieldCalOne_Click(); }

} // namespace ToolBar

} // namespace calvex
