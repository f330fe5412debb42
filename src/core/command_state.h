// The state of every menu item and tool-bar button (caption, shown, enabled, check mark, tool
// tip), the tool-bar hold-off and the main window's caption: program-wide state, so that commands
// and every subsystem can read and change it whether or not the main window exists. The main
// window registers itself as the view that mirrors it.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace calvex {

// ---- menu items -------------------------------------------------------------------------------
// In menu-bar order; separators have their own entries so the table mirrors the menu tree.
enum class Mnu : int {
    mnuFil, mnuFilOpe, mnuFilSav, mnuFilSas, mnuFilExp, mnuFilSep1, mnuFilExi,
    mnuPolyFil, mnuPolyFilOpe, mnuPolyFilSav, mnuPolyFilSas, mnuPolyFilExi,
    mnuCon, mnuConEdi, mnuConVie, mnuConTxt,
    mnuVie, mnuVieInp, mnuVieOut, mnuVieGau, mnuVieLin, mnuVieBar, mnuVieSen,
    mnuLog, mnuLogInp,
    mnuPri, mnuPriTra, mnuPriLTr, mnuPriSep1, mnuPriPC, mnuPriLPC, mnuPriSep2, mnuPriDisplay,
    mnuFieldCal, mnuFieldCalOne, mnuFieldCalTwo,
    mnuOpt, mnuMisSet,
    mnuMisTem, mnuMisTemC, mnuMisTemF,
    mnuOptMai, mnuOptMai50h, mnuOptMai60h,
    mnuOptSer, mnuOptSerNon, mnuOptSerCo1, mnuOptSerCo2, mnuOptSerCo3, mnuOptSerCo4, mnuOptSerCo5, mnuOptSerCo6,
    mnuOptFor,
    mnuOptLang, mnuOptLangLang0, mnuOptLangLang1, mnuOptLangLang2, mnuOptLangLang3, mnuOptLangLang4,
    mnuOptLangLang5, mnuOptLangLang6, mnuOptLangLang7, mnuOptLangLang8, mnuOptLangLang9, mnuOptLangLang10,
    mnuOptLangLang11, mnuOptLangLang12,
    mnuMisFieldCal, mnuOptPas, mnuOptCal,
    mnuWin,
    mnuHel, mnuHelCon, mnuHelSep1, mnuHelAbo,
    Count
};
constexpr int kMenuItemCount = static_cast<int>(Mnu::Count);

struct MenuItemDef {
    const char* name;          // "mnuFilOpe"; the language items are "mnuOptLangLang(0)" ...
    Mnu parent;                // itself for the top-level menus
    const char* designCaption; // "-" for a separator
    bool shownAtDesign;        // false: hidden at design, never displayed
};
const MenuItemDef& MenuDef(Mnu item);
// The item of a name ("mnuOptSerNon", "mnuOptLangLang(3)"), or nothing for an unknown name.
std::optional<Mnu> MenuByName(const QString& name);
// The language menu item of index 0..12, or nothing.
std::optional<Mnu> LanguageMenuItem(int index);
// The serial-port item of port 1..6 (0 = mnuOptSerNon), or nothing.
std::optional<Mnu> SerialMenuItem(int port);

QString Menu_Caption(Mnu item);
bool Menu_Enabled(Mnu item);
bool Menu_Checked(Mnu item);
// Whether the item is on screen at all: shown at design and every menu above it too.
bool Menu_Displayed(Mnu item);
void Set_MenuCaption(Mnu item, const QString& caption);
void Set_MenuEnabled(Mnu item, bool enabled);
void Set_MenuChecked(Mnu item, bool checked);
// Hook: told after an item's enabled state was set; the windows that follow a menu item (the print
// choice window of reports offers the PC source only while the PC print items are enabled) lie
// above core, so they listen through this hook, filled at start-up.
extern std::function<void(Mnu, bool)> MenuEnabledChanged;

// ---- tool-bar buttons -------------------------------------------------------------------------
// The fifteen buttons of the visible strip, then the four that lie below it (called by code).
enum class Tb : int {
    Cmd_Open, Cmd_Print, Cmd_EdiConf, Cmd_VieConf, Cmd_VieInp, Cmd_VieInOut, Cmd_VieGau, Cmd_VieBarg,
    Cmd_VieSenS, Cmd_VieLinp, Cmd_InstrCal, Cmd_FieldCal2, Cmd_Misc, Cmd_Help, Cmd_Exit,
    Cmd_Save, Cmd_Export, Cmd_LogInp, Cmd_BasicCal,
    Count
};
constexpr int kToolButtonCount = static_cast<int>(Tb::Count);
constexpr int kStripButtonCount = 15;

struct ToolButtonDef {
    const char* name;
    int leftTwips;    // place in the strip; -1 for the buttons below it
    const char* icon; // picture in the program's resources, ":/icons/<icon>.svg"; nullptr below the strip
};
const ToolButtonDef& ToolDef(Tb button);
std::optional<Tb> ToolByName(const QString& name);
bool Tool_Enabled(Tb button);
QString Tool_ToolTip(Tb button);
void Set_ToolEnabled(Tb button, bool enabled);
void Set_ToolTipText(Tb button, const QString& tip);
// Counts the changes of a button's enabled state, so that the tool bar's common frame can tell
// whether a command changed its own button.
unsigned Tool_EnabledChanges(Tb button);

// ---- tool-bar hold-off and pointer ------------------------------------------------------------
// -1 while a file dialog is open and until one timer tick after it closed; the visible
// tool-bar buttons ignore their clicks meanwhile.
extern std::int16_t ToolbarOff;

namespace form_main {
// Timer ticks still to wait in WaitToolbarOn.
extern std::int16_t WaitTicks;
constexpr int kTimerMainIntervalMs = 100;

// Before a file dialog opens.
void SetToolbarOff();
// After the file dialog returned: starts TimerMain and returns; tool-bar clicks stay ignored
// until its first tick (100 ms), which lets the tool bar work again.
void WaitToolbarOn();
// One tick of TimerMain: counts WaitTicks down and ends the hold-off at 0.
void TimerMain_Timer();
// Resets the mouse pointer to the default after a transfer, a calculation or a window change.
void SetMouseTo0();
// The window's caption (the product name); kept also while no window exists.
void SetCaption(const QString& caption);
QString Caption();
} // namespace form_main

// Lets the language loader's menu captions, language marks and tool tips reach the menu and
// tool-bar states (start-up does this; the states exist with or without the window).
void Install_MainWindowSinks();

// Puts the menu and tool-bar states, the hold-off and the caption back to their design values.
void Reset_MainWindowState();

// The window that mirrors the state (the main window), told of every change.
class CommandStateView {
public:
    virtual ~CommandStateView() = default;
    virtual void RefreshMenu(Mnu item) = 0;
    virtual void RefreshTool(Tb button) = 0;
    virtual void RefreshAll() = 0;
    virtual void RefreshCaption(const QString& caption) = 0;
};
void Set_CommandStateView(CommandStateView* view);

} // namespace calvex
