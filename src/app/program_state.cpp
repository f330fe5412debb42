#include "app/program_state.h"

#include "curves/curve_state.h"
#include "gen1/lin_poly.h"
#include "gen1/resistance_scale.h"
#include "gen2/cust_table.h"
#include "link/link_setup.h"
#include "shell/file_commands.h"
#include "shell/lang_tables.h"
#include "shell/language.h"
#include "shell/password.h"
#include "shell/settings.h"
#include "shell/shared_state.h"

namespace calvex {

void Reset_ProgramState()
{
    Reset_SharedState();
    Clear_LangTables();
    Reset_Language();
    Reset_Settings();
    Reset_Password();
    Reset_FileCommands();
    Reset_LinkState();
    Reset_CurvesState();
    Reset_LinPolyState();
    Reset_CustTableState();
}

void Install_Hooks()
{
    // Serial port and USB adapter -> the link's device settings and serial-line probe.
    Install_LinkHooks();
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
