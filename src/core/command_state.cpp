/*
 * Holds the program-wide state of the main window's menus, tool-bar buttons and caption, and
 * mirrors every change to an attached CommandStateView. Fixed tables give each menu item its name,
 * parent, design caption and visibility, and each tool button its name and two design values. The
 * Mnu and Tb enum values index both these tables and the state arrays. Setters check the index,
 * store the value and refresh the view, and Set_MenuEnabled also calls MenuEnabledChanged. The
 * form_main functions hold off the tool bar through ToolbarOff until a timer tick clears it, and
 * ModelTextSink routes captions and tool tips from the language loader into the same state.
 */
#include "core/command_state.h"

#include "core/language.h"
#include "platform/platform.h"

#include <QCoreApplication>
#include <QTimer>
#include <array>

namespace calvex {

namespace {

using M = Mnu;

// The menu tree at design time: name, the menu it belongs to, design caption, shown.
constexpr MenuItemDef kMenuDefs[kMenuItemCount] = {
    {"mnuFil", M::mnuFil, "&File", true},
    {"mnuFilOpe", M::mnuFil, "&Open", true},
    {"mnuFilSav", M::mnuFil, "&Save", true},
    {"mnuFilSas", M::mnuFil, "Save &As", true},
    {"mnuFilExp", M::mnuFil, "&Export to database", true},
    {"mnuFilSep1", M::mnuFil, "-", true},
    {"mnuFilExi", M::mnuFil, "E&xit", true},
    {"mnuPolyFil", M::mnuPolyFil, "&File", false},
    {"mnuPolyFilOpe", M::mnuPolyFil, "&Open", false},
    {"mnuPolyFilSav", M::mnuPolyFil, "&Save", false},
    {"mnuPolyFilSas", M::mnuPolyFil, "Save &As", false},
    {"mnuPolyFilExi", M::mnuPolyFil, "E&xit", false},
    {"mnuCon", M::mnuCon, "&Configuration", true},
    {"mnuConEdi", M::mnuCon, "&Edit Configuration", true},
    {"mnuConVie", M::mnuCon, "&View Configuration", true},
    {"mnuConTxt", M::mnuCon, "Edit &Transmitter text", false},
    {"mnuVie", M::mnuVie, "&View", true},
    {"mnuVieInp", M::mnuVie, "&Input Signal Jumbo", true},
    {"mnuVieOut", M::mnuVie, "Input and &Output Signals", true},
    {"mnuVieGau", M::mnuVie, "&Gauge", true},
    {"mnuVieLin", M::mnuVie, "&Lineprinter", true},
    {"mnuVieBar", M::mnuVie, "&Bargraph", true},
    {"mnuVieSen", M::mnuVie, "&Sensor Status", true},
    {"mnuLog", M::mnuLog, "&Log", false},
    {"mnuLogInp", M::mnuLog, "&Input", false},
    {"mnuPri", M::mnuPri, "&Print", true},
    {"mnuPriTra", M::mnuPri, "Configuration in &Transmitter", true},
    {"mnuPriLTr", M::mnuPri, "&Label Transmitter configuration", true},
    {"mnuPriSep1", M::mnuPri, "-", true},
    {"mnuPriPC", M::mnuPri, "Configuration in &PC", true},
    {"mnuPriLPC", M::mnuPri, "L&abel PC configuration", true},
    {"mnuPriSep2", M::mnuPri, "-", true},
    {"mnuPriDisplay", M::mnuPri, "Print labels for display", true},
    {"mnuFieldCal", M::mnuFieldCal, "Field &Calibration", false},
    {"mnuFieldCalOne", M::mnuFieldCal, "&One Point", false},
    {"mnuFieldCalTwo", M::mnuFieldCal, "&Two Points", false},
    {"mnuOpt", M::mnuOpt, "&Miscellaneous", true},
    {"mnuMisSet", M::mnuOpt, "&Settings", true},
    {"mnuMisTem", M::mnuOpt, "&Temperature unit", false},
    {"mnuMisTemC", M::mnuMisTem, "\u00B0&C", false},
    {"mnuMisTemF", M::mnuMisTem, "\u00B0&F", false},
    {"mnuOptMai", M::mnuOpt, "&Main Power Frequency", false},
    {"mnuOptMai50h", M::mnuOptMai, "&50 Hz", false},
    {"mnuOptMai60h", M::mnuOptMai, "&60 Hz", false},
    {"mnuOptSer", M::mnuOpt, "&Serial Port", false},
    {"mnuOptSerNon", M::mnuOptSer, "&None", false},
    {"mnuOptSerCo1", M::mnuOptSer, "Comm &1", false},
    {"mnuOptSerCo2", M::mnuOptSer, "Comm &2", false},
    {"mnuOptSerCo3", M::mnuOptSer, "Comm &3", false},
    {"mnuOptSerCo4", M::mnuOptSer, "Comm &4", false},
    {"mnuOptSerCo5", M::mnuOptSer, "Comm &5", false},
    {"mnuOptSerCo6", M::mnuOptSer, "Comm &6", false},
    {"mnuOptFor", M::mnuOpt, "&Force output", true},
    {"mnuOptLang", M::mnuOpt, "Change &Language", false},
    {"mnuOptLangLang(0)", M::mnuOptLang, "&English", false},
    {"mnuOptLangLang(1)", M::mnuOptLang, "&Swedish", false},
    {"mnuOptLangLang(2)", M::mnuOptLang, "&German", false},
    {"mnuOptLangLang(3)", M::mnuOptLang, "&Danish", false},
    {"mnuOptLangLang(4)", M::mnuOptLang, "&Finnish", false},
    {"mnuOptLangLang(5)", M::mnuOptLang, "F&rench", false},
    {"mnuOptLangLang(6)", M::mnuOptLang, "Gree&k", false},
    {"mnuOptLangLang(7)", M::mnuOptLang, "D&utch", false},
    {"mnuOptLangLang(8)", M::mnuOptLang, "&Italian", false},
    {"mnuOptLangLang(9)", M::mnuOptLang, "&Norwegian", false},
    {"mnuOptLangLang(10)", M::mnuOptLang, "&Portuguese", false},
    {"mnuOptLangLang(11)", M::mnuOptLang, "Sp&Anish", false},
    {"mnuOptLangLang(12)", M::mnuOptLang, "&Other", false},
    {"mnuMisFieldCal", M::mnuOpt, "Field calibration", true},
    {"mnuOptPas", M::mnuOpt, "Change &Password", true},
    {"mnuOptCal", M::mnuOpt, "Fundamental &Calibration", true},
    {"mnuWin", M::mnuWin, "&Window", false},
    {"mnuHel", M::mnuHel, "&Help", true},
    {"mnuHelCon", M::mnuHel, "&Contents", true},
    {"mnuHelSep1", M::mnuHel, "-", true},
    {"mnuHelAbo", M::mnuHel, "&About", true},
};

// Entries are in Tb order, because ToolDef and ToolByName work by position. The last four carry -1
// and a null pointer in place of the others' values, so any reader of ToolDef has to allow for
// both.
constexpr ToolButtonDef kToolDefs[kToolButtonCount] = {
    {"Cmd_Open", 105, "open"},
    {"Cmd_Print", 525, "print"},
    {"Cmd_EdiConf", 1050, "edit_conf"},
    {"Cmd_VieConf", 1470, "view_conf"},
    {"Cmd_VieInp", 1995, "view_input"},
    {"Cmd_VieInOut", 2415, "view_in_out"},
    {"Cmd_VieGau", 2835, "view_gauge"},
    {"Cmd_VieBarg", 3255, "view_bargraph"},
    {"Cmd_VieSenS", 3675, "view_sensor_status"},
    {"Cmd_VieLinp", 4200, "view_recorder"},
    {"Cmd_InstrCal", 4725, "instrument_cal"},
    {"Cmd_FieldCal2", 5145, "field_cal"},
    {"Cmd_Misc", 5670, "settings"},
    {"Cmd_Help", 6195, "help"},
    {"Cmd_Exit", 6720, "exit"},
    {"Cmd_Save", -1, nullptr},
    {"Cmd_Export", -1, nullptr},
    {"Cmd_LogInp", -1, nullptr},
    {"Cmd_BasicCal", -1, nullptr},
};


// Current state of one menu item; designState sets it from kMenuDefs.
struct MenuState {
    QString caption;
    bool enabled = true;
    bool checked = false;
};
struct ToolState {
    bool enabled = true;
    QString toolTip;
};

// One state per menu item and per tool button, indexed by the enum value. They are defined before
// g_designStateInit in this file, so they exist when it runs.
std::array<MenuState, kMenuItemCount> g_menu;
std::array<ToolState, kToolButtonCount> g_tool;
// Counts every Set_ToolEnabled call per button, including one that repeats the current value.
// designState does not reset it.
std::array<unsigned, kToolButtonCount> g_toolChanges{};
QString g_caption;
// Not owned; null means nothing mirrors the state.
CommandStateView* g_view = nullptr;

int idx(Mnu m) { return static_cast<int>(m); }
int idx(Tb b) { return static_cast<int>(b); }
// Every lookup goes through these checks, so an out-of-range enum value reads as false or empty
// and is never stored.
bool validMenu(Mnu m) { return idx(m) >= 0 && idx(m) < kMenuItemCount; }
bool validTool(Tb b) { return idx(b) >= 0 && idx(b) < kToolButtonCount; }

void designState()
{
    for (int i = 0; i < kMenuItemCount; ++i) {
        // Captions are read as UTF-8, so the degree sign of the temperature items is kept.
        g_menu[static_cast<std::size_t>(i)] = MenuState{QString::fromUtf8(kMenuDefs[i].designCaption), true, false};
    }
    // Disabled at design: the field-calibration menu; the save and PC print items until the
    // configuration editor opens.
    for (Mnu m : {M::mnuFieldCal, M::mnuFilSav, M::mnuFilSas, M::mnuPriPC, M::mnuPriLPC})
        g_menu[static_cast<std::size_t>(idx(m))].enabled = false;
    // Tools start enabled with empty tool tips, and Cmd_Save is the only one disabled.
    for (ToolState& t : g_tool)
        t = ToolState{};
    g_tool[static_cast<std::size_t>(idx(Tb::Cmd_Save))].enabled = false;
}

// Runs designState during static initialization, so the state holds design values before any
// caller reads it.
struct DesignStateInit {
    DesignStateInit() { designState(); }
} g_designStateInit;

} // namespace

// The table must have exactly one entry per menu item, in Mnu order, because MenuByName turns a
// position back into an Mnu.
static_assert(sizeof(kMenuDefs) / sizeof(kMenuDefs[0]) == kMenuItemCount);

std::int16_t ToolbarOff = 0;
// Called only from Set_MenuEnabled, after the view refresh; an empty function means no listener.
std::function<void(Mnu, bool)> MenuEnabledChanged;

void Set_CommandStateView(CommandStateView* view)
{
    // Attaching a view refreshes everything at once, so a new view need not read the state itself.
    // Passing null detaches the view.
    g_view = view;
    if (g_view)
        g_view->RefreshAll();
}

// ---- menu model -------------------------------------------------------------------------------

const MenuItemDef& MenuDef(Mnu item)
{
    // An invalid item gives the first entry rather than failing.
    return kMenuDefs[validMenu(item) ? idx(item) : 0];
}

std::optional<Mnu> MenuByName(const QString& name)
{
    for (int i = 0; i < kMenuItemCount; ++i) {
        // This is an exact, case-sensitive match against the table names; e.g. "mnuOptLangLang(2)"
        // gives the third language item.
        if (name == QLatin1String(kMenuDefs[i].name))
            return static_cast<Mnu>(i);
    }
    return std::nullopt;
}

std::optional<Mnu> LanguageMenuItem(int index)
{
    // Indexes 0 to 12 map onto the thirteen language items, which the Mnu order must keep
    // contiguous from mnuOptLangLang0.
    if (index < 0 || index > 12)
        return std::nullopt;
    return static_cast<Mnu>(idx(M::mnuOptLangLang0) + index);
}

std::optional<Mnu> SerialMenuItem(int port)
{
    // Port 0 is the None item, and ports 1 to 6 are the Comm items that follow mnuOptSerNon in Mnu
    // order.
    if (port < 0 || port > 6)
        return std::nullopt;
    return static_cast<Mnu>(idx(M::mnuOptSerNon) + port);
}

QString Menu_Caption(Mnu item) { return validMenu(item) ? g_menu[static_cast<std::size_t>(idx(item))].caption : QString(); }
bool Menu_Enabled(Mnu item) { return validMenu(item) && g_menu[static_cast<std::size_t>(idx(item))].enabled; }
bool Menu_Checked(Mnu item) { return validMenu(item) && g_menu[static_cast<std::size_t>(idx(item))].checked; }

bool Menu_Displayed(Mnu item)
{
    if (!validMenu(item))
        return false;
    // Walks up the parent chain, where a top-level menu is its own parent. E.g. mnuMisSet is shown
    // and its parent mnuOpt is shown and is its own parent, so the result is true; mnuOptSerCo1 is
    // not shown, so the result is false at once.
    for (int guard = 0; guard < 4; ++guard) {
        const MenuItemDef& d = kMenuDefs[idx(item)];
        if (!d.shownAtDesign)
            return false;
        if (d.parent == item)
            return true;
        item = d.parent;
    }
    // After four steps without reaching a top-level menu, the item counts as displayed.
    return true;
}

void Set_MenuCaption(Mnu item, const QString& caption)
{
    if (!validMenu(item))
        return;
    g_menu[static_cast<std::size_t>(idx(item))].caption = caption;
    if (g_view)
        g_view->RefreshMenu(item);
}

void Set_MenuEnabled(Mnu item, bool enabled)
{
    if (!validMenu(item))
        return;
    g_menu[static_cast<std::size_t>(idx(item))].enabled = enabled;
    if (g_view)
        g_view->RefreshMenu(item);
    // Only changes to enabled reach this listener; caption and check changes update the view
    // alone.
    if (MenuEnabledChanged)
        MenuEnabledChanged(item, enabled);
}

void Set_MenuChecked(Mnu item, bool checked)
{
    if (!validMenu(item))
        return;
    g_menu[static_cast<std::size_t>(idx(item))].checked = checked;
    if (g_view)
        g_view->RefreshMenu(item);
}

// ---- tool-bar model ---------------------------------------------------------------------------

const ToolButtonDef& ToolDef(Tb button) { return kToolDefs[validTool(button) ? idx(button) : 0]; }

std::optional<Tb> ToolByName(const QString& name)
{
    for (int i = 0; i < kToolButtonCount; ++i) {
        if (name == QLatin1String(kToolDefs[i].name))
            return static_cast<Tb>(i);
    }
    return std::nullopt;
}

bool Tool_Enabled(Tb button) { return validTool(button) && g_tool[static_cast<std::size_t>(idx(button))].enabled; }
QString Tool_ToolTip(Tb button) { return validTool(button) ? g_tool[static_cast<std::size_t>(idx(button))].toolTip : QString(); }

void Set_ToolEnabled(Tb button, bool enabled)
{
    if (!validTool(button))
        return;
    g_tool[static_cast<std::size_t>(idx(button))].enabled = enabled;
    ++g_toolChanges[static_cast<std::size_t>(idx(button))];
    if (g_view)
        g_view->RefreshTool(button);
}

unsigned Tool_EnabledChanges(Tb button)
{
    return validTool(button) ? g_toolChanges[static_cast<std::size_t>(idx(button))] : 0;
}

void Set_ToolTipText(Tb button, const QString& tip)
{
    if (!validTool(button))
        return;
    g_tool[static_cast<std::size_t>(idx(button))].toolTip = tip;
    if (g_view)
        g_view->RefreshTool(button);
}

// ---- tool-bar wait and pointer ----------------------------------------------------------------

namespace form_main {

// Counts the TimerMain ticks left before the tool bar works again.
std::int16_t WaitTicks = 0;

namespace {
// Counts the hold-offs: the tick of an earlier wait does not end a later hold-off.
unsigned g_holdOff = 0;
} // namespace

// E.g. SetToolbarOff sets ToolbarOff to -1 and WaitTicks to 1. The next TimerMain_Timer drops
// WaitTicks to 0 and sets ToolbarOff back to 0.
void SetToolbarOff()
{
    ToolbarOff = -1;
    WaitTicks = 1;
    // Raising the counter makes any earlier WaitToolbarOn timer stale.
    ++g_holdOff;
}

void TimerMain_Timer()
{
    if (WaitTicks != 0)
        --WaitTicks;
    // Once WaitTicks is 0, every later tick keeps ToolbarOff at 0.
    if (WaitTicks == 0)
        ToolbarOff = 0;
}

void WaitToolbarOn()
{
    // Clicks queued while the file dialog closed arrive after this returns, with ToolbarOff
    // still -1, and are ignored; one tick of TimerMain later the tool bar works again.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        // Without an application there is no event loop to run the timer, so the tool bar is
        // enabled at once.
        WaitTicks = 0;
        ToolbarOff = 0;
        return;
    }
    // The timer acts only if no SetToolbarOff or Reset_MainWindowState has raised g_holdOff since
    // this call; otherwise it does nothing.
    const unsigned mine = g_holdOff;
    QTimer::singleShot(kTimerMainIntervalMs, app, [mine] {
        if (mine == g_holdOff)
            TimerMain_Timer();
    });
}

// Calls SetBusy(false) until the cursor no longer reports busy, at most 16 times.
void SetMouseTo0()
{
    // The pointer may have been set busy more than once; a few rounds bring it back.
    for (int i = 0; i < 16 && platform::services().cursor->IsBusy(); ++i)
        platform::SetBusy(false);
}

void SetCaption(const QString& caption)
{
    g_caption = caption;
    if (g_view)
        g_view->RefreshCaption(caption);
}

QString Caption() { return g_caption; }

} // namespace form_main

void Reset_MainWindowState()
{
    // Menus and tools go back to their design values, the hold-off and caption are cleared, and
    // pending WaitToolbarOn timers are made stale before the view is refreshed.
    designState();
    ToolbarOff = 0;
    form_main::WaitTicks = 0;
    ++form_main::g_holdOff;
    g_caption.clear();
    if (g_view)
        g_view->RefreshAll();
}

namespace {

// Captions, check marks and tool tips sent by the language loader go into the program-wide
// state, which the window mirrors.
class ModelTextSink final : public MenuTextSink, public ToolTipSink {
public:
    void SetMenuCaption(const QString& menuItem, const QString& caption) override
    {
        // Names not found in the menu table are ignored.
        if (const auto m = MenuByName(menuItem))
            Set_MenuCaption(*m, caption);
    }
    void SetLanguageChecked(int index, bool checked) override
    {
        // Language indexes outside 0 to 12 are ignored.
        if (const auto m = LanguageMenuItem(index))
            Set_MenuChecked(*m, checked);
    }
    void SetToolTip(const QString& button, const QString& tip) override
    {
        // Names not found in the tool table are ignored.
        if (const auto b = ToolByName(button))
            Set_ToolTipText(*b, tip);
    }
};

// One static object serves as both sinks, so the pointers handed over at install stay valid for
// the program's life.
ModelTextSink g_textSink;

} // namespace

void Install_MainWindowSinks()
{
    Set_MenuTextSink(&g_textSink);
    Set_ToolTipSink(&g_textSink);
}


} // namespace calvex
