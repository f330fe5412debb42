/*
 * Carries out the View menu and tool-bar toggles. Each live-view command passes a constant
 * LiveViewCommand, which holds its menu item, button, flags and open/close callbacks, to
 * Toggle_LiveView. That function identifies the transmitter and then refuses, opens the view while
 * disabling the other View items and buttons, or closes it. View Configuration reads the whole
 * configuration before showing its window. Every path reads ConnectedTransType, CommError and
 * CalModeActive only after identification has refreshed them, and ends with ClosingMessages.
 */
#include "views/view_commands.h"

#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "link/config_read.h"
#include "link/frames.h"
#include "link/identify.h"
#include "platform/platform.h"
#include "views/bar_gauge_windows.h"
#include "views/chart_windows.h"
#include "views/live_reads.h"
#include "views/view_windows.h"

namespace calvex {

namespace {

// The View items and view buttons other than the command's own.
void LockOtherViews(Mnu own, Tb ownButton, bool enabled)
{
    // With enabled false this locks the other commands, and with true it unlocks them. The
    // command's own item and button are left alone, so the open view can still be closed through
    // them.
    for (Mnu m : kViewItems) {
        if (m != own)
            Set_MenuEnabled(m, enabled);
    }
    for (Tb b : kViewButtons) {
        if (b != ownButton)
            Set_ToolEnabled(b, enabled);
    }
}

// A connected type of 999, any communication error, or an active calibration mode each refuses the
// command.
bool Refused() { return ConnectedTransType == 999 || CommError != 0 || CalModeActive != 0; }

void ClosingMessages()
{
    // Runs at the end of the toggles. Calibration mode without a link error gives LangErr[81], and
    // any link error gives the communication text, so a link error's message takes precedence.
    if (CalModeActive != 0 && CommError == 0)
        platform::MsgBox(LangErr[81], platform::Exclamation);
    else if (CommError != 0)
        platform::MsgBox(Comm_ErrorText(), platform::Exclamation);
}

template <class W>
void OpenLive(WindowHolder<W>& holder)
{
    W& w = holder.Get();
    w.show();
    w.Form_Load();
}

// Ptr may be null, so a view that was never opened or has been destroyed is skipped.
template <class W>
void CloseLive(WindowHolder<W>& holder)
{
    if (W* w = holder.Ptr())
        w->close();
}

} // namespace

void Toggle_LiveView(const LiveViewCommand& command)
{
    // Identification comes first so that the refusal test below sees the current type and flags;
    // TransConf.TransType is then set to match.
    Identify_Transmitter();
    TransConf.TransType = ConnectedTransType;
    if (Refused()) {
        // On refusal an open view is closed and the commands are unlocked, except when the command
        // has staysOnRefusal set; that view stays open.
        if (!command.staysOnRefusal && Menu_Checked(command.item)) {
            command.close();
            Unlock_ViewCommands(command.item);
        }
        // This message covers only the 999 case without a link error; a link error's message comes
        // from ClosingMessages.
        if (ConnectedTransType == 999 && CommError == 0)
            platform::MsgBox(Comm_ErrorText(), platform::Exclamation);
    } else if (!Menu_Checked(command.item)) {
        // The check mark and lock are set before the format check, so if the view is not shown the
        // else branch below can undo both.
        Set_MenuChecked(command.item, true);
        LockOtherViews(command.item, command.button, false);
        bool show = true;
        // A first-generation transmitter with formatCheck opens only for format codes 20, 30 or
        // 31. For example, code 25 hides the view and shows LangMsg[39] unless a link error
        // occurred. Otherwise, types 200 and above never open.
        if (TransTypeCode::IsBeforeGen2(ConnectedTransType) && command.formatCheck) {
            Read_Gen1FormatCode();
            const int code = TransConf.FormatCode;
            show = code == 20 || code == 30 || code == 31;
            if (!show && CommError == 0)
                platform::MsgBox(LangMsg[39], platform::Exclamation);
        } else if (ConnectedTransType >= 200) {
            show = false;
        }
        if (show) {
            command.open();
        } else {
            Set_MenuChecked(command.item, false);
            LockOtherViews(command.item, command.button, true);
        }
    } else {
        // Only the staysOnRefusal command unlocks the View commands itself on this path.
        command.close();
        if (command.staysOnRefusal)
            Unlock_ViewCommands(command.item);
    }
    ClosingMessages();
}

namespace {

// Fields in order: item, button, formatCheck, staysOnRefusal, open, close. Only the sensor-status
// command skips the format check and keeps its view open on refusal.
const LiveViewCommand kInputCommand{Mnu::mnuVieInp, Tb::Cmd_VieInp, true, false,
                                    [] { OpenLive(ViewInputWindow()); }, [] { CloseLive(ViewInputWindow()); }};
const LiveViewCommand kInpOutCommand{Mnu::mnuVieOut, Tb::Cmd_VieInOut, true, false,
                                     [] { OpenLive(ViewInpOutWindow()); }, [] { CloseLive(ViewInpOutWindow()); }};
const LiveViewCommand kStatusCommand{Mnu::mnuVieSen, Tb::Cmd_VieSenS, false, true,
                                     [] { OpenLive(ViewStatusWindow()); }, [] { CloseLive(ViewStatusWindow()); }};

const LiveViewCommand kGaugeCommand{Mnu::mnuVieGau, Tb::Cmd_VieGau, true, false,
                                    [] { OpenLive(ViewGaugeWindow()); }, [] { CloseLive(ViewGaugeWindow()); }};
const LiveViewCommand kBargraphCommand{Mnu::mnuVieBar, Tb::Cmd_VieBarg, true, false,
                                       [] { OpenLive(ViewBargraphWindow()); },
                                       [] { CloseLive(ViewBargraphWindow()); }};

} // namespace

void Toggle_ViewInput() { Toggle_LiveView(kInputCommand); }
void Toggle_ViewGauge() { Toggle_LiveView(kGaugeCommand); }
void Toggle_ViewBargraph() { Toggle_LiveView(kBargraphCommand); }
void Toggle_ViewInpOut() { Toggle_LiveView(kInpOutCommand); }
void Toggle_ViewStatus() { Toggle_LiveView(kStatusCommand); }

void Toggle_ViewConfig()
{
    // The busy cursor covers only identification. Unlike the live views, this command sets no
    // check mark and locks no other command.
    platform::SetBusy(true);
    Identify_Transmitter();
    platform::SetBusy(false);
    form_main::SetMouseTo0();
    TransConf.TransType = ConnectedTransType;
    // Same refusal conditions as Refused().
    if (ConnectedTransType == 999 || CommError != 0 || CalModeActive != 0) {
        // Without a transmitter to read, an open view would pass an older record for the
        // transmitter's: it closes.
        if (FormViewConfig* open = ViewConfigWindow().Ptr())
            open->close();
        if (ConnectedTransType == 999 && CommError == 0)
            platform::MsgBox(Comm_ErrorText(), platform::Exclamation);
    } else {
        platform::SetBusy(true);
        // A failed read shows LangMsg[39] and returns early, so ClosingMessages is skipped and an
        // open view is left as it is.
        if (!Read_Config(ConnectedTransType)) {
            platform::MsgBox(LangMsg[39], platform::Exclamation);
            platform::SetBusy(false);
            form_main::SetMouseTo0();
            return;
        }
        if (CommError != 0) {
            // A failed read has nothing of the transmitter's to show: no window opens, and one
            // left open from an earlier read closes, so that no older record passes for the
            // transmitter's. The communication message follows.
            if (FormViewConfig* open = ViewConfigWindow().Ptr())
                open->close();
        } else {
            // An open view is filled again with the record just read and keeps its place.
            FormViewConfig& w = ViewConfigWindow().Get();
            // A visible window is refilled in place and a hidden or new one runs Form_Load; either
            // way it is then shown and raised.
            if (w.isVisible())
                w.Show_ViewConfiguration();
            else
                w.Form_Load();
            w.show();
            w.raise();
        }
        platform::SetBusy(false);
    }
    ClosingMessages();
}

void ViewConfig_ToFront()
{
    // A CommError of -1 leaves the window where it is, and a window that does not exist is
    // ignored.
    if (CommError == -1)
        return;
    if (FormViewConfig* w = ViewConfigWindow().Ptr()) {
        w->raise();
        w->activateWindow();
    }
}

void Close_LiveViewsForCalibration()
{
    // Each check mark is tested on its own, so every open view gets its own message and closes in
    // turn. Gauge and bargraph views are left open.
    if (Menu_Checked(Mnu::mnuVieInp)) {
        platform::MsgBox(LangErr[90], platform::Exclamation);
        CloseLive(ViewInputWindow());
    }
    if (Menu_Checked(Mnu::mnuVieOut)) {
        platform::MsgBox(LangErr[91], platform::Exclamation);
        CloseLive(ViewInpOutWindow());
    }
    if (Menu_Checked(Mnu::mnuVieSen)) {
        platform::MsgBox(LangErr[92], platform::Exclamation);
        CloseLive(ViewStatusWindow());
    }
}

void Reset_ViewsState()
{
    // Every window holder is destroyed first, then chart settings, live-view state and live reads
    // are reset in that order.
    ViewInputWindow().Destroy();
    ViewInpOutWindow().Destroy();
    ViewStatusWindow().Destroy();
    ViewConfigWindow().Destroy();
    ViewGaugeWindow().Destroy();
    ViewBargraphWindow().Destroy();
    ViewLineprinterWindow().Destroy();
    LogInpConfWindow().Destroy();
    Reset_ChartSettings();
    Reset_LiveViewState();
    Reset_LiveReads();
}

} // namespace calvex
