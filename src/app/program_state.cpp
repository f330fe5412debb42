#include "app/program_state.h"

#include "shell/lang_tables.h"
#include "shell/shared_state.h"

namespace calvex {

void Reset_ProgramState()
{
    Reset_SharedState();
    Clear_LangTables();
}

void Install_Hooks()
{
}

} // namespace calvex
