// The leave checks of the editor's entry fields: input range, engineering range, sensor errors,
// reference temperature, output range and limits, sensor-break and low-isolation values, filter,
// tag and user unit.
#include "editor/edit_conf.h"
#include "editor/edit_units.h"
#include "editor/model_rules.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "curves/curve_state.h"
#include "curves/inversions.h"
#include "curves/sensor_signal.h"
#include "platform/platform.h"

#include <cfloat>
#include <cmath>

namespace calvex {

using namespace edit_units;

namespace {

// The engineering boxes show degrees F when the custom thermocouple type is set to degF, while the
// record holds degrees C. This converts a box value to degrees C and narrows it to a single.
float engFromBox(double v) { return static_cast<float>(IsCustomTcInDegF(CurConf.InpType) ? DegFToC(v) : v); }
// This is the reverse of engFromBox: it turns a stored degC value into the unit the box shows, and
// keeps it as a double.
double engToBox(double degC) { return IsCustomTcInDegF(CurConf.InpType) ? DegCToF(degC) : degC; }

// ---- input side ------------------------------------------------------------------------------
LeaveCheck inputEnd(const EditorFields& f, bool isMin)
{
    LeaveCheck r;
    // Without a custom linearisation the check returns an empty LeaveCheck, so nothing is stored,
    // rewritten or reported.
    if (CustLinDefined == 0)
        return r;
    const Ctl box = isMin ? Ctl::Txt_Min : Ctl::Txt_Max;
    std::optional<float> v = Parse_Single(f.Text(box));
    // Unparsable text becomes 0 without a message, and 0 still goes through the range test. For
    // example, with LinInMin at 4, the 0 is raised to 4 and message 168 is shown.
    if (!v) {
        r.text = QStringLiteral("0");
        v = 0.0f;
    }
    if (*v < LinInMin || *v > LinInMax) {
        r.message = LangText[168];
        *v = isMin ? LinInMin : LinInMax;
        r.text = SingleText(*v);
    }
    const float value = *v;
    // Nothing changes in the record until Run_LeaveCheck calls store, which happens after the
    // corrected box text has been written.
    r.store = [isMin, value] {
        (isMin ? CurConf.InpMin : CurConf.InpMax) = value;
        SignalAtMin = LinInMin;
        SignalAtMax = LinInMax;
    };
    // The engineering value of the signal, on the scale of the engineering boxes.
    SignalAtMin = LinInMin;
    SignalAtMax = LinInMax;
    const double eng = engToBox(Calc_TempFromSignalLim(value));
    // Only the engineering box on the same side as the one left is updated, rounded for display.
    r.others.append({isMin ? Ctl::Txt_EngMin : Ctl::Txt_EngMax, NumText(Round_Display(eng))});
    return r;
}

LeaveCheck engineeringEnd(const EditorFields& f, bool isMin)
{
    LeaveCheck r;
    const Ctl box = isMin ? Ctl::Txt_EngMin : Ctl::Txt_EngMax;
    const std::optional<float> typed = Parse_Single(f.Text(box));
    if (!typed) {
        // An unparsable value is refused outright. Nothing is stored, and the focus returns to the
        // box.
        r.message = LangText[22];
        r.focusBack = true;
        return r;
    }
    // With no linearisation the typed value has no range to meet and is stored as is, converted to
    // degC if needed.
    if (CustLinDefined == 0) {
        const float value = engFromBox(*typed);
        r.store = [isMin, value] { (isMin ? CurConf.EngMin : CurConf.EngMax) = value; };
        return r;
    }
    double shown = *typed;
    // The limits are converted into box units before the comparison. For example, in degF with
    // LinEngMax at 100 °C, hi is 212, so a typed 250 shows as 212 and stores 100.
    const float lo = static_cast<float>(engToBox(LinEngMin));
    const float hi = static_cast<float>(engToBox(LinEngMax));
    if (*typed < lo || *typed > hi) {
        r.message = LangText[168];
        // The bound of the box's own end, whichever side was left.
        shown = isMin ? engToBox(LinEngMin) : engToBox(LinEngMax);
        r.text = IsCustomTcInDegF(CurConf.InpType) ? NumText(shown) : SingleText(static_cast<float>(shown));
    }
    // The clamped or typed value is converted back to degC before it is stored and used for the
    // signal.
    const float value = engFromBox(static_cast<float>(shown));
    r.store = [isMin, value] { (isMin ? CurConf.EngMin : CurConf.EngMax) = value; };
    // The sensor signal at that engineering value (degC into the curve).
    const QString signal = NumText(Round_Display(Calc_SensorSignal(value, false)));
    // The same signal text goes into both the input box and its label.
    r.others.append({isMin ? Ctl::Txt_Min : Ctl::Txt_Max, signal});
    r.others.append({isMin ? Ctl::Lbl_InsignalMin : Ctl::Lbl_InsignalMax, signal});
    return r;
}

LeaveCheck sensorError(const EditorFields& f, bool isMin)
{
    LeaveCheck r;
    const std::optional<float> v = Parse_Single(f.Text(isMin ? Ctl::Txt_AdjMin : Ctl::Txt_AdjMax));
    if (!v) {
        // Each end has its own message. Any parsable value is accepted, because no range test
        // applies.
        r.message = isMin ? LangMsg[6] : LangMsg[7];
        r.focusBack = true;
        return r;
    }
    const float value = *v;
    r.store = [isMin, value] { (isMin ? CurConf.SensorErrorMin : CurConf.SensorErrorMax) = value; };
    return r;
}

LeaveCheck extRef(const EditorFields& f)
{
    LeaveCheck r;
    // A locked reference box is reset to zero degrees and nothing is stored.
    if (f.Locked(Ctl::Txt_ExtRef)) {
        r.text = zeroDegrees();
        return r;
    }
    const int t = CurConf.InpType;
    // An input type outside the tables gives both limits as 0. Then lo and hi are both 0, so only
    // 0 °C passes.
    const float sensMin = (t >= 0 && t < InpTypeCode::Count) ? SensMin[static_cast<std::size_t>(t)] : 0.0f;
    const float sensMax = (t >= 0 && t < InpTypeCode::Count) ? SensMax[static_cast<std::size_t>(t)] : 0.0f;
    // The accepted range is the sensor range narrowed to -50…100 °C.
    const float lo = sensMin > -50 ? sensMin : -50.0f;
    const float hi = sensMax < 100 ? sensMax : 100.0f;
    const std::optional<float> typed = Parse_Single(f.Text(Ctl::Txt_ExtRef));
    if (!typed) {
        r.message = LangText[22];
        r.text = zeroDegrees();
        r.focusBack = true;
        return r;
    }
    // Not DegFToC: the typed value less 32 is formed as a single before the division, and the
    // stored reference keeps those bits.
    const float v = IsDegF() ? static_cast<float>((*typed - 32) / 1.8) : *typed;
    if (v >= lo && v <= hi) {
        r.store = [v] { CurConf.ExtRefTemp = v; };
        return r;
    }
    // The message names the side that was crossed and the nearest bound. For example, -60 °C with
    // lo at -50 gives text 172 and "-50 °C", and the box is reset to zero degrees rather than to
    // the bound.
    const float bound = v < lo ? lo : hi;
    const QString boundText = IsDegF() ? NumText(Round_DisplayCoarse(DegCToF(bound))) + QStringLiteral(" °F")
                                     : SingleText(bound) + QStringLiteral(" °C");
    r.text = zeroDegrees();
    r.message = LangText[171] + (v < lo ? LangText[172] : LangText[173]) + boundText + LangText[174];
    r.focusBack = true;
    return r;
}

// ---- output side -----------------------------------------------------------------------------
LeaveCheck outputEnd(const EditorFields& f, bool isMin)
{
    LeaveCheck r;
    const int out = CurConf.OutType;
    // Only output types 2 and 9 are range-checked here. For any other type the box is left
    // untouched.
    if (out != 2 && out != 9)
        return r;
    const std::optional<float> v = Parse_Single(f.Text(isMin ? Ctl::Txt_OutMin : Ctl::Txt_OutMax));
    if (!v) {
        r.message = isMin ? LangMsg[14] : LangMsg[16];
        r.focusBack = true;
        return r;
    }
    bool inside = false;
    QString message;
    if (out == 9) {
        // The small excess above each upper bound lets a typed 10 or 20 pass after its rounding to
        // a single.
        inside = *v >= 0 && *v <= 10.00001f;
        message = isMin ? LangText[199] : LangText[200];
    } else if (CurConf.TransType == 4) {
        inside = *v >= 0 && *v <= 20.00001f;
        message = isMin ? LangText[206] : LangText[207];
    } else {
        inside = *v >= 3.99999f && *v <= 20.00001f;
        message = isMin ? LangMsg[13] : LangMsg[15];
    }
    if (!inside) {
        r.message = message;
        r.focusBack = true;
        return r;
    }
    const float value = *v;
    r.store = [isMin, value] { (isMin ? CurConf.OutMin : CurConf.OutMax) = value; };
    return r;
}

LeaveCheck outputLimit(const EditorFields& f, bool isMin)
{
    LeaveCheck r;
    const Ctl box = isMin ? Ctl::Txt_MinLimit : Ctl::Txt_MaxLimit;
    const std::optional<double> v = Parse_Number(f.Text(box));
    if (CurConf.TransType == 4) {
        if (!v) {
            r.message = LangText[22];
            // The reset text differs by side: 0 for the minimum and 22.8 for the maximum.
            r.text = isMin ? QStringLiteral("0") : NumText(22.8);
            r.focusBack = true;
            return r;
        }
        // OutType above 4 means the volts range -1…11.5. Otherwise the range is 0…24.
        const bool volts = CurConf.OutType > 4;
        const double lower = volts ? -1 : 0;
        const double upper = volts ? 11.5 : 24;
        // Both bounds apply to the box being left; the other limit is left alone.
        double n = *v;
        if (n < lower)
            n = lower;
        if (n > upper)
            n = upper;
        // Only the box text is corrected, and nothing goes into the record. For example, 12 in
        // volts is rewritten as 11.5.
        if (n != *v)
            r.text = NumText(n);
        return r;
    }
    // Outside type 4 each limit is also checked against the other box. When the other box does not
    // parse, only the fixed bound applies.
    const std::optional<double> other = Parse_Number(f.Text(isMin ? Ctl::Txt_MaxLimit : Ctl::Txt_MinLimit));
    bool ok = false;
    if (v) {
        const float x = static_cast<float>(*v);
        if (isMin)
            ok = x >= 3.5f && (!other || x <= static_cast<float>(*other));
        else
            ok = x <= 22.8f && (!other || x >= static_cast<float>(*other));
    }
    if (!ok) {
        r.message = !v ? LangText[22] : (isMin ? LangText[162] : LangText[161]);
        // A refused limit is reset to its fixed bound, not to the other box's value.
        r.text = NumText(isMin ? 3.5 : 22.8);
        r.focusBack = true;
    }
    return r;
}

LeaveCheck lowIsolation(const EditorFields& f)
{
    LeaveCheck r;
    std::optional<float> v = Parse_Single(f.Text(Ctl::Txt_Low));
    if (!v) {
        r.text = QStringLiteral("0");
        return r;
    }
    // Only values strictly between 3.5 and 22.8 are stored. Others are ignored silently, and the
    // box keeps its text.
    if (*v > 3.5f && *v < 22.8f) {
        const float value = *v;
        r.store = [value] { CurConf.LowIsoOut = value; };
    }
    return r;
}

LeaveCheck filterTime(const EditorFields& f)
{
    LeaveCheck r;
    const int model = CurConf.TransType;
    double max = 0;
    QString message;
    // Models 101/102 allow 0…60 and 103/104 allow 0…10. Any other model skips the check.
    if (model == 101 || model == 102) {
        max = 60;
        message = LangText[146];
    } else if (model == 103 || model == 104) {
        max = 10;
        message = LangErrCorr[15];
    } else {
        return r;
    }
    const std::optional<float> v = Parse_Single(f.Text(Ctl::Txt_Fil));
    if (!v || *v < 0 || *v > max) {
        // Unparsable text gets the general message. A parsable value out of range gets the model's
        // own message.
        r.message = v ? message : LangText[22];
        r.focusBack = true;
        return r;
    }
    const float value = *v;
    r.store = [value] { CurConf.Filter = TaggedValue::single(value); };
    return r;
}

// ---- text fields -----------------------------------------------------------------------------
LeaveCheck tag(const EditorFields& f)
{
    LeaveCheck r;
    const QString t = f.Text(Ctl::Txt_Tag).trimmed();
    // The limit of 15 applies after trimming, so surrounding spaces do not count.
    if (t.size() > 15) {
        r.message = LangErr[5];
        r.focusBack = true;
        return r;
    }
    r.store = [t] { CurConf.TagNo = t; };
    return r;
}

LeaveCheck userUnit(const EditorFields& f)
{
    LeaveCheck r;
    const QString t = f.Text(Ctl::Txt_CustEngUnit).trimmed();
    if (t.size() > 8) {
        r.message = LangText[183];
        r.focusBack = true;
        return r;
    }
    // The trimmed text is stored, so that a unit that passed the length test keeps its letters.
    FixedText<8> stored;
    stored = t;
    r.store = [stored] { CurConf.CustEngUnit = stored; };
    // The box is rewritten with the trimmed text, so it matches what is stored.
    r.text = stored.str();
    return r;
}

} // namespace

LeaveCheck Leave_Rule(const EditorFields& f, Ctl box)
{
    switch (box) {
    case Ctl::Txt_Min: return inputEnd(f, true);
    case Ctl::Txt_Max: return inputEnd(f, false);
    case Ctl::Txt_EngMin: return engineeringEnd(f, true);
    case Ctl::Txt_EngMax: return engineeringEnd(f, false);
    case Ctl::Txt_AdjMin: return sensorError(f, true);
    case Ctl::Txt_AdjMax: return sensorError(f, false);
    case Ctl::Txt_ExtRef: return extRef(f);
    case Ctl::Txt_OutMin: return outputEnd(f, true);
    case Ctl::Txt_OutMax: return outputEnd(f, false);
    case Ctl::Txt_MinLimit: return outputLimit(f, true);
    case Ctl::Txt_MaxLimit: return outputLimit(f, false);
    case Ctl::Txt_Low: return lowIsolation(f);
    case Ctl::Txt_Fil: return filterTime(f);
    case Ctl::Txt_Tag: return tag(f);
    case Ctl::Txt_CustEngUnit: return userUnit(f);
    // Boxes without a rule return an empty LeaveCheck, and Run_LeaveCheck then does nothing for
    // them.
    default: return {};
    }
}

void Run_LeaveCheck(EditorFields& f, Ctl box)
{
    if (box == Ctl::Txt_Sen) {
        // The sensor-break value: the check stores what it accepts (into the field of the model
        // and output); a refused value stays out of the record and the focus goes back.
        const bool accepted = Check_SensBreak(f, true);
        if (!accepted)
            f.SetFocus(Ctl::Txt_Sen);
        const std::optional<float> v = Parse_Single(f.Text(Ctl::Txt_Sen));
        if (!v)
            f.SetText(Ctl::Txt_Sen, QStringLiteral("0"));
        else if (accepted && CurConf.TransType != 4 && *v > 3.5f && *v < 22.8f)
            CurConf.SensBreakOut = *v;
        return;
    }
    // The order matters. The corrected text is set first, then the value is stored, then the
    // dependent boxes are filled, and the message and focus come last.
    const LeaveCheck r = Leave_Rule(f, box);
    if (r.text)
        f.SetText(box, *r.text);
    if (r.store)
        r.store();
    for (const auto& [c, text] : r.others)
        f.SetText(c, text);
    if (!r.message.isEmpty())
        platform::MsgBox(r.message, platform::Exclamation);
    if (r.focusBack)
        f.SetFocus(box);
}

bool Check_SensBreak(const EditorFields& f, bool showMessage)
{
    TransConfRecord& c = CurConf;
    const int model = c.TransType;
    // SensBreakOut and the 3.55 downscale are used unless the model is 4, which has separate volts
    // and mA fields and bounds.
    float* field = &c.SensBreakOut;
    double low = 0, high = 0, downscale = 3.55, upscale = 0;
    QString message;
    bool known = true;
    if (model == 4 && c.OutType > 4) {
        field = &c.SensBreakOutV;
        low = -0.001, high = 11, downscale = -0.1, upscale = 11.1, message = LangVoltCal[3];
    } else if (model == 4) {
        field = &c.SensBreakOutMa;
        low = -0.001, high = 23, downscale = -0.1, upscale = 23.1, message = LangVoltCal[2];
    } else if (TransTypeCode::IsGen1(model)) {
        low = 3.59999, high = 21.600001, upscale = 21.6, message = LangMsg[50];
    } else if (TransTypeCode::IsGen2(model)) {
        low = 3.49999, high = 22.800001, upscale = 22.8, message = LangMsg[26];
    } else {
        known = false;
    }
    // List index 3 stores -1, index 1 stores the upscale value, and index 2 takes the typed value.
    // Every other index stores the downscale value.
    const int i = f.ListIndex(Ctl::Cmb_Sen);
    if (i == 3) {
        *field = -1;
    } else if (i == 1) {
        // For an unknown model upscale is 0, so nothing is written.
        if (known)
            *field = static_cast<float>(upscale);
    } else if (i == 2) {
        const std::optional<double> v = Parse_Number(f.Text(Ctl::Txt_Sen));
        if (!v) {
            if (showMessage)
                platform::MsgBox(LangErr[18], platform::Exclamation);
            return false;
        }
        // The typed number is narrowed to a single first, so the range test sees the value that is
        // stored.
        const double x = static_cast<float>(*v);
        // For an unknown model a parsable value is accepted but not stored.
        if (!known)
            return true;
        // For example, on a Gen2 model 22.8 passes against 22.800001, while 3.4 is below 3.49999
        // and is refused.
        if (x < low || x > high) {
            if (showMessage)
                platform::MsgBox(message, platform::Exclamation);
            return false;
        }
        *field = static_cast<float>(x);
    } else {
        *field = static_cast<float>(downscale);
    }
    return true;
}

int GetNoOfCRLF(const QString& text)
{
    const QString crlf = QStringLiteral("\r\n");
    // Text that sorts at or before CR LF gives 0. Otherwise the result is the number of CR LF
    // pairs.
    if (QString::compare(text, crlf) <= 0)
        return 0;
    return static_cast<int>(text.count(crlf));
}

int TransText_Left(const QString& text)
{
    // Held as CR LF pairs; a lone line feed (as a text widget holds it) counts as one pair.
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The result is 128 less the length, with each line break counted as two. For example,
    // "ab\r\ncd" becomes "ab\ncd" (5 characters plus 1 break), which leaves 122.
    return 128 - static_cast<int>(t.size() + t.count(QLatin1Char('\n')));
}

} // namespace calvex
