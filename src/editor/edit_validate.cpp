// Get_EditConf: reads every box of the editor back into CurConf and checks it against the rules of
// the model and input type, in a fixed order of eighteen steps. The first failed rule ends the
// checks (a few named ones follow regardless), shows its message and moves the focus to its box
// when messages are asked for; the writes into CurConf and into the boxes are the same either way.
#include "editor/edit_conf.h"
#include "editor/edit_units.h"
#include "editor/model_rules.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "curves/sensor_signal.h"
#include "platform/platform.h"

#include <cmath>

namespace calvex {

using namespace edit_units;

std::vector<SpanFinding> InputSpan_Findings(float lo, float hi)
{
    std::vector<SpanFinding> found;
    const int t = CurConf.InpType;
    if (t < 0 || t >= InpTypeCode::Count)
        return found;
    const bool inF = IsInputInDegF(t);
    auto spanText = [inF](float bound) { return inF ? NumText(DegCDiffToF(bound)) : SingleText(bound); };
    // The span message; a fixed bound text ("5 ", "100 ") already ends in its blank.
    auto span = [t](const QString& bound, bool fixedText) {
        const QString gap = !fixedText && !InpTypeCode::IsTemperatureInput(t) ? QStringLiteral(" ") : QString();
        return LangErr[0] + bound + gap + InpUnitStr + LangErr[15];
    };
    auto fail = [&found](const QString& message, Ctl focus = Ctl::None) { found.push_back({message, focus, false}); };

    const float width = hi - lo;
    const int model = CurConf.TransType;
    if (InpTypeCode::IsStandardThermocouple(t)) {
        // The EMF span (the custom thermocouple has its own rule); 1.98 mV passes, as the message's 2 mV was meant to.
        const float emf = Calc_SensorSignal(hi, false) - Calc_SensorSignal(lo, false);
        if (emf < 1.98f)
            fail(LangMsg[18], Ctl::Txt_Max);
        return found;
    }
    const float minSpan = SensMinSpan[static_cast<std::size_t>(t)];
    if (t == InpTypeCode::Resistance && model > 100) {
        if (width < 5)
            fail(span(QStringLiteral("5 "), true));
    } else if (t == InpTypeCode::Cu10 && model >= 101 && model <= 104) {
        if (width < minSpan)
            fail(span(spanText(minSpan), false));
        else if (width < minSpan + 17)
            found.push_back({IsDegF() ? LangErr[116] : LangErr[115], Ctl::None, true});
    } else if (t == InpTypeCode::Cu10) {
        if (width < minSpan + 17)
            fail(span(spanText(minSpan + 17), false), Ctl::Txt_Max);
    } else if (width < minSpan) {
        fail(span(spanText(minSpan), false), Ctl::Txt_Max);
    }
    // Above 2000 ohm model 4 needs 100 ohm of span, also after a failed span rule.
    if (model == 4 && t == InpTypeCode::Resistance && hi > 2000 && width < 100)
        fail(span(QStringLiteral("100 "), true));
    return found;
}

std::optional<float> InputRange_Entry(const QString& text)
{
    const std::optional<float> v = Parse_Single(text);
    if (v && IsInputInDegF(CurConf.InpType))
        return static_cast<float>(DegFToC(*v));
    return v;
}

namespace {

class Validation {
public:
    Validation(EditorFields& fields, bool showMsg, bool spanRules) : f(fields), show(showMsg), spanRules(spanRules) {}

    EditorFields& f;
    const bool show;
    const bool spanRules;
    bool valid = true;
    // Read from the range boxes (degC for temperature inputs after conversion).
    std::optional<float> rangeMin, rangeMax;

    // A failed rule: its message and the focus to its box, when messages are asked for.
    void fail(const QString& message, Ctl focus = Ctl::None)
    {
        valid = false;
        if (!show)
            return;
        if (!message.isEmpty())
            platform::MsgBox(message, platform::Exclamation);
        if (focus != Ctl::None)
            f.SetFocus(focus);
    }
    // A warning never fails the validation.
    void warn(const QString& message) const
    {
        if (show)
            platform::MsgBox(message, platform::Exclamation);
    }
    std::optional<float> number(Ctl box) const { return Parse_Single(f.Text(box)); }

    void inputSide();
    void outputSide();

private:
    float errorEntry(float v) const;
    void numberBoxes();
    void filter();
    void engineeringMin();
    void sensorLimits();
    void sensorErrors();

    void engineeringMax();
    void tag();
    void isolation();
    void outputRange();
    void lists();
    void limits();
    void displayRange();
};

// ---- input side -------------------------------------------------------------------------------

float Validation::errorEntry(float v) const
{
    return IsInputInDegF(CurConf.InpType) ? static_cast<float>(DegFDiffToC(v)) : v;
}

void Validation::numberBoxes()
{
    // 1, 2: the input range.
    rangeMin = InputRange_Entry(f.Text(Ctl::Txt_Min));
    if (!rangeMin)
        return fail(LangErr[3], Ctl::Txt_Min);
    rangeMax = InputRange_Entry(f.Text(Ctl::Txt_Max));
    if (!rangeMax)
        return fail(LangErr[4], Ctl::Txt_Max);
    // 3, 4: the sensor errors, differences of temperature.
    if (const auto v = number(Ctl::Txt_AdjMin))
        CurConf.SensorErrorMin = errorEntry(*v);
    else
        return fail(LangMsg[6], Ctl::Txt_AdjMin);
    if (const auto v = number(Ctl::Txt_AdjMax))
        CurConf.SensorErrorMax = errorEntry(*v);
    else
        return fail(LangMsg[7], Ctl::Txt_AdjMax);
}

void Validation::filter()
{
    const int model = CurConf.TransType;
    const std::optional<double> v = Parse_Number(f.Text(Ctl::Txt_Fil));
    if (!v)
        return fail(LangText[147], Ctl::Txt_Fil);
    if (TransTypeCode::IsGen1(model)) {
        CurConf.Filter = TaggedValue::flag(f.ListIndex(Ctl::Cmb_Fil) != 0);
    } else if (TransTypeCode::IsGen2(model)) {
        const bool short10 = model == 103 || model == 104;
        const double max = short10 ? 10 : 60;
        if (*v < 0 || *v > max)
            return fail(short10 ? LangErrCorr[15] : LangText[146], Ctl::Txt_Fil);
        // The text as typed: the files keep the filter time of these models as a text.
        CurConf.Filter = TaggedValue::text(f.Text(Ctl::Txt_Fil));
    }
}

void Validation::engineeringMin()
{
    const std::optional<float> v = number(Ctl::Txt_EngMin);
    if (CurConf.InpType == InpTypeCode::PtX) {
        // The box holds R0 of the PtX input.
        if (!v)
            return fail(LangMsg[23], Ctl::Txt_EngMin);
        if (*v < 10 || *v > 1000)
            return fail(IsDegF() ? LangMsg[51] : LangMsg[22], Ctl::Txt_EngMin);
        CurConf.PtXR0 = *v;
        return;
    }
    if (!v)
        return fail(LangMsg[9], Ctl::Txt_EngMin);
    if (!IsEngValueAllowed(*v))
        return fail(LangMsg[8], Ctl::Txt_EngMin);
    CurConf.EngMin = IsCustomTcInDegF(CurConf.InpType) ? static_cast<float>(DegFToC(*v)) : *v;
}

void Validation::sensorLimits()
{
    const int t = CurConf.InpType;
    if (t < 0 || t >= InpTypeCode::Count)
        return;
    const auto i = static_cast<std::size_t>(t);
    const float lo = *rangeMin, hi = *rangeMax;
    const bool inF = IsInputInDegF(t);
    // A bound as the message writes it: on the display scale of a temperature input.
    auto limitText = [inF](float bound) { return inF ? NumText(DegCToF(bound)) : SingleText(bound); };

    if (lo < SensMin[i])
        return fail(LangErr[2] + limitText(SensMin[i]) + InpUnitStr + LangErr[13], Ctl::Txt_Min);
    if (hi > SensMax[i]) {
        // The PtX input has its own upper bound (step 8).
        if (t != InpTypeCode::PtX)
            fail(LangErr[1] + limitText(SensMax[i]) + InpUnitStr + LangErr[14], Ctl::Txt_Max);
        return;
    }
    if (!spanRules)
        return;
    for (const SpanFinding& finding : InputSpan_Findings(lo, hi)) {
        if (finding.warning)
            warn(finding.message);
        else
            fail(finding.message, finding.focus);
    }
}

void Validation::sensorErrors()
{
    const float tenth = static_cast<float>(0.1 * static_cast<float>(*rangeMax - *rangeMin));
    if (std::fabs(CurConf.SensorErrorMin) > tenth)
        fail(LangMsg[24], Ctl::Txt_AdjMin);
    if (std::fabs(CurConf.SensorErrorMax) > tenth)
        fail(LangMsg[25], Ctl::Txt_AdjMax);
}

void Validation::inputSide()
{
    numberBoxes();
    if (valid)
        filter();
    if (valid)
        engineeringMin();
    if (valid)
        sensorLimits();
    if (valid && CurConf.InpType == InpTypeCode::PtX && *rangeMax > 2000)
        fail(LangMsg[29], Ctl::Txt_Max);
    if (valid)
        sensorErrors();
    // The range as read; a box the checks did not reach leaves its end as stored.
    if (rangeMin)
        CurConf.InpMin = *rangeMin;
    if (rangeMax)
        CurConf.InpMax = *rangeMax;
}

// ---- output side ------------------------------------------------------------------------------
void Validation::engineeringMax()
{
    TransConfRecord& c = CurConf;
    const int t = c.InpType;
    // 10: the unit of an electrical input; temperatures and the custom thermocouple carry none.
    if (InpTypeCode::IsElectrical(t)) {
        const int index = f.ListIndex(Ctl::Cmb_Eng);
        if (index >= 0)
            c.EngUnit = static_cast<std::int16_t>(index);
    } else {
        c.EngUnit = 0;
    }
    // 11.
    const std::optional<float> v = number(Ctl::Txt_EngMax);
    if (!v)
        return fail(LangMsg[12], Ctl::Txt_EngMax);
    if (!IsEngValueAllowed(*v))
        return fail(LangMsg[11], Ctl::Txt_EngMax);
    c.EngMax = IsCustomTcInDegF(CurConf.InpType) ? static_cast<float>(DegFToC(*v)) : *v;
    // An engineering range the user sees and typed with equal ends has no span.
    if (t != InpTypeCode::PtX && f.Visible(Ctl::Pnl_EngMin) && f.Visible(Ctl::Pnl_EngMax) && c.EngMin == c.EngMax)
        fail(LangMsg[10], Ctl::Txt_EngMax);
}

void Validation::tag()
{
    const QString t = f.Text(Ctl::Txt_Tag).trimmed();
    if (t.size() > 15)
        return fail(LangErr[5], Ctl::Txt_Tag);
    CurConf.TagNo = t.leftJustified(15, QLatin1Char(' '));
}

void Validation::isolation()
{
    TransConfRecord& c = CurConf;
    const int model = c.TransType;
    if (!InpTypeCode::IsIsolationMonitored(c.InpType, c.Connection, c.CjcMode)) {
        c.LowIsoOut = -1;
        c.IsoResLimit = 100;
        return;
    }
    struct Row {
        float index0, index1;
        double low, high;
        QString message;
    };
    std::optional<Row> row;
    if (model == 4 && c.OutType > 4)
        row = Row{0.0f, 11.1f, -0.00001, 11.10001, LangText[203]};
    else if (model == 4)
        row = Row{-0.1f, 23.1f, -0.00001, 23.00001, LangVoltCal[5]};
    else if (TransTypeCode::IsGen1(model))
        row = Row{3.5f, 21.6f, 3.59999, 21.600001, LangErr[40]};
    else if (TransTypeCode::IsGen2(model))
        row = Row{3.5f, 22.8f, 3.49999, 22.800001, LangText[144]};
    const int index = f.ListIndex(Ctl::Cmb_Low);
    if (index == 3) {
        c.LowIsoOut = -1;
    } else if (index == 2) {
        const std::optional<float> v = number(Ctl::Txt_Low);
        if (!v)
            return fail(LangErr[41], Ctl::Txt_Low);
        if (row) {
            if (*v < row->low || *v > row->high)
                return fail(row->message, Ctl::Txt_Low);
            c.LowIsoOut = *v;
        }
    } else if (row) {
        c.LowIsoOut = index == 1 ? row->index1 : row->index0;
    }
    // The isolation-resistance limit of the models that monitor it.
    if (!(TransTypeCode::IsGen1(model) || model == 102 || model == 103))
        return;
    const std::optional<float> r = number(Ctl::Txt_Res);
    if (!r)
        return fail(LangMsg[19], Ctl::Txt_Res);
    const int t = c.InpType;
    const bool pt100 = InpTypeCode::IsPt100Curve(t);
    if (pt100 ? (*r < 50 || *r > 500) : (*r < 20 || *r > 200))
        return fail(pt100 ? LangMsg[2] : LangMsg[3], Ctl::Txt_Res);
    c.IsoResLimit = *r;
}

void Validation::outputRange()
{
    TransConfRecord& c = CurConf;
    const bool model4 = c.TransType == 4;
    const bool volts = c.OutType == 9 && model4;
    if (c.OutType != 2 && !volts)
        return;
    // Compared in single precision: 3.99999 and 20.00001 themselves pass.
    const float low = volts || model4 ? 0.0f : 3.99999f;
    const float high = volts ? 10.00001f : 20.00001f;
    const QString minMessage = volts ? LangVoltCal[7] : model4 ? LangVoltCal[5] : LangMsg[13];
    const QString maxMessage = volts ? LangVoltCal[8] : model4 ? LangVoltCal[6] : LangMsg[15];
    // Each end is stored as soon as it is a number, then tested; the span rule follows both.
    if (const auto v = number(Ctl::Txt_OutMin)) {
        c.OutMin = *v;
        if (*v < low || *v > high)
            fail(minMessage);
    } else {
        fail(LangMsg[14]);
    }
    const auto v = number(Ctl::Txt_OutMax);
    if (!v)
        return fail(LangMsg[16]);
    c.OutMax = *v;
    if (*v < low || *v > high)
        fail(maxMessage);
    const float rising = c.OutMax - c.OutMin;
    if (volts) {
        if (std::fabs(rising) < 0.9999f) {
            valid = false;
            if (show) {
                f.SetFocus(Ctl::Txt_OutMax);
                platform::MsgBox(LangText[201], platform::Exclamation);
            }
        }
    } else if ((rising > 0 && rising < 0.9999f) || (rising < 0 && -rising < 0.9999f)) {
        fail(LangMsg[17]);
    }
}

void Validation::lists()
{
    if (f.ListIndex(Ctl::Cmb_Inp) == -1)
        fail(LangErr[10]);
    else if (f.ListIndex(Ctl::Cmb_Con) == -1 && !InpTypeCode::IsSignal(CurConf.InpType))
        fail(LangErr[11]);
    if (f.ListIndex(Ctl::Cmb_Lin) == -1)
        fail(LangErr[42]);
}

void Validation::limits()
{
    TransConfRecord& c = CurConf;
    const int model = c.TransType;
    if (TransTypeCode::IsGen2(model)) {
        c.TransText = f.Text(Ctl::Txt_TransmitterText).left(128).leftJustified(128, QLatin1Char(' '));
        const QString low = NumText(3.5), high = NumText(22.8);
        // The low limit: 3.5 up to the high limit. A high box without a number is reported below.
        if (const auto lo = number(Ctl::Txt_MinLimit)) {
            const auto hi = number(Ctl::Txt_MaxLimit);
            if (*lo < 3.5f || (hi && *hi < *lo)) {
                f.SetText(Ctl::Txt_MinLimit, low);
                fail(LangText[162], Ctl::Txt_MinLimit);
            } else {
                c.MinLimit = *lo;
            }
        } else {
            f.SetText(Ctl::Txt_MinLimit, low);
            fail(LangText[22], Ctl::Txt_MinLimit);
        }
        // The high limit: from the low limit up to 22.8.
        if (const auto hi = number(Ctl::Txt_MaxLimit)) {
            const auto lo = number(Ctl::Txt_MinLimit);
            if (*hi > 22.8f || (lo && *lo > *hi)) {
                f.SetText(Ctl::Txt_MaxLimit, high);
                fail(LangText[161], Ctl::Txt_MaxLimit);
            } else {
                c.MaxLimit = *hi;
            }
        } else {
            f.SetText(Ctl::Txt_MaxLimit, high);
            fail(LangText[22], Ctl::Txt_MaxLimit);
        }
        return;
    }
    if (model != 4)
        return;
    const auto lo = number(Ctl::Txt_MinLimit);
    if (!lo)
        return; // the limits keep their values
    const auto hi = number(Ctl::Txt_MaxLimit);
    if (!hi)
        return fail(LangText[22], Ctl::Txt_MaxLimit);
    const bool volts = c.OutType > 4;
    const float floor = volts ? -1.0f : 0.0f;
    const float ceiling = volts ? 11.5f : 24.0f;
    if (*hi < *lo) {
        f.SetText(Ctl::Txt_MinLimit, NumText(floor));
        return fail(LangText[36], Ctl::Txt_MinLimit);
    }
    if (*lo < floor)
        f.SetText(Ctl::Txt_MinLimit, NumText(floor));
    if (*hi > ceiling)
        f.SetText(Ctl::Txt_MaxLimit, NumText(ceiling));
    c.MinLimit = number(Ctl::Txt_MinLimit).value_or(floor);
    c.MaxLimit = number(Ctl::Txt_MaxLimit).value_or(ceiling);
}

void Validation::displayRange()
{
    const TransConfRecord& c = CurConf;
    if (Model_Caps(c.TransType).display && (std::fabs(c.DispMin) > 1999 || std::fabs(c.DispMax) > 1999))
        warn(LangErrCorr[19]);
}

void Validation::outputSide()
{
    if (valid)
        engineeringMax();
    if (valid)
        tag();
    if (valid && !Check_SensBreak(f, show))
        valid = false;
    if (valid)
        isolation();
    if (valid)
        outputRange();
    if (valid)
        lists();
    if (valid)
        limits();
    if (valid)
        displayRange();
}

} // namespace

bool Get_EditConf(EditorFields& f, bool ShowMsg, SpanRules span)
{
    Validation v(f, ShowMsg, span == SpanRules::Apply);
    v.inputSide();
    v.outputSide();
    return v.valid;
}

} // namespace calvex
