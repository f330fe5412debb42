// The enabled state of the commands that the configuration editor, the live views and the
// chart recorder lock, computed in one place from what is open, so that closing one window
// never unlocks a command that another open window still locks.
#pragma once

namespace calvex {

// The locks for a given situation: editor open, a live view open, the chart recorder open.
struct CommandLocks {
    bool misc;        // mnuOpt (Miscellaneous), Cmd_Misc, Cmd_InstrCal, Cmd_FieldCal2
    bool basicCal;    // Cmd_BasicCal
    bool fieldCalMenu; // mnuFieldCal
    bool editCommand; // mnuConEdi
    bool pcCommands;  // mnuPriPC, mnuPriLPC, mnuFilSav, mnuFilSas, Cmd_Save
};
CommandLocks Compute_CommandLocks(bool editorOpen, bool liveViewOpen, bool chartOpen);

// Sets the menu items and tool-bar buttons from EditConfOpen, LiveViewOpen and ChartActive.
// The editor, the live views and the chart recorder call it when they open and close, after
// setting their flag.
void Update_CommandLocks();

} // namespace calvex
