#include "app/program_state.h"

#include "calibration/calib_save.h"
#include "calibration/error_correction_window.h"
#include "calibration/force_output.h"
#include "curves/curve_state.h"
#include "custlin/cust_linear.h"
#include "gen1/lin_poly.h"
#include "gen1/resistance_scale.h"
#include "gen1/ulvo_live.h"
#include "gen1/ulvo_params.h"
#include "gen1/ulvo_read.h"
#include "gen1/ulvo_write.h"
#include "gen2/cust_table.h"
#include "gen2/image_map.h"
#include "gen2/lin_table.h"
#include "gen2/torn_calib.h"
#include "gen2/torn_const.h"
#include "gen2/torn_live.h"
#include "gen2/torn_read.h"
#include "gen2/torn_text.h"
#include "link/config_read.h"
#include "link/transfer_state.h"
#include "link/frames.h"
#include "link/identify.h"
#include "link/link_setup.h"
#include "link/live_values.h"
#include "link/memory_image.h"
#include "platform/printer.h"
#include "custlin/cust_widgets.h"
#include "reports/custlin_print.h"
#include "reports/form_print_conf.h"
#include "reports/print_commands.h"
#include "views/view_commands.h"
#include "shell/commands.h"
#include "core/file_commands.h"
#include "core/lang_tables.h"
#include "core/language.h"
#include "shell/main_window.h"
#include "core/password.h"
#include "core/settings.h"
#include "core/settings_actions.h"
#include "core/shared_state.h"
#include "shell/startup.h"
#include "editor/edit_buttons.h"
#include "editor/form_editconf.h"
#include "custlin/cust_linear_window.h"
#include "custlin/datapair_window.h"
#include "custlin/polynomial_window.h"


namespace calvex {

void Reset_ProgramState()
{
    // Windows first: closing a view sets menu states that the resets below put back.
    Reset_ViewsState();
    Reset_CalibSaveState();
    Reset_ForceOutputState();
    Reset_SharedState();
    Clear_LangTables();
    Reset_Language();
    Reset_Settings();
    Reset_SettingsActions();
    Reset_Password();
    Reset_FileCommands();
    Reset_ShellWindows();
    Reset_EditorState();
    Reset_LinkState();
    Reset_IdentifyState();
    Reset_ConfigReadState();
    Reset_CurvesState();
    Reset_LinPolyState();
    Reset_UlvoState();
    Reset_UlvoWriteState();
    Reset_UlvoLiveState();
    Reset_LiveValuesState();
    Reset_CustTableState();
    platform::Reset_PrinterState();
    Reset_ReportsState();
    Reset_CustLinState();
    Reset_TornConstState();
    Reset_TornCalibState();
    Reset_LinTableState();
    Reset_TornLiveState();
    Reset_TransferState();
    Reset_FieldCalState();
}

// The hooks that remain. Every other call goes directly, from the higher library to the lower
// (platform, core, dialogs, link, curves, gen1, gen2, editor, views, custlin, calibration,
// reports, shell, app). A hook stays only where a lower library has to call a higher one:
//
//   platform serial/USB lookups and probes  platform -> link: the device names live in the
//                                           link's settings, the identification frames in the link
//                                           (Install_LinkHooks)
//   MenuEnabledChanged                      core -> reports: the print choice window follows the PC
//                                           print items, whose state core holds
//   FileCommandHooks                        core -> editor, gen2: the file commands open, fill and
//                                           validate the editor window and publish a second-
//                                           generation custom table's ends (Install_EditorHooks
//                                           fills the editor's part)
//   ConfigReadHooks                         link -> gen1, gen2, editor: the whole read runs the
//                                           drivers' readers and the editor's information panel
//   CurveDriverHooks (CurveHooks)           curves -> gen1, gen2: the curve dispatch runs the
//                                           drivers' linearisations and corrections
//   UlvoEditorHooks (UlvoEditHooks)         gen1 -> editor: a model-4 read sets the unit of the
//                                           editor's limit captions (Install_EditorHooks)
//   EditConfButtonHooks (EditConfButtons)   editor -> shell, custlin: the editor's Export and
//                                           custom-linearisation buttons
//   CustLinPrintHooks                       custlin -> reports: the custom-linearisation windows'
//                                           Print buttons
//
// Three seams exist for tests only and are left empty or at their default here:
// PrintSeams().PrintLabel (the label commands' tests count the labels through a stand-in),
// editorRangeAccess() (the custom-linearisation window tests serve the editor's range boxes and
// count the writes) and statusIndicatorWatch() (the transfer tests see the progress window's
// fractions and headings in order).
void Install_Hooks()
{
    // The custom-linearisation editors' Print buttons -> their pages in the reports.
    custLinPrintHooks().printDatapairs = &Print_DatapairWindow;
    custLinPrintHooks().printPolynomials = &Print_PolynomialWindow;
    // Menu states -> the print choice window, which offers the PC source while the PC print
    // items are enabled.
    MenuEnabledChanged = [](Mnu item, bool) {
        if (item == Mnu::mnuPriPC) {
            if (FormPrintConf* w = PrintConf_Window())
                w->Follow_PCPrintItems();
        }
    };
    // File commands, the configuration read and the first-generation read -> the editor window.
    Install_EditorHooks();
    // The editor's Export and custom-linearisation buttons -> the main window's export and the
    // custom-linearisation windows, which come after the editor.
    EditConfButtonHooks& editButtons = EditConfButtons();
    editButtons.Export_ToDatabase = &ToolBar::Cmd_Export_Click;
    editButtons.Show_CustLinear = &Show_CustLinear;
    editButtons.Show_EnterDatapairs = &Show_EnterDatapairs;
    editButtons.Show_EnterPolynomials = &Show_EnterPolynomials;
    fileCommandHooks().getCustLinEnds = &Get_CustLinEnds;
    Install_MainWindowSinks();
    // Serial port and USB adapter -> the link's device settings and serial-line probe.
    Install_LinkHooks();
    // Whole-configuration read -> the first-generation reader.
    ConfReadHooks.Ulvo_ReadConfig = &Ulvo_ReadConfig;
    // Whole-configuration read -> the second-generation readers.
    ConfReadHooks.Torn_ReadConfig = &Torn_ReadConfig;
    ConfReadHooks.Torn_ReadText = &Torn_ReadText;
    // Sensor-curve dispatch -> the drivers' custom linearisations and corrections.
    CurveHooks.Eval_LinPoly = &Eval_LinPoly;
    CurveHooks.Eval_LinPolyRead = &Eval_LinPolyRead;
    CurveHooks.Scale_Resistance = &Scale_Resistance;
    CurveHooks.Scale_ResistanceRead = &Scale_ResistanceRead;
    CurveHooks.Interp_CustTable = &Interp_CustTable;
    CurveHooks.Interp_CustTableRead = &Interp_CustTableRead;
    CurveHooks.Calc_InputLoadCorr = &Calc_InputLoadCorr;
    CurveHooks.Calc_InputLoadCorrRead = &Calc_InputLoadCorrRead;
}

} // namespace calvex
