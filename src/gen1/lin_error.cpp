/*
 * Estimates how far the transmitter's eight-segment broken line departs from a standard
 * thermocouple curve over CurConf's range. Find_LinError cuts the signal span into eight equal
 * segments, samples seven points in each and turns them into temperatures. It scales those to
 * 0..60000 counts and measures each point's distance from the segment's chord. Check_LinError
 * shows Format_LinErrorText's message once the largest error reaches 0.3 %.
 */
#include "gen1/lin_error.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/numeric.h"
#include "core/shared_state.h"
#include "curves/curve_state.h"
#include "curves/inversions.h"
#include "curves/sensor_signal.h"
#include "platform/platform.h"

#include <array>
#include <cmath>

namespace calvex {

namespace {

constexpr float kThreshold = 0.25f; // a point counts as failing above this (percent of span)
constexpr float kReportFrom = 0.3f; // the message is due from this largest error on

bool IsChecked(const TransConfRecord& c)
{
    const int t = c.InpType;
    return InpTypeCode::IsStandardThermocouple(t) && c.LinType == 0;
}

} // namespace

LinErrorResult Find_LinError()
{
    LinErrorResult r;
    const TransConfRecord& c = CurConf;
    if (!IsChecked(c))
        return r;
    // Both globals are written before the span test, so they change even when the check returns
    // early.
    SignalAtMin = Calc_SensorSignal(c.InpMin, false);
    SignalAtMax = Calc_SensorSignal(c.InpMax, false);
    const double tSpan = static_cast<double>(c.InpMax) - c.InpMin;
    const float span = SignalAtMax - SignalAtMin;
    // An empty temperature range or a zero or non-finite signal span returns E = 0.
    if (tSpan == 0 || !std::isfinite(span) || span == 0.0f)
        return r;
    const double s = SignalAtMin;
    // Segments run from the bottom up, and the loop stops after the first segment with no failing
    // point. Errors above that segment are never measured.
    for (int d = 1; d <= 8; ++d) {
        std::array<double, 7> b{};
        std::array<float, 7> T{};
        for (int i = 0; i <= 6; ++i) {
            // For d = 1, i = 6 this gives s + span/8, the top of the first segment; d = 8, i = 6
            // gives the top of the range.
            const float p = static_cast<float>(s + span * (i / 6.0 + d - 1) / 8);
            T[static_cast<std::size_t>(i)] = Calc_TempFromSignal(p);
            b[static_cast<std::size_t>(i)] = num::RoundHalfEven((T[static_cast<std::size_t>(i)] - c.InpMin) / tSpan * 60000);
        }
        bool failing = false;
        for (int i = 0; i <= 6; ++i) {
            // This is the distance from the chord through b[0] and b[6], where 600 counts make 1
            // %. A 180-count gap reads as 0.3 %, and points 0 and 6 always read 0.
            const float e = static_cast<float>(std::fabs((b[static_cast<std::size_t>(i)] - b[0] - i * (b[6] - b[0]) / 6) * 100 / 60000));
            if (e > kThreshold) {
                if (e > r.E)
                    r.E = e;
                // TE is overwritten by every failing point whatever its size, so it ends at the
                // last failing point scanned.
                r.TE = T[static_cast<std::size_t>(i)];
                failing = true;
            }
        }
        if (!failing)
            break;
    }
    return r;
}

QString Format_LinErrorText(float E, float TE, int temperatureUnit)
{
    const float t = std::floor(TE);
    const float w = std::floor(E);
    // E = 1.27 gives w = 1 and f = 2, so the text shows 1.2: the value is truncated, not rounded.
    const float f = std::floor((E - w) * 10.0f);
    QString text = LangLinErr[0] + QStringLiteral("0.2") + LangLinErr[1];
    if (temperatureUnit != 0)
        text += NumText(t) + LangLinErr[2];
    else
        text += NumText(DegCToF(t)) + LangLinErrF;
    text += NumText(w) + QStringLiteral(".") + NumText(f) + QStringLiteral(" % ") + LangLinErr[3];
    return text;
}

void Check_LinError()
{
    const LinErrorResult r = Find_LinError();
    if (r.E < kReportFrom)
        return;
    platform::MsgBox(Format_LinErrorText(r.E, r.TE, AppSettings.TemperatureUnit), platform::OkOnly);
}

} // namespace calvex
