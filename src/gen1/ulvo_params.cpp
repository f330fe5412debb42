/*
 * Computes the parameter block UlvoParams of a first-generation transmitter from the edited
 * configuration CurConf, the calibration counts CalConst and the range-end signals SignalAtMin and
 * SignalAtMax. Calc_UlvoParams snapshots UlvoParams and shifts CurConf's input range by the sensor
 * errors for one scope. It then runs the Calc_ pieces in a fixed chain joined by &&, so the first
 * failure skips the rest. Each piece writes its part of UlvoParams only after its own arithmetic
 * succeeds. PackedValuesFit checks every field width last; any failure restores the snapshot, and
 * only full success packs model 4's limit DACs. Calc_CurrentTerms reads the counts
 * Calc_CjcConstants stores, so the order matters.
 */
#include "gen1/ulvo_params.h"

#include "core/numeric.h"
#include "core/shared_state.h"
#include "curves/curve_state.h"
#include "curves/inversions.h"
#include "curves/sensor_signal.h"
#include "gen1/lin_poly.h"
#include "gen1/ulvo_frames.h"
#include "gen1/ulvo_image.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace calvex {

CalConstRec CalConst;
// Written piece by piece by the Calc_ functions below; Calc_UlvoParams puts the whole record back
// when any piece fails.
UlvoParamsRec UlvoParams;

void Scale_MainsReadings(double factor)
{
    // Each count is scaled in place through its address. The other CalConst counts (the DAC
    // counts, Cnt5000R, Cnt4mA, Cnt8mA, Cnt40mA, Cnt5V, CntA5) keep their values.
    for (std::int32_t* v : {&CalConst.Cnt100R, &CalConst.Cnt200R, &CalConst.Cnt1000R, &CalConst.Cnt50mV,
                            &CalConst.Cnt20mA, &CalConst.CntCjc})
        *v = num::ToInt32(static_cast<double>(*v) * factor);
}

std::int32_t& UlvoParamsRec::AdCode(int n)
{
    std::int32_t* codes[] = {&AdCode1, &AdCode2, &AdCode3, &AdCode4, &AdCode5, &AdCode6};
    // An out-of-range number is clamped to the nearest end: AdCode(0) refers to AdCode1 and
    // AdCode(9) to AdCode6.
    return *codes[std::clamp(n, 1, 6) - 1];
}
// The const overload borrows the mutable lookup only to read, and returns the value rather than a
// reference.
std::int32_t UlvoParamsRec::AdCode(int n) const { return const_cast<UlvoParamsRec*>(this)->AdCode(n); }
std::int32_t& UlvoParamsRec::Breakpoint(int n)
{
    std::int32_t* points[] = {&Breakpoint1, &Breakpoint2, &Breakpoint3, &Breakpoint4,
                              &Breakpoint5, &Breakpoint6, &Breakpoint7};
    // Same clamping as AdCode, over 1..7.
    return *points[std::clamp(n, 1, 7) - 1];
}
std::int32_t UlvoParamsRec::Breakpoint(int n) const { return const_cast<UlvoParamsRec*>(this)->Breakpoint(n); }

namespace {

using num::RoundHalfEven;

// Output types 0..4 (and any negative type) use the 4/20 mA DAC counts in this file, 5..9 the 2/10
// V ones.
bool IsCurrentOutput(int outType) { return outType < 5; }

// A real result that a 32-bit integer holds, rounded with halves to even.
bool ToLong(double x, std::int32_t& out)
{
    // Rounding comes before the range check, so 2147483647.4 still fits. NaN, infinities and
    // anything beyond the int32 ends fail.
    const double r = RoundHalfEven(x);
    if (!std::isfinite(r) || r < -2147483648.0 || r > 2147483647.0)
        return false;
    out = static_cast<std::int32_t>(r);
    return true;
}
bool ToSingle(double x, float& out)
{
    // The narrowing to float happens before the check, so a NaN or infinite x fails here too.
    const float f = static_cast<float>(x);
    if (!std::isfinite(f))
        return false;
    out = f;
    return true;
}
// A difference of two counts that a 32-bit integer holds.
bool Diff32(std::int32_t hi, std::int32_t lo, double& out)
{
    // The subtraction is done in 64 bits so it cannot overflow. For example, hi = 2147483647 and
    // lo = -1 give 2147483648, which is refused.
    const std::int64_t d = static_cast<std::int64_t>(hi) - lo;
    if (d < INT32_MIN || d > INT32_MAX)
        return false;
    out = static_cast<double>(d);
    return true;
}

// Rounded DAC count / 256 of a fraction f between the DAC pair (dl, dh).
bool DacByte(std::int32_t dl, std::int32_t dh, double f, std::int32_t& out)
{
    double span = 0;
    if (!Diff32(dh, dl, span))
        return false;
    // Worked example: dl = 10000, dh = 50000, f = 0.5 give span 40000. Then floor(30000) / 256 =
    // 117.1875, which rounds to 117. A negative f or one above 1 simply extrapolates past the
    // pair.
    return ToLong(std::floor(dl + span * f) / 256.0, out);
}

// The shifted range of CurConf, undone on every way out of the computation.
class RangeShift {
public:
    // Keeps the edited ends, then moves each end by its sensor error. For example, InpMin 0 with
    // SensorErrorMin -0.5 reads as -0.5 until the destructor runs.
    RangeShift()
        : min_(CurConf.InpMin), max_(CurConf.InpMax)
    {
        CurConf.InpMin = CurConf.InpMin + CurConf.SensorErrorMin;
        CurConf.InpMax = CurConf.InpMax + CurConf.SensorErrorMax;
    }
    // Runs on every way out of the enclosing scope, so CurConf reads as edited again whatever
    // piece failed. Copying is deleted so that no second object can restore the ends a second
    // time.
    ~RangeShift()
    {
        CurConf.InpMin = min_;
        CurConf.InpMax = max_;
    }
    RangeShift(const RangeShift&) = delete;
    RangeShift& operator=(const RangeShift&) = delete;

private:
    float min_;
    float max_;
};

bool FitsByte(std::int32_t v) { return v >= 0 && v <= 255; }
bool FitsWord16(std::int32_t v) { return v >= 0 && v <= 65535; }
// Signed 24-bit range: -8388608 up to 8388607.
bool FitsLong24(std::int32_t v) { return v >= -(1 << 23) && v < (1 << 23); }
// The three-byte float holds magnitudes from 2^-129 up to (not including) 2^127, and 0.
bool FitsFloat24(float x)
{
    if (!std::isfinite(x))
        return false;
    const float a = std::fabs(x);
    // A nonzero magnitude below 2^-126 fails, and so does any NaN or infinity; exact zero passes.
    return a == 0.0f || (a >= std::ldexp(1.0f, -126) && a < std::ldexp(1.0f, 127));
}

// Every value the packers will store from UlvoParams and CurConf fits its field.
bool PackedValuesFit(const UlvoParamsRec& p, const TransConfRecord& c)
{
    const bool rotary = Ulvo_IsRotaryModel(c.TransType);
    // These fields are stored as single bytes, 0..255; EngUnit is checked through its integer
    // value.
    for (std::int32_t v : {p.SavedInpType, p.BreakDac, p.LowIsoDac, p.AdCode1, p.AdCode2, p.AdCode3, p.AdCode4,
                           p.AdCode5, p.AdCode6, p.Flags1, p.Flags2, static_cast<std::int32_t>(c.EngUnit)})
        if (!FitsByte(v))
            return false;
    // Two-byte unsigned fields, 0..65535.
    for (std::int32_t v : {p.RangeConst1, p.RangeConst2, p.RangeConst3, p.Breakpoint1, p.Breakpoint2, p.Breakpoint3,
                           p.Breakpoint4, p.Breakpoint5, p.Breakpoint6, p.Breakpoint7})
        if (!FitsWord16(v))
            return false;
    // Signed 24-bit fields.
    for (std::int32_t v : {p.ZeroDac, p.ZeroOffset, p.CjcIntercept1, p.CjcIntercept2, p.CjcIntercept3, p.CjcCount25,
                           p.CjcCount50})
        if (!FitsLong24(v))
            return false;
    for (float v : {p.OutScale, p.SavedInpMin, p.SavedInpMax, p.Gain, p.CjcSlope1, p.CjcSlope2, p.CjcSlope3})
        if (!FitsFloat24(v))
            return false;
    // The current terms and 1 / CntA5 are checked only when Ulvo_IsRotaryModel is false for the
    // configured model.
    if (!rotary)
        for (float v : {p.CurrentTerm1, p.CurrentTerm2, p.InvCntA5})
            if (!FitsFloat24(v))
                return false;
    // The configuration copy and the custom points.
    for (float v : {c.SensorErrorMin, c.SensorErrorMax, c.EngMin, c.EngMax, c.OutMin, c.OutMax, c.SensBreakOut,
                    c.SensBreakOutMa, c.SensBreakOutV, c.LowIsoOut, c.PtXR0, c.IsoResLimit})
        if (!FitsFloat24(v))
            return false;
    // Every element of LinPoints and of CjcEmf must fit the three-byte float too.
    for (float v : c.LinPoints)
        if (!FitsFloat24(v))
            return false;
    for (float v : c.CjcEmf)
        if (!FitsFloat24(v))
            return false;
    return true;
}

} // namespace

double Ulvo_Shunt() { return Ulvo_IsRotaryModel(CurConf.TransType) ? 5.0 : 10.0; }

std::int32_t Calc_IsoThreshold(double a, bool rotaryModel, bool thermocouple)
{
    struct Piece {
        double upTo; // inclusive bound; the last piece has none
        double base, rise, from, over;
    };
    // The last piece is chosen by its position, so its bound is never compared in a way that
    // matters.
    static constexpr double kAbove = INFINITY;
    static constexpr Piece kOtherRes[] = {
        {100, 410, 75, 50, 50}, {200, 485, 70, 100, 100}, {kAbove, 555, 75, 200, 100}};
    static constexpr Piece kOtherTc[] = {
        {50, 335, 75, 20, 30}, {100, 410, 75, 50, 50}, {kAbove, 485, 70, 100, 100}};
    static constexpr Piece kRotaryRes[] = {
        {100, 110, 110, 50, 50}, {150, 220, 110, 100, 50}, {250, 330, 110, 150, 100}, {kAbove, 440, 220, 250, 250}};
    static constexpr Piece kRotaryTc[] = {
        {40, 60, 100, 20, 20}, {80, 160, 280, 40, 40}, {150, 440, 200, 80, 70}, {kAbove, 640, 40, 150, 50}};
    const Piece* first = rotaryModel ? (thermocouple ? kRotaryTc : kRotaryRes) : (thermocouple ? kOtherTc : kOtherRes);
    // The rotary-switch tables have four pieces, the others three.
    const std::size_t count = rotaryModel ? 4 : 3;
    for (std::size_t i = 0; i < count; ++i) {
        const Piece& p = first[i];
        // The first piece whose inclusive bound reaches a is used; any larger a falls to the last
        // piece. Example: non-rotary resistance with a = 150 skips the piece up to 100 and takes
        // the piece up to 200, giving 485 + 70 * (150 - 100) / 100 = 520.
        if (a <= p.upTo || i + 1 == count)
            return num::ToInt32(p.base + p.rise * (a - p.from) / p.over);
    }
    // Not reached, because the last loop pass always returns.
    return 0;
}

bool Needs_LinPolyFit()
{
    const TransConfRecord& c = CurConf;
    const bool customLin = c.LinType == 3 || c.LinType == 4 || c.LinType == 5;
    // LinType 3, 4 and 5 count as custom. Input type 16 always needs the fit; types 2, 4 and 5
    // only with a custom type; type 30 only with a custom type on a non-rotary model; every other
    // type never.
    if (c.InpType == 16)
        return true;
    if (c.InpType == 2 || c.InpType == 4 || c.InpType == 5)
        return customLin;
    return c.InpType == 30 && customLin && !Ulvo_IsRotaryModel(c.TransType);
}

bool Calc_RangeConsts()
{
    const TransConfRecord& c = CurConf;
    const bool rotary = Ulvo_IsRotaryModel(c.TransType);
    // All three constants start at the model default; only RangeConst2 may then be replaced. A
    // failure after this line leaves them written, which Calc_UlvoParams undoes.
    UlvoParams.RangeConst1 = UlvoParams.RangeConst2 = UlvoParams.RangeConst3 = rotary ? 460 : 700;
    if (InpTypeCode::IsIsolationMonitored(c.InpType, c.Connection, c.CjcMode)) {
        if (!std::isfinite(c.IsoResLimit))
            return false;
        UlvoParams.RangeConst2 = Calc_IsoThreshold(c.IsoResLimit, rotary, InpTypeCode::IsThermocouple(c.InpType));
    }
    // The fit runs here, before Calc_UlvoParams computes SignalAtMin and SignalAtMax for the
    // shifted range.
    if (Needs_LinPolyFit())
        Fit_LinPolynomial();
    return true;
}

bool Calc_GainZero()
{
    const TransConfRecord& c = CurConf;
    const CalConstRec& k = CalConst;
    const int t = c.InpType;
    const bool rotary = Ulvo_IsRotaryModel(c.TransType);
    const double S = SignalAtMax;
    const double s = SignalAtMin;
    const double R = Ulvo_Shunt();
    constexpr double V = 10.0;
    // Counts per unit of the reference ranges; a count of 0 leaves no ratio.
    auto ratio = [](std::int32_t num, double numUnit, std::int32_t den, double denUnit, double& out) {
        if (den == 0)
            return false;
        out = (num / numUnit) / (den / denUnit);
        return true;
    };
    double a = 0;
    double bExact = 0;
    if (InpTypeCode::IsResistance(t)) {
        // The smallest reference range whose limit covers S is chosen. Connection 6 never uses the
        // 100-ohm range; it gets the 100-ohm offset further down for input type 0.
        if (S <= 176 && c.Connection != 6) {
            a = k.Cnt100R;
            bExact = 100;
        } else if (S <= 350) {
            a = k.Cnt200R;
            bExact = 200;
        } else if (S <= 2000) {
            a = k.Cnt1000R;
            bExact = 1000;
        } else {
            a = k.Cnt5000R;
            bExact = 5000;
        }
    } else if (t == 4) {
        a = k.Cnt50mV;
        if (S <= 70) {
            bExact = 50;
        } else {
            double e = 0;
            const bool mid = S <= 140;
            // Above 70 the 50 mV reference is rescaled by the counts-per-ohm ratio of the 100R
            // range against the 200R range (up to 140) or the 1000R range. For example, Cnt100R =
            // 40000 and Cnt200R = 80000 give e = 1, so bExact = 50 * 0.9998 = 49.99 on a
            // non-rotary model.
            if (!ratio(k.Cnt100R, 100, mid ? k.Cnt200R : k.Cnt1000R, mid ? 200 : 1000, e))
                return false;
            const double kf = rotary ? 1.0 : (mid ? 1.0 - 0.2 / 1000 : 1.0 - 1.0 / 1000);
            bExact = 50 * e * kf;
        }
    } else if (InpTypeCode::IsThermocouple(t)) {
        a = k.Cnt50mV;
        bExact = 50;
    } else if (t == 5 && !rotary && c.TransType != 4) {
        const double inMax = c.InpMax;
        // This branch chooses by the shifted InpMax, not by S. With R = 10, the limits are 7 and
        // 14, so InpMax 20 takes Cnt40mA with 40.
        if (inMax <= 70 / R) {
            a = k.Cnt4mA;
            bExact = 4;
        } else if (inMax <= 140 / R) {
            a = k.Cnt8mA;
            bExact = 8;
        } else {
            a = k.Cnt40mA;
            bExact = 40;
        }
    } else if (t == 5) {
        // Rotary models and model 4 always use the 20 mA count. Only the middle band (70/R < S <=
        // 140/R, 14 to 28 on a 5-ohm shunt) keeps exactly 20.
        a = k.Cnt20mA;
        double e = 0;
        if (S <= 70 / R) {
            if (!ratio(k.Cnt200R, 200, k.Cnt100R, 100, e))
                return false;
            bExact = 20 * e;
        } else if (S <= 140 / R) {
            bExact = 20;
        } else {
            if (!ratio(k.Cnt200R, 200, k.Cnt1000R, 1000, e))
                return false;
            bExact = 20 * e;
        }
    } else if (t == 30) {
        a = k.Cnt5V;
        double e = 0;
        // With V = 10, the narrow band needs the whole signal within -1..7, and the middle band
        // within -2..14.
        if (s >= -10 / V && S <= 70 / V) {
            bExact = 5;
        } else {
            const bool mid = s >= -20 / V && S <= 140 / V;
            if (!ratio(k.Cnt100R, 100, mid ? k.Cnt200R : k.Cnt1000R, mid ? 200 : 1000, e))
                return false;
            bExact = 5 * e;
        }
    } else {
        return false; // no A/D range for this input type
    }
    // The reference is rounded to float before use, so zero and gain see the float value.
    const float b = static_cast<float>(bExact);
    if (b == 0.0f || !std::isfinite(b))
        return false;
    const double offset = (t == 0 && c.Connection == 6) ? 100.0 : 0.0;
    std::int32_t zero = 0;
    // Worked example: resistance, a = 40000 counts, b = 100, s = 100, S = 150. Then zero = 100 *
    // 40000 / 100 = 40000, den = 150 / 100 * 40000 - 40000 = 20000, and gain = 60000 / 20000 = 3,
    // so the range spans 60000 counts.
    if (!ToLong((s - offset) * a / b, zero))
        return false;
    const double den = (S - offset) / b * a - zero;
    if (den == 0)
        return false;
    float gain = 0;
    if (!ToSingle(60000 / den, gain))
        return false;
    // Zero and gain are stored together, only after both have a result.
    UlvoParams.ZeroOffset = zero;
    UlvoParams.Gain = gain;
    return true;
}

bool Calc_OutputScale()
{
    const TransConfRecord& c = CurConf;
    const CalConstRec& k = CalConst;
    double cur = 0;
    double volt = 0;
    // The 4..20 mA DAC span is needed even by voltage types, so an unusable current pair fails
    // them too.
    if (!Diff32(k.Dac20mA, k.Dac4mA, cur))
        return false;
    const double lo = std::min<double>(c.OutMin, c.OutMax);
    const double span = std::fabs(static_cast<double>(c.OutMax) - c.OutMin);
    double zero = 0;
    double scale = 0;
    switch (c.OutType) {
    case 2:
        // User current range: zero is the DAC count at the lower output end, and 60000 counts
        // cover the span. Example: Dac4mA 10000, Dac20mA 50000, outputs 4..20 give zero 10000 and
        // scale 40000 / 60000 = 0.667.
        zero = RoundHalfEven(k.Dac4mA + cur * (lo - 4) / 16);
        scale = cur / 60000 * span / 16;
        break;
    case 3:
    case 4:
        // Zero sits one quarter of the 4..20 span below Dac4mA, the count at 0 mA; 60000 counts
        // then cover 0..20 mA.
        zero = RoundHalfEven(k.Dac4mA - cur / 4);
        scale = cur * 20 / 16 / 60000;
        break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        if (!Diff32(k.Dac10V, k.Dac2V, volt))
            return false;
        if (c.OutType == 5 || c.OutType == 7) {
            // The voltage rules mirror the current ones: 0..10 V for 5 and 7, a user range for 9,
            // and 2..10 V for 6 and 8.
            zero = RoundHalfEven(k.Dac2V - volt / 4);
            scale = volt * 20 / 16 / 60000;
        } else if (c.OutType == 9) {
            zero = RoundHalfEven(k.Dac2V + volt * (lo - 2) / 8);
            scale = volt / 60000 * span / 8;
        } else {
            zero = k.Dac2V;
            scale = volt / 60000;
        }
        break;
    default:
        // Types above 9 fail; types 0 and 1 and any negative type take the plain 4..20 mA rule.
        if (c.OutType > 9)
            return false; // no output rule
        zero = k.Dac4mA;
        scale = cur / 60000;
        break;
    }
    std::int32_t zeroDac = 0;
    float outScale = 0;
    if (!ToLong(zero, zeroDac) || !ToSingle(scale, outScale))
        return false;
    UlvoParams.ZeroDac = zeroDac;
    UlvoParams.OutScale = outScale;
    return true;
}

bool Calc_LinBreakpoints()
{
    const TransConfRecord& c = CurConf;
    const float s = SignalAtMin;
    const float span = SignalAtMax - SignalAtMin;
    if (span == 0.0f || !std::isfinite(span))
        return false;
    const bool temperatureLinear = c.LinType == 0 || c.LinType == 3 || c.LinType == 4 || c.LinType == 5;
    const double tMin = c.InpMin;
    const double tSpan = static_cast<double>(c.InpMax) - tMin;
    if (temperatureLinear && tSpan == 0)
        return false;
    // Offsets added to the seven temperature-linear points on models other than 4, largest at the
    // middle point (+38).
    static constexpr std::int32_t kOffset[7] = {10, 19, 29, 38, 29, 19, 10};
    std::array<std::int32_t, 7> points{};
    for (int i = 1; i <= 7; ++i) {
        // The seven points sit at i/8 of the signal span. Without temperature linearisation they
        // land near i * 7500, for example 7500 at i = 1.
        const float p = static_cast<float>(s + i * static_cast<double>(span) / 8);
        double x = 0;
        if (temperatureLinear)
            x = (Calc_TempFromSignal(p) - tMin) / tSpan * 60000;
        else
            x = 60000.0 * static_cast<float>(p - s) / span;
        // Points collect in a local array, so a failure part-way leaves UlvoParams' breakpoints as
        // they were.
        if (!ToLong(x, points[static_cast<std::size_t>(i - 1)]))
            return false;
        if (temperatureLinear && c.TransType != 4)
            points[static_cast<std::size_t>(i - 1)] += kOffset[i - 1];
    }
    for (int i = 1; i <= 7; ++i)
        UlvoParams.Breakpoint(i) = points[static_cast<std::size_t>(i - 1)];
    return true;
}

bool Calc_AdCodes()
{
    const TransConfRecord& c = CurConf;
    const int t = c.InpType;
    const int model = c.TransType;
    const bool rotary = Ulvo_IsRotaryModel(model);
    const double S = SignalAtMax;
    const double s = SignalAtMin;
    const double R = Ulvo_Shunt();
    constexpr double V = 10.0;
    // 0x14 is what every code keeps unless a rule below replaces it.
    std::array<std::int32_t, 6> code{0x14, 0x14, 0x14, 0x14, 0x14, 0x14};
    // Band 0, 1, 2 of a signal by its maximum, or by both ends.
    auto bandOf = [&](double lim1, double lim2) { return S <= lim1 ? 0 : (S <= lim2 ? 1 : 2); };
    auto bandBoth = [&](double low1, double lim1, double low2, double lim2) {
        // Both range ends must lie within a band. Example: bandBoth(-10, 70, -20, 140) with s =
        // -15 and S = 50 fails the first test on s and gives band 1.
        return (s >= low1 && S <= lim1) ? 0 : ((s >= low2 && S <= lim2) ? 1 : 2);
    };
    static constexpr std::int32_t kBand56[3] = {0x56, 0x57, 0x54};
    static constexpr std::int32_t kBand16[3] = {0x16, 0x17, 0x14};
    if (InpTypeCode::IsResistance(t)) {
        static constexpr std::int32_t kRows[4][3][6] = {
            {{0x36, 0x16, 0x56, 0x30, 0x50, 0x50}, {0x37, 0x17, 0x57, 0x30, 0x50, 0x50}, {0x34, 0x14, 0x54, 0x30, 0x50, 0x50}},
            {{0x46, 0x56, 0x14, 0x40, 0x30, 0x50}, {0x47, 0x57, 0x14, 0x40, 0x30, 0x50}, {0x44, 0x54, 0x14, 0x40, 0x30, 0x50}},
            {{0x36, 0x16, 0x56, 0x30, 0x40, 0x50}, {0x37, 0x17, 0x57, 0x30, 0x40, 0x50}, {0x34, 0x14, 0x54, 0x30, 0x40, 0x50}},
            {{0x37, 0x17, 0x57, 0x30, 0x50, 0x50}, {0x37, 0x17, 0x57, 0x30, 0x50, 0x50}, {0x34, 0x14, 0x54, 0x30, 0x50, 0x50}},
        };
        if (c.Connection < 3 || c.Connection > 6)
            return false; // no row for this connection
        int band = bandOf(176, 350);
        // Rotary models with input type 1 always take the widest band's row, whatever S is.
        if (rotary && t == 1)
            band = 2;
        for (std::size_t i = 0; i < 6; ++i)
            code[i] = kRows[c.Connection - 3][band][i];
    } else if (t == 4 || t == 16) {
        // Model 4 with input type 4 bands on both ends; type 16 and other models band on S alone.
        const int band = (model == 4 && t == 4) ? bandBoth(-10, 70, -20, 140) : bandOf(70, 140);
        code[0] = kBand56[band];
        code[1] = kBand16[band];
    } else if (t == 5) {
        if (rotary) {
            const int band = bandOf(70 / R, 140 / R);
            code[0] = std::array<std::int32_t, 3>{0x76, 0x77, 0x74}[static_cast<std::size_t>(band)];
            code[1] = kBand16[band];
        } else if (model == 4) {
            const int band = bandBoth(-10 / R, 70 / R, -20 / R, 140 / R);
            code[0] = std::array<std::int32_t, 3>{0x06, 0x07, 0x04}[static_cast<std::size_t>(band)];
            code[1] = kBand16[band];
        } else {
            code[0] = kBand56[bandOf(70 / R, 140 / R)];
            // On these models the two codes may take different bands, the first by S only and the
            // second by both ends.
            code[1] = kBand16[bandBoth(-10 / R, 70 / R, -20 / R, 140 / R)];
        }
    } else if (t == 30) {
        const int band = bandBoth(-10 / V, 70 / V, -20 / V, 140 / V);
        code[0] = std::array<std::int32_t, 3>{0x76, 0x77, 0x74}[static_cast<std::size_t>(band)];
        code[1] = kBand16[band];
    } else if (!InpTypeCode::IsThermocouple(t)) {
        return false; // no rule for this input type
    }
    if (InpTypeCode::IsThermocouple(t)) {
        // A thermocouple type 16 keeps codes 1 and 2 from the branch for types 4 and 16.
        if (t != 16) {
            code[0] = 0x56;
            code[1] = 0x16;
        }
        code[2] = 0x14;
        // Type 6 counts as isolation-monitored at CjcMode 3; other thermocouples at CjcMode 2.
        const bool isolation = (t == 6) ? c.CjcMode == 3 : c.CjcMode == 2;
        if (rotary) {
            const bool brk = c.SensBreakOut > 0;
            code[3] = brk ? 0x52 : 0x14;
            code[4] = isolation ? 0x40 : (brk ? 0x52 : 0x14);
            code[5] = brk ? 0x12 : 0x14;
        } else if (model == 4) {
            const bool current = IsCurrentOutput(c.OutType);
            const float B = current ? c.SensBreakOutMa : c.SensBreakOutV;
            // Model 4 reads the break output of the active output kind. A break output above -0.5
            // sets codes 4 and 6, while code 5 needs a voltage break above 0.
            const bool brk = B > -0.5f;
            code[3] = brk ? 0x53 : 0x14;
            code[4] = isolation ? 0x40 : ((current ? brk : B > 0.0f) ? 0x53 : 0x14);
            code[5] = brk ? 0x13 : 0x14;
        } else {
            const bool brk = c.SensBreakOut > 0;
            // Only type 6 needs a positive break output for code 5; other thermocouples take any
            // value above -0.5.
            const bool brk5 = (t == 6) ? brk : c.SensBreakOut > -0.5f;
            code[3] = brk ? 0x53 : 0x14;
            code[4] = isolation ? 0x40 : (brk5 ? 0x53 : 0x14);
            code[5] = brk ? 0x13 : 0x14;
        }
    }
    // The codes are written only after every rule has passed.
    for (int i = 1; i <= 6; ++i)
        UlvoParams.AdCode(i) = code[static_cast<std::size_t>(i - 1)];
    return true;
}

bool Calc_FlagBytes()
{
    const TransConfRecord& c = CurConf;
    const int t = c.InpType;
    const int out = c.OutType;
    const bool resistance = InpTypeCode::IsMeasuredAsResistance(t);
    const bool userRange = out == 2 || out == 9;
    int f1 = 0;
    auto set = [](int& byte, int bit, bool on) {
        if (on)
            byte |= 1 << bit;
    };
    set(f1, 0, resistance);
    set(f1, 1, c.CjcMode == 1 || c.CjcMode == 2);
    set(f1, 2, resistance && (c.Connection == 3 || c.Connection == 5));
    set(f1, 3, c.Connection == 4);
    set(f1, 4, c.LinType == 0 || c.LinType == 3 || c.LinType == 4 || c.LinType == 5);
    set(f1, 5, out == 1 || out == 4 || out == 7 || out == 8 || (userRange && c.OutMin > c.OutMax));
    set(f1, 6, c.Filter.isNumeric() && c.Filter.asFlag());
    set(f1, 7, c.RotarySwitch != 0);
    int f2 = 0;
    const bool isolation = InpTypeCode::IsIsolationMonitored(c.InpType, c.Connection, c.CjcMode);
    // Model 4 accepts a low-isolation output down to -0.2; other models need 0 or more.
    const bool lowIsoSet = c.TransType == 4 ? c.LowIsoOut >= -0.2f : c.LowIsoOut >= 0.0f;
    set(f2, 0, isolation);
    set(f2, 1, t == 5);
    set(f2, 2, isolation && lowIsoSet);
    set(f2, 3, userRange);
    set(f2, 4, IsCurrentOutput(out));
    set(f2, 5, !(t == 2 && c.InpMax > 2000.0f));
    UlvoParams.Flags1 = f1;
    UlvoParams.Flags2 = f2;
    // Always true.
    return true;
}

bool Calc_OutputDacs()
{
    const TransConfRecord& c = CurConf;
    const CalConstRec& k = CalConst;
    const bool model4 = c.TransType == 4;
    const bool current = IsCurrentOutput(c.OutType);
    // Low-isolation output.
    const double L = c.LowIsoOut;
    std::int32_t lowIso = 0;
    if (!model4) {
        if (L >= 0) {
            // The general models round the count up by half a step before dividing.
            double span = 0;
            if (!Diff32(k.Dac20mA, k.Dac4mA, span)
                || !ToLong(std::floor((L - 4) / 16 * span + k.Dac4mA + 128) / 256.0, lowIso))
                return false;
        }
    } else if (c.LowIsoOut > -0.2f) {
        const bool ok = current ? DacByte(k.Dac4mA, k.Dac20mA, (L - 4) / 16, lowIso)
                                : DacByte(k.Dac2V, k.Dac10V, (L - 2) / 8, lowIso);
        if (!ok)
            return false;
    }
    // Sensor-break output, or the limit the top of the input range drives.
    std::int32_t dl = k.Dac4mA;
    std::int32_t dh = k.Dac20mA;
    double f = 0;
    if (!model4) {
        // Without a positive break output, f = 17.6 / 16 places the count at 21.6 mA. Model 4
        // defaults to 23.1 mA or 11.1 V instead.
        f = c.SensBreakOut > 0 ? (static_cast<double>(c.SensBreakOut) - 4) / 16 : 17.6 / 16;
    } else if (current) {
        f = c.SensBreakOutMa > -0.2f ? (static_cast<double>(c.SensBreakOutMa) - 4) / 16 : 19.1 / 16;
    } else {
        dl = k.Dac2V;
        dh = k.Dac10V;
        f = c.SensBreakOutV > -0.2f ? (static_cast<double>(c.SensBreakOutV) - 2) / 8 : 9.1 / 8;
    }
    const int t = c.InpType;
    // For these input types the configured limit replaces the sensor-break output: MaxLimit for
    // rising types, MinLimit for falling ones, and the user types by OutMin against OutMax. Output
    // types above 9 fail.
    if ((t == 4 || t == 5 || t == 30) && c.OutType >= 0) {
        const int o = c.OutType;
        const bool rising = c.OutMin < c.OutMax;
        double limit = 0;
        if (o == 0 || o == 3 || o == 5 || o == 6)
            limit = c.MaxLimit;
        else if (o == 1 || o == 4 || o == 7 || o == 8)
            limit = c.MinLimit;
        else if (o == 2 || o == 9)
            limit = rising ? c.MaxLimit : c.MinLimit;
        else
            return false;
        if (o < 5) {
            dl = k.Dac4mA;
            dh = k.Dac20mA;
            f = (limit - 4) / 16;
        } else {
            dl = k.Dac2V;
            dh = k.Dac10V;
            f = (limit - 2) / 8;
        }
    }
    std::int32_t brk = 0;
    if (!DacByte(dl, dh, f, brk))
        return false;
    UlvoParams.LowIsoDac = lowIso;
    UlvoParams.BreakDac = brk;
    return true;
}

bool Calc_CjcCounts(CjcCounts& out)
{
    const CalConstRec& k = CalConst;
    float d = 0;
    if (CurConf.TransType == 3) {
        if (k.Cnt4mA == 0)
            return false;
        // Both ratios use the same count, so q3 is 0.5 for any nonzero Cnt4mA and d is Cnt40mA /
        // 500.
        const float q3 = static_cast<float>((k.Cnt4mA / 100.0) / (k.Cnt4mA / 50.0));
        d = static_cast<float>(k.Cnt40mA / (1000.0 * q3));
    } else {
        if (k.Cnt50mV == 0)
            return false;
        const float q = static_cast<float>((k.Cnt100R / 100.0) / (k.Cnt50mV / 50.0));
        if (q == 0.0f)
            return false;
        // d turns the per-degree slopes into counts for this transmitter: counts of the 1000R
        // range over counts per ohm relative to counts per mV.
        d = static_cast<float>(k.Cnt1000R / (static_cast<double>(q) * 1000.0));
    }
    if (d == 0.0f || !std::isfinite(d))
        return false;
    // Counts per degC per unit of d below 25, from 25 to 50, and from 50 to 75 degC.
    constexpr float kSlope0 = -2.42f;
    constexpr float kSlope25 = -2.45f;
    constexpr float kSlope50 = -2.49f;
    const double T = k.CalTermTemp;
    const double slope = T >= 25 ? kSlope25 : kSlope0;
    CjcCounts c;
    // c25 comes from the measured CntCjc at CalTermTemp; the other three are built from the
    // rounded c25. Example: CntCjc 10000, T = 25, d = 4 give c25 10000, c50 9755, c75 9502 and c0
    // 10242.
    if (!ToLong(k.CntCjc - (T - 25) * slope * d, c.c25) || !ToLong(c.c25 + static_cast<double>(kSlope25) * 25 * d, c.c50)
        || !ToLong(c.c25 + static_cast<double>(kSlope50) * 50 * d, c.c75)
        || !ToLong(c.c25 + static_cast<double>(kSlope0) * -25 * d, c.c0))
        return false;
    // Equal neighbours would leave a zero divisor in the cold-junction lines and in
    // Calc_CurrentTerms.
    if (c.c25 == c.c0 || c.c50 == c.c25 || c.c75 == c.c50)
        return false;
    out = c;
    return true;
}

bool Calc_CjcConstants()
{
    const TransConfRecord& c = CurConf;
    CjcCounts n;
    if (!Calc_CjcCounts(n))
        return false;
    const std::int32_t c0 = n.c0, c25 = n.c25, c50 = n.c50, c75 = n.c75;
    // Works on a copy, so a failure in any of the three lines leaves UlvoParams untouched.
    UlvoParamsRec p = UlvoParams;
    p.CjcCount25 = c25;
    p.CjcCount50 = c50;
    if (InpTypeCode::IsThermocouple(c.InpType)) {
        double E[4];
        for (int i = 0; i < 4; ++i)
            E[i] = c.InpType == 16 ? c.CjcEmf[static_cast<std::size_t>(i)] : Calc_SensorSignal(25.0f * i, false);
        const float span = SignalAtMax - SignalAtMin;
        if (span == 0.0f)
            return false;
        const double g = 60000.0 / span;
        const std::int32_t counts[4] = {c0, c25, c50, c75};
        float* slopes[3] = {&p.CjcSlope1, &p.CjcSlope2, &p.CjcSlope3};
        std::int32_t* intercepts[3] = {&p.CjcIntercept1, &p.CjcIntercept2, &p.CjcIntercept3};
        for (int i = 0; i < 3; ++i) {
            const double dE = E[i + 1] - E[i];
            const double dc = static_cast<double>(counts[i + 1]) - counts[i];
            // Each of the three lines joins neighbouring (count, EMF) pairs. g converts EMF into
            // counts of the 60000-count range, and the intercept is the EMF the line gives at
            // count 0.
            if (!ToSingle(dE / dc * g, *slopes[i]) || !ToLong((E[i] - dE * counts[i] / dc) * g, *intercepts[i]))
                return false;
        }
    } else {
        // Non-thermocouple inputs store fixed values instead of lines.
        p.CjcSlope1 = p.CjcSlope2 = p.CjcSlope3 = -1.0f;
        p.CjcIntercept1 = p.CjcIntercept2 = p.CjcIntercept3 = 100000;
    }
    UlvoParams = p;
    return true;
}

bool Calc_CurrentTerms()
{
    const TransConfRecord& c = CurConf;
    // Reads the counts Calc_CjcConstants stores, so it must run after it.
    const double dc = static_cast<double>(UlvoParams.CjcCount50) - UlvoParams.CjcCount25;
    if (dc == 0 || CalConst.CntA5 == 0)
        return false;
    // q is degrees per count between 25 and 50 degC. Input types 4..17 get the 20 and 50 terms,
    // the others zeros.
    const float q = static_cast<float>(25 / dc);
    const bool signal = c.InpType >= 4 && c.InpType <= 17;
    const double k1 = signal ? 20 : 0;
    const double k2 = signal ? 50 : 0;
    float t1 = 0, t2 = 0, inv = 0;
    if (!ToSingle(k1 / 1000000 * q, t1) || !ToSingle(q * k2 / 1000000, t2) || !ToSingle(1.0 / CalConst.CntA5, inv))
        return false;
    UlvoParams.CurrentTerm1 = t1;
    UlvoParams.CurrentTerm2 = t2;
    UlvoParams.InvCntA5 = inv;
    return true;
}

bool Calc_LimitDacs(std::int32_t& minDac, std::int32_t& maxDac)
{
    const TransConfRecord& c = CurConf;
    const CalConstRec& k = CalConst;
    std::int32_t base = 0;
    double span = 0;
    double lo = 0, unit = 0;
    if (c.OutType >= 0 && c.OutType <= 4) {
        base = k.Dac4mA;
        lo = 4;
        unit = 16;
        if (!Diff32(k.Dac20mA, k.Dac4mA, span))
            return false;
    } else if (c.OutType >= 5 && c.OutType <= 9) {
        base = k.Dac2V;
        lo = 2;
        unit = 8;
        if (!Diff32(k.Dac10V, k.Dac2V, span))
            return false;
    } else {
        return false;
    }
    // The span is rounded to float before scaling.
    const double S = static_cast<float>(span);
    std::int32_t rMin = 0, rMax = 0;
    // Example: Dac4mA 10000, Dac20mA 50000 and MaxLimit 20.5 give 40000 * 16.5 / 16 = 41250, so
    // maxDac is 51250; MinLimit 3.8 gives 10000 - 500 = 9500. Both must fit 0..65535.
    if (!ToLong(S * (c.MinLimit - lo) / unit, rMin) || !ToLong(S * (c.MaxLimit - lo) / unit, rMax))
        return false;
    const std::int64_t vMin = static_cast<std::int64_t>(base) + rMin;
    const std::int64_t vMax = static_cast<std::int64_t>(base) + rMax;
    if (vMin < 0 || vMin > 65535 || vMax < 0 || vMax > 65535)
        return false;
    minDac = static_cast<std::int32_t>(vMin);
    maxDac = static_cast<std::int32_t>(vMax);
    return true;
}

bool Calc_UlvoParams()
{
    // Set before any check and not restored on failure.
    ResScaleActive = -1;
    const UlvoParamsRec before = UlvoParams;
    bool ok = false;
    std::int32_t minDac = 0, maxDac = 0;
    const bool model4 = CurConf.TransType == 4;
    {
        // The saved range is recorded before the shift, so it holds the ends as edited.
        UlvoParams.SavedInpType = CurConf.InpType;
        UlvoParams.SavedInpMin = CurConf.InpMin;
        UlvoParams.SavedInpMax = CurConf.InpMax;
        // The scope ends before the restore and the pack, so CurConf reads as edited again by
        // then.
        RangeShift shift;
        const TransConfRecord& c = CurConf;
        // An empty or unusable range leaves nothing to scale; stop before the curves see it.
        ok = std::isfinite(c.InpMin) && std::isfinite(c.InpMax) && c.InpMin != c.InpMax && Calc_RangeConsts();
        if (ok) {
            // These signals stay at the shifted range's values even when a later piece fails.
            SignalAtMin = Calc_SensorSignal(c.InpMin, false);
            SignalAtMax = Calc_SensorSignal(c.InpMax, false);
            ok = std::isfinite(SignalAtMin) && std::isfinite(SignalAtMax) && SignalAtMin != SignalAtMax;
        }
        ok = ok && Calc_GainZero() && Calc_OutputScale() && Calc_LinBreakpoints() && Calc_AdCodes()
            && Calc_FlagBytes() && Calc_OutputDacs() && Calc_CjcConstants();
        // Model 4's limit DACs are computed inside the scope but packed only after every check has
        // passed.
        ok = ok && (!model4 || Calc_LimitDacs(minDac, maxDac));
        ok = ok && (c.TransType == 0 || c.TransType == 10 || Calc_CurrentTerms());
        // The width check comes last, on the finished block and the shifted configuration.
        ok = ok && PackedValuesFit(UlvoParams, c);
    }
    if (!ok) {
        UlvoParams = before;
        return false;
    }
    if (model4)
        Pack_LimitDacs(minDac, maxDac);
    return true;
}

void Reset_UlvoState()
{
    // Value-initialised records, so every count and parameter starts at zero.
    CalConst = CalConstRec{};
    UlvoParams = UlvoParamsRec{};
}

} // namespace calvex
