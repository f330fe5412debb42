#include "gen1/ulvo_calib.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/numeric.h"
#include "core/shared_state.h"
#include "dialogs/input_dialog.h"
#include "gen1/ulvo_frames.h"
#include "gen1/ulvo_image.h"
#include "gen1/ulvo_params.h"
#include "link/codecs.h"
#include "link/frames.h"
#include "link/identify.h"
#include "link/transfer_state.h"
#include "platform/platform.h"

#include <cmath>
#include <optional>

namespace calvex {

namespace {

// Fixed frames of the calibration mode.
constexpr char kFrame60Hz[] = ":A00A4000000005C!";
constexpr char kFrame50Hz[] = ":A00A4010000005B!";
constexpr char kFrameCalMode[] = ":K00000000000000!";
constexpr char kFrameCancelStep[] = ":Q00000000000000!";
constexpr char kFrameA4Model3[] = ":a40006414000048!";
constexpr char kFrameA4[] = ":a40006414300018!";
constexpr char kFrameA0[] = ":a00004656300034!";
constexpr char kFrameA1[] = ":a10004757300022!";
constexpr char kFrameA2[] = ":a20004454300018!";
constexpr char kFrameAB[] = ":aB00044541000A8!";
constexpr char kFrameStepF[] = ":f00000000000000!"; // not the end of configuration ":F"
constexpr char kFrameA3[] = ":a30005616300034!";
constexpr char kFrameA3AfterF[] = ":a30005616000064!";
constexpr char kFrameA9[] = ":a900076163000B4!";
constexpr char kFrameAA[] = ":aA0000717300012!";
constexpr char kFrameA6[] = ":a60005616000034!";
constexpr char kFrameA7[] = ":a70005717000022!";
constexpr char kFrameA8[] = ":a80005414000018!";
constexpr char kFrameA5[] = ":a50002414000078!";
constexpr char kFrameA5Model4[] = ":a50002414300048!";
constexpr char kFrameA5Measure[] = ":a00002414300098!";
constexpr char kFrameTrim4mARotary[] = ":g1000000C0000E4!";
constexpr char kFrameTrim4mA[] = ":g1000000C3000B4!";

// The DAC values that start the 20 mA, 2 V and 10 V trims, and the 4 mA trim of model 4.
constexpr std::int32_t kDacStart20mA = 0xD700;
constexpr std::int32_t kDacStart2V = 0x3E00;
constexpr std::int32_t kDacStart10V = 0xDF00;
constexpr std::int32_t kDacStart4mAModel4 = 0x303C00;

// The cold-junction window of step a4 and the reading window of a5 (bounds accepted).
constexpr int kCjcLower = 30000, kCjcUpper = 58000;
constexpr int kCjcLowerRotary = 42000, kCjcUpperRotary = 90000;
constexpr int kA5Lower = 42000, kA5Upper = 78000;

int Model() { return TransConf.TransType; }
bool Rotary() { return Ulvo_IsRotaryModel(Model()); }

// Sends the frame built in SendBuf; a failure aborts the run.
void SendOrAbort()
{
    SendFrame();
    if (CommError != 0)
        CalAbort = -1;
}
// Sends a fixed frame; a failure aborts the run.
void SendOrAbort(const char* frame)
{
    if (!Send_FixedFrame(frame))
        CalAbort = -1;
}

// Builds the frame letter + address + the DAC value (three bytes, low first, then "00") into
// SendBuf.
void LoadDacFrame(char letter, const char* address, std::int32_t dac)
{
    AddrField = QString::fromLatin1(address);
    ValLong = dac;
    Put_Long24Hex();
    DataField = HexField;
    Assemble_Frame(letter);
}

// The signed 24-bit value of data bytes 1..3 of the last reply (0 for a missing reply).
std::int32_t ReplyReading()
{
    const FrameReply r = Parse_Reply(ReplyBuf);
    std::int32_t v = r.data[0] | (r.data[1] << 8) | (r.data[2] << 16);
    if (v >= 0x800000)
        v -= 0x1000000;
    return v;
}

// The step's own frame twice; the reading of the second reply. Nothing when an exchange failed:
// the first failure ends it, with CommError -1 left for the step loop.
std::optional<std::int32_t> MeasureTwice(const char* frame)
{
    if (!Send_FixedFrame(frame) || !Send_FixedFrame(frame))
        return std::nullopt;
    return ReplyReading();
}

// An OK/Cancel instruction box of the calibration; CalMsgAnswer := the answer.
void Prompt(const QString& text)
{
    CalMsgAnswer = static_cast<std::int16_t>(
        platform::MsgBox(text, platform::OkCancel | platform::Information, LangCtrlText[93]));
}

void Warn(const QString& text) { platform::MsgBox(text, platform::Exclamation); }

// The entry dialog of a4 and the trims: caption, label " " + text + ":", empty entry box.
void AskEntry(const QString& caption, const QString& label)
{
    InputRequest request;
    request.caption = caption;
    request.prompt = QStringLiteral(" ") + label + QStringLiteral(":");
    Show_Input(request);
}


// ---- measuring steps ---------------------------------------------------------------------------

using Text = QString (*)();
struct NextStep {
    Text prompt; // nullptr: no box, CalMsgAnswer keeps its value
    const char* frame;
};

struct MeasureStep {
    const char* frame;
    int lower, upper;             // models other than 0 and 10
    int lowerRotary, upperRotary; // models 0 and 10
    std::int32_t CalConstRec::*member;
    Text againPrompt;             // the box for the same reference after a rejected reading
    NextStep (*next)();
};

QString Err44() { return LangErr[44]; }
QString Err45() { return LangErr[45]; }
QString Err46() { return LangErr[46]; }
QString Err47() { return LangErr[47]; }
QString Err77() { return LangErr[77]; }
QString Volt0() { return LangVoltCal[0]; }
QString Volt1() { return LangVoltCal[1]; }
QString Volt4() { return LangVoltCal[4]; }
QString Msg30() { return LangMsg[30]; }
QString Msg31() { return LangMsg[31]; }
QString Msg32() { return LangMsg[32]; }

NextStep AfterA2()
{
    if (Model() == 4)
        return {&Volt4, kFrameAB};
    if (Rotary())
        return {&Err77, kFrameStepF};
    return {&Err47, kFrameA3};
}
NextStep AfterA3()
{
    if (Rotary())
        return {nullptr, kFrameTrim4mARotary};
    if (Model() == 4)
        return {&Volt0, kFrameA9};
    return {nullptr, kFrameA5};
}

const MeasureStep kA0{kFrameA0, 30000, 65000, 42000, 70000, &CalConstRec::Cnt100R, &Err44,
                      [] { return NextStep{&Err45, kFrameA1}; }};
const MeasureStep kA1{kFrameA1, 18000, 34000, 36000, 64000, &CalConstRec::Cnt200R, &Err45,
                      [] { return NextStep{&Err46, kFrameA2}; }};
const MeasureStep kA2{kFrameA2, 25000, 46000, 40000, 68000, &CalConstRec::Cnt1000R, &Err46, &AfterA2};
const MeasureStep kAB{kFrameAB, 25000, 46000, 40000, 68000, &CalConstRec::Cnt5000R, &Volt4,
                      [] { return NextStep{&Err47, kFrameA3}; }};
const MeasureStep kF{kFrameStepF, 10000, 68000, 37000, 80000, &CalConstRec::Cnt20mA, &Err77,
                     [] { return NextStep{&Err47, kFrameA3AfterF}; }};
const MeasureStep kA3{kFrameA3, 42000, 80000, 58000, 92000, &CalConstRec::Cnt50mV, &Err47, &AfterA3};
const MeasureStep kA9{kFrameA9, 42000, 80000, 42000, 80000, &CalConstRec::Cnt5V, &Volt0,
                      [] { return NextStep{&Volt1, kFrameAA}; }};
const MeasureStep kAA{kFrameAA, 42000, 80000, 42000, 80000, &CalConstRec::Cnt20mA, &Volt1,
                      [] { return NextStep{nullptr, kFrameA5Model4}; }};
const MeasureStep kA6{kFrameA6, 30000, 56000, 30000, 56000, &CalConstRec::Cnt4mA, &Msg30,
                      [] { return NextStep{&Msg31, kFrameA7}; }};
const MeasureStep kA7{kFrameA7, 18000, 34000, 18000, 34000, &CalConstRec::Cnt8mA, &Msg31,
                      [] { return NextStep{&Msg32, kFrameA8}; }};
const MeasureStep kA8{kFrameA8, 25000, 46000, 25000, 46000, &CalConstRec::Cnt40mA, &Msg32,
                      [] { return NextStep{nullptr, kFrameA5}; }};

// A reading inside the model's window (both bounds excluded) moves on to the next reference;
// otherwise the warning and the same reference again. A failed exchange is no reading: the step
// stores nothing, asks for nothing and sends nothing more, and the run ends on the CommError it
// leaves.
void RunMeasureStep(const MeasureStep& s)
{
    const int lower = Rotary() ? s.lowerRotary : s.lower;
    const int upper = Rotary() ? s.upperRotary : s.upper;
    const std::optional<std::int32_t> x = MeasureTwice(s.frame);
    if (!x) {
        CalAbort = -1;
        return;
    }
    CalConst.*s.member = *x;
    const char* nextFrame = s.frame;
    if (lower < *x && *x < upper) {
        const NextStep n = s.next();
        if (n.prompt)
            Prompt(n.prompt());
        nextFrame = n.frame;
    } else {
        Warn(LangErr[76]);
        Prompt(s.againPrompt());
    }
    SendOrAbort(nextFrame);
}

// ---- trims -------------------------------------------------------------------------------------

struct TrimStep {
    Text caption;
    char letter;
    const char* address;        // of the next attempt's frame
    float lower, upper;         // accepted range of the typed value
    bool boundsAccepted;
    float target;
    double countsPerUnit;       // correction factor on models other than 4
    double countsPerUnitModel4;
    bool warnNotNumeric;        // LangErr[49] before the same value is sent again
    void (*accept)(std::int32_t dac); // stores the value, loads the next frame or ends the loop
};

QString Ctrl91() { return LangCtrlText[91]; }
QString Ctrl92() { return LangCtrlText[92]; }
QString VoltOut12() { return LangVoltOut[12]; }
QString VoltOut13() { return LangVoltOut[13]; }

// ValLong's low 16 bits, as the transmitter keeps its current-output points.
std::int32_t Low16(std::int32_t v)
{
    ValLong = v;
    Keep_Low16();
    return ValLong;
}

// An accepted trim whose next frame starts another trim; a failure of that frame ends the run,
// since the next trim would start from a reply that did not come.
void Accept4mA(std::int32_t v)
{
    CalConst.Dac4mA = Low16(v);
    LoadDacFrame('g', "0000", kDacStart20mA);
    SendOrAbort();
}
void Accept20mA(std::int32_t v)
{
    CalConst.Dac20mA = Low16(v);
    if (Model() == 4) {
        LoadDacFrame('e', "2000", kDacStart2V);
        SendOrAbort();
    } else {
        CalLoopDone = -1;
    }
}
void Accept2V(std::int32_t v)
{
    CalConst.Dac2V = v;
    LoadDacFrame('e', "3000", kDacStart10V);
    SendOrAbort();
}
void Accept10V(std::int32_t v)
{
    CalConst.Dac10V = v;
    CalLoopDone = -1;
}

const TrimStep kTrim4mA{&Ctrl91, 'g', "1000", 3.997f, 4.003f, false, 4.0f, 3000, 2400, true, &Accept4mA};
const TrimStep kTrim20mA{&Ctrl92, 'g', "0000", 19.997f, 20.003f, true, 20.0f, 2400, 2400, true, &Accept20mA};
const TrimStep kTrim2V{&VoltOut12, 'e', "2000", 1.997f, 2.003f, false, 2.0f, 6000, 6000, true, &Accept2V};
const TrimStep kTrim10V{&VoltOut13, 'e', "3000", 9.997f, 10.003f, false, 10.0f, 6000, 6000, true, &Accept10V};

// The typed value is compared in single precision, as it is kept (CalEntryValue): a typed 4.003
// is exactly the bound and so outside the open range.
bool TrimAccepted(const TrimStep& s, float x)
{
    return s.boundsAccepted ? (s.lower <= x && x <= s.upper) : (s.lower < x && x < s.upper);
}

// The correction of a typed reading that the output can take: the DAC is the value's low 16 bits
// (the byte above them is not the DAC's), so the corrected count must stay inside 0..65535.
// Nothing for a reading beyond single precision or too far from the target; all of it is decided
// on doubles, before anything becomes an integer.
std::optional<double> UsableCorrection(const TrimStep& s, std::int32_t v, double typed)
{
    const float x = static_cast<float>(typed);
    if (!std::isfinite(x))
        return std::nullopt;
    const double correction =
        (s.target - static_cast<double>(x)) * (Model() == 4 ? s.countsPerUnitModel4 : s.countsPerUnit);
    const double dac = num::RoundHalfEven(static_cast<double>(v & 0xFFFF) + correction);
    if (!(dac >= 0.0 && dac <= 65535.0))
        return std::nullopt;
    return correction;
}

void RunTrimStep(const TrimStep& s)
{
    for (;;) {
        AskEntry(s.caption(), LangCtrlText[90]);
        std::int32_t v = ReplyReading(); // the DAC value being tried: the last reply echoes it
        if (InputCancelled != 0) {
            SendOrAbort(kFrameCancelStep);
            CalAbort = -1;
            return;
        }
        const std::optional<double> typed = Parse_Number(InputText);
        if (!typed) {
            if (s.warnNotNumeric)
                Warn(LangErr[49]);
        } else if (TrimAccepted(s, static_cast<float>(*typed))) {
            CalEntryValue = static_cast<float>(*typed);
            s.accept(v);
            return;
        } else if (const std::optional<double> correction = UsableCorrection(s, v, *typed)) {
            CalEntryValue = static_cast<float>(*typed);
            DacCorrection = *correction;
            v = num::ToInt32(static_cast<double>(v) + DacCorrection);
        } else {
            // A reading the output cannot be corrected by: said so, asked again, nothing sent.
            Warn(LangText[235]);
            continue;
        }
        LoadDacFrame(s.letter, s.address, v);
        SendOrAbort();
        return;
    }
}

} // namespace

void Ulvo_ConfirmCalibration()
{
    Confirm_BasicCalibration(platform::Question);
    if (CalProceed != -1)
        return;
    if (Rotary()) {
        if (AppSettings.FiftyHz == 0)
            Send_FixedFrame(kFrame60Hz);
        else if (AppSettings.FiftyHz == 1)
            Send_FixedFrame(kFrame50Hz);
    }
}

void Ulvo_StartCalibration()
{
    Send_FixedFrame(kFrameCalibEnable);
    bool ok = Send_FixedFrame(kFrameG);
    if (ok)
        ok = Send_FixedFrame(kFrameCalMode);
    if (ok)
        ok = Send_FixedFrame(Model() == 3 ? kFrameA4Model3 : kFrameA4);
    if (!ok)
        CalAbort = -1;
}

void CalStep_A4()
{
    const bool rotary = Rotary();
    AskEntry(LangCtrlText[93], CalTermTemp_Label());
    if (InputCancelled != 0) {
        CalAbort = -1;
        SendOrAbort(kFrameCancelStep);
        return;
    }
    const std::optional<double> typed = Parse_Number(InputText);
    if (!typed) {
        Warn(LangErr[49]);
        CalMsgAnswer = 1; // the step is asked again, like every other rejected step
        SendOrAbort(kFrameA4);
        return;
    }
    double t = *typed;
    if (IsDegF())
        t = DegFToC(t);
    CalEntryValue = static_cast<float>(t);
    const float temp = CalEntryValue;
    if (!CalTermTemp_Accepted(temp)) {
        Warn(CalTermTemp_RangeText());
        CalMsgAnswer = 1;
        SendOrAbort(kFrameA4);
        return;
    }
    // From here on a failed exchange ends the step at once, with CommError -1 for the step loop.
    const std::optional<std::int32_t> cjc = MeasureTwice(kFrameA4);
    if (!cjc) {
        CalAbort = -1;
        return;
    }
    CalConst.CntCjc = *cjc;
    const int lower = rotary ? kCjcLowerRotary : kCjcLower;
    const int upper = rotary ? kCjcUpperRotary : kCjcUpper;
    if (*cjc < lower || *cjc > upper)
        CalAbort = -1;
    CalConst.CalTermTemp = temp;
    const bool model3 = Model() == 3;
    const char* next = model3 ? kFrameA6 : kFrameA0;
    if (!Send_FixedFrame(next)) {
        CalAbort = -1;
        return;
    }
    Prompt(model3 ? LangMsg[30] : LangErr[44]);
    if (CalMsgAnswer != platform::AnsOk)
        CalAbort = -1;
    // The next step's frame once more, then as the step's last frame: three times in all.
    if (!Send_FixedFrame(next)) {
        CalAbort = -1;
        return;
    }
    SendOrAbort(next);
}

void CalStep_A0() { RunMeasureStep(kA0); }
void CalStep_A1() { RunMeasureStep(kA1); }
void CalStep_A2() { RunMeasureStep(kA2); }
void CalStep_AB() { RunMeasureStep(kAB); }
void CalStep_F() { RunMeasureStep(kF); }
void CalStep_A3() { RunMeasureStep(kA3); }
void CalStep_A9() { RunMeasureStep(kA9); }
void CalStep_AA() { RunMeasureStep(kAA); }
void CalStep_A6() { RunMeasureStep(kA6); }
void CalStep_A7() { RunMeasureStep(kA7); }
void CalStep_A8() { RunMeasureStep(kA8); }

void CalStep_A5()
{
    const std::optional<std::int32_t> x = MeasureTwice(kFrameA5Measure);
    if (!x) {
        CalAbort = -1;
        return;
    }
    CalConst.CntA5 = *x;
    if (*x < kA5Lower || *x > kA5Upper)
        CalAbort = -1;
    if (Model() == 4) {
        LoadDacFrame('g', "1000", kDacStart4mAModel4);
        SendOrAbort();
    } else {
        SendOrAbort(kFrameTrim4mA);
    }
}

void CalStep_Trim4mA() { RunTrimStep(kTrim4mA); }
void CalStep_Trim20mA() { RunTrimStep(kTrim20mA); }
void CalStep_Trim2V() { RunTrimStep(kTrim2V); }
void CalStep_Trim10V() { RunTrimStep(kTrim10V); }

} // namespace calvex
