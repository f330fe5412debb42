/*
 * Computes the second-generation write-image fields from CurConf, the calibration constants and
 * the range signals SignalAtMin and SignalAtMax, and stores each one through the gen2img Put
 * helpers. Every Calc_ encoder except Calc_TempCompByte returns at once while CalcErrorCode is
 * set, so after one Refuse_Calculation the later encoders leave the image alone.
 * Get_Gen2InputRange picks the measuring range and its calibrated counts, and Get_Gen2SpanShift
 * scales the span into 32768..65535; Calc_ZeroSpan combines the two. The input configuration bytes
 * and the cold-junction table rank signals on their own ladders. Calc_CjcConst ends in
 * Calc_TempCompByte, the one step that reads from the transmitter.
 */
#include "gen2/encoders.h"

#include "core/numeric.h"
#include "core/shared_state.h"
#include "curves/curve_state.h"
#include "curves/rtd_curves.h"
#include "curves/sensor_signal.h"
#include "gen2/image_codec.h"
#include "gen2/image_map.h"
#include "gen2/torn_const.h"
#include "link/codecs.h"
#include "link/frames.h"
#include "link/memory_image.h"
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

namespace calvex {

using namespace gen2img;
using num::RoundHalfEven;

namespace {

// 2^19, added to the cold-junction count stored in long 49.
constexpr std::int32_t kCjcBase = 524288;
// Limits of a 24-bit two's-complement value, the range that PutLong holds in three bytes.
constexpr double kLong24Min = -8388608.0;
constexpr double kLong24Max = 8388607.0;

bool Refused() { return CalcErrorCode != 0; }

bool InSet(int v, std::initializer_list<int> set)
{
    for (int s : set)
        if (v == s)
            return true;
    return false;
}

// The range code of a value on a ladder of five bounds (a value on a bound takes the smaller
// range): 5 up to the first bound .. 1 up to the last, 0 above.
int LadderCode(float v, const std::array<float, 5>& bounds)
{
    // The first bound at or above v decides. 150 ohm passes 100 and stops at 200 (k 1), which
    // gives 4; exactly 100 gives 5; 2000 gives 0. A NaN fails every comparison and also gives 0.
    for (int k = 0; k < 5; ++k)
        if (v <= bounds[static_cast<std::size_t>(k)])
            return 5 - k;
    return 0;
}
// Each ladder doubles from its first bound, so each step down in code doubles the full scale.
constexpr std::array<float, 5> kOhmBounds = {100, 200, 400, 800, 1600};
constexpr std::array<float, 5> kMvBounds = {35, 70, 140, 280, 560};

// Terminal codes of bytes 68, 69, 70 and the range code of each.
struct InputCfg {
    // Indices 0, 1 and 2 belong to bytes 68, 69 and 70.
    std::array<int, 3> terminal{};
    std::array<int, 3> range{};
};

InputCfg Get_InputCfg()
{
    const TransConfRecord& c = CurConf;
    InputCfg cfg;
    if (InpTypeCode::IsResistance(c.InpType)) {
        // For connections 3 and 5, byte 69 gets terminal 6 only when TransVersion is above 13.
        const int v69 = TransVersion > 13 ? 6 : 0;
        switch (c.Connection) {
        case 3: case 5: cfg.terminal = {2, v69, 6}; break;
        case 4: cfg.terminal = {3, 6, 2}; break;
        case 6: cfg.terminal = {2, 0, 6}; break;
        default: cfg.terminal = {0, 0, 0}; break;
        }
        const int code = LadderCode(SignalAtMax, kOhmBounds);
        cfg.range = {code, code, code};
        // Connection 6 lowers every range code by one, and connection 4 lowers only that of byte
        // 70; a code of 0 stays 0. Example: SignalAtMax 300 ohm gives code 3, so connection 4
        // stores ranges 3, 3, 2.
        if (code > 0 && c.Connection == 6)
            cfg.range = {code - 1, code - 1, code - 1};
        else if (code > 0 && c.Connection == 4)
            cfg.range[2] = code - 1;
    } else {
        cfg.terminal = {6, 0, 6};
        // Voltage inputs are ranked by the signal above the reference: SignalAtMax 50 mV with a
        // reference of 10 mV gives d 40 and code 4.
        const float d = SignalAtMax - Gen2ReferenceSignal();
        const int code = LadderCode(d, kMvBounds);
        cfg.range = {code, code, code};
    }
    return cfg;
}

void StoreInputCfg(int which)
{
    if (Refused())
        return;
    const InputCfg cfg = Get_InputCfg();
    const auto k = static_cast<std::size_t>(which);
    // Terminal goes in the high nibble and range in the low one, so terminal 2 with range 4 stores
    // 36.
    PutByte(68 + which, 16 * cfg.terminal[k] + cfg.range[k]);
}

// Gains of the six voltage ranges, counts per mV.
struct Gains {
    double g35 = 0, g70 = 0, g140 = 0, g280 = 0, g560 = 0, g1120 = 0;
};

Gains Get_Gains()
{
    Gains g;
    const double b1 = CalResB[1];
    // The 70 mV gain comes straight from CalMv[1]. Every other range scales it by CalResB[k] /
    // CalResB[1] and by a power of two: 2 for 35 mV, and 1/2, 1/4, 1/8, 1/16 for the wider ranges.
    // The 280 and 560 mV ranges carry an extra factor.
    g.g70 = CalMv[1] / 70.0;
    g.g35 = 2.0 * g.g70 * CalResB[0] / b1;
    g.g140 = g.g70 * CalResB[2] / b1 / 2.0;
    g.g280 = g.g70 * 1.0005 * CalResB[3] / b1 / 4.0;
    g.g560 = g.g70 * 1.0012 * CalResB[4] / b1 / 8.0;
    g.g1120 = g.g70 * CalResB[5] / b1 / 16.0;
    return g;
}

// Resistance of a Pt100 at T in milliohm (single precision).
float Pt100MilliOhm(float T)
{
    float factor = 1.0f;
    return Calc_ResPt(T, factor);
}

// NaN and infinities never fit.
bool Fits(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

} // namespace

float Gen2ReferenceSignal()
{
    const int t = CurConf.InpType;
    if (t >= 7 && t <= 17)
        return Calc_SensorSignal(CurConf.ExtRefTemp, false);
    return 0.0f;
}

Gen2InputRange Get_Gen2InputRange(float signalAtMax, float r)
{
    Gen2InputRange range;
    if (InpTypeCode::IsResistance(CurConf.InpType)) {
        // On the ohm ladder, code 0 still leads to a valid range up to 3200 ohm through index 5;
        // the test below also fails for NaN.
        range.code = LadderCode(signalAtMax, kOhmBounds);
        if (!(signalAtMax <= 3200.0f))
            return range;
        // The index k = 5 - code picks the calibration pair: code 5 gives k 0 and F 100, code 1
        // gives k 4 and F 1600, and code 0 gives k 5 and F 3200.
        const std::size_t k = range.code == 0 ? 5 : static_cast<std::size_t>(5 - range.code);
        range.F = 100.0 * (1 << k);
        range.D = static_cast<float>(static_cast<double>(CalResB[k]) - CalZeroOhmDiv[k]);
        range.Z = CalZeroOhmDiv[k];
        range.valid = true;
        return range;
    }
    range.code = LadderCode(signalAtMax - r, kMvBounds);
    // Above 560 mV, or for NaN, the voltage range stays invalid.
    if (range.code == 0)
        return range;
    // For voltage the zero count shrinks with the range. Example: d 100 mV gives code 3, k 2, F
    // 140 and Z = CalZeroMv / 4, and D is CalMv[2] less that Z.
    const std::size_t k = static_cast<std::size_t>(5 - range.code);
    const double div = 1 << k;
    range.F = 35.0 * div;
    range.Z = CalZeroMv / div;
    range.D = static_cast<float>(CalMv[k] - range.Z);
    range.valid = true;
    return range;
}

Gen2SpanShift Get_Gen2SpanShift(const Gen2InputRange& range)
{
    Gen2SpanShift shift;
    // The span count is D x (SignalAtMax - SignalAtMin) / F, with the difference taken in single
    // precision and the result rounded half to even.
    const double span =
        range.valid ? RoundHalfEven(static_cast<double>(range.D) * static_cast<float>(SignalAtMax - SignalAtMin) / range.F)
                    : 0.0;
    // A falling or empty range (span below 1), a NaN, or a count above 4e9 leaves fits false and
    // nothing shifted.
    shift.fits = Fits(span, 1.0, 4.0e9);
    if (!shift.fits)
        return shift;
    double s = span;
    // Doubling stops at the first value of 32768 or more: span 5000 goes to 10000, 20000, 40000,
    // which is three doublings. A span of at least 1 needs at most 15 doublings, and an integer
    // below 32768 doubled stays at or below 65534.
    while (s < 32768.0) {
        ++shift.doublings;
        s *= 2.0;
    }
    // Halving runs only above 65535 and then continues until the value is below 65535, rounding at
    // each step: 200000 gives 100000, then 50000, which is two halvings.
    if (s > 65535.0) {
        while (s >= 65535.0) {
            ++shift.halvings;
            s = RoundHalfEven(s / 2.0);
        }
    }
    shift.scaled = s;
    return shift;
}

void Calc_ZeroSpan()
{
    if (Refused())
        return;
    const TransConfRecord& c = CurConf;
    const bool resistance = InpTypeCode::IsResistance(c.InpType);
    const float r = resistance ? 0.0f : Gen2ReferenceSignal();
    const Gen2InputRange range = Get_Gen2InputRange(SignalAtMax, r);
    const double D = range.D;
    const Gen2SpanShift span = Get_Gen2SpanShift(range);
    double zero = 0.0;
    if (range.valid) {
        // Resistance adds Z after rounding the scaled minimum. Voltage rounds the scaled minimum
        // above the reference, adds Z and rounds again.
        zero = resistance ? RoundHalfEven(D * SignalAtMin / range.F) + range.Z
                          : RoundHalfEven(range.Z + RoundHalfEven(D * static_cast<float>(SignalAtMin - r) / range.F));
        // Connection 6 halves the zero toward minus infinity: 5 gives 2 and -5 gives -3.
        if (c.Connection == 6)
            zero = std::floor(zero / 2.0);
    }
    if (!Fits(zero, kLong24Min, kLong24Max) || !span.fits) {
        Refuse_Calculation(101);
        return;
    }
    PutLong(73, static_cast<std::int32_t>(zero));
    // Byte 59 holds the halvings in its low nibble, so no more than 15 can be stored, while a span
    // near 4e9 needs 16; doublings never pass 15. Long 73 is already stored when this check
    // refuses.
    if (span.halvings > 15) {
        Refuse_Calculation(101);
        return;
    }
    PutByte(59, 16 * span.doublings + span.halvings);
}

void Calc_OutStartDac()
{
    if (Refused())
        return;
    // CalDac4 serves every output type other than 1 and 2. Type 2 interpolates at OutMin between
    // the 4 mA and 20 mA counts, so OutMin 12 gives the count halfway between them.
    std::int32_t count = CalDac4;
    if (CurConf.OutType == 1)
        count = CalDac20;
    else if (CurConf.OutType == 2)
        count = num::ToInt32((CurConf.OutMin - 4.0f) / 16.0f * static_cast<double>(CalDac20 - CalDac4) + CalDac4);
    PutWord(60, std::clamp<std::int32_t>(count, 0, 65535));
}

void Calc_InputCfg68() { StoreInputCfg(0); }
void Calc_InputCfg69() { StoreInputCfg(1); }
void Calc_InputCfg70() { StoreInputCfg(2); }

void Calc_FlagByte71()
{
    if (Refused())
        return;
    const TransConfRecord& c = CurConf;
    const int t = c.InpType;
    int flags = 0;
    // Bit 1 is set for inputs measured as resistance. Bit 2 is set for cold-junction modes 1 and 2
    // on inputs that are neither resistance nor signal. Bit 4 is set for connections 3 and 5 on
    // resistance-measured inputs.
    if (InpTypeCode::IsMeasuredAsResistance(t))
        flags |= 1;
    if ((c.CjcMode == 1 || c.CjcMode == 2) && !(InpTypeCode::IsResistance(t) || InpTypeCode::IsSignal(t)))
        flags |= 2;
    if ((c.Connection == 3 || c.Connection == 5) && InpTypeCode::IsMeasuredAsResistance(t))
        flags |= 4;
    if (c.Connection == 4)
        flags |= 8;
    if (InSet(c.LinType, {0, 3, 4, 5}))
        flags |= 16;
    // Bit 32 is set for output types 1, 4, 7 and 8, and also for type 2 or any type outside 0..8
    // when OutMin exceeds OutMax.
    if (InSet(c.OutType, {1, 4, 7, 8}) || (!InSet(c.OutType, {0, 1, 3, 4, 5, 6, 7, 8}) && c.OutMin > c.OutMax))
        flags |= 32;
    if (FilterSeconds(c.Filter) >= 1.0f)
        flags |= 64;
    PutByte(71, flags);
}

void Calc_FlagByte72()
{
    if (Refused())
        return;
    const TransConfRecord& c = CurConf;
    const int t = c.InpType;
    const bool breakOut = c.SensBreakOut > 0.0f;
    // The input types this byte treats as RTDs; 24 is not among them.
    const bool rtd = InSet(t, {0, 1, 2, 3, 18, 19, 20, 22, 23});
    int flags = 0;
    const bool monitoring = InpTypeCode::IsIsolationMonitored(t, c.Connection, c.CjcMode);
    if (monitoring)
        flags |= 1;
    // Bit 4 needs both monitoring and a low-isolation output that is not negative.
    if (monitoring && c.LowIsoOut >= 0.0f)
        flags |= 4;
    if (c.OutType == 2 || c.OutType == 9)
        flags |= 8;
    // Only a positive break output sets bits 16, 32 and 64. Input 4 never gets bit 16, and bit 32
    // also needs connection 4.
    if (breakOut && t != 4)
        flags |= 16;
    if (breakOut && c.Connection == 4 && rtd)
        flags |= 32;
    if (breakOut && rtd)
        flags |= 64;
    PutByte(72, flags);
}

bool Calc_TempCompByte()
{
    if (!Read_BlockD(728, 12))
        return false; // byte 724 stays; CommError -1 tells the write to stop
    const int t = CurConf.InpType;
    // Resistance here means 0..3, or 18 and above except 30. These inputs use the coefficients at
    // 731 and 734; the others use 0 and the coefficient at 728.
    const bool resistance = (t >= 0 && t <= 3) || (t >= 18 && t != 30);
    const float a = resistance ? static_cast<float>(Get_FloatImage(731)) : 0.0f;
    const float b = static_cast<float>(Get_FloatImage(resistance ? 734 : 728));
    float x = 0.0f;
    bool negative = false;
    // When either coefficient reads as 255, x stays 0 and the byte stores 0.
    if (a != 255.0f && b != 255.0f) {
        x = SignalAtMin * b / (SignalAtMax - SignalAtMin) + a;
        if (!std::isfinite(x))
            x = 0.0f; // an empty span: the zero and span encoder refuses the range
        negative = x < 0.0f;
        x = std::fabs(x);
    }
    // The magnitude is capped at 200 and stored in fifths, rounded half to even, with the sign in
    // bit 128. Example: x = -37 gives 7.4, so 7 + 128 = 135; 200 gives 40.
    if (x > 200.0f)
        x = 200.0f;
    PutByte(724, static_cast<int>(RoundHalfEven(x / 5.0f)) + (negative ? 128 : 0));
    return true;
}

std::int32_t Dac_OfCurrent(float I)
{
    const float diff = static_cast<float>(CalDac20 - CalDac4);
    const float frac = (I - 4.0f) / 16.0f;
    // The count is linear between CalDac4 at 4 mA and CalDac20 at 20 mA. With counts 1000 and
    // 9000, 3.6 mA gives -200 + 1000 = 800, and 12 mA gives 5000.
    const double count = RoundHalfEven(static_cast<double>(diff) * frac) + CalDac4;
    // A negative or NaN count gives 0, and one above 65535 gives 65535.
    if (!(count >= 0.0))
        return 0;
    return count > 65535.0 ? 65535 : static_cast<std::int32_t>(count);
}

void Calc_NamurDac()
{
    if (Refused())
        return;
    PutWord(53, Dac_OfCurrent(CurConf.MinLimit));
    PutWord(55, Dac_OfCurrent(CurConf.MaxLimit));
}

void Calc_SensorErrDac()
{
    if (Refused())
        return;
    const float out = CurConf.SensBreakOut;
    // A negative break output means there is none and stores CalDac4; zero and above go through
    // the current conversion.
    PutWord(63, out >= 0.0f ? Dac_OfCurrent(out) : std::clamp<std::int32_t>(CalDac4, 0, 65535));
}

void Calc_LowDac()
{
    if (Refused())
        return;
    const TransConfRecord& c = CurConf;
    // Only where byte 72 switches the monitoring on (CjcMode 3 included): a differential RTD
    // carries 2 or 3 in CjcMode without being monitored.
    if (InpTypeCode::IsIsolationMonitored(c.InpType, c.Connection, c.CjcMode))
        PutWord(65, Dac_OfCurrent(c.LowIsoOut));
}

void Calc_FilterCode()
{
    if (Refused())
        return;
    struct Row { float below; int code; };
    static constexpr std::array<Row, 10> kSmall = {{{1, 0}, {2, 10}, {3, 9}, {4, 8}, {5, 7}, {6, 6}, {7, 5},
                                                   {10, 4}, {15, 3}, {30, 2}}};
    static constexpr std::array<Row, 7> kDisplay = {{{0.5f, 0}, {1, 7}, {1.2f, 6}, {2.1f, 5}, {2.5f, 4},
                                                     {3.1f, 3}, {5.5f, 2}}};
    const float f = FilterSeconds(CurConf.Filter);
    // Each table gives the code of the first row whose bound exceeds the filter time, and 1 beyond
    // its last row: 2.5 s gives 9 on the first table and 3 on the second.
    auto codeOf = [f](const auto& rows) {
        for (const Row& r : rows)
            if (f < r.below)
                return r.code;
        return 1;
    };
    const int model = CurConf.TransType;
    // Models other than 101..104 get no byte 67 but still get the float at 299.
    if (model == 101 || model == 102)
        PutByte(67, codeOf(kSmall));
    else if (model == 103 || model == 104)
        PutByte(67, codeOf(kDisplay));
    PutFloat(299, f);
}

bool Calc_CjcConst()
{
    // A refusal returns true because no read was attempted, so there is no failed read to report.
    if (Refused())
        return true;
    const int t = CurConf.InpType;
    std::int32_t constant;
    // Millivolt, volt and thermocouple inputs offset CalCjc by kCjcBase alone. The others first
    // scale CalCjc by W, computed in single precision from the Pt100 resistance at CalTemp in ohm.
    if (t == InpTypeCode::MilliVolt || InpTypeCode::IsThermocouple(t) || t == InpTypeCode::Volt) {
        constant = CalCjc + kCjcBase;
    } else {
        const float R = Pt100MilliOhm(CalTemp) / 1000.0f;
        const float c = 0.36f / 1000.0f;
        const float Y = ((1.23f / (R + 6810.0f) + c) * 511.0f) / (511.0f / (R + 6810.0f) + 1.0f);
        const float Z = Y / 511.0f - c;
        const float W = Z / (1.23f / (R + 7321.0f));
        constant = num::ToInt32(static_cast<float>(CalCjc) * W) + kCjcBase;
    }
    PutLong(49, constant);
    // Bytes 719 and 724 are cleared first. Byte 724 is recomputed only when the read below
    // succeeds, so a failed read leaves it 0.
    WriteImage[719] = 0;
    WriteImage[724] = 0;
    return Calc_TempCompByte();
}

void Calc_CjcTable()
{
    if (Refused())
        return;
    const TransConfRecord& c = CurConf;
    // Only thermocouples with cold-junction mode 1 or 2 get a table; anything else returns without
    // storing.
    if (!((c.CjcMode == 1 || c.CjcMode == 2) && InpTypeCode::IsThermocouple(c.InpType)))
        return;
    const Gains g = Get_Gains();
    static constexpr std::array<float, 7> kTemps = {-50, -25, 0, 25, 50, 75, 100};

    // First half: the expected cold-junction sensor counts / 8.
    const double Rc = Pt100MilliOhm(CalTemp);
    // K combines CalCjc, g35 and the Pt100 resistance at CalTemp. Each first-half entry is Rt x
    // 1230 x g35 / (K + Rt), divided by 8 and rounded, at the seven temperatures -50..100 in steps
    // of 25.
    const double K = (g.g35 * 1230.0 / CalCjc - 1.0) * Rc;
    std::array<double, 7> first{};
    for (std::size_t k = 0; k < 7; ++k) {
        const double Rt = Pt100MilliOhm(kTemps[k]);
        first[k] = RoundHalfEven(Rt * 1230.0 * g.g35 / (K + Rt) / 8.0);
    }

    double G = 0.0;
    std::array<double, 7> e{};
    // Input 16 takes its seven signals from CustCJC and its gain from the ladder at the signal of
    // the last custom pair; with no pairs the signal is 0, which selects g35. A signal above 1120
    // or NaN leaves G at 0, which refuses.
    if (c.InpType == 16) {
        const int n = c.CustNoOfPairs;
        const float S = n >= 1 && n <= static_cast<int>(c.CustX.size())
                            ? Calc_SensorSignal(c.CustX[static_cast<std::size_t>(n - 1)], false)
                            : 0.0f;
        const std::array<std::pair<float, double>, 6> ladder = {
            {{35.0f, g.g35}, {70.0f, g.g70}, {140.0f, g.g140}, {280.0f, g.g280}, {560.0f, g.g560}, {1120.0f, g.g1120}}};
        for (const auto& [bound, gain] : ladder) {
            if (S <= bound) {
                G = gain;
                break;
            }
        }
        for (std::size_t k = 0; k < 7; ++k)
            e[k] = c.CustCJC[k];
    } else {
        // Other thermocouples use the signals at the seven temperatures, and the gain g35, g70 or
        // g140 chosen by the signal at InpMax.
        const float S = Calc_SensorSignal(c.InpMax, true);
        G = S <= 35.0f ? g.g35 : (S <= 70.0f ? g.g70 : g.g140);
        for (std::size_t k = 0; k < 7; ++k)
            e[k] = Calc_SensorSignal(kTemps[k], true);
    }

    // O shifts the table so that the first temperature maps to count 0. T[0] is never set and
    // stays 0, so word 272 is 0.
    const double O = RoundHalfEven(-e[0] * G);
    std::array<double, 7> T{};
    for (std::size_t k = 1; k < 7; ++k)
        T[k] = e[k] * G + O;
    // The whole table is scaled by the power of two that brings its top, T[6], into 32768..65535.
    // A top that is 0, negative or not finite refuses 104, and so does a G of 0.
    double top = RoundHalfEven(T[6]);
    if (!(G != 0.0) || !std::isfinite(top) || !(top > 0.0)) {
        Refuse_Calculation(104);
        return;
    }
    int doublings = 0;
    int halvings = 0;
    if (top < 32768.0) {
        while (top < 32768.0) {
            ++doublings;
            top *= 2.0;
            for (std::size_t k = 1; k < 7; ++k)
                T[k] *= 2.0;
        }
    } else if (top > 65535.0) {
        while (top >= 65535.0) {
            ++halvings;
            // The top is truncated at each halving, while the entries are halved exactly and
            // rounded only when checked and stored.
            top = std::trunc(top / 2.0);
            for (std::size_t k = 1; k < 7; ++k)
                T[k] /= 2.0;
        }
    }
    // Every stored word, O included, must lie in 0..65535, so a negative O (e[0] x G above 0)
    // refuses.
    bool fits = doublings <= 15 && halvings <= 15 && Fits(O, 0.0, 65535.0);
    for (std::size_t k = 0; k < 7; ++k)
        fits = fits && Fits(first[k], 0.0, 65535.0) && Fits(RoundHalfEven(T[k]), 0.0, 65535.0);
    if (!fits) {
        Refuse_Calculation(104);
        return;
    }
    for (std::size_t k = 0; k < 7; ++k)
        PutWord(256 + 2 * static_cast<int>(k), static_cast<std::int32_t>(first[k]));
    PutByte(52, 16 * halvings + doublings); // halvings in the high nibble
    PutWord(76, static_cast<std::int32_t>(O));
    for (std::size_t k = 0; k < 7; ++k)
        PutWord(272 + 2 * static_cast<int>(k), static_cast<std::int32_t>(RoundHalfEven(T[k])));
}

std::array<std::uint8_t, 10> DisplayScaling::Bytes() const
{
    const auto byte = [](std::int32_t v, int shift) { return static_cast<std::uint8_t>((v >> shift) & 0xFF); };
    return {byte(whole, 0), byte(doublings, 0), byte(flags, 0), byte(low, 0),  byte(low, 8),
            byte(low, 16),  byte(zero, 0),      byte(zero, 8),  byte(zero, 16), byte(fraction, 0)};
}

std::optional<DisplayScaling> Encode_DisplayScaling(float lo, float hi, float endOffset, float dac4, float dac20)
{
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return std::nullopt;
    // Both ends are divided by 10 until each lies within ±1999: -500 and 25000 become -5 and 250.
    while (std::fabs(lo) > 1999.0f || std::fabs(hi) > 1999.0f) {
        lo /= 10.0f;
        hi /= 10.0f;
    }
    DisplayScaling d;
    if (lo == 0.0f && hi == 0.0f)
        return d;
    // The larger magnitude picks the decimal factor and its flag: below 2 gives x1000 (16), below
    // 20 gives x100 (32), below 200 gives x10 (64), and anything else x1 (0). Example: 0..10 with
    // endOffset 1 gives lo1 1 and hi1 1001.
    const float m = std::max(std::fabs(lo), std::fabs(hi));
    float s = 1.0f;
    int flag = 0;
    if (m < 2.0f) {
        s = 1000.0f;
        flag = 16;
    } else if (m < 20.0f) {
        s = 100.0f;
        flag = 32;
    } else if (m < 200.0f) {
        s = 10.0f;
        flag = 64;
    }
    const float lo1 = s * lo + endOffset;
    const float hi1 = s * hi + endOffset;
    const float F4 = dac4;
    const float F20 = dac20;
    float x = (hi1 - lo1) / (F20 - F4);
    if (!(F20 > F4) || !(x > 0.0f) || !std::isfinite(x))
        return std::nullopt;
    // z is the count where the scaled value reaches 0, that is F4 - lo1 x (F20 - F4) / (hi1 - lo1)
    // rewritten, held within 0..50000.
    double z = RoundHalfEven((1.0f - hi1 / (hi1 - lo1)) * (F20 - F4) + F4);
    z = std::clamp(z, 0.0, 50000.0);
    int k = 0;
    // The slope is doubled at least once and then until it exceeds 128. Example: 0.3 takes nine
    // doublings to reach 153.6, giving whole 153 and fraction 154. A slope already above 128
    // doubles past 255 and is refused below.
    do {
        ++k;
        x *= 2.0f;
    } while (!(x > 128.0f));
    d.whole = static_cast<int>(std::floor(x));
    d.fraction = static_cast<int>(RoundHalfEven(256.0f * (x - std::floor(x))));
    if (d.fraction == 256) { // the fraction carries into the whole part
        d.fraction = 0;
        ++d.whole;
    }
    if (d.whole > 255)
        return std::nullopt;
    d.doublings = k;
    // Flags always add 2, and add 4 when the scaled low end is negative; long 763 then holds its
    // magnitude.
    d.flags = flag + 2 + (lo1 < 0.0f ? 4 : 0);
    d.low = static_cast<std::int32_t>(RoundHalfEven(std::fabs(lo1)));
    d.zero = static_cast<std::int32_t>(z);
    return d;
}

void Calc_DisplayData()
{
    if (Refused())
        return;
    TransConfRecord& c = CurConf;
    if (!std::isfinite(c.DispMin) || !std::isfinite(c.DispMax)) {
        Refuse_Calculation(103);
        return;
    }
    // The swap writes back to CurConf, so floats 776 and 779 are stored in rising order.
    if (c.DispMin > c.DispMax)
        std::swap(c.DispMin, c.DispMax);
    const std::optional<DisplayScaling> d =
        Encode_DisplayScaling(c.DispMin, c.DispMax, 1.0f, static_cast<float>(CalDac4), static_cast<float>(CalDac20));
    if (!d) {
        Refuse_Calculation(103);
        return;
    }
    PutByte(760, d->whole);
    PutByte(761, d->doublings);
    PutByte(762, d->flags);
    PutByte(769, d->fraction);
    PutLong(763, d->low);
    PutLong(766, d->zero);
    PutFloat(776, c.DispMin);
    PutFloat(779, c.DispMax);
}

void Calc_DiagParam()
{
    if (Refused())
        return;
    // Input types 0, 19, 23 and 24 use the first coefficient set; all others use the second.
    const bool nickelSet = InSet(CurConf.InpType, {0, 19, 23, 24});
    const float a = nickelSet ? 1.8913639f : 2.0413482f;
    const float b = nickelSet ? 52.77734f : 49.794407f;
    const float c = nickelSet ? 87.8722f : 89.76814f;
    const float R = CurConf.IsoResLimit;
    // q is CalMv[4] rescaled by CalResB[5] / CalResB[4] in single precision. The parameter is q x
    // a x (R + b) / (R + c), rounded half to even, with R the isolation resistance limit.
    const float q = static_cast<float>(static_cast<float>(CalMv[4]) * static_cast<float>(CalResB[5])) /
                    static_cast<float>(CalResB[4]);
    const double p = RoundHalfEven((R + b) / (R + c) * (q * a));
    const double limit = RoundHalfEven(R / 1000.0f);
    if (CalResB[4] == 0 || !Fits(p, kLong24Min, kLong24Max) || !Fits(limit, kLong24Min, kLong24Max)) {
        Refuse_Calculation(102);
        return;
    }
    PutLong(752, static_cast<std::int32_t>(p));
    PutLong(755, static_cast<std::int32_t>(limit));
    // Lets the platform process pending events.
    platform::DoEvents();
}

} // namespace calvex
