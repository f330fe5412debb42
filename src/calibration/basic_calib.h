// Basic calibration: the command that closes the polling views, checks the password, identifies
// the transmitter and runs its generation's calibration, and the first-generation step loop,
// which runs the step the transmitter's last reply names until the last trim is accepted and
// then offers to save the results.
#pragma once

#include <functional>

namespace calvex {

// The second-generation calibration lives in a subsystem that is not part of the program yet;
// the command calls it through this hook (empty: the run counts as terminated).
struct CalibCommandHooks {
    std::function<void()> Torn_Calibrate;
};
CalibCommandHooks& CalibHooks();

// The basic-calibration command (menu item and tool-bar button).
void Run_BasicCalibration();

// The first-generation calibration: the two confirmations, calibration mode, the step loop,
// ":h" and, when nothing aborted, the save window.
void Ulvo_Calibrate();

// The step a reply names by its characters 2 and 3 (compared exactly); nullptr for a name that
// names no step.
using CalStepFn = void (*)();
CalStepFn CalStep_ForReply(char letter, char digit);

} // namespace calvex
