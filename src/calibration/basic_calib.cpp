#include "calibration/basic_calib.h"

#include "calibration/calib_save.h"
#include "core/command_state.h"
#include "core/file_commands.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "core/password.h"
#include "gen1/ulvo_calib.h"
#include "gen1/ulvo_frames.h"
#include "gen2/torn_calib.h"
#include "gen2/torn_const.h"
#include "link/frames.h"
#include "link/identify.h"
#include "link/transfer_state.h"
#include "platform/platform.h"
#include "views/view_commands.h"

namespace calvex {

namespace {

constexpr char kFrameEndCalibration[] = ":h00000000000000!";

// A step that ends with CommError set has nothing to go on (no reading, no reply naming the next
// step, no DAC value in force): the run ends there, whatever the step's own answer was.
bool EndsOnCommError(bool& commFailed)
{
    if (CommError == 0)
        return false;
    commFailed = true;
    CalAbort = -1;
    CalLoopDone = -1;
    return true;
}

// Whether the preparation of a run ended it on a failed exchange (the frame that failed leaves
// CommError set).
bool StartFailedOnComm() { return CalAbort != 0 && CommError != 0; }

// ":h" goes out after every run; a communication failure of the run stays the run's outcome when
// ":h" itself goes through, so the command shows the communication error before the abort.
void EndCalibration(bool commFailed)
{
    Send_FixedFrame(kFrameEndCalibration);
    if (CommError != 0)
        CalAbort = -1;
    if (commFailed)
        CommError = -1;
}

// The dispatch table, in the order the names are tested.
struct StepName {
    char letter;
    char digit; // 0: any character
    CalStepFn step;
};
constexpr StepName kSteps[] = {
    {'a', '0', &CalStep_A0},      {'a', '1', &CalStep_A1},       {'a', '2', &CalStep_A2},
    {'a', '3', &CalStep_A3},      {'a', '5', &CalStep_A5},       {'f', 0, &CalStep_F},
    {'a', '4', &CalStep_A4},      {'a', '6', &CalStep_A6},       {'a', '7', &CalStep_A7},
    {'a', '8', &CalStep_A8},      {'a', '9', &CalStep_A9},       {'a', 'A', &CalStep_AA},
    {'a', 'B', &CalStep_AB},      {'g', '1', &CalStep_Trim4mA},  {'e', '2', &CalStep_Trim2V},
    {'e', '3', &CalStep_Trim10V}, {'g', 0, &CalStep_Trim20mA},
};

} // namespace

CalStepFn CalStep_ForReply(char letter, char digit)
{
    for (const StepName& s : kSteps)
        if (s.letter == letter && (s.digit == 0 || s.digit == digit))
            return s.step;
    return nullptr;
}

void Ulvo_Calibrate()
{
    Ulvo_ConfirmCalibration();
    if (CalAbort != 0 || CalProceed != -1)
        return;
    // From calibration mode on every reply must be its own request's: the first step's request
    // goes out with the start frames.
    Cal_MarkReadingsStart();
    Ulvo_StartCalibration();
    CalLoopDone = CalAbort == -1 ? -1 : 0;
    // A start frame that went unanswered (":G", ":K" or the first step's) is a failed step.
    bool commFailed = StartFailedOnComm();
    // Every step that rejects its input asks again while the last answer was OK; the first one
    // too, whatever an earlier run left here.
    CalMsgAnswer = 1;
    while (CalLoopDone != -1) {
        const CalStepFn step = CalStep_ForReply(static_cast<char>(ReplyCode(2)), static_cast<char>(ReplyCode(3)));
        if (!step) {
            CalLoopDone = -1;
            CalAbort = -1;
            break;
        }
        step();
        if (EndsOnCommError(commFailed))
            break;
        if (CalMsgAnswer != 1) {
            CalLoopDone = -1;
            CalAbort = -1;
        }
    }
    EndCalibration(commFailed);
    if (CalAbort == 0) {
        CalMsgAnswer = 6;
        Show_ViewCalibTime(LangCtrlText[113]);
    }
}

void Torn_Calibrate()
{
    CalAbort = 0;
    Torn_ConfirmCalibration();
    if (CalAbort != 0 || CalProceed == 0)
        return;
    platform::SetBusy(true);
    Torn_LoadCalRefs();
    // The firmware version chooses the steps: without a fresh one the calibration does not run.
    if (CalAbort == 0) {
        Torn_ReadVersion();
        if (CommError != 0)
            CalAbort = -1;
    }
    if (CalAbort == 0) {
        Cal_MarkReadingsStart();
        Torn_SetCalFilter();
        Torn_EnterCalMode();
    }
    CalLoopDone = CalAbort == -1 ? -1 : 0;
    // The version read or the entry into calibration mode unanswered: as a failed step.
    bool commFailed = StartFailedOnComm();
    CalStep = 0;
    while (CalLoopDone != -1) {
        if (const TornCalStepFn step = Torn_CalStepRoutine(CalStep)) {
            step();
            if (EndsOnCommError(commFailed))
                break;
        } else {
            CalLoopDone = -1;
            CalAbort = 0;
        }
        if (CalMsgAnswer != platform::AnsOk) {
            CalLoopDone = -1;
            CalAbort = -1;
        }
        if (CalAbort != 0)
            CalLoopDone = -1;
    }
    EndCalibration(commFailed);
    form_main::SetMouseTo0();
    if (CalAbort == 0) {
        CalMsgAnswer = 6;
        Show_ViewCalibTime(LangCtrlText[113]);
    }
}

void Run_BasicCalibration()
{
    // The run may replace the configuration with its standard working one: edits not saved to a
    // file are offered for saving first, and kept, with no calibration, when the user wanted them
    // saved and they were not.
    if (!Offer_SaveChangedConf())
        return;
    const TransConfRecord before = CurConf;
    Close_LiveViewsForCalibration();
    CalAbort = 0;
    bool commErrorShown = false;
    if (Check_Password()) {
        Identify_Transmitter();
        TransConf.TransType = ConnectedTransType;
        if (ConnectedTransType == TransTypeCode::None) {
            platform::MsgBox(Comm_ErrorText(), platform::Exclamation);
            commErrorShown = true;
        } else if (CommError == 0) {
            if (TransTypeCode::IsBeforeGen2(ConnectedTransType)) {
                Ulvo_Calibrate();
            } else if (ConnectedTransType <= 199) {
                Torn_Calibrate();
            }
        }
    }
    if (CommError == -1 && !commErrorShown)
        platform::MsgBox(Comm_ErrorText(), platform::Exclamation);
    if (CalAbort == -1)
        platform::MsgBox(LangErr[66], platform::Exclamation);
    Send_FixedFrame(kFrameF);
    CommError = 0;
    // Whatever the save put into CurConf, all of it or part (saved, given up, failed), is no
    // longer the configuration of the file it came from: it becomes the untitled configuration,
    // which no file holds, so nothing is written over that file unless the user picks it. A run
    // that ended before its save leaves the configuration and its file as they were.
    if (!Conf_Unchanged(before, CurConf))
        Make_ConfUntitled(TaggedValue());
}

} // namespace calvex
