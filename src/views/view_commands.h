// The View commands: each identifies the transmitter, refuses with a message when none of the
// family answers, the link fails or the transmitter is in instrument calibration, checks a
// first-generation transmitter's configuration format, and then opens its view and locks the
// other View commands, or closes its view when it is open. View Configuration reads the whole
// configuration and shows the read-only configuration view.
#pragma once

#include "core/command_state.h"

namespace calvex {

// One live view as its View command sees it.
struct LiveViewCommand {
    Mnu item;
    Tb button;
    bool formatCheck;      // first generation: open only for format codes 20, 30, 31
    bool staysOnRefusal;   // the sensor-status view: a refusal leaves an open view as it is
    void (*open)();        // shows the view (modeless); its opening does the rest
    void (*close)();       // closes the view; its closing clears the check mark and the lock
};
void Toggle_LiveView(const LiveViewCommand& command);

void Toggle_ViewInput();
void Toggle_ViewInpOut();
void Toggle_ViewStatus();
void Toggle_ViewGauge();
void Toggle_ViewBargraph();
void Toggle_ViewConfig();
// The tool-bar button after View Configuration: the open configuration view to the front.
void ViewConfig_ToFront();

// Closes an open input, input-and-output or sensor-status view with its message (LangErr[90],
// [91], [92]) before basic calibration and forced output.
void Close_LiveViewsForCalibration();

// Closes every view window and puts the views' state and reads back to their start values.
void Reset_ViewsState();

} // namespace calvex
