// Basic calibration: the command that closes the polling views, checks the password, identifies
// the transmitter and runs its generation's calibration; the first-generation step loop, which
// runs the step the transmitter's last reply names until the last trim is accepted, and the
// second-generation one, which runs the numbered steps in order; both then offer to save the
// results.
#pragma once

namespace calvex {

// The basic-calibration command (menu item and tool-bar button).
void Run_BasicCalibration();

// The first-generation calibration: the two confirmations, calibration mode, the step loop,
// ":h" and, when nothing aborted, the save window.
void Ulvo_Calibrate();

// The second-generation calibration: the two confirmations, the reference values, the firmware
// version, the filter preparation, calibration mode, steps 0..21, ":h" and, when nothing
// aborted, the save window.
void Torn_Calibrate();

// The step a reply names by its characters 2 and 3 (compared exactly); nullptr for a name that
// names no step.
using CalStepFn = void (*)();
CalStepFn CalStep_ForReply(char letter, char digit);

} // namespace calvex
