#include "link/transfer_state.h"

#include "core/domain_rules.h"
#include "core/lang_tables.h"
#include "link/frames.h"
#include "link/identify.h"
#include "platform/platform.h"

#include <optional>

namespace calvex {

std::int16_t WriteRefused = 0;
std::int16_t CalAbort = 0;
std::int16_t CalMsgAnswer = 0;
std::int16_t CalProceed = 0;
std::int16_t CalLoopDone = 0;
float CalEntryValue = 0;
double DacCorrection = 0;

namespace {
// What the line had shown when the readings of the calibration began.
struct LineMark {
    std::uint64_t untaken = 0;
    std::uint64_t timedOut = 0;
};
std::optional<LineMark> g_lineAtReadings;
} // namespace

void Confirm_BasicCalibration(int icon)
{
    CalProceed = 0;
    if (platform::MsgBox(LangErr[43], platform::YesNo | icon) != platform::AnsYes)
        return;
    if (platform::MsgBox(LangErr[83], platform::YesNo | icon) != platform::AnsYes)
        return;
    if (!Send_FixedFrame(kFrameI))
        CalAbort = -1;
    if (!Send_FixedFrame(":D00000000000000!")) {
        CalAbort = -1;
        return;
    }
    CalProceed = -1;
}

QString CalTermTemp_Label() { return LangCtrlText[89] + QStringLiteral(" (") + DegreeText() + QLatin1Char(')'); }

bool CalTermTemp_Accepted(float degC) { return 15.0f < degC && degC < 35.0f; }

QString CalTermTemp_RangeText()
{
    QString text = LangErr[48];
    if (!IsDegF())
        return text;
    // The message names the range in degC ("... 15-35 °C"): the same limits in degF.
    const QString fahrenheit = DegreeText();
    if (!text.contains(QLatin1String("15-35")))
        return text + QStringLiteral(" (59-95 ") + fahrenheit + QLatin1Char(')');
    text.replace(QLatin1String("15-35"), QLatin1String("59-95"));
    text.replace(QStringLiteral("°C"), fahrenheit);
    if (!text.contains(fahrenheit))
        text += QStringLiteral(" (") + fahrenheit + QLatin1Char(')');
    return text;
}

void Cal_MarkReadingsStart() { g_lineAtReadings = LineMark{Link_UntakenFrames(), Link_TimedOutAttempts()}; }

bool Cal_ReadingsInStep()
{
    if (!g_lineAtReadings)
        return true;
    // A transmitter answers in order, so the reply that a run out of step leaves over has come
    // before the reply of the run's last frame. Only a reply that did not come in time may still
    // be on its way, overtaken by the replies after it: the line is then given the reply
    // time-out to bring it.
    if (Link_TimedOutAttempts() != g_lineAtReadings->timedOut)
        Link_AwaitQuietLine(kReplyTimeoutMs, kReplyTimeoutLongMs);
    if (Link_UntakenFrames() == g_lineAtReadings->untaken)
        return true;
    Link_FailOutOfStep();
    return false;
}

void Reset_TransferState()
{
    g_lineAtReadings.reset();
    WriteRefused = 0;
    CalAbort = 0;
    CalMsgAnswer = 0;
    CalProceed = 0;
    CalLoopDone = 0;
    CalEntryValue = 0;
    DacCorrection = 0;
}

} // namespace calvex
