// The steps of a first-generation basic calibration. The transmitter answers the frame that
// starts a step with a reply named by that step's letter and digit (characters 2 and 3 of the
// reply); the calibration flow looks at that name after every step and runs the step it names.
// Each step takes its reading (or the user's meter value), asks for the next reference and sends
// the frame that starts the next step. The readings go into CalConst; the flow state (CalAbort,
// CalMsgAnswer, CalLoopDone, CalProceed, CalEntryValue, DacCorrection) is in link/transfer_state.h.
// Every step decides by TransConf.TransType, which the calibration command sets to the connected
// model. A failed exchange ends a step at once, with CalAbort -1 and CommError -1: nothing is
// stored, asked or sent after it, and the step loop ends the run with the communication error.
#pragma once

namespace calvex {

// The two opening questions, then ":I", ":D" (open access) and, on models 0 and 10, the mains
// frequency. CalProceed -1 when both were answered Yes and the frames went through.
void Ulvo_ConfirmCalibration();
// Calibration mode (":A0070..", ":G", ":K") and the request of the first step (a4).
void Ulvo_StartCalibration();

// Terminal temperature typed by the user and the cold-junction count.
void CalStep_A4();
// Measuring steps: the reading of the step's own frame against the model's window; accepted,
// the prompt for the next reference and the next step's frame, else a warning, the prompt for
// the same reference again and the step's own frame (a reading, not a failed exchange).
void CalStep_A0();
void CalStep_A1();
void CalStep_A2();
void CalStep_AB();
void CalStep_F();
void CalStep_A3();
void CalStep_A9();
void CalStep_AA();
void CalStep_A6();
void CalStep_A7();
void CalStep_A8();
// Measurement without a new connection; a reading outside 42000..78000 aborts the run.
void CalStep_A5();
// Output trims: the user types the meter reading; the DAC value is corrected until the reading
// is within tolerance, then the next trim starts (the last one ends the step loop).
void CalStep_Trim4mA();
void CalStep_Trim20mA();
void CalStep_Trim2V();
void CalStep_Trim10V();

} // namespace calvex
