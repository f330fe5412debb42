/*
 * Opens the field-calibration wizard and supports it. FieldCal_Command checks the password and the
 * link before showing the wizard. The unit-conversion and range-check helpers serve the wizard's
 * point tabs, and Write_ErrorCorrection sends the corrected CurConf to the transmitter. The write
 * takes one path per transmitter generation: each offers to save the changed configuration, asks
 * before writing and may retry once. Results travel through the globals CommError, CalModeActive
 * and the refusal flags, which Write_ErrorCorrection clears before writing and reads afterwards.
 */
#include "calibration/field_calibration.h"

#include "calibration/error_correction_window.h"
#include "core/command_state.h"
#include "core/display_format.h"
#include "core/file_commands.h"
#include "core/lang_tables.h"
#include "core/numeric.h"
#include "core/password.h"
#include "core/shared_state.h"
#include "editor/edit_transfer.h"
#include "gen1/lin_error.h"
#include "gen1/ulvo_write.h"
#include "gen2/torn_write.h"
#include "link/config_read.h"
#include "link/frames.h"
#include "link/identify.h"
#include "link/transfer_state.h"
#include "platform/platform.h"

namespace calvex {

void FieldCal_Command()
{
    if (!Check_Password())
        return;
    platform::SetBusy(true);
    Identify_Transmitter();
    // The wizard opens only with calibration mode off and no communication error.
    if (CalModeActive != -1 && CommError != -1) {
        Show_ErrorCorrection();
        return;
    }
    form_main::SetMouseTo0();
    platform::MsgBox(CalModeActive == -1 ? LangErr[81] : Comm_ErrorText(), platform::Exclamation);
}

QString FieldCal_ShownTemperature(float degC)
{
    if (!IsDegF())
        return SingleText(degC);
    // degF is shown as a whole number rounded half to even, so 21.5 degC, which is 70.7 degF,
    // shows as 71.
    const double f = num::RoundHalfEven(DegCToF(degC));
    return QString::number(static_cast<long long>(f));
}

float FieldCal_TypedTemperature(double value)
{
    if (!IsDegF())
        return static_cast<float>(value);
    return static_cast<float>(DegFToC(value));
}

int FieldCal_CheckFirstPoint(bool onePoint, float x1)
{
    const float lo = CurConf.InpMin;
    // One point may lie anywhere in the range. The first of two points must lie in the lower half,
    // so a range of 0..100 allows 0..50.
    const float hi = onePoint ? CurConf.InpMax : static_cast<float>(double(lo) + (double(CurConf.InpMax) - lo) * 0.5);
    if (lo <= x1 && x1 <= hi)
        return 0;
    // The results double as LangErrCorr indices for the caller's message.
    return onePoint ? 16 : 17;
}

int FieldCal_CheckSecondPoint(float x1, float x2)
{
    // The second point must lie at least half the span above the first. With 0..100 and x1 = 10,
    // it must be in 60..100.
    const float limit = static_cast<float>(double(x1) + (double(CurConf.InpMax) - CurConf.InpMin) * 0.5);
    return (limit <= x2 && x2 <= CurConf.InpMax) ? 0 : 18;
}

namespace {

void offerSave()
{
    // When nothing has changed, no save question is asked.
    if (Test_ConfUnchanged())
        return;
    if (platform::MsgBox(LangErr[69], platform::YesNo | platform::Question) == platform::AnsYes) {
        form_main::SetMouseTo0();
        Save_Conf();
    }
}

// A failed write to the configured model in an idle transmitter gets one more attempt; a write
// refused by its own computation has already told the user and is not repeated.
bool retryDue(bool refused) { return !refused && TypeMatch == -1 && CalModeActive == 0 && CommError == -1; }

void writeGen1()
{
    // Only types 0 and 10 have their switch read. For the other types, both records are set to
    // zero so the check below passes.
    if (CurConf.TransType == 0 || CurConf.TransType == 10) {
        Read_RotarySwitch();
        if (CommError == -1)
            return; // the switch is unknown: only the communication message
    } else {
        TransConf.RotarySwitch = 0;
        CurConf.RotarySwitch = 0;
    }
    // A non-zero switch position stops the write before any question is asked.
    if (TransConf.RotarySwitch != 0) {
        platform::MsgBox(LangErr[89], platform::Exclamation);
        return;
    }
    Check_LinError();
    offerSave();
    if (!Ask_WriteToTrans())
        return;
    platform::SetBusy(true);
    ShowProgress = 0;
    Ulvo_WriteConfig();
    if (retryDue(UlvoWriteRefused == -1)) {
        // CommError is cleared so that the retry starts clean and the result afterwards reflects
        // only the second attempt.
        CommError = 0;
        Ulvo_WriteConfig();
    }
    ShowProgress = -1;
    // TransConf describes the transmitter only after a write that went through.
    if (CommError == 0 && UlvoWriteRefused != -1)
        Copy_CurToTrans();
}

void writeGen2()
{
    offerSave();
    if (!Ask_WriteToTrans())
        return;
    platform::SetBusy(true);
    Torn_WriteConfigCorr();
    if (retryDue(WriteRefused == -1)) {
        CommError = 0;
        Torn_WriteConfigCorr();
    }
}

} // namespace

void Write_ErrorCorrection()
{
    if (CommError != -1 && CalModeActive != -1) {
        if (TransTypeCode::IsGen1(ConnectedTransType)) {
            // The refusal flag is cleared so that it reports only this write.
            UlvoWriteRefused = 0;
            writeGen1();
            // A refused write has already shown its own message, so the communication message
            // appears only for a plain link failure.
            if (CommError == -1 && UlvoWriteRefused != -1)
                platform::MsgBox(Comm_ErrorText(), platform::Exclamation);
        } else if (TransTypeCode::IsGen2(ConnectedTransType)) {
            WriteRefused = 0;
            writeGen2();
            if (CommError == -1 && WriteRefused != -1)
                platform::MsgBox(Comm_ErrorText(), platform::Exclamation);
        }
    } else {
        // Calibration mode with a working link gets its own refusal; every other case gets the
        // communication message.
        platform::MsgBox(CalModeActive == -1 && CommError == 0 ? LangErr[93] : Comm_ErrorText(),
                         platform::Exclamation);
    }
    form_main::SetMouseTo0();
}

} // namespace calvex
