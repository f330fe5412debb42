/*
 * Computes a sensor signal by choosing the characteristic from the input type, leaving its
 * milli-unit value in CurveResult, and then dividing by 1000 and passing the result through a
 * generation-specific hook. The two entry points differ only in the Side they build: CurConf with
 * the edited hooks, or TransConf with the read hooks and the read flag, which changes how input
 * codes 4 and 16 treat the custom linearisation.
 */
#include "curves/sensor_signal.h"

#include "curves/curve_state.h"
#include "curves/rtd_curves.h"
#include "curves/thermocouples.h"
#include "core/shared_state.h"

namespace calvex {

namespace {

// The routines of one side (edited or read configuration).
struct Side {
    const TransConfRecord& conf;
    float (*evalLinPoly)(float);
    double (*interpCustTable)(float);
    float (*scaleResistance)(double);
    double (*inputLoadCorr)(float, bool);
    bool read;
};

// The custom linearisation's value in milli-units, by generation; nothing for models from 200 on.
void CustomValue(const Side& s, float T)
{
    // Models up to 199 that are not before the second generation use the data-pair table; from 200
    // on, CurveResult is left unchanged. A missing hook falls back to T x 1000, so 4.5 gives 4500.
    const int model = s.conf.TransType;
    if (TransTypeCode::IsBeforeGen2(model))
        CurveResult = s.evalLinPoly ? s.evalLinPoly(T) : static_cast<double>(T) * 1000.0;
    else if (model <= 199)
        CurveResult = s.interpCustTable ? s.interpCustTable(T) : static_cast<double>(T) * 1000.0;
}

void ElectricalValue(const Side& s, float T, bool custom, bool exactEnds)
{
    // With exactEnds, a value exactly at InpMin or InpMax skips the custom table, so the range
    // ends give T x 1000 whatever the table holds.
    if (custom && exactEnds && (T == s.conf.InpMin || T == s.conf.InpMax))
        custom = false;
    if (custom)
        CustomValue(s, T);
    else
        CurveResult = static_cast<double>(T) * 1000.0;
}

float Dispatch(const Side& s, float T, bool applyLoadCorr)
{
    const TransConfRecord& c = s.conf;
    const int lin = c.LinType;
    float t = T; // the curves may convert or overwrite their argument; the caller's T stays
    // Calc_ResPt overwrites factor with R0, so each platinum case sets it afresh; a PtXR0 of 500
    // gives factor 5.
    float factor = 1.0f;
    switch (c.InpType) {
    case 0: factor = 1.0f; CurveResult = Calc_ResPt(t, factor); break;
    case 1: factor = 10.0f; CurveResult = Calc_ResPt(t, factor); break;
    case 20: factor = c.PtXR0 / 100.0f; CurveResult = Calc_ResPt(t, factor); break;
    case 3: factor = 1.0f; CurveResult = Calc_ResNi(t, factor); break;
    case 18: factor = 10.0f; CurveResult = Calc_ResNi(t, factor); break;
    case 19: CurveResult = Calc_ResD100(t); break;
    case 22: CurveResult = Calc_ResNi120(t); break;
    case 23: CurveResult = Calc_ResPt3903(t); break;
    case 24: CurveResult = Calc_ResCu10(t); break;
    case 6: CurveResult = Calc_EmfB(t); break;
    case 7: CurveResult = Calc_EmfE(t); break;
    case 8: CurveResult = Calc_EmfJ(t); break;
    case 9: CurveResult = Calc_EmfK(t); break;
    case 10: CurveResult = Calc_EmfL(t); break;
    case 11: CurveResult = Calc_EmfN(t); break;
    case 12: CurveResult = Calc_EmfR(t); break;
    case 13: CurveResult = Calc_EmfS(t); break;
    case 14: CurveResult = Calc_EmfT(t); break;
    case 15: CurveResult = Calc_EmfU(t); break;
    case 17: CurveResult = Calc_EmfAE(t); break;
    // Linearisation types 3 and 4 select the custom value. Type 5 also counts, but only for codes
    // 4 and 16 on the edited side.
    case 2: ElectricalValue(s, t, lin == 3 || lin == 4, false); break;
    case 4:
        if (s.read)
            ElectricalValue(s, t, lin == 3 || lin == 4, true);
        else
            ElectricalValue(s, t, lin == 3 || lin == 4 || lin == 5, false);
        break;
    case 16:
        if (s.read)
            CustomValue(s, t); // the transmitter's custom thermocouple always has its table
        else
            ElectricalValue(s, t, lin == 3 || lin == 4 || lin == 5, false);
        break;
    case 5:
    case 30: ElectricalValue(s, t, lin == 3 || lin == 4, true); break;
    default: break; // no characteristic: CurveResult keeps the previous value
    }

    // Back to whole units, so 138505.5 milliohm becomes 138.5055 ohm.
    float result = static_cast<float>(CurveResult / 1000.0);
    const int model = c.TransType;
    // Generation-two models pass through the load-correction hook whenever it is present. Earlier
    // models reach the resistance scaling only once ResScaleActive is set, and that hook takes the
    // milli-unit CurveResult rather than result.
    if (TransTypeCode::IsGen2(model)) {
        if (s.inputLoadCorr)
            result = static_cast<float>(s.inputLoadCorr(result, applyLoadCorr));
    } else if (TransTypeCode::IsBeforeGen2(model) && ResScaleActive != 0) {
        if (s.scaleResistance)
            result = s.scaleResistance(CurveResult);
    }
    return result;
}

} // namespace

float Calc_SensorSignal(float T, bool ApplyLoadCorr)
{
    // The hooks are copied at each call, so hooks installed later apply from the next call.
    const Side s{CurConf, CurveHooks.Eval_LinPoly, CurveHooks.Interp_CustTable, CurveHooks.Scale_Resistance,
                 CurveHooks.Calc_InputLoadCorr, false};
    return Dispatch(s, T, ApplyLoadCorr);
}

float Calc_SensorSignalRead(float T, bool ApplyLoadCorr)
{
    const Side s{TransConf, CurveHooks.Eval_LinPolyRead, CurveHooks.Interp_CustTableRead,
                 CurveHooks.Scale_ResistanceRead, CurveHooks.Calc_InputLoadCorrRead, true};
    return Dispatch(s, T, ApplyLoadCorr);
}

} // namespace calvex
