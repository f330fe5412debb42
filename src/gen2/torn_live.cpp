/*
 * Reads a second-generation transmitter and turns its counts into LiveValues. The full reads send
 * ":G", load the calibration constants, ranges, unit, limits, status and linearisation, then
 * convert the counts. The periodic reads fetch only the status bits and counts and reuse what a
 * full read left in TransConf and LiveValues. Counts become values through linear maps anchored on
 * CalDac4 and CalDac20 and on the span LiveCntLow..LiveCntHigh. Each public read holds a guard
 * that restores the refreshed state on failure, and a CommSequence that collects the failures of
 * its exchanges.
 */
#include "gen2/torn_live.h"

#include "core/numeric.h"
#include "core/shared_state.h"
#include "curves/inversions.h"
#include "curves/rtd_curves.h"
#include "curves/sensor_signal.h"
#include "gen2/torn_const.h"
#include "gen2/torn_read.h"
#include "link/codecs.h"
#include "link/frames.h"
#include "link/keep_on_failure.h"
#include "link/live_values.h"
#include "link/memory_image.h"
#include "link/sequence.h"

#include <array>
#include <cmath>
#include <optional>

namespace calvex {

// Count_Span fills these from the output range and the DAC calibration, and Input_On uses their
// distance as the full-scale input count.
std::int32_t LiveCntLow = 0;
std::int32_t LiveCntHigh = 0;
float LiveCjcFactor = 1.0f;

namespace {

// One read of the C or D area; true when it went through (the reply stays in ReplyBuf).
bool ReadAt(char letter, int addr)
{
    Put_AddrHex(addr);
    DataField = QStringLiteral("00000000");
    Assemble_Frame(letter);
    SendFrame();
    return CommError == 0;
}
bool Ok() { return CommError == 0; }

// For the length of a read: what it refreshes, put back when it ends with CommError set.
auto KeepOnFailedRead() { return KeepOnCommFailure(LiveValues, LiveCntLow, LiveCntHigh, LiveCjcFactor, TransConf); }

// Each helper returns no value after a failed exchange, so callers store only data from a reply
// that arrived.
std::optional<std::int32_t> ReadLong(char letter, int addr)
{
    if (!ReadAt(letter, addr))
        return std::nullopt;
    Get_ReplyLong24();
    return ValLong;
}
std::optional<float> ReadFloat(int addr)
{
    if (!ReadAt('D', addr))
        return std::nullopt;
    Get_ReplyFloat();
    return RxFloat;
}
std::optional<int> ReadByte(char letter, int addr)
{
    if (!ReadAt(letter, addr))
        return std::nullopt;
    Get_ReplyBytes();
    return RxByte1;
}

// Only these models have the status register at C 38; for the others the status frames are
// skipped.
bool HasStatusRegister() { return TransConf.TransType >= 101 && TransConf.TransType <= 104; }
// With linearisation 1 or 2 the scale is built from the input range (turned into sensor signals
// for non-electrical inputs); otherwise electrical inputs use the engineering range.
bool SignalLin(int L) { return L == 1 || L == 2; }

// Sensor signal of TransConf at a scale end given in the display unit.
double SignalAt(double end)
{
    const double t = IsDegF() ? DegFToC(end) : end;
    return Calc_SensorSignalRead(static_cast<float>(t));
}

void Count_Span()
{
    const double d = static_cast<double>(CalDac20) - CalDac4;
    // Maps an output current linearly between the two calibrated DAC counts; e.g. CalDac4 10000,
    // CalDac20 50000 and OutMin 12 mA give 10000 + 8/16 * 40000 = 30000.
    LiveCntLow = num::ToInt32((TransConf.OutMin - 4.0f) / 16.0 * d + CalDac4);
    LiveCntHigh = num::ToInt32((TransConf.OutMax - 4.0f) / 16.0 * d + CalDac4);
}

// The input value on [lo, hi] and InputInvalid with the 1 % band; no value without a span.
void Input_On(std::int32_t count, double lo, double hi)
{
    const double span = std::fabs(static_cast<double>(LiveCntHigh) - LiveCntLow);
    // The count is read as a fraction of the output span; e.g. span 40000 and count 10000 on
    // 0..100 give 25.
    const double v = lo + count / span * (hi - lo);
    // The check comes after the division: a zero span makes v infinite or NaN, which is never
    // stored, and the previous LiveInputValue stays.
    if (!(span > 0.0) || !std::isfinite(v)) {
        LiveValues.InputInvalid = -1;
        return;
    }
    LiveValues.LiveInputValue = v;
    const double band = 0.01 * (hi - lo);
    // Values up to 1 % of the range beyond either end still count as valid: on 0..100 the window
    // is -1..101.
    LiveValues.InputInvalid = (v > hi + band || v < lo - band) ? -1 : 0;
}

void DegF_Conversion(int t)
{
    // Converts the stored range ends in place, so it must run once per set-up read; a second call
    // would convert them again.
    if (IsInputInDegF(t)) {
        LiveValues.LiveInputMin = DegCToF(LiveValues.LiveInputMin);
        LiveValues.LiveInputMax = DegCToF(LiveValues.LiveInputMax);
    }
}

void Output_From(std::int32_t count)
{
    const double d = static_cast<double>(CalDac20) - CalDac4;
    // Equal DAC counts would divide by zero, so the input is marked invalid and LiveOutputValue
    // keeps its value.
    if (d == 0.0) {
        LiveValues.InputInvalid = -1;
        return;
    }
    // Inverse of Count_Span: with CalDac4 10000 and CalDac20 50000, count 30000 gives 4 + 0.5 * 16
    // = 12 mA.
    LiveValues.LiveOutputValue = (count - CalDac4) / d * 16.0 + 4.0;
}

float Pt100OhmAtCalTemp()
{
    float T = CalTemp;
    float factor = 1.0f;
    return Calc_ResPt(T, factor) / 1000.0f;
}

void Set_CjcFactor()
{
    const int t = TransConf.InpType;
    // Only input types 0..3 and 18..20 get a computed factor; every other type divides by 1.
    if (!((t >= 0 && t <= 3) || (t >= 18 && t <= 20))) {
        LiveCjcFactor = 1.0f;
        return;
    }
    const double Rc = Pt100OhmAtCalTemp();
    const double e = 0.36 / 1000.0;
    const double X = 511.0 * (1.23 / (Rc + 6810.0) + e);
    const double Y = 511.0 / (Rc + 6810.0) + 1.0;
    const float xy = static_cast<float>(X / Y);
    const float W = static_cast<float>(xy / 511.0 - e);
    LiveCjcFactor = static_cast<float>(W / (1.23 / (Rc + 7321.0)));
}

void Terminal_From(std::int32_t count)
{
    if (CalCjc == 0 || LiveCjcFactor == 0.0f) {
        LiveValues.InputInvalid = -1;
        return;
    }
    // The count, offset by 524288, is taken relative to CalCjc: count 524288 + CalCjc with factor
    // 1 gives exactly the Pt100 value at CalTemp.
    const double R = Pt100OhmAtCalTemp() * static_cast<double>(count - 524288) / CalCjc / LiveCjcFactor;
    const float T = Calc_Pt100TempFromRes(R);
    // A non-finite result leaves the previous TerminalTemp and does not mark the input invalid.
    if (std::isfinite(T))
        LiveValues.TerminalTemp = T;
}

// The input value and InputInvalid on the scale the input class chooses (type t, linearisation
// L); the signal scale from the range ends in LiveInputMin/LiveInputMax, or, where the set-up
// read has already stored the signals there (signalsStored), from those as single values.
void Input_OnChosenScale(std::int32_t count, int t, int L, bool signalsStored)
{
    const TransConfRecord& tc = TransConf;
    const LiveValuesRec& lv = LiveValues;
    // Electrical inputs use the range ends with a signal linearisation, else the engineering
    // range; type 16 always uses the engineering range.
    if (InpTypeCode::IsElectrical(t)) {
        if (SignalLin(L))
            Input_On(count, lv.LiveInputMin, lv.LiveInputMax);
        else
            Input_On(count, tc.EngMin, tc.EngMax);
    } else if (t == 16) {
        Input_On(count, tc.EngMin, tc.EngMax);
    } else if (SignalLin(L) && signalsStored) {
        // With signalsStored the full read has already replaced the range ends by their sensor
        // signals, so they are not converted again.
        Input_On(count, static_cast<float>(lv.LiveInputMin), static_cast<float>(lv.LiveInputMax));
    } else if (SignalLin(L)) {
        Input_On(count, SignalAt(lv.LiveInputMin), SignalAt(lv.LiveInputMax));
    } else {
        Input_On(count, lv.LiveInputMin, lv.LiveInputMax);
    }
}

// D 707 and 711: the user's unit text.
void Read_CustEngUnit()
{
    // Eight characters come from two four-byte reads; a failed read returns before setRaw, so the
    // old unit text stays.
    std::array<char, 8> unit{};
    for (int part = 0; part < 2; ++part) {
        if (!ReadAt('D', 707 + 4 * part))
            return;
        Get_ReplyBytes();
        const std::array<int, 4> b = {RxByte1, RxByte2, RxByte3, static_cast<int>(RxByte4)};
        for (std::size_t k = 0; k < 4; ++k)
            unit[static_cast<std::size_t>(4 * part) + k] = static_cast<char>(b[k]);
    }
    TransConf.CustEngUnit.setRaw(unit.data());
}

// Ranges and unit of the set-up reads, each item only after a good exchange.
void Read_RangesAndUnit(std::int32_t* count)
{
    TransConfRecord& tc = TransConf;
    // Each read is sent only while no exchange has failed, so one failure stops the rest of the
    // chain.
    if (Ok())
        if (auto v = ReadFloat(289)) { LiveValues.LiveInputMin = *v; tc.InpMin = *v; }
    if (Ok())
        if (auto v = ReadFloat(292)) { LiveValues.LiveInputMax = *v; tc.InpMax = *v; }
    if (Ok())
        if (auto v = ReadByte('D', 288)) tc.InpType = static_cast<std::int16_t>(*v);
    if (count && Ok())
        if (auto v = ReadLong('C', 58)) *count = *v;
    if (Ok())
        if (auto v = ReadByte('D', 715)) {
            tc.EngUnit = static_cast<std::int16_t>(*v);
            if (*v == 18)
                Read_CustEngUnit();
        }
    if (Ok())
        if (auto v = ReadFloat(308)) tc.EngMin = *v;
    if (Ok())
        if (auto v = ReadFloat(311)) tc.EngMax = *v;
    if (IsCustomTcInDegF(tc.InpType)) {
        tc.EngMin = DegCToFSingle(tc.EngMin);
        tc.EngMax = DegCToFSingle(tc.EngMax);
    }
}

// Tag and flags, the frames as the status view's set-up read sends them; the failures are
// noted in seq.
void SensorStatus(CommSequence& seq)
{
    // Cleared so the tag read goes out even after an earlier failure; that failure has already
    // been noted in the sequence.
    CommError = 0;
    if (Read_BlockD(336, 16))
        Get_TextImage(336);
    seq.Note();
    if (!HasStatusRegister())
        return;
    if (auto b = ReadByte('C', 38)) {
        // Stored here as bit values 0 or 1, whereas StatusBits stores 0 or -1.
        LiveValues.SensorBroken = static_cast<std::int16_t>((*b >> 2) & 1);
        LiveValues.LowIsoAlarm = static_cast<std::int16_t>((*b >> 5) & 1);
    }
    seq.Note();
    if (auto b = ReadByte('D', 72))
        LiveValues.LowIsoMonitor = ((*b >> 2) & 1) ? -1 : 0;
    seq.Note();
}

void StatusBits(CommSequence& seq)
{
    CommError = 0;
    if (!HasStatusRegister())
        return;
    if (auto b = ReadByte('C', 38)) {
        LiveValues.SensorBroken = ((*b >> 2) & 1) ? -1 : 0;
        LiveValues.LowIsoAlarm = ((*b >> 5) & 1) ? -1 : 0;
    }
    seq.Note();
}

// D 320 and 323: the output range, each end only after a good exchange.
void Read_OutRange()
{
    if (Ok())
        if (auto v = ReadFloat(320)) TransConf.OutMin = *v;
    if (Ok())
        if (auto v = ReadFloat(323)) TransConf.OutMax = *v;
}

// D 297: the linearisation, and with a custom one its table, for the interpolation of the
// signal scale.
void Read_LinType()
{
    if (Ok())
        if (auto v = ReadByte('D', 297)) {
            TransConf.LinType = static_cast<std::int16_t>(*v);
            if (TransConf.LinType == 3)
                Get_CustTableImage();
        }
}

} // namespace

void Torn_ReadSensorStatus()
{
    // Declared first, so the guard holds the values from before any exchange of this read.
    const auto keep = KeepOnFailedRead();
    CommSequence seq;
    SensorStatus(seq);
    seq.Finish();
}

void Torn_ReadStatusBits()
{
    const auto keep = KeepOnFailedRead();
    CommSequence seq;
    StatusBits(seq);
    seq.Finish();
}

void Torn_ReadInpOutFull()
{
    const auto keep = KeepOnFailedRead();
    TransConfRecord& tc = TransConf;
    LiveValuesRec& lv = LiveValues;
    CommSequence seq;
    seq.Send(":G00000000000000!");
    if (Ok()) {
        Torn_ReadCalConst();
        seq.Note();
    }
    std::int32_t count = 0;
    Read_RangesAndUnit(&count);
    seq.Note();
    Read_OutRange();
    if (Ok())
        if (auto v = ReadFloat(701)) tc.MinLimit = *v;
    if (Ok())
        if (auto v = ReadFloat(704)) tc.MaxLimit = *v;
    seq.Note();
    seq.Send(":I00000000000000!");
    SensorStatus(seq);
    seq.Send(":J00000000000000!");
    Read_LinType();
    seq.Note();
    if (Ok())
        if (auto v = ReadLong('C', 44)) Output_From(*v);
    seq.Note();
    seq.Send(":H00000000000000!");
    if (Ok())
        if (auto v = ReadLong('C', 61)) {
            // The factor must be set before Terminal_From divides by it.
            Set_CjcFactor();
            Terminal_From(*v);
        }
    seq.Note();
    if (Ok()) {
        // The span comes from the output range read above and must exist before Input_On.
        Count_Span();
        const int t = tc.InpType;
        // First pass on the range ends as read, before their °F conversion; the branches below may
        // recompute on another scale.
        Input_On(count, lv.LiveInputMin, lv.LiveInputMax);
        DegF_Conversion(t);
        const int L = tc.LinType;
        if (InpTypeCode::IsElectrical(t)) {
            if (SignalLin(L)) {
                Input_On(count, lv.LiveInputMin, lv.LiveInputMax);
            } else {
                lv.LiveInputMin = tc.EngMin;
                lv.LiveInputMax = tc.EngMax;
                const std::int16_t first = lv.InputInvalid;
                Input_On(count, tc.EngMin, tc.EngMax);
                // With 0/-1 values this leaves InputInvalid at -1 when either pass marked the
                // input, and at 0 otherwise.
                if (lv.InputInvalid == 0 || first == -1)
                    lv.InputInvalid = first; // the first result stands
            }
        } else if (t == 16) {
            lv.LiveInputMin = tc.EngMin;
            lv.LiveInputMax = tc.EngMax;
            Input_On(count, tc.EngMin, tc.EngMax);
        } else if (SignalLin(L)) {
            const double lo = SignalAt(lv.LiveInputMin);
            const double hi = SignalAt(lv.LiveInputMax);
            // The range ends are replaced by their sensor signals; the periodic read relies on
            // this by passing signalsStored true.
            lv.LiveInputMin = lo;
            lv.LiveInputMax = hi;
            Input_On(count, lo, hi);
        } else {
            Input_On(count, lv.LiveInputMin, lv.LiveInputMax);
        }
    }
    seq.Finish();
}

void Torn_ReadInputFull()
{
    const auto keep = KeepOnFailedRead();
    TransConfRecord& tc = TransConf;
    CommSequence seq;
    seq.Send(":G00000000000000!");
    if (Ok()) {
        Torn_ReadCalConst();
        seq.Note();
    }
    Read_RangesAndUnit(nullptr);
    seq.Note();
    SensorStatus(seq);
    Read_OutRange();
    Read_LinType();
    seq.Note();
    seq.Send(":H00000000000000!");
    std::optional<std::int32_t> count;
    if (Ok())
        count = ReadLong('C', 58);
    seq.Note();
    if (count) {
        Count_Span();
        const int t = tc.InpType;
        DegF_Conversion(t);
        Input_OnChosenScale(*count, t, tc.LinType, false);
    }
    seq.Finish();
}

void Torn_ReadInput()
{
    const auto keep = KeepOnFailedRead();
    CommSequence seq;
    StatusBits(seq);
    int t = TransConf.InpType;
    std::optional<std::int32_t> count;
    if (Ok()) { // no further frame after a failed one
        // The type read on each tick is used only locally; TransConf.InpType is not updated.
        if (auto v = ReadByte('D', 288))
            t = *v;
        seq.Note();
        if (Ok())
            count = ReadLong('C', 58);
        seq.Note();
    }
    if (count)
        Input_OnChosenScale(*count, t, TransConf.LinType, false);
    seq.Finish();
}

void Torn_ReadInpOut()
{
    const auto keep = KeepOnFailedRead();
    CommSequence seq;
    StatusBits(seq);
    std::optional<std::int32_t> count;
    if (Ok()) // no further frame after a failed one
        count = ReadLong('C', 58);
    seq.Note();
    // Each later read goes out only after the previous one succeeded, and the input is computed
    // only when all three did.
    bool ok = count.has_value();
    if (ok) {
        const auto v = ReadLong('C', 61);
        ok = v.has_value();
        if (ok)
            Terminal_From(*v);
    }
    seq.Note();
    if (ok) {
        const auto v = ReadLong('C', 44);
        ok = v.has_value();
        if (ok)
            Output_From(*v);
    }
    seq.Note();
    if (ok)
        Input_OnChosenScale(*count, TransConf.InpType, TransConf.LinType, true);
    seq.Finish();
}

void Reset_TornLiveState()
{
    LiveCntLow = 0;
    LiveCntHigh = 0;
    LiveCjcFactor = 1.0f;
}

} // namespace calvex
