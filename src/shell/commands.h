// The commands of the main window's menus and tool bar. The shell sits on top of the program
// and calls each subsystem's commands directly. ShellHooks() holds only the commands of
// subsystems that are not part of the program yet (a command whose entry is empty is shown
// disabled, never a silent no-op; each entry goes once its subsystem's command is called
// directly) and the start-up steps whose order the start-up tests observe.
#pragma once

#include "shell/main_window.h"

#include <functional>

namespace calvex {

struct ShellCommandHooks {
    // Calibration.
    std::function<void()> mnuOptCal_Click;
    std::function<void()> mnuOptFor_Click;
    std::function<void()> mnuFieldCalTwo_Click;

    // Start-up steps that set state of higher layers.
    std::function<void()> Clear_Images;        // WriteImage and ReadImage entries 0..2099 := 0
    std::function<void()> ClearCommError;      // CommError := 0
    std::function<void()> ClearReadFillActive; // ReadFillActive := 0
    std::function<void()> ClearForceMinutes;   // ForceMinutes := 0

    // Names the device of a serial port number in the settings (a device path typed in the
    // settings dialog); false when it could not be stored.
    std::function<bool(int, const QString&)> SaveComPortDevice;
};
// The hooks in force. They are wiring, not start-of-run state: filled once by Install_Hooks().
ShellCommandHooks& ShellHooks();

namespace form_main {

// Runs the command of a menu item (what a click on it does).
void Menu_Click(Mnu item);
// Whether the command of the item can run: false for the items of a subsystem whose hook is
// empty. Menus and separators are always available.
bool Menu_CommandAvailable(Mnu item);

// File.
void mnuFilOpe_Click();
void mnuFilSav_Click();
void mnuFilSas_Click();
void mnuFilExp_Click();
void mnuFilExi_Click();
void mnuPolyFilExi_Click();
// Configuration.
void mnuConEdi_Click();
void mnuConVie_Click();
// View.
void mnuVieInp_Click();
void mnuVieOut_Click();
void mnuVieGau_Click();
void mnuVieLin_Click();
void mnuVieBar_Click();
void mnuVieSen_Click();
void mnuLogInp_Click();
// Print.
void mnuPriTra_Click();
void mnuPriLTr_Click();
void mnuPriPC_Click();
void mnuPriLPC_Click();
void mnuPriDisplay_Click();
// Field calibration.
void mnuFieldCalOne_Click();
void mnuFieldCalTwo_Click();
void mnuMisFieldCal_Click();
// Miscellaneous.
void mnuMisSet_Click();
void mnuMisTemC_Click();
void mnuMisTemF_Click();
void mnuOptMai50h_Click();
void mnuOptMai60h_Click();
void mnuOptSerNon_Click();
// Serial port N = 1..6 (mnuOptSerCo1_Click .. mnuOptSerCo6_Click).
void mnuOptSerCo_Click(int n);
void mnuOptFor_Click();
void mnuOptLangLang_Click(std::int16_t index);
void mnuOptPas_Click();
void mnuOptCal_Click();
// Help.
void mnuHelCon_Click();
void mnuHelAbo_Click();

} // namespace form_main

namespace ToolBar {

// A click on a button: the visible strip's buttons ignore it while ToolbarOff is -1 and are
// disabled while their command runs.
void Click(Tb button);
bool Command_Available(Tb button);

void Cmd_Open_Click();
void Cmd_Print_Click();
void Cmd_EdiConf_Click();
void Cmd_VieConf_Click();
void Cmd_VieInp_Click();
void Cmd_VieInOut_Click();
void Cmd_VieGau_Click();
void Cmd_VieBarg_Click();
void Cmd_VieSenS_Click();
void Cmd_VieLinp_Click();
void Cmd_InstrCal_Click();
void Cmd_FieldCal2_Click();
void Cmd_Misc_Click();
void Cmd_Help_Click();
void Cmd_Exit_Click();
// Below the strip: called by other code, no hold-off test and no disabling.
void Cmd_Save_Click();
void Cmd_Export_Click();
void Cmd_LogInp_Click();
void Cmd_BasicCal_Click();
void Cmd_FieldCal1_Click();

} // namespace ToolBar

} // namespace calvex
