// Program-wide state and start-up wiring shared by the executable and the tests.
#pragma once

namespace calvex {

// Puts every program-wide record, flag, buffer and table of every subsystem back to its
// start-of-run value. Each subsystem's reset is called from here.
void Reset_ProgramState();

// Fills the hooks through which a lower library calls a higher one; the list and the reason for
// each are at its definition in program_state.cpp.
void Install_Hooks();

} // namespace calvex
