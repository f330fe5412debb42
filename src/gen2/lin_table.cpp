/*
 * Builds the linearisation table of CurConf and writes it into the image. Calc_LinTable chooses
 * where the pairs come from: the stored pairs, 20 equidistant sensor points, the two end points,
 * or an adaptive fit. Scale_LinTable then turns the pairs into byte 79 and the word columns at 80
 * and 168. Both fits (Fit_SensorCurve, Build_PolyCurve) fill FitTemp and FitSignal with 1001
 * samples, start from the two end points, and alternate Find_MaxFitError and Insert_FitPoint. The
 * Fit arrays are file-level state that every call shares.
 */
#include "gen2/lin_table.h"

#include "core/numeric.h"
#include "core/shared_state.h"
#include "curves/curve_state.h"
#include "curves/sensor_signal.h"
#include "gen2/encoders.h"
#include "gen2/image_codec.h"
#include "gen2/torn_const.h"

#include <algorithm>
#include <cmath>

namespace calvex {

using namespace gen2img;
using num::RoundHalfEven;

std::array<double, kFitSamples> FitTemp{};
std::array<double, kFitSamples> FitSignal{};
std::array<double, kFitSamples> FitInterp{};
std::array<double, kFitSamples> FitError{};
double FitMaxError = 0;
double FitWorstSignal = 0;
std::int16_t FitWorstIndex = 0;

namespace {

// Index 1000 of the last sample; i / 1000.0 reaches exactly 1 there, so the last sample lies on
// the range end.
constexpr int kLastSample = kFitSamples - 1;
using Column = std::array<float, 42>;

int TableCount()
{
    // The points in use, capped at the size of CustX so that a larger CustNoOfPairs never indexes
    // past the arrays.
    return std::min<int>(CurConf.CustNoOfPairs, static_cast<int>(CurConf.CustX.size()));
}

// The two end points of a fit: (lo, first sample), (hi, last sample).
void StartTable(float lo, float hi)
{
    TransConfRecord& c = CurConf;
    c.CustX[0] = lo;
    c.CustY[0] = static_cast<float>(FitSignal[0]);
    c.CustX[1] = hi;
    c.CustY[1] = static_cast<float>(FitSignal[kLastSample]);
    c.CustNoOfPairs = 2;
}

// Sensor curve of CurConf over InpMin..InpMax, less the reference signal r, fitted until the
// worst error is within 1e-4 of the signal span (one point more) or 40 points.
void Fit_SensorCurve(float r)
{
    const TransConfRecord& c = CurConf;
    // 0.01 % of the signal span, so a span of 40 gives 0.004.
    const double tol = 0.01 * (static_cast<double>(SignalAtMax) - SignalAtMin) / 100.0;
    for (int i = 0; i < kFitSamples; ++i) {
        const auto k = static_cast<std::size_t>(i);
        FitTemp[k] = c.InpMin + (i / 1000.0) * (static_cast<double>(c.InpMax) - c.InpMin);
        // Each sample signal has r subtracted, so the table's signals are relative to the
        // reference signal.
        FitSignal[k] = static_cast<double>(Calc_SensorSignal(static_cast<float>(FitTemp[k]), true)) - r;
    }
    StartTable(c.InpMin, c.InpMax);
    // The test uses the error found before the insertion, so one point is always added after it:
    // an error already within tol on the first search still leaves 3 points.
    do {
        Find_MaxFitError();
        if (!Insert_FitPoint())
            break;
    } while (CurConf.CustNoOfPairs < kLinTableMax && FitMaxError > tol);
}

// Byte 79, the input words (signal scaled to the normalised range count) and the output words
// (value scaled to the output DAC span) of the table xs/ys with n points.
void Scale_LinTable(const Column& xs, const Column& ys, int n, float r)
{
    const TransConfRecord& c = CurConf;
    const Gen2SpanShift span = Get_Gen2SpanShift(Get_Gen2InputRange(SignalAtMax, r));
    const auto N = static_cast<std::size_t>(n);
    const float dy = N >= 2 ? ys[N - 1] - ys[0] : 0.0f;
    const float dx = N >= 2 ? xs[N - 1] - xs[0] : 0.0f;
    // Any of these refusals returns before byte 79 or a word is written. !(dy != 0) also rejects a
    // NaN rise.
    if (n < 2 || n > kLinTableMax || !span.fits || !(dy != 0.0f) || !(dx != 0.0f) || !std::isfinite(dy) ||
        !std::isfinite(dx)) {
        Refuse_Calculation(105);
        return;
    }
    const float fscale = static_cast<float>(span.scaled);

    // By default the output spans the 4 mA and 20 mA DAC counts. For OutType 2 the mA limits are
    // mapped linearly: CalDac4 8192, CalDac20 40960 and OutMin 12 give 8 x 32768 / 16 + 8192 =
    // 24576.
    double L = CalDac4;
    double H = CalDac20;
    if (c.OutType == 2) {
        L = RoundHalfEven((c.OutMin - 4.0f) * static_cast<double>(CalDac20 - CalDac4) / 16.0 + CalDac4);
        H = RoundHalfEven((c.OutMax - 4.0f) * static_cast<double>(CalDac20 - CalDac4) / 16.0 + CalDac4);
        // A falling output range is swapped so that H - L stays positive.
        if (L > H)
            std::swap(L, H);
    }

    std::array<double, kLinTableMax> in{};
    std::array<double, kLinTableMax> out{};
    for (std::size_t i = 0; i < N; ++i) {
        // The signal rise is scaled so that the first point gives 0 and the last gives fscale.
        const double w = static_cast<double>(fscale) * static_cast<float>(ys[i] - ys[0]) / dy;
        if (c.LinType == 5) { // mirrored about the equidistant line
            // Example: fscale 1000, 11 points, i = 1, so q = 100. A w of 130 gives e = 30 and an
            // input word of 70, mirrored to the other side of the equidistant position.
            const double q = static_cast<double>(i) * fscale / static_cast<double>(N - 1);
            const double e = RoundHalfEven(w - q);
            in[i] = RoundHalfEven(q - e);
        } else {
            in[i] = RoundHalfEven(w);
        }
        // The output count runs from 0 at the first x to H - L at the last.
        out[i] = RoundHalfEven(static_cast<double>(xs[i] - xs[0]) * (H - L) / dx);
        // A word outside the two data bytes refuses the whole table. Nothing has been written yet,
        // because writing starts only after the loop.
        if (!(in[i] >= 0.0 && in[i] <= 65535.0 && out[i] >= 0.0 && out[i] <= 65535.0)) {
            Refuse_Calculation(105);
            return;
        }
    }
    // Byte 79 holds the point count less one, so 40 points give 39.
    PutByte(79, n - 1);
    for (std::size_t i = 0; i < N; ++i) {
        PutWord(80 + 2 * static_cast<int>(i), static_cast<std::int32_t>(in[i]));
        PutWord(168 + 2 * static_cast<int>(i), static_cast<std::int32_t>(out[i]));
    }
}

template <std::size_t N>
double Eval_Sections(const std::array<CustPolyRec, N>& polys, int count, double x)
{
    const int n = std::clamp(count, 0, static_cast<int>(N));
    // A count of 0, or an x outside the first LowLimit .. last HighLimit, gives 0.
    if (n == 0 || x < polys[0].LowLimit || x > polys[static_cast<std::size_t>(n - 1)].HighLimit)
        return 0.0;
    // The first section in array order that contains x wins, so a shared boundary belongs to the
    // earlier section.
    for (const CustPolyRec& p : polys)
        if (p.LowLimit <= x && x <= p.HighLimit)
            return ((p.P0 + p.P1 * x) + p.P2 * x * x) + p.P3 * x * x * x;
    return 0.0; // a gap between sections
}

bool InSet(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

} // namespace

void Find_MaxFitError()
{
    const TransConfRecord& c = CurConf;
    const int n = TableCount();
    int i = 0;
    // Each segment consumes samples from i until a sample's signal reaches the segment's upper
    // point. The do-while gives every segment at least one sample. Interpolation is inverse: slope
    // is the rise in x per rise in signal.
    for (int a = 1; a < n && i < kLastSample; ++a) {
        const auto A = static_cast<std::size_t>(a);
        const double x0 = c.CustX[A - 1];
        const double y0 = c.CustY[A - 1];
        const double dy = static_cast<double>(c.CustY[A]) - y0;
        // A segment without rise interpolates flat (its start value).
        const double slope = dy != 0.0 ? (static_cast<double>(c.CustX[A]) - x0) / dy : 0.0;
        do {
            const auto k = static_cast<std::size_t>(i);
            FitInterp[k] = (FitSignal[k] - y0) * slope + x0;
            FitError[k] = std::fabs(FitTemp[k] - FitInterp[k]);
            ++i;
        } while (i < kLastSample && !(static_cast<float>(FitSignal[static_cast<std::size_t>(i)]) >= c.CustY[A]));
    }
    // Samples the walk did not reach (the end point among them) count with error 0.
    for (; i < kFitSamples; ++i) {
        FitInterp[static_cast<std::size_t>(i)] = FitTemp[static_cast<std::size_t>(i)];
        FitError[static_cast<std::size_t>(i)] = 0.0;
    }
    // FitWorstSignal and FitWorstIndex change only on a larger error, so when every error is 0
    // they keep the previous search's values.
    FitMaxError = 0.0;
    const bool typeB = c.InpType == 6;
    for (int j = 0; j < kFitSamples; ++j) {
        const auto k = static_cast<std::size_t>(j);
        if (typeB && FitTemp[k] < 50.0)
            continue; // thermocouple B is not fitted below 50 degC
        if (FitError[k] > FitMaxError) {
            FitMaxError = FitError[k];
            FitWorstSignal = FitSignal[k];
            FitWorstIndex = static_cast<std::int16_t>(j);
        }
    }
}

bool Insert_FitPoint()
{
    TransConfRecord& c = CurConf;
    const int n = TableCount();
    // Fewer than 2 points give no segment, and 40 points are the table's maximum.
    if (n < 2 || n >= kLinTableMax)
        return false;
    const float s = static_cast<float>(FitWorstSignal);
    // The index is clamped so that a stale or out-of-range FitWorstIndex still addresses a sample.
    const float t = static_cast<float>(FitTemp[static_cast<std::size_t>(std::clamp<int>(FitWorstIndex, 0, kLastSample))]);
    int at = 0;
    for (int idx = 1; idx < n; ++idx) {
        // The comparisons are strict, so a signal equal to a point's signal, or outside the first
        // .. last points, finds no place. at = 0 then means no slot, because the first point is
        // never displaced.
        if (c.CustY[static_cast<std::size_t>(idx - 1)] < s && s < c.CustY[static_cast<std::size_t>(idx)]) {
            at = idx;
            break;
        }
    }
    if (at == 0)
        return false;
    // Points at..n-1 move up one place; n < 40 keeps index n inside CustX.
    for (int idx = n; idx > at; --idx) {
        c.CustX[static_cast<std::size_t>(idx)] = c.CustX[static_cast<std::size_t>(idx - 1)];
        c.CustY[static_cast<std::size_t>(idx)] = c.CustY[static_cast<std::size_t>(idx - 1)];
    }
    c.CustX[static_cast<std::size_t>(at)] = t;
    c.CustY[static_cast<std::size_t>(at)] = s;
    c.CustNoOfPairs = static_cast<std::uint8_t>(n + 1);
    return true;
}

void Calc_LinTable()
{
    // A refusal earlier in the calculation skips the table entirely.
    if (CalcErrorCode != 0)
        return;
    TransConfRecord& c = CurConf;
    const int t = c.InpType;
    const bool linearInput = InpTypeCode::IsElectrical(t);
    float r = 0.0f;
    if (InSet(c.LinType, {3, 4, 5}) && linearInput) {
        // the stored data pairs as they are
    } else if (t == 16) {
        r = Gen2ReferenceSignal(); // reduced in the copy below; the entered pairs stay
    } else if (linearInput) {
        for (int i = 0; i < 20; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // i = 19 gives exactly InpMax, so the 20 points cover the range end to end.
            c.CustX[k] = c.InpMin + (c.InpMax - c.InpMin) * static_cast<float>(i) / 19.0f;
            c.CustY[k] = Calc_SensorSignal(c.CustX[k], true);
        }
        c.CustNoOfPairs = 20;
    } else if ((c.LinType == 1 && t >= 6 && t <= 15) || (c.LinType == 2 && InSet(t, {0, 1, 3, 18, 19, 23, 24}))) {
        c.CustX[0] = c.InpMin;
        c.CustY[0] = Calc_SensorSignal(c.InpMin, true);
        c.CustX[1] = c.InpMax;
        c.CustY[1] = Calc_SensorSignal(c.InpMax, true);
        c.CustNoOfPairs = 2;
    } else {
        r = Gen2ReferenceSignal();
        Fit_SensorCurve(r);
    }
    // The work goes on copies, so reducing the custom thermocouple's signals by r leaves the
    // entered pairs in CurConf unchanged.
    Column xs = c.CustX;
    Column ys = c.CustY;
    const int n = TableCount();
    if (t == 16) // the custom thermocouple's pairs less the reference signal
        for (int i = 0; i < n; ++i)
            ys[static_cast<std::size_t>(i)] -= r;
    Scale_LinTable(xs, ys, n, r);
}

void Build_PolyCurve()
{
    TransConfRecord& c = CurConf;
    // The tolerance is 0.01 % of the polynomial's rise over EngMin..EngMax.
    const float tol = static_cast<float>((Eval_CustPoly(c.EngMax) - Eval_CustPoly(c.EngMin)) * 0.01 / 100.0);
    // Only LinType 3 or 5 refills the samples. Any other LinType fits to the samples left by the
    // previous fit.
    if (c.LinType == 3 || c.LinType == 5) {
        for (int i = 0; i < kFitSamples; ++i) {
            const auto k = static_cast<std::size_t>(i);
            FitTemp[k] = c.EngMin + (static_cast<double>(c.EngMax) - c.EngMin) * (i / 1000.0);
            FitSignal[k] = Eval_CustPoly(FitTemp[k]);
        }
    }
    StartTable(c.EngMin, c.EngMax);
    do {
        Find_MaxFitError();
        // An exact error of 0 needs no further point.
        if (FitMaxError == 0.0 || !Insert_FitPoint())
            break;
    } while (static_cast<float>(FitMaxError) > tol && c.CustNoOfPairs < kLinTableMax);
}

double Eval_CustPoly(double x) { return Eval_Sections(CurConf.CustPoly, CurConf.CustNoOfPoly, x); }

double Eval_CustCJCPoly(double x) { return Eval_Sections(CurConf.CustCJCPoly, CurConf.CustNoOfCJCPoly, x); }

void Reset_LinTableState()
{
    FitTemp = {};
    FitSignal = {};
    FitInterp = {};
    FitError = {};
    FitMaxError = 0;
    FitWorstSignal = 0;
    FitWorstIndex = 0;
}

} // namespace calvex
