// The editor's file, export, database and custom-linearisation buttons: each guards its action,
// is disabled while the action runs and hands the work to the file commands, the export, the
// database viewer or the custom-linearisation windows.
#include "editor/edit_buttons.h"

#include "editor/edit_conf.h"
#include "editor/form_editconf.h"

#include "core/command_state.h"
#include "core/display_format.h"
#include "core/file_commands.h"
#include "core/lang_tables.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "curves/curve_state.h"
#include "platform/platform.h"


namespace calvex {

namespace {

EditConfButtonHooks g_hooks;

// Runs an action with the button disabled.
template <typename Action>
void whileDisabled(EditorFields& f, Ctl button, Action action)
{
    f.SetEnabled(button, false);
    action();
    f.SetEnabled(button, true);
}

// A range end on the scale of the range boxes.
QString rangeBoxText(float value)
{
    if (IsInputInDegF(CurConf.InpType))
        return NumText(DegCToF(value));
    return SingleText(value);
}

} // namespace

EditConfButtonHooks& EditConfButtons() { return g_hooks; }

bool Refuse_MissingCustTable(bool alsoTransmitterLin)
{
    const TransConfRecord& c = CurConf;
    if (CustLinDefined != 0 || !(c.LinType == 3 || (alsoTransmitterLin && c.LinType == 5))
        || !TransTypeCode::IsGen2(c.TransType))
        return false;
    platform::MsgBox(LangText[192], platform::OkOnly | platform::Exclamation);
    return true;
}

void Cmd_Save_Click(EditorFields& f)
{
    if (Refuse_MissingCustTable(false))
        return;
    whileDisabled(f, Ctl::Cmd_Save, [] { form_main_mnuFilSav_Click(); });
}

void Cmd_Export_Click(EditorFields& f)
{
    if (Refuse_MissingCustTable(false))
        return;
    whileDisabled(f, Ctl::Cmd_Export, [&f] {
        if (Get_EditConf(f, true) && g_hooks.Export_ToDatabase)
            g_hooks.Export_ToDatabase();
    });
}

void Cmd_Open_Click(EditorFields& f)
{
    if (ToolbarOff == -1)
        return;
    whileDisabled(f, Ctl::Cmd_Open, [] { form_main_mnuFilOpe_Click(); });
}

QString Database_Viewer()
{
    QString program;
    if (platform::SettingsStore* s = platform::services().settings)
        program = s->Get(EditionStrings.RegAppName, QLatin1String(kSettingsSection), QLatin1String(kDatabaseViewerKey), QString());
    program = program.trimmed();
    return program.isEmpty() ? QStringLiteral("xdg-open") : program;
}

void Cmd_ViewDatabase_Click()
{
    // The file is one argument of its own, whatever characters its path holds.
    const QString path = Database_FilePath();
    const QString program = Database_Viewer();
    const auto notShown = [program, path] {
        platform::MsgBox(LangText[246] + QLatin1Char('\n') + program + QLatin1Char(' ') + path,
                         platform::OkOnly | platform::Exclamation);
    };
    platform::ProgramLauncher* launcher = platform::services().launcher;
    if (!launcher) {
        notShown();
        return;
    }
    // The viewer (or the desktop's opener, which may run as long as the application it started)
    // is not waited for; one that could not start or that ended with an error is reported then:
    // the desktop's opener ends with a code of its own when no application takes the file.
    launcher->Start(program, {path}, [notShown](bool ok) {
        if (!ok)
            notShown();
    });
}

void Cmd_EnterDatapairs_Click(EditorFields& f)
{
    whileDisabled(f, Ctl::Cmd_EnterDatapairs, [&f] {
        const TransConfRecord& c = CurConf;
        // A second-generation custom table gives the input range itself, and the data-pair
        // window's OK checks its span: a table whose span is too small opens to be corrected.
        const bool rangeFromTable = TransTypeCode::IsGen2(c.TransType) && (c.LinType == 3 || c.LinType == 5);
        if (!Get_EditConf(f, true, rangeFromTable ? SpanRules::FromTable : SpanRules::Apply))
            return;
        std::function<void()>* show = nullptr;
        if (TransTypeCode::IsGen1(c.TransType) && (c.LinType == 3 || c.LinType == 5))
            show = &g_hooks.Show_CustLinear;
        else if (TransTypeCode::IsGen2(c.TransType))
            show = &g_hooks.Show_EnterDatapairs;
        if (show && *show)
            (*show)();
    });
}

void Cmd_EnterPolynomial_Click(EditorFields& f)
{
    whileDisabled(f, Ctl::Cmd_EnterPolynomial, [&f] {
        if (CurConf.TransType >= 200 || !Get_EditConf(f, true))
            return;
        if (g_hooks.Show_EnterPolynomials)
            g_hooks.Show_EnterPolynomials();
        if (Get_EditConf(f, true))
            return;
        // The polynomials no longer fit the range: the range boxes fall back to the whole sensor.
        const int t = CurConf.InpType;
        if (t < 0 || t >= InpTypeCode::Count)
            return;
        f.SetText(Ctl::Txt_Min, rangeBoxText(SensMin[static_cast<std::size_t>(t)]));
        f.SetText(Ctl::Txt_Max, rangeBoxText(SensMax[static_cast<std::size_t>(t)]));
    });
}

} // namespace calvex
