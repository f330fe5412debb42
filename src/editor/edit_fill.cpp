// Filling the editor from CurConf: the model list, the default configuration, the list fillers
// and Fill_EditConf.
#include "editor/edit_conf.h"
#include "editor/edit_units.h"
#include "editor/model_rules.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"

#include <QRegularExpression>

namespace calvex {

using namespace edit_units;

namespace {


// ---- the input list ---------------------------------------------------------------------------
enum class TextFrom { Fixed, CtrlText, VoltOut, Thermocouple };
// One row of the input list. from picks the text source, the three flags choose the families that
// list the row, and data is the item data matched against InpType.
struct InputItem {
    TextFrom from;
    const char* text; // the fixed text, or the suffix after "T/C"
    int index;        // LangCtrlText / LangVoltOut index
    int data;         // the input type code
    bool inRotary, inGeneral, inModel4;
};
// Row order is list order. Code 4 has two disjoint rows (a control text for the rotary and general
// lists, a voltage text for model 4), so each family lists it once. Code 5 is left out of the
// general list, and code 30 appears only for model 4.
const InputItem kInputItems[] = {
    {TextFrom::Fixed, "Pt100 (a=3850)", 0, 0, true, true, true},
    {TextFrom::Fixed, "Pt100 (a=3902)", 0, 23, true, true, true},
    {TextFrom::Fixed, "Pt1000 (a=3850)", 0, 1, true, true, true},
    {TextFrom::Fixed, "PtX (a=3850)", 0, 20, true, true, true},
    {TextFrom::CtrlText, nullptr, 16, 3, true, true, true},
    {TextFrom::Fixed, "Ni1000", 0, 18, true, true, true},
    {TextFrom::Fixed, "Pt100 (a=3916)", 0, 19, true, true, true},
    {TextFrom::CtrlText, nullptr, 105, 5, true, false, true},
    {TextFrom::CtrlText, nullptr, 17, 4, true, true, false},
    {TextFrom::VoltOut, nullptr, 0, 4, false, false, true},
    {TextFrom::VoltOut, nullptr, 1, 30, false, false, true},
    {TextFrom::CtrlText, nullptr, 11, 2, true, true, true},
    {TextFrom::Thermocouple, " AE", 0, 17, true, true, true},
    {TextFrom::Thermocouple, " B", 0, 6, true, true, true},
    {TextFrom::Thermocouple, " E", 0, 7, true, true, true},
    {TextFrom::Thermocouple, " J", 0, 8, true, true, true},
    {TextFrom::Thermocouple, " K", 0, 9, true, true, true},
    {TextFrom::Thermocouple, " L", 0, 10, true, true, true},
    {TextFrom::Thermocouple, " N", 0, 11, true, true, true},
    {TextFrom::Thermocouple, " R", 0, 12, true, true, true},
    {TextFrom::Thermocouple, " S", 0, 13, true, true, true},
    {TextFrom::Thermocouple, " T", 0, 14, true, true, true},
    {TextFrom::Thermocouple, " U", 0, 15, true, true, true},
    {TextFrom::CtrlText, nullptr, 104, 16, true, true, true},
    {TextFrom::Fixed, "Ni120 Edison7", 0, 22, true, true, true},
    {TextFrom::Fixed, "Cu10", 0, 24, true, true, true},
};

QString inputItemText(const InputItem& it)
{
    switch (it.from) {
    case TextFrom::Fixed: return QString::fromUtf8(it.text);
    case TextFrom::CtrlText: return LangCtrlText.at(it.index);
    case TextFrom::VoltOut: return LangVoltOut.at(it.index);
    // Thermocouple rows are LangCtrlText[13] followed by the row's suffix.
    case TextFrom::Thermocouple: return LangCtrlText[13] + QString::fromLatin1(it.text);
    }
    return QString();
}

void fillInputList(EditorFields& f, InputFamily family)
{
    if (family == InputFamily::CurrentOnly) {
        // This family gets one item with data 0, the value Fill_EditConf looks for on model 3.
        f.ListAdd(Ctl::Cmb_Inp, LangCtrlText[105], 0);
        return;
    }
    for (const InputItem& it : kInputItems) {
        const bool in = family == InputFamily::RotarySwitch ? it.inRotary
                        : family == InputFamily::General    ? it.inGeneral
                                                            : it.inModel4;
        if (in)
            f.ListAdd(Ctl::Cmb_Inp, inputItemText(it), it.data);
    }
}

int firstItemWithData(const EditorFields& f, Ctl c, int data)
{
    // Returns -1 when no item carries the data, and SetListIndex then shows no selection.
    for (int i = 0; i < f.ListCount(c); ++i) {
        if (f.ItemData(c, i) == data)
            return i;
    }
    return -1;
}

// ---- the output list --------------------------------------------------------------------------
struct OutputItem { bool voltOut; int index; int code; };
// Model 4 in list order; the other models list the first three codes in code order.
const OutputItem kModel4Outputs[10] = {
    {true, 10, 3}, {false, 26, 0}, {true, 11, 4}, {false, 27, 1}, {true, 6, 2},
    {true, 2, 5},  {true, 3, 6},   {true, 4, 7},  {true, 5, 8},   {true, 7, 9},
};

QString outputText(const OutputItem& o) { return o.voltOut ? LangVoltOut.at(o.index) : LangCtrlText.at(o.index); }

void fillOutputList(EditorFields& f, int model)
{
    // Model 4 lists ten items in table order and goes through Model4_OutCode. Other models list
    // three items whose index is the output code, which is why Fill_EditConf resets a stored code
    // above 2 to 0.
    if (model == 4) {
        for (const OutputItem& o : kModel4Outputs)
            f.ListAdd(Ctl::Cmb_Out, outputText(o));
        return;
    }
    f.ListAdd(Ctl::Cmb_Out, LangCtrlText[26]);
    f.ListAdd(Ctl::Cmb_Out, LangCtrlText[27]);
    f.ListAdd(Ctl::Cmb_Out, LangVoltOut[6]);
}

// The first-generation filter as stored: a Boolean, or 1/0 after a transmitter read.
bool filterOn(const TaggedValue& v)
{
    // A numeric value is taken as a flag. Text counts as on for "True" in any case or for any
    // nonzero number; "0", other text and other kinds give off.
    if (v.isNumeric())
        return v.asFlag();
    if (v.kind() == TaggedValue::Kind::Text) {
        const QString t = v.asText().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        return Parse_Number(t).value_or(0.0) != 0.0;
    }
    return false;
}

// The second-generation filter time in seconds (0 when not a number).
double filterSeconds(const TaggedValue& v)
{
    // A number or numeric text gives the seconds; anything else gives 0.
    if (v.isNumeric())
        return v.number();
    if (v.kind() == TaggedValue::Kind::Text)
        return Parse_Number(v.asText()).value_or(0.0);
    return 0.0;
}

// The caption of the R0 box of the PtX input. The language text names the reference point
// itself ("Pt-Resistance at 0 °C:"); that ending gives way to the freezing point on the scale of
// the unit setting, so the caption names one temperature in one unit. A text without such an
// ending gets the freezing point after it.
QString ptxR0Caption(const QString& text)
{
    // Strips a trailing "0 °C" with optional spaces and colon. For example, "Pt-Resistance at 0
    // °C:" becomes "Pt-Resistance at", then gets a space, zeroDegrees(), DegreeText() and a single
    // colon.
    static const QRegularExpression kEnding(QStringLiteral("\\s*0\\s*°\\s*C\\s*:?\\s*$"));
    QString base = text;
    base.remove(kEnding);
    base = base.trimmed();
    // A text without the degree ending keeps its words but loses its own colon, so the caption
    // ends in exactly one.
    if (base.endsWith(QLatin1Char(':')))
        base.chop(1);
    return base + QLatin1Char(' ') + zeroDegrees() + DegreeText() + QLatin1Char(':');
}

} // namespace

// Any index outside 0..9 gives -1.
int Model4_OutCode(int listIndex) { return listIndex >= 0 && listIndex < 10 ? kModel4Outputs[listIndex].code : -1; }

int Model4_OutIndex(int outCode)
{
    // A code not in the table gives -1, which leaves Cmb_Out without a selection.
    for (int i = 0; i < 10; ++i) {
        if (kModel4Outputs[i].code == outCode)
            return i;
    }
    return -1;
}

// ---- model list -------------------------------------------------------------------------------
int Get_TransType(int listIndex)
{
    // Only present positions are counted, so list index n is the n-th present position. A negative
    // index, or one past the last present position, gives 0.
    int c = 0;
    for (int p = 1; p <= kModelPositions; ++p) {
        if (!Model_PositionPresent(p))
            continue;
        if (c == listIndex)
            return Model_Position(p).code;
        ++c;
    }
    return 0;
}

std::optional<int> Get_TransListIndex(int modelCode)
{
    // Codes 1 and 11 always give index 0 without looking at the positions.
    if (modelCode == 1 || modelCode == 11)
        return 0;
    // A match on code or otherCode gives the count of present positions before it, even when the
    // matching position itself is absent. For example, with positions 1 and 3 present and the code
    // at absent position 2, the result is 1, which shows position 3's model.
    for (int p = 1; p <= kModelPositions; ++p) {
        const ModelPosition& pos = Model_Position(p);
        if (pos.code != modelCode && pos.otherCode != modelCode)
            continue;
        int before = 0;
        for (int q = 1; q < p; ++q) {
            if (Model_PositionPresent(q))
                ++before;
        }
        return before;
    }
    return std::nullopt;
}

bool Model_KeptByList(int modelCode)
{
    const std::optional<int> index = Get_TransListIndex(modelCode);
    if (!index)
        return false;
    int present = 0;
    for (int p = 1; p <= kModelPositions; ++p) {
        if (Model_PositionPresent(p))
            ++present;
    }
    // An index past the present items means Fill_EditConf shows no selection and keeps the stored
    // model.
    if (*index >= present)
        return true;
    // Otherwise the model shown at that index must be the same code, or a position with that code
    // must list this model as its otherCode.
    const int shown = Get_TransType(*index);
    if (shown == modelCode)
        return true;
    for (int p = 1; p <= kModelPositions; ++p) {
        const ModelPosition& pos = Model_Position(p);
        if (pos.code == shown)
            return pos.otherCode == modelCode;
    }
    return false;
}

void UpdatePicture(EditorFields& f, int modelCode)
{
    // Hides every picture in the control range from Ulvo2 to UlvoLP, then shows the one picture
    // the model names, if it names any.
    for (int c = static_cast<int>(Ctl::Ulvo2); c <= static_cast<int>(Ctl::UlvoLP); ++c)
        f.SetVisible(static_cast<Ctl>(c), false);
    const Ctl picture = Model_Caps(modelCode).picture;
    if (picture != Ctl::None)
        f.SetVisible(picture, true);
}

void SetFeatures(EditorFields& f, int modelCode)
{
    const ModelCaps& caps = Model_Caps(modelCode);
    // A negative model code changes no control.
    if (modelCode < 0)
        return;
    // First-generation models use a two-item filter list selected from filterOn. They hide the
    // reference panel and clear ExtRefTemp in the record.
    if (caps.generation == 1) {
        f.SetVisible(Ctl::Cmb_Fil, true);
        f.ListClear(Ctl::Cmb_Fil);
        f.ListAdd(Ctl::Cmb_Fil, LangCtrlText[28]);
        f.ListAdd(Ctl::Cmb_Fil, LangCtrlText[29]);
        f.SetListIndex(Ctl::Cmb_Fil, filterOn(CurConf.Filter) ? 1 : 0);
        f.SetVisible(Ctl::Txt_Fil, false);
        for (Ctl c : {Ctl::Pnl_Floor, Ctl::Pnl_Roof, Ctl::Pnl_Figure})
            f.SetVisible(c, caps.limitPanels);
        f.SetCaption(Ctl::Pnl_Fil, blank(LangCtrlText[54]));
        f.SetVisible(Ctl::Pnl_ExtRef, false);
        CurConf.ExtRefTemp = 0;
    } else if (caps.generation == 2) {
        f.SetVisible(Ctl::Cmb_Fil, false);
        f.SetVisible(Ctl::Txt_Fil, true);
        for (Ctl c : {Ctl::Pnl_Figure, Ctl::Pnl_Floor, Ctl::Pnl_Roof})
            f.SetVisible(c, true);
        const QString filter = LangCtrlText[54].trimmed();
        // The trimmed text loses its last character, usually its colon, before " (s):" is added.
        // For example, "Filter:" becomes blank("Filter") + " (s):".
        f.SetCaption(Ctl::Pnl_Fil, blank(filter.left(filter.size() - 1)) + QStringLiteral(" (s):"));
    }
}

void Cmb_Tra_Click(EditorFields& f)
{
    // No selection falls back to the stored model, so no change follows. This is also what ends
    // the call Fill_EditConf makes here with index -1.
    const int index = f.ListIndex(Ctl::Cmb_Tra);
    // No selection (a model past the end of this edition's list) keeps the stored model.
    const int code = index >= 0 ? Get_TransType(index) : CurConf.TransType;
    // Only a real model change resets and refills. The defaults are applied when the model's
    // trigger matches the stored input: CurrentInput with a MilliAmp input, or OtherInput with any
    // other input.
    if (code != CurConf.TransType) {
        CurConf.TransType = static_cast<std::int16_t>(code);
        const DefaultTrigger reset = Model_Caps(code).reset;
        const bool current = CurConf.InpType == InpTypeCode::MilliAmp;
        if ((reset == DefaultTrigger::CurrentInput && current) || (reset == DefaultTrigger::OtherInput && !current))
            Set_DefaultConfig();
        // The lists are cleared first because Fill_EditConf appends every list, starting with the
        // model list.
        Clear_EditConfLists(f);
        Fill_EditConf(f);
    }
    UpdatePicture(f, CurConf.TransType);
    SetFeatures(f, CurConf.TransType);
    // The display tab follows Model_HasTab4. If it is disabled while current, the first tab is
    // selected instead.
    if (Model_HasTab4(CurConf.TransType)) {
        f.SetTabEnabled(4, true);
    } else {
        f.SetTabEnabled(4, false);
        if (f.CurrentTab() == 4)
            f.SetCurrentTab(0);
    }
}

// ---- default configuration and clearing ------------------------------------------------------
void Set_DefaultConfig()
{
    TransConfRecord& c = CurConf;
    // Model 3 starts with a MilliAmp input from 4 to 20 and linearisation 1. Every other model
    // starts with Pt100 from 0 to 600 and linearisation 0. Output ranges, limits, texts and other
    // fields are not touched.
    if (c.TransType == 3) {
        c.InpType = InpTypeCode::MilliAmp;
        c.InpMin = 4;
        c.InpMax = 20;
        c.LinType = 1;
    } else {
        c.InpType = InpTypeCode::Pt100;
        c.InpMin = 0;
        c.InpMax = 600;
        c.LinType = 0;
    }
    c.SensorErrorMin = 0;
    c.SensorErrorMax = 0;
    c.Connection = 3;
    c.CjcMode = 0;
    c.OutType = 0;
    // 21.6 makes Fill_SensorBreakList select the Max item, since 21.6 is at least 21.55.
    c.SensBreakOut = 21.6f;
}

std::optional<TransConfRecord> Make_DefaultConf()
{
    // CurConf is the working record because every fill and validation routine reads it. The
    // caller's configuration is saved here and put back before returning.
    const TransConfRecord kept = CurConf;
    TransConfRecord& c = CurConf;
    c = TransConfRecord{};
    c.CustNoOfPairs = 40; // as start-up sets it
    c.TransType = static_cast<std::int16_t>(Get_TransType(0));
    Set_DefaultConfig();
    // The fields the editor leaves alone for this input hold what an older file or a blank
    // transmitter gives them, never 0: a calibration save writes them into the transmitter as
    // they are.
    c.EngMin = 0;
    c.EngMax = 100;
    c.EngUnit = 0;
    c.PtXR0 = 100;
    c.IsoResLimit = 100;
    // The output range, limits and filter as the boxes read before the first fill.
    MemoryFields f;
    // With the window flag off, handlers skip their window-only steps, such as Cmb_Inp_Click
    // clearing the custom tables.
    f.windowVisible = false;
    Set_DesignTexts(f);
    // A design text that does not parse gives 0.
    const auto design = [&f](Ctl box) { return Parse_Single(f.Text(box)).value_or(0.0f); };
    c.OutMin = design(Ctl::Txt_OutMin);
    c.OutMax = design(Ctl::Txt_OutMax);
    c.MinLimit = design(Ctl::Txt_MinLimit);
    c.MaxLimit = design(Ctl::Txt_MaxLimit);
    c.Filter = TaggedValue::flag(false);
    c.TagNo = QString();
    c.CustEngUnit = QString();
    c.Spare = QString();
    c.TransText = QString();
    c.FileName = QStringLiteral("untitled") + EditionStrings.ConfExt;
    // Through the editor, so the file holds what the editor itself would store.
    Clear_EditConfLists(f);
    Fill_EditConf(f);
    std::optional<TransConfRecord> made;
    // Validation without messages. A refusal leaves made empty, and CurConf is restored either
    // way.
    if (Get_EditConf(f, false))
        made = CurConf;
    CurConf = kept;
    return made;
}

void Clear_EditConfLists(EditorFields& f)
{
    // Cmb_Fil is left out; SetFeatures clears and fills it.
    for (Ctl c : {Ctl::Cmb_Tra, Ctl::Cmb_Inp, Ctl::Cmb_Con, Ctl::Cmb_Out, Ctl::Cmb_Lin, Ctl::Cmb_Eng, Ctl::Cmb_Sen,
                  Ctl::Cmb_Low, Ctl::CmbSensOrTrans})
        f.ListClear(c);
}

// ---- sensor break, low isolation, display ----------------------------------------------------
void Fill_SensorBreakList(EditorFields& f)
{
    const TransConfRecord& c = CurConf;
    f.ListClear(Ctl::Cmb_Sen);
    f.SetVisible(Ctl::Pnl_Sen, false);
    // The captions are set before the signal-input return, so they are right even when the panels
    // stay hidden.
    f.SetCaption(Ctl::Pnl_Sen, blank(LangCaption[14]));
    f.SetCaption(Ctl::Pnl_Sen2, blank(LangCtrlText[62]));
    // Signal inputs have no sensor-break choice at all.
    if (InpTypeCode::IsSignal(c.InpType)) {
        f.SetVisible(Ctl::Pnl_Sen, false);
        f.SetVisible(Ctl::Pnl_Sen2, false);
        return;
    }
    f.SetVisible(Ctl::Pnl_Sen, true);
    const QString other = LangCaption[0];
    const QString none = LangCtrlText[107];
    int sel = 0;
    QString value;
    if (c.TransType != 4) {
        const float s = c.SensBreakOut;
        for (const char* t : {"Min (<3.6 mA)", "Max (>21 mA)"})
            f.ListAdd(Ctl::Cmb_Sen, QString::fromLatin1(t));
        // For example, 3.55 selects Min, 21.6 selects Max, 10 selects other and -1 selects None.
        // The box text falls back to 21.6 outside 3.6 to 21.6.
        sel = (s >= 3.5f && s <= 3.67f) ? 0 : s >= 21.55f ? 1 : s >= 0 ? 2 : 3;
        value = (s >= 3.6f && s <= 21.6f) ? ShownText(s) : NumText(21.6);
    } else if (c.OutType <= 4) {
        const float s = c.SensBreakOutMa;
        f.SetCaption(Ctl::Pnl_Sen2, blank(LangCtrlText[62]));
        for (const char* t : {"Min (0 mA)", "Max (>21 mA)"})
            f.ListAdd(Ctl::Cmb_Sen, QString::fromLatin1(t));
        // For example, -0.1 selects Min, 23 selects Max, -1 selects None and 12 selects other.
        // Values between -0.5 and just below -0.101 also count as other.
        sel = (s >= -0.101f && s <= -0.099f) ? 0 : s >= 23.0f ? 1 : s < -0.5f ? 3 : 2;
        value = (s > -0.001f && s < 23.0f) ? ShownText(s) : NumText(23);
    } else {
        const float s = c.SensBreakOutV;
        f.SetCaption(Ctl::Pnl_Sen2, blank(LangVoltOut[15]));
        for (const char* t : {"Min (0 V)", "Max (>11 V)"})
            f.ListAdd(Ctl::Cmb_Sen, QString::fromLatin1(t));
        // For example, 0 selects Min, 11 selects Max, 5 selects other and -1 selects None.
        sel = (s >= -0.001f && s <= 0.001f) ? 0 : s >= 11.0f ? 1 : s >= 0 ? 2 : 3;
        value = (s >= -0.001f && s < 11.0f) ? ShownText(s) : NumText(11);
    }
    // Other and None are appended in every branch, so they are always indices 2 and 3, as
    // Cmb_Sen_Click expects.
    f.ListAdd(Ctl::Cmb_Sen, other);
    f.ListAdd(Ctl::Cmb_Sen, none);
    f.SetListIndex(Ctl::Cmb_Sen, sel);
    if (sel == 2) {
        f.SetVisible(Ctl::Pnl_Sen2, true);
        f.SetVisible(Ctl::Txt_Sen, true);
        f.SetText(Ctl::Txt_Sen, value);
    } else {
        f.SetVisible(Ctl::Pnl_Sen2, false);
    }
}

void Fill_LowIsolationList(EditorFields& f)
{
    const TransConfRecord& c = CurConf;
    f.ListClear(Ctl::Cmb_Low);
    for (Ctl p : {Ctl::Pnl_Low, Ctl::Pnl_Low2, Ctl::Pnl_Res})
        f.SetVisible(p, false);
    f.SetCaption(Ctl::Pnl_Low, blank(LangCaption[15]));
    f.SetCaption(Ctl::Pnl_Low2, blank(LangCtrlText[35]));
    f.SetCaption(Ctl::Pnl_Res, blank(LangCaption[6]));
    // The boxes take the record's values before the monitoring check, so hidden boxes still hold
    // what the validation will read.
    f.SetText(Ctl::Txt_Low, ShownText(c.LowIsoOut));
    f.SetText(Ctl::Txt_Res, ShownText(c.IsoResLimit));
    if (!InpTypeCode::IsIsolationMonitored(c.InpType, c.Connection, c.CjcMode))
        return;
    f.SetVisible(Ctl::Pnl_Low, true);
    const ModelCaps& caps = Model_Caps(c.TransType);
    if (caps.isoResPanel)
        f.SetVisible(Ctl::Pnl_Res, true);
    const float l = c.LowIsoOut;
    const bool model4 = c.TransType == 4;
    const bool volts = model4 && c.OutType > 4;
    int sel = 0;
    if (model4) {
        if (volts)
            f.SetCaption(Ctl::Pnl_Low2, blank(LangVoltOut[16]));
        const float max = volts ? 11.0f : 23.0f;
        f.ListAdd(Ctl::Cmb_Low, QString::fromLatin1(volts ? "Min (0 V)" : "Min (0 mA)"));
        f.ListAdd(Ctl::Cmb_Low, QString::fromLatin1(volts ? "Max (>11 V)" : "Max (>21 mA)"));
        f.ListAdd(Ctl::Cmb_Low, LangCaption[0]);
        // Model 4 has no None item. Values from -0.2 to 0.001 select Min, values at or above 11
        // (voltage) or 23 (current) select Max, and anything else selects other; for example, 11.1
        // in volts selects Max.
        sel = (l >= -0.2f && l <= 0.001f) ? 0 : l >= max ? 1 : 2;
    } else {
        f.ListAdd(Ctl::Cmb_Low, QStringLiteral("Min (<3.6 mA)"));
        f.ListAdd(Ctl::Cmb_Low, QStringLiteral("Max (>21 mA)"));
        f.ListAdd(Ctl::Cmb_Low, LangCaption[0]);
        if (caps.lowIsoNone)
            f.ListAdd(Ctl::Cmb_Low, LangCtrlText[107]);
        // A negative value selects None only when that item exists. Without it a negative value
        // selects Max, so -1 shows Max.
        sel = (l >= 3.5f && l <= 3.67f) ? 0 : l >= 21.5f ? 1 : l >= 0 ? 2 : (caps.lowIsoNone ? 3 : 1);
    }
    f.SetListIndex(Ctl::Cmb_Low, sel);
    if (sel == 2) {
        f.SetVisible(Ctl::Pnl_Low2, true);
        if (model4) {
            f.SetVisible(Ctl::Txt_Low, true);
            // A model-4 value outside its output's span shows 11 or 23 in the box.
            const bool inside = volts ? (l >= -0.001f && l < 11.0f) : (l > -0.001f && l < 23.0f);
            f.SetText(Ctl::Txt_Low, inside ? ShownText(l) : NumText(volts ? 11 : 23));
        } else {
            f.SetText(Ctl::Txt_Low, (l >= 3.6f && l <= 21.6f) ? ShownText(l) : NumText(21.6));
        }
    } else if (model4) {
        f.SetVisible(Ctl::Pnl_Low2, false);
    }
}

void Update_DisplayFields(EditorFields& f)
{
    const TransConfRecord& c = CurConf;
    if (!Model_Caps(c.TransType).display)
        return;
    const bool eng = Test_PrintNonTempInput();
    const double a = Round_Display(f.Text(eng ? Ctl::Txt_EngMin : Ctl::Txt_Min));
    const double b = Round_Display(f.Text(eng ? Ctl::Txt_EngMax : Ctl::Txt_Max));
    // The rounded box range is compared exactly with the stored display range, and it wins over
    // the output range when both match. A stored 0/0 selects no display only when neither of the
    // first two matches.
    if (a == static_cast<double>(c.DispMin) && b == static_cast<double>(c.DispMax)) {
        f.SetValue(Ctl::DisplayOption1, true);
    } else if (c.OutMin == c.DispMin && c.OutMax == c.DispMax) {
        f.SetValue(Ctl::DisplayOption2, true);
    } else if (c.DispMin == 0 && c.DispMax == 0) {
        f.SetValue(Ctl::DisplayOption4, true);
    } else {
        f.SetText(Ctl::TxtDispMin, SingleText(c.DispMin));
        f.SetText(Ctl::TxtDispMax, SingleText(c.DispMax));
        f.SetValue(Ctl::DisplayOption3, true);
    }
}

// ---- connection, linearisation, engineering unit ---------------------------------------------
void Fill_ConnectionList(EditorFields& f)
{
    const TransConfRecord& c = CurConf;
    const int t = c.InpType;
    const int model = c.TransType;
    const ModelCaps& caps = Model_Caps(model);
    // The panel and list start disabled and hidden and are shown only for non-signal inputs. The
    // list is never cleared here, so callers empty it first.
    f.SetEnabled(Ctl::Pnl_Con, false);
    f.SetEnabled(Ctl::Cmb_Con, false);
    f.SetVisible(Ctl::Pnl_Con, false);
    f.SetVisible(Ctl::Cmb_Con, false);
    f.SetCaption(Ctl::Pnl_Con, QStringLiteral(" "));
    if (!InpTypeCode::IsSignal(t)) {
        f.SetEnabled(Ctl::Pnl_Con, true);
        f.SetEnabled(Ctl::Cmb_Con, true);
        f.SetVisible(Ctl::Pnl_Con, true);
        f.SetVisible(Ctl::Cmb_Con, true);
    }
    auto add = [&](const QString& s) { f.ListAdd(Ctl::Cmb_Con, s); };
    const QString wires3 = LangCtrlText[20], wires4 = LangCtrlText[21], diff = LangCtrlText[32];
    const int conn = c.Connection;
    int sel = -1;
    if (t == 0 || t == 19 || t == 23) {
        f.SetCaption(Ctl::Pnl_Con, blank(LangCtrlText[19]));
        add(wires3);
        add(wires4);
        // Model 3 lists only three and four wires. Any other stored code selects three wires, and
        // Cmb_Con_Click then stores 3.
        if (model == 3) {
            // No item for another stored code: three wires is shown (and taken over).
            sel = (conn == 3 || conn == 4) ? conn - 3 : 0;
        } else if (caps.noMonitoring) {
            add(diff);
            // Three items, with code 6 selecting index 2. This is the reverse of the mapping in
            // Cmb_Con_Click.
            sel = (conn == 3 || conn == 4) ? conn - 3 : conn == 6 ? 2 : 0;
        } else {
            add(LangCtrlText[18]);
            add(diff);
            // Four items for codes 3 to 6; any other code selects the last item.
            sel = (conn >= 3 && conn <= 6) ? conn - 3 : 3;
        }
    } else if (t == 1 || t == 2 || t == 3 || t == 18 || t == 20 || t == 21 || t == 22 || t == 24) {
        f.SetCaption(Ctl::Pnl_Con, blank(LangCtrlText[19]));
        add(wires3);
        add(wires4);
        sel = (conn == 3 || conn == 4) ? conn - 3 : 0;
    } else if (InpTypeCode::IsThermocouple(t)) {
        f.SetCaption(Ctl::Pnl_Con, blank(LangCtrlText[22]));
        // The first item's text depends on whether the model is before the second generation.
        add(TransTypeCode::IsBeforeGen2(model) ? LangCtrlText[107] : LangCtrlText[23]);
        const int cjc = c.CjcMode;
        // TcB gets a second item only when the model has TcB monitoring. Mode 3 selects it, the
        // mode Cmb_Con_Click stores for index 1.
        if (t == 6) {
            if (caps.tcBMonitoring) {
                add(LangCtrlText[50]);
                sel = cjc == 3 ? 1 : 0;
            } else {
                sel = 0;
            }
        } else if (caps.noMonitoring) {
            add(LangCtrlText[24]);
            // Without monitoring, any mode of 1 or more selects the second item; 0 or a negative
            // mode selects the first.
            sel = cjc > 1 ? 1 : (cjc == 1 ? 1 : 0);
        } else {
            add(LangCtrlText[24]);
            add(LangCtrlText[38]);
            // A stored code without an item (3, compensation off with monitoring) keeps the
            // monitoring: the monitored compensation is shown.
            sel = (cjc >= 0 && cjc <= 2) ? cjc : (cjc > 2 ? 2 : 0);
        }
    }
    // An input in no branch, or a stored value without an item, leaves Cmb_Con without a
    // selection.
    if (sel >= 0)
        f.SetListIndex(Ctl::Cmb_Con, sel);
}

void Fill_LinearisationList(EditorFields& f)
{
    const int t = CurConf.InpType;
    const int lin = CurConf.LinType;
    const bool custom = lin == 3 || lin == 5;
    f.ListClear(Ctl::Cmb_Lin);
    f.SetCaption(Ctl::Pnl_Lin, blank(LangCtrlText[52]));
    auto add = [&](const QString& s) { f.ListAdd(Ctl::Cmb_Lin, s); };
    int sel = -1;
    switch (t) {
    case 0: case 1: case 3: case 18: case 19: case 20: case 22: case 23: case 24:
        add(LangCtrlText[30]);
        add(LangCtrlText[37]);
        sel = lin == 0 ? 0 : 1;
        break;
    case 2:
        add(LangCtrlText[37]);
        add(LangCtrlText[31]);
        // Linearisation 2 selects the first item and a custom code the second. Any other code,
        // such as 4, leaves no selection, which Cmb_Lin_Click turns back into 4.
        sel = lin == 2 ? 0 : custom ? 1 : -1;
        break;
    case 4: case 5: case 30:
        add(LangCtrlText[107]);
        add(LangCtrlText[31]);
        sel = lin == 1 ? 0 : custom ? 1 : -1;
        break;
    case 16:
        add(LangCtrlText[31]);
        sel = custom ? 0 : -1;
        break;
    default:
        add(LangCtrlText[30]);
        add(LangCtrlText[12]);
        // Any nonzero linearisation, including a custom one, selects the second item.
        sel = lin != 0 ? 1 : 0;
        break;
    }
    if (sel >= 0)
        f.SetListIndex(Ctl::Cmb_Lin, sel);
}

void Fill_EngUnitList(EditorFields& f)
{
    const TransConfRecord& c = CurConf;
    const int t = c.InpType;
    for (Ctl p : {Ctl::Pnl_Eng, Ctl::Pnl_EngMin, Ctl::Pnl_EngMax}) {
        f.SetEnabled(p, false);
        f.SetVisible(p, false);
    }
    f.SetVisible(Ctl::Pnl_CustEngUnit, false);
    // The signal inputs and the custom thermocouple alike: the unit list under its caption and
    // the engineering range.
    auto showEngPanels = [&] {
        f.SetCaption(Ctl::Pnl_Eng, blank(LangCaption[1]));
        // Wide enough for the longest text of an engineering value the editor accepts, such as
        // a bound of the custom linearisation in degF ("-100001.003125").
        f.SetLeftWidth(Ctl::Txt_EngMin, 2400, 1700);
        f.SetLeftWidth(Ctl::Txt_EngMax, 2400, 1700);
        f.SetCaption(Ctl::Pnl_EngMin, blank(LangCaption[7]));
        f.SetCaption(Ctl::Pnl_EngMax, blank(LangCaption[8]));
        for (Ctl p : {Ctl::Pnl_Eng, Ctl::Pnl_EngMin, Ctl::Pnl_EngMax}) {
            f.SetEnabled(p, true);
            f.SetVisible(p, true);
        }
    };
    // Eighteen fixed units are listed. Before the second generation a nineteenth item "-" follows,
    // and for models up to 199 LangCtrlText[31] follows instead. EngUnit is used directly as the
    // list index.
    if (InpTypeCode::IsElectrical(t)) {
        static const char* const kUnits[18] = {"%",  "°C", "°F", "bar", "mbar", "Pa", "kPa", "MPa",   "us",
                                               "ms", "s",  "mA", "mV",  "V",    "pH", "ppm", "1/min", "ohm"};
        for (const char* u : kUnits)
            f.ListAdd(Ctl::Cmb_Eng, QString::fromUtf8(u));
        if (TransTypeCode::IsBeforeGen2(c.TransType))
            f.ListAdd(Ctl::Cmb_Eng, QStringLiteral("-"));
        else if (c.TransType <= 199)
            f.ListAdd(Ctl::Cmb_Eng, LangCtrlText[31]);
        f.SetListIndex(Ctl::Cmb_Eng, c.EngUnit);
        showEngPanels();
    } else if (t == InpTypeCode::TcCustom) {
        f.ListAdd(Ctl::Cmb_Eng, DegreeText());
        f.SetListIndex(Ctl::Cmb_Eng, 0);
        showEngPanels();
        f.SetVisible(Ctl::Pnl_CustEngUnit, false);
    } else if (t == InpTypeCode::PtX) {
        f.SetLeftWidth(Ctl::Txt_EngMin, 2400, 1700);
        f.SetText(Ctl::Txt_EngMin, SingleText(c.PtXR0));
        f.SetCaption(Ctl::Pnl_EngMin, blank(ptxR0Caption(LangCaption[9])));
        f.SetEnabled(Ctl::Pnl_EngMin, true);
        f.SetVisible(Ctl::Pnl_EngMin, true);
    }
    f.SetText(Ctl::Txt_CustEngUnit, c.CustEngUnit.shown());
}

// The resistance entry of SensMax is 8000 on model 4 and 2000 otherwise. It is set again whenever
// the model or the input is filled.
void Set_OhmInputLimit() { SensMax[InpTypeCode::Resistance] = CurConf.TransType == 4 ? 8000.0f : 2000.0f; }

void Set_InputRangeCaptions(EditorFields& f)
{
    QString u = InpUnitStr;
    // Leading spaces of the unit are removed, so " mA" becomes "mA" inside the captions. The
    // sensor-error captions append the unit straight after their language text.
    while (u.startsWith(QLatin1Char(' ')))
        u.remove(0, 1);
    f.SetCaption(Ctl::Pnl_MinMin, blank(LangCtrlText[0]) + QStringLiteral(" (") + u + QStringLiteral("):"));
    f.SetCaption(Ctl::Pnl_MaxMax, blank(LangCtrlText[2]) + QStringLiteral(" (") + u + QStringLiteral("):"));
    f.SetCaption(Ctl::Pnl_MinAdj, blank(LangCaption[2]) + u + QStringLiteral("):"));
    f.SetCaption(Ctl::Pnl_MaxAdj, blank(LangCaption[3]) + u + QStringLiteral("):"));
}

// ---- the whole window -------------------------------------------------------------------------
void Fill_EditConf(EditorFields& f)
{
    TransConfRecord& c = CurConf;
    // 1-3: the model list and the stored model's position.
    f.SetCaption(Ctl::Pnl_Trans, blank(LangCaption[13]));
    // The list holds only present positions, in position order, which is the order
    // Get_TransListIndex counts.
    for (int p = 1; p <= kModelPositions; ++p) {
        if (Model_PositionPresent(p))
            f.ListAdd(Ctl::Cmb_Tra, EditionStrings.ModelList[static_cast<std::size_t>(Model_Position(p).entry)].Name);
    }
    const int modelBefore = c.TransType;
    // A model with no position gives index 0. An index past the list shows no selection, and
    // Cmb_Tra_Click keeps the stored model and sets its picture and features.
    const int index = Get_TransListIndex(c.TransType).value_or(0);
    if (index < f.ListCount(Ctl::Cmb_Tra)) {
        f.SetListIndex(Ctl::Cmb_Tra, index);
    } else {
        // A model of this edition without a place in its list: no item is shown and the model
        // stays as it is, with its picture and features.
        f.SetListIndex(Ctl::Cmb_Tra, -1);
        Cmb_Tra_Click(f);
    }
    // The selection changed the model and filled the window again: that fill is the one that counts.
    if (c.TransType != modelBefore)
        return;

    // 4-7: input list and the stored input.
    f.SetCaption(Ctl::Pnl_Inp, blank(LangCtrlText[49]));
    fillInputList(f, Model_Caps(c.TransType).family);
    f.ListAdd(Ctl::CmbSensOrTrans, LangCtrlText[67]);
    f.ListAdd(Ctl::CmbSensOrTrans, LangPrint[2]);
    // Model 3 selects the item with data 0 whatever InpType holds.
    f.SetListIndex(Ctl::Cmb_Inp, firstItemWithData(f, Ctl::Cmb_Inp, c.TransType == 3 ? 0 : c.InpType));

    // 8-11: range captions and boxes.
    Get_InpUnit();
    Set_InputRangeCaptions(f);
    f.SetText(Ctl::Txt_Min, ShownText(c.InpMin));
    f.SetText(Ctl::Txt_Max, ShownText(c.InpMax));
    // A temperature range in degF, whatever the connection: the view, the reports and the export
    // convert it the same way, and a change of connection leaves the stored range as it is.
    if (IsInputInDegF(c.InpType)) {
        f.SetText(Ctl::Txt_Min, ShownText(DegCToF(c.InpMin)));
        f.SetText(Ctl::Txt_Max, ShownText(DegCToF(c.InpMax)));
    }
    // The sensor errors are temperature differences: in degF for every temperature input, as
    // their captions say and as the check reads them back.
    const bool errorsInF = IsInputInDegF(c.InpType);
    f.SetText(Ctl::Txt_AdjMin, ShownText(errorsInF ? DegCDiffToF(c.SensorErrorMin) : c.SensorErrorMin));
    f.SetText(Ctl::Txt_AdjMax, ShownText(errorsInF ? DegCDiffToF(c.SensorErrorMax) : c.SensorErrorMax));
    // The engineering range is a temperature only for the custom thermocouple.
    f.SetText(Ctl::Txt_EngMin, ShownText(IsCustomTcInDegF(CurConf.InpType) ? DegCToF(c.EngMin) : c.EngMin));
    f.SetText(Ctl::Txt_EngMax, ShownText(IsCustomTcInDegF(CurConf.InpType) ? DegCToF(c.EngMax) : c.EngMax));

    // 12-17: output.
    f.SetCaption(Ctl::Pnl_Out, blank(LangCtrlText[53]));
    // This writes the record: models other than 4 list only codes 0 to 2, so a higher stored code
    // becomes 0.
    if (c.TransType != 4 && c.OutType > 2)
        c.OutType = 0;
    Fill_SensorBreakList(f);
    Fill_LowIsolationList(f);
    fillOutputList(f, c.TransType);
    // Model 4's list order differs from its codes, so the code is mapped to its index.
    f.SetListIndex(Ctl::Cmb_Out, c.TransType == 4 ? Model4_OutIndex(c.OutType) : c.OutType);
    // The output range panels are settled by Cmb_Out_Click at the end.

    // 18-19: filter, transmitter text, tag.
    f.SetCaption(Ctl::Pnl_Fil, blank(LangCtrlText[54]));
    const ModelCaps& caps = Model_Caps(c.TransType);
    if (caps.generation == 1) {
        f.SetListIndex(Ctl::Cmb_Fil, filterOn(c.Filter) ? 1 : 0);
        f.SetCaption(Ctl::Pnl_Fil, blank(LangCtrlText[54]));
    } else if (caps.generation == 2) {
        // A negative filter time shows 0. The transmitter text loses its trailing spaces before it
        // is shown.
        const double seconds = filterSeconds(c.Filter);
        f.SetText(Ctl::Txt_Fil, seconds >= 0 ? ShownText(seconds) : NumText(0));
        QString text = c.TransText.shown();
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        f.SetText(Ctl::Txt_TransmitterText, text);
        // Second-generation models end up with this fixed caption, replacing the language caption
        // set above.
        f.SetCaption(Ctl::Pnl_Fil, QStringLiteral(" Filter (s):"));
    }
    f.SetCaption(Ctl::Pnl_Tag, blank(LangCtrlText[56]));
    f.SetText(Ctl::Txt_Tag, c.TagNo.shown());

    // 20-23: input-side lists and labels.
    Set_OhmInputLimit();
    Fill_LinearisationList(f);
    // Cleared here because Fill_ConnectionList only appends.
    f.ListClear(Ctl::Cmb_Con);
    Fill_ConnectionList(f);
    Fill_EngUnitList(f);
    Set_LinTabLabels(f);
    f.SetCaption(Ctl::Pnl_ExtRef, blank(LangText[170]) + QStringLiteral(" (") + DegreeText() + QStringLiteral("):"));
    // The reference temperature follows the degF setting for any input.
    f.SetText(Ctl::Txt_ExtRef, ShownText(IsDegF() ? DegCToF(c.ExtRefTemp) : c.ExtRefTemp));

    // 24-28: the linearisation kind, the display, the output once more and the limits.
    f.SetListIndex(Ctl::CmbSensOrTrans, c.LinType == 5 ? 1 : 0);
    // Writes LinType back from the list selection and resets Spare. A stored value without an item
    // goes through the no-selection mapping in Cmb_Lin_Click.
    Cmb_Lin_Click(f);
    UpdateDisplay(f);
    Update_DisplayFields(f);
    // Cmb_Out_Click runs last to settle the output panels. On model 4 it may write limit boxes
    // from the table, so the stored limits are written after it and win.
    Cmb_Out_Click(f);
    f.SetText(Ctl::Txt_MinLimit, ShownText(c.MinLimit));
    f.SetText(Ctl::Txt_MaxLimit, ShownText(c.MaxLimit));
}

void Set_LinTabLabels(EditorFields& f)
{
    const TransConfRecord& c = CurConf;
    // UnitModel is set before Get_EngUnit runs, as Tab_EdiConf_Click also does before its calls.
    UnitModel = c.TransType;
    Get_EngUnit(c.EngUnit);
    f.SetCaption(Ctl::Lbl_EngUnit, EngUnitStr);
    Get_InpUnit();
    f.SetCaption(Ctl::Lbl_InpUnit, InpUnitStr);
    f.SetCaption(Ctl::Lbl_EngMin, ShownText(IsCustomTcInDegF(CurConf.InpType) ? DegCToF(c.EngMin) : c.EngMin));
    f.SetCaption(Ctl::Lbl_EngMax, ShownText(IsCustomTcInDegF(CurConf.InpType) ? DegCToF(c.EngMax) : c.EngMax));
}

} // namespace calvex
