/*
 * Turns one or two reference points into temperature corrections at the two ends of the input
 * range and adds them to CurConf's sensor errors. Calc_ErrorCorrection fills an
 * ErrorCorrectionWork from CurConf's range and from the output ends that Out_AtRangeEnds gives. It
 * then converts the readings so that both sides of a point share one scale, and for two points
 * hands over to Calc_Corrections. ErrorCorrection_Limit bounds the sums, and the window checks
 * each point beforehand with ErrorCorrection_PointUsable. CurConf is written only at the end,
 * after every check has passed.
 */
#include "calibration/error_correction.h"

#include "core/lang_tables.h"
#include "platform/platform.h"

#include <cmath>

namespace calvex {

namespace {

using Ext = long double;

// Every intermediate is rounded through here, so each named value keeps the single precision that
// the stored configuration has.
float toSingle(Ext v) { return static_cast<float>(v); }

} // namespace

void Out_AtRangeEnds(const TransConfRecord& conf, float& outAtMin, float& outAtMax)
{
    switch (conf.OutType) {
    case 0: outAtMin = 4; outAtMax = 20; break;
    case 1: outAtMin = 20; outAtMax = 4; break;
    case 3: outAtMin = 0; outAtMax = 20; break;
    case 4: outAtMin = 20; outAtMax = 0; break;
    case 5: outAtMin = 0; outAtMax = 10; break;
    case 6: outAtMin = 2; outAtMax = 10; break;
    case 7: outAtMin = 10; outAtMax = 0; break;
    case 8: outAtMin = 10; outAtMax = 2; break;
    case 2:
    case 9: outAtMin = conf.OutMin; outAtMax = conf.OutMax; break;
    default: outAtMin = 0; outAtMax = 0; break;
    }
}

bool Calc_Corrections(const ErrorCorrectionPoints& p, ErrorCorrectionWork& w)
{
    const Ext X1 = p.PointX1, X2 = p.PointX2;
    const Ext Y1 = w.WorkY1, Y2 = w.WorkY2;
    const Ext T0 = w.TempAtMin, T1 = w.TempAtMax;
    const Ext O0 = w.OutAtMin, O1 = w.OutAtMax;

    const float N = toSingle((T0 - X1) * Y2 + (X1 - X2) * O0 + (X2 - T0) * Y1);
    const float D = toSingle(Y1 - Y2);
    const float E = toSingle(Y2 - O0);
    // The check is made on the rounded floats, so differences that only round to zero are refused
    // as well.
    if (D == 0.0f || E == 0.0f)
        return false;
    const float G = toSingle(Ext(N) / D);
    const float H = toSingle((X2 - T0 - G) * (O1 - O0));
    w.CorrMin = G;
    w.CorrMax = toSingle(((Ext(H) / E - T1) + T0) + G);
    platform::DoEvents();
    return true;
}

ErrorCorrectionResult Calc_ErrorCorrection(const ErrorCorrectionPoints& p, ErrorCorrectionWork& w)
{
    // The work record is cleared, so no value from an earlier computation leaks into this one.
    w = ErrorCorrectionWork{};
    w.TempAtMin = CurConf.InpMin;
    w.TempAtMax = CurConf.InpMax;
    Out_AtRangeEnds(CurConf, w.OutAtMin, w.OutAtMax);
    w.WorkY1 = p.PointY1;
    w.WorkY2 = p.PointY2;
    const Ext T0 = w.TempAtMin, T1 = w.TempAtMax;
    const Ext O0 = w.OutAtMin, O1 = w.OutAtMax;

    // The flags hold -1 for true and are tested as non-zero.
    if (p.OnePoint) {
        if (!p.SensorMode) {
            if (O1 == O0)
                return ErrorCorrectionResult::NoDivisor;
            // The output reading is mapped onto the temperature range. For example, with a range
            // of 0..100 degC, output ends of 4 and 20 and a reading of 12, the result is 0 +
            // (12-4)/16*100 = 50. With PointX1 = 49.5 this gives +0.5 at both ends.
            w.WorkY1 = toSingle(T0 + (Ext(p.PointY1) - O0) / (O1 - O0) * (T1 - T0));
        }
        w.CorrMin = w.CorrMax = toSingle(Ext(w.WorkY1) - p.PointX1);
    } else {
        if (p.SensorMode) {
            if (T1 == T0)
                return ErrorCorrectionResult::NoDivisor;
            // A sensor correction is mapped the other way, from temperature to output, because
            // Calc_Corrections works on the output scale.
            w.WorkY1 = toSingle(O0 + (Ext(p.PointY1) - T0) / (T1 - T0) * (O1 - O0));
            w.WorkY2 = toSingle(O0 + (Ext(p.PointY2) - T0) / (T1 - T0) * (O1 - O0));
        }
        if (!Calc_Corrections(p, w))
            return ErrorCorrectionResult::NoDivisor;
        // Calc_Corrections yields the actual-minus-indicated sign. It is negated here to match the
        // indicated-minus-actual convention that the sums use.
        w.CorrMin = -w.CorrMin;
        w.CorrMax = -w.CorrMax;
    }

    // The new correction is added to the stored error rather than replacing it.
    const float sumMin = toSingle(Ext(CurConf.SensorErrorMin) + w.CorrMin);
    const float sumMax = toSingle(Ext(CurConf.SensorErrorMax) + w.CorrMax);
    // Points far outside the range can overflow the float or give NaN. Such a result is caught
    // here before the limit test, since comparisons with NaN are false.
    if (!std::isfinite(sumMin) || !std::isfinite(sumMax))
        return ErrorCorrectionResult::NotFinite;
    const float limit = ErrorCorrection_Limit();
    if (std::fabs(sumMin) > limit || std::fabs(sumMax) > limit)
        return ErrorCorrectionResult::TooLarge;
    // The two fields are written together, only after both sums have passed both checks.
    CurConf.SensorErrorMin = sumMin;
    CurConf.SensorErrorMax = sumMax;
    return ErrorCorrectionResult::Done;
}

float ErrorCorrection_Limit()
{
    // fabs keeps the limit positive when InpMax is below InpMin. For example, a range of -50..150
    // gives a limit of 20.
    return static_cast<float>(0.1 * std::fabs(static_cast<double>(CurConf.InpMax) - CurConf.InpMin));
}

bool ErrorCorrection_PointUsable(bool sensorMode, float x, double observed)
{
    // The value is narrowed first, so the check sees the float that will be stored. A double too
    // large for a float becomes infinite and is refused.
    const float y = static_cast<float>(observed);
    if (!std::isfinite(y))
        return false;
    double indicated = y;
    if (!sensorMode) {
        float o0 = 0, o1 = 0;
        Out_AtRangeEnds(CurConf, o0, o1);
        // The point is let through here so that Calc_ErrorCorrection can refuse it with NoDivisor.
        if (o1 == o0)
            return true;
        // This is the same mapping as the one-point system case. With 0..100 degC and 4..20, an
        // observed 12 stands for 50 degC.
        indicated = CurConf.InpMin + (double(y) - o0) / (double(o1) - o0) * (double(CurConf.InpMax) - CurConf.InpMin);
    }
    return std::fabs(indicated - x) <= ErrorCorrection_Limit();
}

QString ErrorCorrection_RefusalText(ErrorCorrectionResult result)
{
    // Any result other than NoDivisor gets the same text.
    return result == ErrorCorrectionResult::NoDivisor ? LangText[230] : LangText[237];
}

QString ErrorCorrection_PointRefusalText() { return LangText[236]; }

} // namespace calvex
