#include "gen2/torn_calib.h"

#include "core/command_state.h"
#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/numeric.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "dialogs/input_dialog.h"
#include "gen2/torn_const.h"
#include "gen2/torn_progress.h"
#include "link/codecs.h"
#include "link/frames.h"
#include "link/identify.h"
#include "link/memory_image.h"
#include "link/transfer_state.h"
#include "platform/cp1252.h"
#include "platform/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace calvex {

std::array<float, 11> CalRef{};
std::uint8_t CalStep = 0;

namespace {

constexpr char kFrameConfigMode[] = ":G00000000000000!";
constexpr char kFrameCalMode[] = ":K00000000000000!";
constexpr char kFrameCancelStep[] = ":Q00000000000000!";
constexpr char kFrameEndWrite[] = ":F00000000000000!";

// Filter code of the shortest filter time, kept in byte 864 while the transmitter is measured.
constexpr int kFilterByte = 864;
constexpr int kCalFilterCode = 9;

constexpr int kReadings = 25;
// Cold junction: the configuration words, the offset of the readings from firmware version 14 on
// and the lowest accepted average.
constexpr char kWordCjc[] = "99150060";
constexpr char kWordCjcBefore14[] = "15050060";
constexpr char kWordCjcRejected[] = "14040060";
constexpr std::int32_t kCjcOffset = 524288;
constexpr std::int32_t kCjcLowest = 220000;
constexpr int kFirstVersionWithSetA = 14;

constexpr int kDacCountsPerMa = 2048;
constexpr std::int32_t kDacLowest = 0, kDacHighest = 65535;

// The long exchange of the calibration: a failure sets CommError -1, which stays set through
// later long exchanges until a short exchange clears it, so that a failure anywhere in a run of
// long exchanges is seen at its end. Sends the frame built in SendBuf, or the fixed frame given.
void SendLong(const char* fixedFrame = nullptr)
{
    const std::int16_t before = CommError;
    if (fixedFrame != nullptr)
        Send_FixedFrame(fixedFrame, FrameWait::Long);
    else
        SendFrameLong();
    if (before != 0)
        CommError = before;
}

// Builds the frame letter + "0000" + data into SendBuf.
void LoadFrame(char letter, const QString& data)
{
    AddrField = QStringLiteral("0000");
    DataField = data;
    Assemble_Frame(letter);
}

void Warn(const QString& text) { platform::MsgBox(text, platform::Exclamation); }

// The entry dialog of steps 0, 20 and 21: caption, label " " + text + ":", empty entry box.
void AskEntry(const QString& caption, const QString& label)
{
    InputRequest request;
    request.caption = caption;
    request.prompt = QStringLiteral(" ") + label + QStringLiteral(":");
    form_main::SetMouseTo0();
    Show_Input(request);
    platform::SetBusy(true);
}

// The typed entry as a single; nothing when it is not a number or beyond single precision.
std::optional<float> TypedSingle()
{
    const std::optional<double> typed = Parse_Number(InputText);
    if (!typed || !std::isfinite(static_cast<float>(*typed)))
        return std::nullopt;
    return static_cast<float>(*typed);
}

// Twenty-five ":a" readings of the word, stopping at the first failed exchange; each reading
// passes through adjust. The sum of the readings taken; failed tells whether one failed.
template <typename Adjust>
std::int64_t MeasureSum(const char* word, bool& failed, Adjust adjust)
{
    std::int64_t sum = 0;
    failed = false;
    for (int i = 0; i < kReadings; ++i) {
        LoadFrame('a', QString::fromLatin1(word));
        SendLong();
        if (CommError != 0) {
            failed = true;
            break;
        }
        Get_ReplyLong24();
        sum += adjust(ValLong);
    }
    return sum;
}

// ---- reference file ---------------------------------------------------------------------------

constexpr int kRefLines = 11;
constexpr int kRefSingleLines = 3; // lines 1..3 keep their fraction

// The file's lines; a CR, an LF or CR LF ends a line, and a last line needs no end.
QStringList TextLines(const QString& text)
{
    QStringList lines;
    QString current;
    bool pending = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << current;
            current.clear();
            pending = false;
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            current += c;
            pending = true;
        }
    }
    if (pending)
        lines << current;
    return lines;
}

// One line as a reference value: lines 1..3 as a single, lines 4..11 as a 32-bit whole number
// (halves to even) kept as a single; nothing when it is not a number of that kind or not above 0.
std::optional<float> RefValue(const QString& line, int lineNo)
{
    const std::optional<double> v = Parse_Number(line);
    if (!v)
        return std::nullopt;
    double value = *v;
    if (lineNo > kRefSingleLines) {
        value = num::RoundHalfEven(value);
        if (value > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
            return std::nullopt;
    }
    const float single = static_cast<float>(value);
    if (!std::isfinite(single) || !(single > 0.0f))
        return std::nullopt;
    return single;
}

// ---- measuring steps --------------------------------------------------------------------------

enum class Box {
    Own,       // the step's own instruction box (OK / Cancel)
    AfterSetB, // none: the answer of the set-B step before it counts
    None,      // none and no test (the 3200 ohm steps measure the 1600 ohm resistor)
};
enum class Scale {
    Average,    // the average as it stands (zero steps)
    Ratio,      // average x nominal / reference
    Double3200, // (2 x average) x 3200 / reference
    Mv560,      // average x 560 / 500, then x 500 / reference
};

using Text = QString (*)();

struct MeasureStep {
    Box box;
    Text text; // the instruction, for Box::Own
    const char* word;
    Scale scale;
    int nominal;          // ohm or mV
    int ref;              // index into CalRef
    std::int32_t expected; // E: the window is 0.85 E .. 1.15 E; 0: the fixed window below
    std::int32_t lowest, highest;
    bool from14;          // skipped below firmware version 14
    std::int32_t* result;
};

QString CalZero1() { return LangCalZero[1]; }
QString CalZero2() { return LangCalZero[2]; }
QString Err44() { return LangErr[44]; }
QString Err45() { return LangErr[45]; }
QString Text155() { return LangText[155]; }
QString Text156() { return LangText[156]; }
QString Text157() { return LangText[157]; }
QString Text158() { return LangText[158]; }
QString Text209() { return LangText[209]; }
QString Text210() { return LangText[210]; }
QString Text211() { return LangText[211]; }
QString Text212() { return LangText[212]; }

constexpr std::int32_t k3200Highest = (1 << 20) - 1;

// Steps 1..19 in order.
const MeasureStep kMeasureSteps[] = {
    {Box::Own, &CalZero1, "25650060", Scale::Average, 0, 0, 0, -2000, 8000, true, &CalZeroOhm},
    {Box::Own, &Err44, "35650060", Scale::Ratio, 100, 0, 493116, 0, 0, false, &CalResB[0]},
    {Box::AfterSetB, nullptr, "25650060", Scale::Ratio, 100, 0, 493116, 0, 0, true, &CalResA[0]},
    {Box::Own, &Err45, "34640060", Scale::Ratio, 200, 1, 492869, 0, 0, false, &CalResB[1]},
    {Box::AfterSetB, nullptr, "24640060", Scale::Ratio, 200, 1, 492869, 0, 0, true, &CalResA[1]},
    {Box::Own, &Text155, "33630060", Scale::Ratio, 400, 2, 492625, 0, 0, false, &CalResB[2]},
    {Box::AfterSetB, nullptr, "23630060", Scale::Ratio, 400, 2, 492625, 0, 0, true, &CalResA[2]},
    {Box::Own, &Text156, "32620060", Scale::Ratio, 800, 3, 492297, 0, 0, false, &CalResB[3]},
    {Box::AfterSetB, nullptr, "22620060", Scale::Ratio, 800, 3, 492297, 0, 0, true, &CalResA[3]},
    {Box::Own, &Text157, "31610060", Scale::Ratio, 1600, 4, 491811, 0, 0, false, &CalResB[4]},
    {Box::AfterSetB, nullptr, "21610060", Scale::Ratio, 1600, 4, 491811, 0, 0, true, &CalResA[4]},
    {Box::None, nullptr, "30600060", Scale::Double3200, 3200, 5, 0, 0, k3200Highest, false, &CalResB[5]},
    {Box::None, nullptr, "20600060", Scale::Double3200, 3200, 5, 0, 0, k3200Highest, true, &CalResA[5]},
    {Box::Own, &CalZero2, "65050060", Scale::Average, 0, 0, 0, -4000, 28000, true, &CalZeroMv},
    {Box::Own, &Text209, "65050060", Scale::Ratio, 35, 6, 477856, 0, 0, false, &CalMv[0]},
    {Box::Own, &Text158, "64040060", Scale::Ratio, 70, 7, 477856, 0, 0, false, &CalMv[1]},
    {Box::Own, &Text210, "63030060", Scale::Ratio, 140, 8, 477856, 0, 0, false, &CalMv[2]},
    {Box::Own, &Text211, "62020060", Scale::Ratio, 280, 9, 477856, 0, 0, false, &CalMv[3]},
    {Box::Own, &Text212, "61010060", Scale::Mv560, 500, 10, 477230, 0, 0, false, &CalMv[4]},
};
constexpr int kFirstMeasureStep = 1;
constexpr int kLastMeasureStep = 19;

const MeasureStep* MeasureStepOf(int step)
{
    if (step < kFirstMeasureStep || step > kLastMeasureStep)
        return nullptr;
    return &kMeasureSteps[step - kFirstMeasureStep];
}

// x / ref rounded half to even, for a 64-bit x.
double Divided(std::int64_t x, float ref) { return num::RoundHalfEven(static_cast<double>(x) / static_cast<double>(ref)); }

// 0.85 E or 1.15 E rounded half to even (formed from E x 85 / 100 so that a half stays a half).
std::int32_t WindowEnd(std::int32_t expected, int percent)
{
    return static_cast<std::int32_t>(num::RoundHalfEven(static_cast<double>(std::int64_t{expected} * percent) / 100.0));
}

void RunMeasureStep(int step)
{
    const MeasureStep& s = *MeasureStepOf(step);
    if (s.from14 && TransVersion < kFirstVersionWithSetA) {
        if (s.result == &CalZeroOhm)
            CalZeroOhm = 0;
        ++CalStep;
        return;
    }
    if (s.box == Box::Own) {
        form_main::SetMouseTo0();
        CalMsgAnswer = static_cast<std::int16_t>(
            platform::MsgBox(s.text(), platform::OkCancel | platform::Information, LangCtrlText[93]));
        platform::SetBusy(true);
    }
    if (s.box != Box::None) {
        if (CalMsgAnswer != platform::AnsOk)
            CalAbort = -1;
        if (CalAbort == -1) {
            Send_FixedFrame(kFrameCancelStep);
            CalAbort = -1;
            return;
        }
    }
    bool failed = false;
    const std::int64_t sum = MeasureSum(s.word, failed, [](std::int32_t v) { return v; });
    // A run of readings cut short by a failed exchange is no measurement: the constant keeps its
    // value and the calibration ends on the CommError left set.
    if (failed) {
        CalAbort = -1;
        return;
    }
    const TornCalValue value = Torn_CalScaled(step, Torn_CalAverage(sum));
    *s.result = value.stored;
    if (!Torn_CalAccepted(step, value))
        Warn(LangErr[76]);
    else
        ++CalStep;
}

// ---- output DAC steps -------------------------------------------------------------------------

struct DacStep {
    const char* firstData;
    Text caption;
    float lower, upper; // accepted typed current, both ends excluded
    float target;
    std::int32_t* result;
    int doneAt;          // CalStep once accepted
    bool correctedShort; // the corrected frame goes with the short exchange
};

QString Ctrl91() { return LangCtrlText[91]; }
QString Ctrl92() { return LangCtrlText[92]; }

const DacStep kDac4{"00200000", &Ctrl91, 3.9995f, 4.0005f, 4.0f, &CalDac4, 21, false};
const DacStep kDac20{"00A00000", &Ctrl92, 19.9995f, 20.0005f, 20.0f, &CalDac20, 22, true};

// Sends ":g" with ValWord, kept inside the two data bytes.
void SendDac(bool shortExchange)
{
    ValWord = std::clamp(ValWord, kDacLowest, kDacHighest);
    Put_Word16Hex();
    LoadFrame('g', HexField.str());
    if (shortExchange)
        SendFrame();
    else
        SendLong();
}

// Every pass starts from the count in force, which the last ":g" reply echoes. A failed ":g"
// exchange leaves no such count: the step ends there with CommError set, before the operator is
// asked again or a correction is computed from another frame's reply.
void RunDacStep(const DacStep& d)
{
    LoadFrame('g', QString::fromLatin1(d.firstData));
    SendLong();
    while (CommError == 0 && CalAbort == 0 && CalStep != d.doneAt) {
        AskEntry(d.caption(), LangCtrlText[90]);
        Get_ReplyLong24();
        ValWord = ValLong;
        if (InputCancelled == -1) {
            Send_FixedFrame(kFrameCancelStep);
            CalAbort = -1;
        } else if (const std::optional<double> typed = Parse_Number(InputText)) {
            const float x = static_cast<float>(*typed);
            // The corrected count must fit the frame's two data bytes; a reading that would take
            // it outside (or beyond single precision) is said so and asked again, nothing is sent.
            // Decided on doubles, before anything becomes an integer.
            const double correction = num::RoundHalfEven(kDacCountsPerMa * static_cast<double>(d.target - x));
            const double corrected = static_cast<double>(ValLong) + correction;
            if (!std::isfinite(x)) {
                Warn(LangText[235]);
            } else if (d.lower < x && x < d.upper) {
                CalEntryValue = x;
                *d.result = ValLong;
                ++CalStep;
            } else if (!(corrected >= kDacLowest && corrected <= kDacHighest)) {
                Warn(LangText[235]);
            } else {
                CalEntryValue = x;
                DacCorrection = static_cast<std::int32_t>(correction);
                ValWord = static_cast<std::int32_t>(corrected);
                SendDac(d.correctedShort);
            }
        } else {
            // Not a number (letters, an empty box, inf, nan, beyond double): said so, and the
            // count in force goes again, so the next reading answers for it.
            Warn(LangErr[49]);
            SendDac(false);
        }
    }
    if (CommError != 0)
        CalAbort = -1;
}

} // namespace

// ---- reference values -------------------------------------------------------------------------

CalRefFileResult Read_CalRefFile(const QString& path)
{
    CalRefFileResult r;
    if (!QFileInfo::exists(path))
        return r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.ok = false;
        return r;
    }
    const QStringList lines = TextLines(cp1252::Decode(f.readAll()));
    for (int i = 0; i < kRefLines; ++i) {
        const int lineNo = i + 1;
        const std::optional<float> v = i < lines.size() ? RefValue(lines.at(i), lineNo) : std::nullopt;
        if (!v) {
            r.ok = false;
            r.line = lineNo;
            return r;
        }
        r.values[static_cast<std::size_t>(i)] = *v;
    }
    return r;
}

QString CalRef_ErrorText(const QString& path, int line)
{
    QString text = LangText[233] + QLatin1Char('\n') + QDir::toNativeSeparators(path);
    if (line > 0)
        text += QLatin1Char('\n') + LangText[234] + QLatin1Char(' ') + QString::number(line);
    return text;
}

// ---- opening ----------------------------------------------------------------------------------

void Torn_ConfirmCalibration() { Confirm_BasicCalibration(platform::Information); }

void Torn_LoadCalRefs()
{
    const QString path = CalRef_FilePath();
    const CalRefFileResult r = Read_CalRefFile(path);
    if (!r.ok) {
        // A reference of 0 or a value that is no number would make every scaled value wrong.
        form_main::SetMouseTo0();
        Warn(CalRef_ErrorText(path, r.line));
        platform::SetBusy(true);
        CalAbort = -1;
        return;
    }
    CalRef = r.values;
}

void Torn_SetCalFilter()
{
    Send_FixedFrame(kFrameI);
    WriteImage[kFilterByte] = kCalFilterCode;
    Write_BlockB(kFilterByte, 4);
    Send_FixedFrame(kFrameJ);
    Send_FixedFrame(kFrameEndWrite);
}

void Torn_EnterCalMode()
{
    SendLong(kFrameConfigMode);
    if (CommError == 0)
        SendLong(kFrameCalMode);
    if (CommError != 0)
        CalAbort = -1;
}

// ---- steps ------------------------------------------------------------------------------------

void Torn_CalCjc()
{
    AskEntry(LangCtrlText[93], CalTermTemp_Label());
    if (InputCancelled == -1) {
        Send_FixedFrame(kFrameCancelStep);
        CalAbort = -1;
    } else {
        bool rejected = false;
        if (const std::optional<float> typed = TypedSingle()) {
            float t = *typed;
            if (IsDegF())
                t = static_cast<float>(DegFToC(t));
            CalEntryValue = t;
            if (!CalTermTemp_Accepted(t)) {
                Warn(CalTermTemp_RangeText());
                rejected = true;
            }
        } else {
            Warn(LangErr[49]);
            rejected = true;
        }
        if (rejected) {
            LoadFrame('a', QString::fromLatin1(kWordCjcRejected));
            SendLong();
        } else {
            const bool offset = TransVersion >= kFirstVersionWithSetA;
            bool failed = false;
            const std::int64_t sum = MeasureSum(offset ? kWordCjc : kWordCjcBefore14, failed, [offset](std::int32_t v) {
                return std::int64_t{v} - (offset ? kCjcOffset : 0);
            });
            if (failed) {
                // Readings cut short by a failed exchange are no measurement: CalCjc keeps its value.
                CalAbort = -1;
            } else {
                CalCjc = Torn_CalAverage(sum);
                if (CalCjc < kCjcLowest) {
                    Warn(LangText[198]);
                    CalMsgAnswer = 1;
                    return;
                }
                CalTemp = CalEntryValue;
                ++CalStep;
            }
        }
    }
    if (CommError != 0)
        CalAbort = -1;
    CalMsgAnswer = 1;
}

void Torn_CalZeroOhm() { RunMeasureStep(1); }
void Torn_CalResB100() { RunMeasureStep(2); }
void Torn_CalResA100() { RunMeasureStep(3); }
void Torn_CalResB200() { RunMeasureStep(4); }
void Torn_CalResA200() { RunMeasureStep(5); }
void Torn_CalResB400() { RunMeasureStep(6); }
void Torn_CalResA400() { RunMeasureStep(7); }
void Torn_CalResB800() { RunMeasureStep(8); }
void Torn_CalResA800() { RunMeasureStep(9); }
void Torn_CalResB1600() { RunMeasureStep(10); }
void Torn_CalResA1600() { RunMeasureStep(11); }
void Torn_CalResB3200() { RunMeasureStep(12); }
void Torn_CalResA3200() { RunMeasureStep(13); }
void Torn_CalZeroMv() { RunMeasureStep(14); }
void Torn_CalMv35() { RunMeasureStep(15); }
void Torn_CalMv70() { RunMeasureStep(16); }
void Torn_CalMv140() { RunMeasureStep(17); }
void Torn_CalMv280() { RunMeasureStep(18); }
void Torn_CalMv560() { RunMeasureStep(19); }
void Torn_CalDac4() { RunDacStep(kDac4); }
void Torn_CalDac20() { RunDacStep(kDac20); }

TornCalStepFn Torn_CalStepRoutine(int step)
{
    static constexpr TornCalStepFn kRoutines[kTornCalSteps] = {
        &Torn_CalCjc,      &Torn_CalZeroOhm,  &Torn_CalResB100,  &Torn_CalResA100, &Torn_CalResB200, &Torn_CalResA200,
        &Torn_CalResB400,  &Torn_CalResA400,  &Torn_CalResB800,  &Torn_CalResA800, &Torn_CalResB1600,
        &Torn_CalResA1600, &Torn_CalResB3200, &Torn_CalResA3200, &Torn_CalZeroMv,  &Torn_CalMv35,
        &Torn_CalMv70,     &Torn_CalMv140,    &Torn_CalMv280,    &Torn_CalMv560,   &Torn_CalDac4,
        &Torn_CalDac20,
    };
    if (step < 0 || step >= kTornCalSteps)
        return nullptr;
    return kRoutines[step];
}

// ---- arithmetic -------------------------------------------------------------------------------

std::int32_t Torn_CalAverage(std::int64_t sum)
{
    return num::ToInt32(static_cast<double>(sum) / kReadings);
}

TornCalValue Torn_CalScaled(int step, std::int32_t average)
{
    const MeasureStep* s = MeasureStepOf(step);
    if (!s)
        return {};
    const float ref = CalRef[static_cast<std::size_t>(s->ref)];
    const std::int64_t avg = average;
    double v = 0;
    switch (s->scale) {
    case Scale::Average: v = static_cast<double>(avg); break;
    case Scale::Ratio: v = Divided(avg * s->nominal, ref); break;
    case Scale::Double3200: v = Divided(2 * avg * s->nominal, ref); break;
    case Scale::Mv560: {
        const double e = num::RoundHalfEven(static_cast<double>(avg * 560) / 500.0);
        // e stays within 2^33 for any 32-bit average: exact as a 64-bit whole number.
        v = Divided(static_cast<std::int64_t>(e) * 500, ref);
        break;
    }
    }
    TornCalValue r;
    r.fits = v >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
             v <= static_cast<double>(std::numeric_limits<std::int32_t>::max());
    r.stored = num::ToInt32(v);
    return r;
}

bool Torn_CalAccepted(int step, const TornCalValue& value)
{
    const MeasureStep* s = MeasureStepOf(step);
    if (!s || !value.fits)
        return false;
    const std::int32_t lowest = s->expected != 0 ? WindowEnd(s->expected, 85) : s->lowest;
    const std::int32_t highest = s->expected != 0 ? WindowEnd(s->expected, 115) : s->highest;
    return lowest <= value.stored && value.stored <= highest;
}

void Reset_TornCalibState()
{
    CalRef = {};
    CalStep = 0;
}

} // namespace calvex
