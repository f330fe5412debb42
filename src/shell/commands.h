// The commands of the main window's menus and tool bar. The shell sits on top of the program
// and calls each subsystem's commands directly.
#pragma once

#include "shell/main_window.h"

namespace calvex {

namespace form_main {

// Runs the command of a menu item (what a click on it does).
void Menu_Click(Mnu item);
// Whether the command of the item can run: false for the label items while no label print-out
// is there. Menus, separators and every other item are always available.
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
