#include "app/program_state.h"

#include "shell/shared_state.h"

namespace calvex {

void Reset_ProgramState()
{
    Reset_SharedState();
}

void Install_Hooks()
{
}

} // namespace calvex
