#include "core/command_locks.h"

#include "core/command_state.h"
#include "core/shared_state.h"

namespace calvex {

CommandLocks Compute_CommandLocks(bool editorOpen, bool liveViewOpen, bool chartOpen)
{
    const bool viewing = liveViewOpen || chartOpen;
    CommandLocks l{};
    // Settings, calibration and forced output while nothing locks them.
    l.misc = !editorOpen && !viewing;
    // Basic calibration closes the live views itself; only the editor locks it.
    l.basicCal = !editorOpen;
    // Field calibration works on the edited configuration; a live view locks it as well.
    l.fieldCalMenu = editorOpen && !viewing;
    l.editCommand = !editorOpen;
    l.pcCommands = editorOpen;
    return l;
}

void Update_CommandLocks()
{
    const CommandLocks l = Compute_CommandLocks(EditConfOpen != 0, LiveViewOpen != 0, ChartActive != 0);
    Set_MenuEnabled(Mnu::mnuOpt, l.misc);
    Set_ToolEnabled(Tb::Cmd_Misc, l.misc);
    Set_ToolEnabled(Tb::Cmd_InstrCal, l.misc);
    Set_ToolEnabled(Tb::Cmd_FieldCal2, l.misc);
    Set_ToolEnabled(Tb::Cmd_BasicCal, l.basicCal);
    Set_MenuEnabled(Mnu::mnuFieldCal, l.fieldCalMenu);
    Set_MenuEnabled(Mnu::mnuConEdi, l.editCommand);
    for (Mnu m : {Mnu::mnuPriPC, Mnu::mnuPriLPC, Mnu::mnuFilSav, Mnu::mnuFilSas})
        Set_MenuEnabled(m, l.pcCommands);
    Set_ToolEnabled(Tb::Cmd_Save, l.pcCommands);
}

} // namespace calvex
