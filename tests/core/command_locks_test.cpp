/*
 * Checks Update_CommandLocks against all eight on/off combinations of the editor, live view and
 * chart flags. Each row sets the flags, recomputes the locks and compares the enabled state of the
 * menus and toolbar buttons with the row's expected columns.
 */
#include "core/command_locks.h"
#include "core/command_state.h"
#include "core/shared_state.h"

#include <gtest/gtest.h>

using namespace calvex;

TEST(CommandLocks, TruthTableOfEditorViewAndChart)
{
    // The first three columns are inputs and the other five are expected states, each shared by a
    // group of commands below. For example, the editor alone enables field calibration, printing
    // and saving, and disables the rest.
    struct Row { bool editor, view, chart; bool misc, basicCal, fieldCal, edit, pc; };
    const Row rows[] = {
        {false, false, false, true, true, false, true, false},
        {true, false, false, false, false, true, false, true},
        {false, true, false, false, true, false, true, false},
        {false, false, true, false, true, false, true, false},
        {true, true, false, false, false, false, false, true},
        {true, false, true, false, false, false, false, true},
        {false, true, true, false, true, false, true, false},
        {true, true, true, false, false, false, false, true},
    };
    for (const Row& r : rows) {
        // Open is written as -1 and closed as 0.
        EditConfOpen = r.editor ? -1 : 0;
        LiveViewOpen = r.view ? -1 : 0;
        ChartActive = r.chart ? -1 : 0;
        // Runs only after all three flags are set, since every check below reads the state this
        // call derives from them.
        Update_CommandLocks();
        SCOPED_TRACE(testing::Message() << r.editor << r.view << r.chart);
        EXPECT_EQ(Menu_Enabled(Mnu::mnuOpt), r.misc);
        for (Tb b : {Tb::Cmd_Misc, Tb::Cmd_InstrCal, Tb::Cmd_FieldCal2})
            EXPECT_EQ(Tool_Enabled(b), r.misc);
        EXPECT_EQ(Tool_Enabled(Tb::Cmd_BasicCal), r.basicCal);
        EXPECT_EQ(Menu_Enabled(Mnu::mnuFieldCal), r.fieldCal);
        EXPECT_EQ(Menu_Enabled(Mnu::mnuConEdi), r.edit);
        for (Mnu m : {Mnu::mnuPriPC, Mnu::mnuPriLPC, Mnu::mnuFilSav, Mnu::mnuFilSas})
            EXPECT_EQ(Menu_Enabled(m), r.pc);
        EXPECT_EQ(Tool_Enabled(Tb::Cmd_Save), r.pc);
    }
}
