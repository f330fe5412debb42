#include "app/program_state.h"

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
}

void Install_Hooks()
{
}

} // namespace calvex
