/*
 * Reads live values from a first-generation transmitter into LiveValues and TransConf, and turns
 * raw counts into display values. Each public read holds its KeepOnCommFailure guard for its whole
 * body, clears CommError, sends its frames through one CommSequence and ends with Finish. The full
 * reads fetch the scale, the ranges, the output calibration points, the 25/50-degree counts and
 * the custom-linearization breakpoints. The short reads (Ulvo_ReadInpOut, Ulvo_ReadInput) fetch
 * only the raw, DAC and CJC counts and reuse those earlier results. Raw input counts span 0..60000
 * over the scale, and DAC counts map onto 4..20 mA or 2..10 V.
 */
#include "gen1/ulvo_live.h"

#include "core/shared_state.h"
#include "curves/sensor_signal.h"
#include "gen1/ulvo_frames.h"
#include "gen1/ulvo_image.h"
#include "gen1/ulvo_read.h"
#include "link/codecs.h"
#include "link/frames.h"
#include "link/keep_on_failure.h"
#include "link/identify.h"
#include "link/live_values.h"
#include "link/memory_image.h"
#include "link/sequence.h"

#include <cmath>

namespace calvex {

// Custom-linearization breakpoints as raw counts, from working registers C 202..215 with the low
// byte first. ReadCustomLin fills them, and Apply_CustomLin uses them in later short reads until
// Reset_UlvoLiveState clears them.
std::array<std::int32_t, 7> CustLinBreak{};

namespace {

bool IsRotaryModel() { return Ulvo_IsRotaryModel(TransConf.TransType); }

// For the length of a read: what it refreshes, put back when it ends with CommError set.
auto KeepOnFailedRead() { return KeepOnCommFailure(LiveValues, CustLinBreak, TransConf); }

// The frames of the registers whose address differs on the rotary-switch models.
const char* RawFrame() { return IsRotaryModel() ? ":C00770000000089!" : ":C003A00000000C6!"; }
const char* DacFrame() { return IsRotaryModel() ? ":C003200000000CE!" : ":C003100000000CF!"; }
const char* CjcSignalFrame() { return IsRotaryModel() ? ":C00890000000077!" : ":C00F90000000007!"; }
const char* CjcOffsetFrame() { return IsRotaryModel() ? ":C008C0000000074!" : ":C00FC0000000004!"; }
const char* StatusFrame() { return IsRotaryModel() ? ":C004200000000BE!" : ":C003900000000C7!"; }
constexpr char kCjc25Frame[] = ":C00EA0000000016!";
constexpr char kCjc50Frame[] = ":C00ED0000000013!";
constexpr char kIsolationFrame[] = ":C00C3000000003D!";
constexpr char kInpTypeFrame[] = ":C00B3000000004D!";
constexpr char kScaleStartFrame[] = ":C00B4000000004C!";
constexpr char kScaleEndFrame[] = ":C00B70000000049!";

// A signed 24-bit reply into dest; dest kept when the exchange failed.
bool ReadLong(CommSequence& seq, const char* frame, double& dest)
{
    if (!seq.Send(frame))
        return false;
    Get_ReplyLong24();
    dest = ValLong;
    return true;
}

bool ReadFloat(CommSequence& seq, const char* frame, double& dest)
{
    // Same contract as ReadLong, for a float reply taken from RxFloat.
    if (!seq.Send(frame))
        return false;
    Get_ReplyFloat();
    dest = RxFloat;
    return true;
}

// Status flags from the status byte and the isolation byte (step of both status reads).
void SetStatusFlags(int status, std::int16_t trueBroken, std::int16_t trueAlarm)
{
    // Bits 1 and 3 always mean a broken sensor. With isolation monitoring off, bit 2 counts as
    // broken too; with it on, a clear bit 2 raises the isolation alarm. LowIsoAlarm is left
    // unchanged when monitoring is off.
    const bool b1 = (status >> 1) & 1, b2 = (status >> 2) & 1, b3 = (status >> 3) & 1;
    if (LiveValues.LowIsoMonitor != 0) {
        LiveValues.SensorBroken = (b1 || b3) ? trueBroken : 0;
        LiveValues.LowIsoAlarm = !b2 ? trueAlarm : 0;
    } else {
        LiveValues.SensorBroken = (b1 || b2 || b3) ? trueBroken : 0;
    }
}

// Status frame, then isolation frame; the flags only when both went through.
void ReadStatus(CommSequence& seq, std::int16_t trueBroken, std::int16_t trueAlarm)
{
    int status = 0;
    if (seq.Send(StatusFrame())) {
        Get_ReplyBytes();
        status = RxByte1;
    }
    // Taken from CommError, so a failure earlier in the same sequence also withholds the flags.
    const bool statusOk = CommError == 0;
    const bool isoOk = seq.Send(kIsolationFrame);
    Get_ReplyBytes();
    // Bit 0 of the isolation byte sets LowIsoMonitor before SetStatusFlags reads it.
    LiveValues.LowIsoMonitor = static_cast<std::int16_t>(RxByte1 & 1);
    if (statusOk && isoOk)
        SetStatusFlags(status, trueBroken, trueAlarm);
}

// The scale of a read and its tolerance band (0: no validity test).
struct Scale {
    // band is a fraction of hi - lo: 0.05 accepts values up to 5% of the span beyond either end.
    double lo = 0, hi = 0, band = 0;
};

// The sensor signals at the two ends of the input scale (taken as temperatures).
void SignalEnds(double& lo, double& hi)
{
    // The ends are held in the display unit, but Calc_SensorSignalRead is given degrees C, so degF
    // ends are converted first.
    double a = LiveValues.LiveInputMin, b = LiveValues.LiveInputMax;
    if (IsDegF()) {
        a = DegFToC(a);
        b = DegFToC(b);
    }
    lo = Calc_SensorSignalRead(static_cast<float>(a));
    hi = Calc_SensorSignalRead(static_cast<float>(b));
}

Scale InputScale(double band) { return {LiveValues.LiveInputMin, LiveValues.LiveInputMax, band}; }
Scale EngScale(double band, bool setEnds)
{
    // With setEnds, the displayed scale ends become the engineering range, so later short reads
    // map onto it as well.
    if (setEnds) {
        LiveValues.LiveInputMin = TransConf.EngMin;
        LiveValues.LiveInputMax = TransConf.EngMax;
    }
    return {TransConf.EngMin, TransConf.EngMax, band};
}
Scale SignalScale(double band, bool setEnds)
{
    Scale s;
    SignalEnds(s.lo, s.hi);
    s.band = band;
    if (setEnds) {
        LiveValues.LiveInputMin = s.lo;
        LiveValues.LiveInputMax = s.hi;
    }
    return s;
}

enum class Read { InpOutFull, InputFull, Input };

Scale ChooseScale(Read r)
{
    // Electrical inputs use the input scale when LinType is 1 or 2 and the engineering range
    // otherwise; in InpOutFull, type 30 takes the input scale only for LinType 1. Type 16 always
    // uses the engineering range. Other inputs use the sensor-signal ends with LinType 1 or 2 and
    // the input scale otherwise. InpOutFull sets no band; InputFull and Input set 5%, except 1%
    // for an unlinearized input on its own scale in InputFull.
    const int t = TransConf.InpType;
    const bool lin12 = TransConf.LinType == 1 || TransConf.LinType == 2;
    switch (r) {
    case Read::InpOutFull:
        if (t == 30)
            return TransConf.LinType == 1 ? InputScale(0) : EngScale(0, true);
        if (InpTypeCode::IsElectrical(t))
            return lin12 ? InputScale(0) : EngScale(0, true);
        if (t == 16)
            return EngScale(0, true);
        return lin12 ? SignalScale(0, true) : InputScale(0);
    case Read::InputFull:
        if (InpTypeCode::IsElectrical(t))
            return lin12 ? InputScale(0.05) : EngScale(0.05, true);
        if (t == 16)
            return EngScale(0.05, false);
        return lin12 ? SignalScale(0.05, true) : InputScale(0.01);
    case Read::Input:
        if (InpTypeCode::IsElectrical(t))
            return lin12 ? InputScale(0.05) : EngScale(0.05, false);
        if (t == 16)
            return EngScale(0.05, false);
        // The same ends as InputScale, rounded to float precision.
        if (lin12)
            return {static_cast<float>(LiveValues.LiveInputMin), static_cast<float>(LiveValues.LiveInputMax), 0.05};
        return InputScale(0.05);
    }
    return InputScale(0.05);
}

// LiveInputValue on the scale, and InputInvalid when the scale has a band.
void SetInputValue(const Scale& s, bool mapped)
{
    // Example: lo 0, hi 100 and raw 30000 give 50. With band 0.05 the margin is 5, so values above
    // 105 or below -5 set InputInvalid. A non-finite result keeps the previous LiveInputValue and,
    // when a band is set, marks the input invalid.
    const double v = s.lo + (s.hi - s.lo) * LiveValues.LiveRawCount / 60000;
    if (std::isfinite(v))
        LiveValues.LiveInputValue = v;
    if (s.band > 0) {
        const double margin = s.band * (s.hi - s.lo);
        const bool outside = v > s.hi + margin || v < s.lo - margin || !std::isfinite(v);
        LiveValues.InputInvalid = outside ? -1 : 0;
    }
    // A rejected custom linearization marks the input invalid even with band 0.
    if (!mapped)
        LiveValues.InputInvalid = -1;
}

void SetOutputValue()
{
    LiveValues.LiveOutputValue =
        Live_Output(LiveValues.LiveDacNow, LiveValues.LiveDacLow, LiveValues.LiveDacHigh, LiveValues.LiveOutIsCurrent == -1);
}

void SetTerminalTemp()
{
    float t = 0;
    // TerminalTemp keeps its previous value when the 25 and 50 degree counts are equal or the
    // result is not finite.
    if (Live_TerminalTemp(LiveValues.LiveCjcSignal, LiveValues.LiveCjcOffset, LiveValues.LiveCjcAt25,
                          LiveValues.LiveCjcAt50, t))
        LiveValues.TerminalTemp = t;
}

// Input type and scale ends (step shared by both set-up reads).
void ReadScale(CommSequence& seq)
{
    // A nonzero switch on a rotary model fixes the input type and range. The scale then comes from
    // Decode_RotarySwitch, and the type and scale frames are not sent.
    if (seq.Send(kRotarySwitchRequest)) {
        Get_ReplyBytes();
        TransConf.RotarySwitch = RxByte1;
    }
    if (IsRotaryModel() && TransConf.RotarySwitch != 0) {
        Decode_RotarySwitch();
        LiveValues.LiveInputMin = TransConf.InpMin;
        LiveValues.LiveInputMax = TransConf.InpMax;
        return;
    }
    if (seq.Send(kInpTypeFrame)) {
        Get_ReplyBytes();
        TransConf.InpType = RxByte1;
    }
    ReadFloat(seq, kScaleStartFrame, LiveValues.LiveInputMin);
    const int code = TransConf.FormatCode;
    if (code == 30 || (code == 31 && IsRotaryModel())) {
        ReadFloat(seq, kScaleEndFrame, LiveValues.LiveInputMax);
    } else {
        seq.Send(kFrameI);
        if (Read_BlockD(136, 4) && seq.Note())
            LiveValues.LiveInputMax = Get_FloatImage(UlvoMap::kRangeMaxRead);
        seq.Note();
        seq.Send(kFrameJ);
    }
}

// The degF display of the scale ends (temperature inputs only).
void ScaleToDisplayUnit()
{
    const int t = TransConf.InpType;
    if (!IsInputInDegF(t))
        return;
    LiveValues.LiveInputMin = DegCToF(LiveValues.LiveInputMin);
    LiveValues.LiveInputMax = DegCToF(LiveValues.LiveInputMax);
}

// Engineering unit and range from D 180.. (type 16 in the display unit).
void TakeEngRange()
{
    // EngUnit is the single byte at D 183. The floats at 184 and 187 are converted with DegCToF
    // when IsCustomTcInDegF holds.
    TransConf.EngUnit = static_cast<std::int16_t>(ReadImageAt(183));
    double lo = Get_FloatImage(184), hi = Get_FloatImage(187);
    if (IsCustomTcInDegF(TransConf.InpType)) {
        lo = DegCToF(lo);
        hi = DegCToF(hi);
    }
    TransConf.EngMin = static_cast<float>(lo);
    TransConf.EngMax = static_cast<float>(hi);
}

// Working byte C 194: CustLinActive and, when set for the listed types, the breakpoints.
bool ReadCustomLin(CommSequence& seq, bool withType30)
{
    // Returns true when seq.Note() returns false after a block read, when custom linearization is
    // off, or when the type is not listed. It returns false only when Apply_CustomLin rejects the
    // breakpoints. LiveRawCount must already hold this read's raw count, because it is remapped
    // here.
    Read_BlockC(192, 4);
    if (!seq.Note())
        return true;
    const int b194 = ReadImageAt(194);
    LiveValues.CustLinActive = static_cast<std::int16_t>((b194 >> 4) & 1);
    const int t = TransConf.InpType;
    const bool listed = t == 2 || t == 4 || t == 5 || t == 16 || (withType30 && t == 30);
    if (LiveValues.CustLinActive != 1 || !listed)
        return true;
    Read_BlockC(200, 16);
    if (!seq.Note())
        return true;
    // Little-endian words at C 202, 204, .. 214.
    for (int k = 0; k < 7; ++k)
        CustLinBreak[static_cast<std::size_t>(k)] = ReadImageAt(202 + 2 * k) + 256 * ReadImageAt(203 + 2 * k);
    return Apply_CustomLin();
}

} // namespace

bool Map_CustomLin(double x, const std::array<std::int32_t, 7>& p, double& out)
{
    // Breakpoints must rise strictly from above 0 and stay below 60000. Zero, duplicate or falling
    // values return false and leave out untouched.
    std::int32_t prev = 0;
    for (std::int32_t v : p) {
        if (v <= prev)
            return false;
        prev = v;
    }
    if (prev >= 60000)
        return false;
    // Each of the eight segments 0..p0, p0..p1, .., p6..60000 maps linearly onto 7500 counts, so
    // the result again spans 0..60000. Example: p0 = 6000, p1 = 12000 and x = 9000 give r = 1.25
    // and out = 11250 + 0 = 11250, halfway between 7500 and 15000.
    if (x <= p[0]) {
        out = x * 7500 / p[0];
        return true;
    }
    for (std::size_t k = 0; k + 1 < p.size(); ++k) {
        if (x <= p[k + 1]) {
            const double r = 7500.0 / (p[k + 1] - p[k]);
            out = x * r + (7500.0 * static_cast<double>(k + 1) - p[k] * r);
            return true;
        }
    }
    // The last segment reaches 60000 at x = 60000; a larger x extrapolates past it.
    out = 52500 + (x - p[6]) * 7500 / (60000 - p[6]);
    return true;
}

double Live_Output(double now, double low, double high, bool current)
{
    // Equal calibration points would divide by zero, so the result is 0.
    if (high == low)
        return 0;
    const double f = (now - low) / (high - low);
    // Example: now halfway between low and high gives 12 mA or 6 V, and now at low gives 4 mA or 2
    // V. Negative or non-finite results become 0.
    const double v = current ? f * 16 + 4 : f * 8 + 2;
    return (v < 0 || !std::isfinite(v)) ? 0 : v;
}

bool Live_TerminalTemp(double signal, double offset, double at25, double at50, float& out)
{
    if (at50 == at25)
        return false;
    // Linear through the counts at 25 and 50 degrees: at25 1000, at50 2000 and signal - offset
    // 1500 give 37.5.
    const float t = static_cast<float>(25 + 25 * (signal - offset - at25) / (at50 - at25));
    if (!std::isfinite(t))
        return false;
    out = t;
    return true;
}

bool Apply_CustomLin()
{
    double mapped = 0;
    // On rejection, LiveRawCount keeps the unmapped count and the input is marked invalid.
    if (!Map_CustomLin(LiveValues.LiveRawCount, CustLinBreak, mapped)) {
        LiveValues.InputInvalid = -1;
        return false;
    }
    LiveValues.LiveRawCount = mapped;
    return true;
}

void Ulvo_ReadSensorStatus()
{
    const auto keep = KeepOnFailedRead();
    CommError = 0;
    CommSequence seq;
    seq.Send(kFrameI);
    // The tag text lies at D 128 on rotary models and at D 144 otherwise, where Put_ConfigImage
    // writes it.
    const int base = IsRotaryModel() ? UlvoMap::kTagRotary : UlvoMap::kTag;
    if (Read_BlockD(base, 16))
        Get_TextImage(base);
    seq.Note();
    seq.Send(kFrameJ);
    // Here a broken sensor is flagged as 1 and the isolation alarm as -1.
    ReadStatus(seq, 1, -1);
    seq.Finish();
}

void Ulvo_ReadStatusBits()
{
    const auto keep = KeepOnFailedRead();
    CommError = 0;
    CommSequence seq;
    // Here both flags are set to -1 when raised.
    ReadStatus(seq, -1, -1);
    seq.Finish();
}

void Ulvo_ReadInpOutFull()
{
    const auto keep = KeepOnFailedRead();
    CommError = 0;
    CommSequence seq;
    // The raw count is read first so that ReadCustomLin can remap it later in this read.
    ReadLong(seq, RawFrame(), LiveValues.LiveRawCount);
    ReadScale(seq);
    ScaleToDisplayUnit();
    seq.Send(kFrameI);
    Read_BlockC(192, 4);
    if (seq.Note()) {
        Decode_WorkingByte(ReadImageAt(194));
        // D 180..195 carries the engineering range and, at 190 and 193, the output range.
        if (Read_BlockD(180, 16)) {
            TakeEngRange();
            TransConf.OutMin = static_cast<float>(Get_FloatImage(190));
            TransConf.OutMax = static_cast<float>(Get_FloatImage(193));
        }
        seq.Note();
    }
    seq.Send(kFrameI);
    // Ulvo_ReadSensorStatus runs its own guard and sequence inside this one.
    Ulvo_ReadSensorStatus();
    seq.Note();
    seq.Send(kFrameI);
    const bool model4 = TransConf.TransType == 4;
    // Model 4 reads its output type from D 140 and the output kind from bit 4 of D 83. Every other
    // model is treated as a current output.
    if (CommError == 0 && model4) {
        if (Read_BlockD(UlvoMap::kOutType, 4))
            TransConf.OutType = static_cast<std::int16_t>(ReadImageAt(UlvoMap::kOutType));
        seq.Note();
    }
    if (CommError == 0) {
        bool current = true;
        bool kindOk = true;
        if (model4) {
            kindOk = seq.Send(kReadOutputKind);
            if (kindOk) {
                Get_ReplyBytes();
                current = ((RxByte4 >> 4) & 1) != 0;
            }
        }
        if (kindOk) {
            LiveValues.LiveOutIsCurrent = current ? -1 : 0;
            // The two calibration points are little-endian DAC words: 4 and 20 mA, or 2 and 10 V.
            if (seq.Send(current ? kReadCurrentPoints : kReadVoltagePoints)) {
                Get_ReplyBytes();
                LiveValues.LiveDacLow = RxByte1 + 256.0 * RxByte2;
                LiveValues.LiveDacHigh = RxByte3 + 256.0 * RxByte4;
            }
        }
    }
    seq.Send(kFrameJ);
    if (seq.Send(DacFrame())) {
        Get_ReplyBytes();
        LiveValues.LiveDacNow = RxByte1 + 256.0 * RxByte2;
    }
    // This read includes type 30 in the custom-linearization list.
    const bool mapped = ReadCustomLin(seq, true);
    if (CommError == 0) {
        SetOutputValue();
        SetInputValue(ChooseScale(Read::InpOutFull), mapped);
    }
    // Only this full read fetches the 25 and 50 degree counts; Ulvo_ReadInpOut reuses them.
    ReadLong(seq, kCjc25Frame, LiveValues.LiveCjcAt25);
    ReadLong(seq, kCjc50Frame, LiveValues.LiveCjcAt50);
    ReadLong(seq, CjcSignalFrame(), LiveValues.LiveCjcSignal);
    ReadLong(seq, CjcOffsetFrame(), LiveValues.LiveCjcOffset);
    if (CommError == 0)
        SetTerminalTemp();
    seq.Finish();
}

void Ulvo_ReadInpOut()
{
    const auto keep = KeepOnFailedRead();
    CommError = 0;
    CommSequence seq;
    Ulvo_ReadStatusBits();
    seq.Note();
    bool mapped = true;
    // Temperature inputs skip the custom mapping in this short read. Other inputs use the
    // breakpoints and CustLinActive from the last full read.
    if (ReadLong(seq, RawFrame(), LiveValues.LiveRawCount) && LiveValues.CustLinActive == 1
        && !InpTypeCode::IsTemperatureInput(TransConf.InpType))
        mapped = Apply_CustomLin();
    if (seq.Send(DacFrame())) {
        Get_ReplyBytes();
        LiveValues.LiveDacNow = RxByte1 + 256.0 * RxByte2;
    }
    ReadLong(seq, CjcSignalFrame(), LiveValues.LiveCjcSignal);
    ReadLong(seq, CjcOffsetFrame(), LiveValues.LiveCjcOffset);
    if (CommError == 0) {
        // The scale ends come from the last full read, with a 5% band.
        SetInputValue(InputScale(0.05), mapped);
        SetOutputValue();
        SetTerminalTemp();
    }
    seq.Finish();
}

void Ulvo_ReadInputFull()
{
    const auto keep = KeepOnFailedRead();
    CommError = 0;
    CommSequence seq;
    ReadLong(seq, RawFrame(), LiveValues.LiveRawCount);
    ReadScale(seq);
    // ReadScale's input type is kept and restored afterwards, so it takes precedence over anything
    // Get_ImageInputConfig sets from C 176..195.
    const std::int16_t inpType = TransConf.InpType;
    if (CommError == 0) {
        seq.Send(kFrameI);
        Ulvo_ReadSensorStatus();
        seq.Note();
        seq.Send(kFrameJ);
    }
    ScaleToDisplayUnit();
    seq.Send(kFrameI);
    if (Read_BlockD(180, 12))
        TakeEngRange();
    seq.Note();
    seq.Send(kFrameI);
    Read_BlockC(176, 20);
    if (seq.Note()) {
        Get_ImageInputConfig();
        seq.Note();
    }
    TransConf.InpType = inpType;
    seq.Send(kFrameJ);
    const int t = TransConf.InpType;
    // Type 30 is never custom-mapped here; only its CustLinActive flag is read.
    const bool mapped = (t == 30) ? true : ReadCustomLin(seq, false);
    if (t == 30) {
        Read_BlockC(192, 4);
        if (seq.Note())
            LiveValues.CustLinActive = static_cast<std::int16_t>((ReadImageAt(194) >> 4) & 1);
    }
    if (CommError == 0)
        SetInputValue(ChooseScale(Read::InputFull), mapped);
    seq.Finish();
}

void Ulvo_ReadInput()
{
    const auto keep = KeepOnFailedRead();
    CommError = 0;
    CommSequence seq;
    Ulvo_ReadStatusBits();
    seq.Note();
    bool mapped = true;
    const int t = TransConf.InpType;
    // Only types 2, 4, 5 and 16 are remapped, with CustLinActive from the last full read.
    if (ReadLong(seq, RawFrame(), LiveValues.LiveRawCount) && (t == 2 || t == 4 || t == 5 || t == 16)
        && LiveValues.CustLinActive == 1)
        mapped = Apply_CustomLin();
    if (CommError == 0)
        SetInputValue(ChooseScale(Read::Input), mapped);
    seq.Finish();
}

// Zeroed breakpoints make Map_CustomLin refuse them, so a custom-linearized input reads as invalid
// until a full read refills them.
void Reset_UlvoLiveState() { CustLinBreak.fill(0); }

} // namespace calvex
