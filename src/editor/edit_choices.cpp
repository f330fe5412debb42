// The handlers of the editor's choice lists, its display options and its tab control.
#include "editor/edit_conf.h"
#include "editor/edit_units.h"
#include "editor/model_rules.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "curves/curve_state.h"
#include "gen2/cust_table.h"
#include "platform/platform.h"

#include <algorithm>

namespace calvex {

using namespace edit_units;

namespace {

// The output ranges of the fixed output codes; codes 2 and 9 keep the user's range.
struct OutRange { float min, max; bool fixed; double lowLimit, highLimit; };
// Indexed by output code 0 to 9. A fixed entry supplies OutMin and OutMax through storeOutCode,
// while lowLimit and highLimit reach the limit boxes only on model 4 in Cmb_Out_Click. For
// example, code 1 stores the falling range 20 to 4 with limits 3.8 and 20.5, and code 6 stores 2
// to 10 with limits 1.8 and 10.5.
const OutRange kOutRanges[10] = {
    {4, 20, true, 3.8, 20.5}, {20, 4, true, 3.8, 20.5}, {0, 0, false, 0, 20.5}, {0, 20, true, 0, 20.5},
    {20, 0, true, 0, 20.5},   {0, 10, true, 0, 10.5},   {2, 10, true, 1.8, 10.5}, {10, 0, true, 0, 10.5},
    {10, 2, true, 1.8, 10.5}, {0, 0, false, 0, 10.5},
};

// OutType takes the code even when no table entry applies. The range is overwritten only for a
// code inside 0..9 whose entry is fixed, so codes 2 and 9 keep the range the user typed.
void storeOutCode(int code)
{
    CurConf.OutType = static_cast<std::int16_t>(code);
    if (code >= 0 && code < 10 && kOutRanges[code].fixed) {
        CurConf.OutMin = kOutRanges[code].min;
        CurConf.OutMax = kOutRanges[code].max;
    }
}

// A limit caption ends in "(mA):" for current outputs and "(V):" for voltage outputs.
void setLimitUnit(EditorFields& f, Ctl panel, bool volts)
{
    QString cap = f.Caption(panel);
    // "(mA):" is five characters and "(V):" is four, hence the different cuts. For example, "Floor
    // (mA):" with volts becomes "Floor (V):". A caption that already has the wanted ending, or has
    // neither ending, is written back unchanged.
    if (volts && cap.endsWith(QLatin1String("(mA):")))
        cap = cap.left(cap.size() - 5) + QStringLiteral("(V):");
    else if (!volts && cap.endsWith(QLatin1String("(V):")))
        cap = cap.left(cap.size() - 4) + QStringLiteral("(mA):");
    f.SetCaption(panel, cap);
}

// The input signal of a custom linearisation's end as shown: at most five decimals.
QString insignalText(const QString& box)
{
    // A box that does not parse shows "N/A". A parsed value goes through Format_Decimals at five
    // places and is parsed again, so digits past the fifth decimal are not shown; a failed second
    // parse shows 0.
    const std::optional<double> v = Parse_Number(box);
    if (!v)
        return QStringLiteral("N/A");
    return NumText(Parse_Number(Format_Decimals(*v, 5)).value_or(0.0));
}

// An engineering end as the linearisation tab shows it when the window opens.
QString engLabelAsOpened(float value)
{
    // The record holds engineering ends in degC. Only a custom thermocouple shown in degF is
    // converted; every other input shows the stored float as it is.
    if (IsCustomTcInDegF(CurConf.InpType))
        return NumText(DegCToF(value));
    return SingleText(value);
}

} // namespace

void Set_LimitUnit(EditorFields& f, bool volts)
{
    // Both limit panels, floor and roof, always get the same unit.
    setLimitUnit(f, Ctl::Pnl_Floor, volts);
    setLimitUnit(f, Ctl::Pnl_Roof, volts);
}

void Run_Click(EditorFields& f, Ctl c)
{
    // Routes a control's click to its handler. Tab_EdiConf_Click also calls it to replay whichever
    // display option is checked.
    switch (c) {
    case Ctl::Cmb_Tra: Cmb_Tra_Click(f); break;
    case Ctl::Cmb_Inp: Cmb_Inp_Click(f); break;
    case Ctl::Cmb_Con: Cmb_Con_Click(f); break;
    case Ctl::Cmb_Lin: Cmb_Lin_Click(f); break;
    case Ctl::CmbSensOrTrans: CmbSensOrTrans_Click(f); break;
    case Ctl::Cmb_Out: Cmb_Out_Click(f); break;
    case Ctl::Cmb_Sen: Cmb_Sen_Click(f); break;
    case Ctl::Cmb_Low: Cmb_Low_Click(f); break;
    case Ctl::Cmb_Eng: Cmb_Eng_Click(f); break;
    case Ctl::DisplayOption1: DisplayOption1_Click(f); break;
    case Ctl::DisplayOption2: DisplayOption2_Click(f); break;
    case Ctl::DisplayOption3: DisplayOption3_Click(f); break;
    case Ctl::DisplayOption4: DisplayOption4_Click(f); break;
    default: break; // Cmb_Fil takes its choice when it is left
    }
}

// ---- input, connection, linearisation --------------------------------------------------------
void Cmb_Inp_Click(EditorFields& f)
{
    TransConfRecord& c = CurConf;
    // The external-reference panel is hidden before any early return. Only Cmb_Con_Click shows it
    // again, for a thermocouple with compensation mode 0 on a second-generation model.
    f.SetVisible(Ctl::Pnl_ExtRef, false);
    const int i = f.ListIndex(Ctl::Cmb_Inp);
    // No selection, or an item carrying data 999, leaves both the record and the boxes untouched.
    if (i < 0 || f.ItemData(Ctl::Cmb_Inp, i) == 999)
        return;
    const int type = f.ItemData(Ctl::Cmb_Inp, i);
    // The range boxes are enabled before the model-3 and same-type returns, so those paths also
    // end with the boxes enabled.
    for (Ctl b : {Ctl::Txt_Min, Ctl::Txt_Max, Ctl::Txt_AdjMin, Ctl::Txt_AdjMax})
        f.SetEnabled(b, true);
    // Model 3 stops here: this handler never changes its input type, connection or lists.
    if (c.TransType == 3)
        return;
    // The reference temperature is fixed for thermocouple B (no compensation possible), also
    // when a stored type B configuration is opened.
    const bool typeB = type == InpTypeCode::TcB;
    // The lock is set before the same-type return, so a stored TcB configuration that is opened
    // and selected again still gets the locked reference box.
    f.SetLocked(Ctl::Txt_ExtRef, typeB);
    // The stored type chosen again is no change, on every model.
    if (type == c.InpType)
        return;
    // A different input type invalidates any defined custom linearisation.
    CustLinDefined = 0;
    c.InpType = static_cast<std::int16_t>(type);
    // Cu10 keeps its stored connection, compensation mode and linearisation. Every other type gets
    // connection 3, compensation mode 1 for codes 7 to 17 (0 otherwise), and a linearisation
    // chosen by its kind. Signal inputs also get sensor break 21.6.
    if (type != InpTypeCode::Cu10) {
        c.Connection = 3;
        c.CjcMode = (type >= 7 && type <= 17) ? 1 : 0;
        if (type == InpTypeCode::Resistance) {
            c.LinType = 2;
        } else if (InpTypeCode::IsSignal(type)) {
            c.LinType = 1;
            c.SensBreakOut = 21.6f;
        } else if (type == InpTypeCode::TcCustom) {
            c.LinType = 3;
        } else {
            c.LinType = 0;
        }
    }
    // The range boxes restart empty, the sensor errors at 0 and the engineering range at 0 to 100.
    // The record's matching fields change only when the validation reads these boxes back.
    f.SetText(Ctl::Txt_Min, QString());
    f.SetText(Ctl::Txt_Max, QString());
    f.SetText(Ctl::Txt_AdjMin, QStringLiteral("0"));
    f.SetText(Ctl::Txt_AdjMax, QStringLiteral("0"));
    f.SetText(Ctl::Txt_EngMin, QStringLiteral("0"));
    f.SetText(Ctl::Txt_EngMax, QStringLiteral("100"));
    // Fill_ConnectionList and Fill_EngUnitList only append items, so the lists must be emptied
    // here or the old items would stay in front of the new ones.
    for (Ctl l : {Ctl::Cmb_Con, Ctl::Cmb_Lin, Ctl::Cmb_Eng, Ctl::Cmb_Sen, Ctl::Cmb_Low})
        f.ListClear(l);
    // InpUnitStr must be refreshed before Set_InputRangeCaptions builds the captions from it.
    Get_InpUnit();
    Set_InputRangeCaptions(f);
    Set_OhmInputLimit();
    Fill_SensorBreakList(f);
    Fill_ConnectionList(f);
    Fill_LinearisationList(f);
    Fill_EngUnitList(f);
    Fill_LowIsolationList(f);
    // A fill of the in-memory model, with the window not visible, keeps the custom tables.
    if (f.WindowVisible())
        Clear_CustTables(); // a new input type starts without a custom linearisation
}

void Cmb_Con_Click(EditorFields& f)
{
    TransConfRecord& c = CurConf;
    f.SetVisible(Ctl::Pnl_ExtRef, false);
    // No selection returns after the panel was hidden, leaving the connection and compensation
    // mode as stored.
    const int i = f.ListIndex(Ctl::Cmb_Con);
    if (i < 0)
        return;
    const int t = c.InpType;
    // List index i maps to connection i + 3, so four items cover codes 3 to 6. A model without
    // monitoring lists only three items for inputs 0, 19 and 23, so its third item (index 2)
    // stores 6 instead of 5. Fill_ConnectionList maps 6 back to index 2.
    c.Connection = static_cast<std::int16_t>(i + 3);
    if (Model_Caps(c.TransType).noMonitoring && (t == 0 || t == 19 || t == 23) && i == 2)
        c.Connection = 6;
    // For TcB, index 0 gives mode 0 and any other index gives 3, matching its monitored item in
    // Fill_ConnectionList. For every other input the index itself becomes the mode, whatever the
    // input is.
    c.CjcMode = static_cast<std::int16_t>(t == InpTypeCode::TcB ? (i == 0 ? 0 : 3) : i);
    // The captions are restored first, because the else branch below blanks them to a single
    // space.
    f.SetCaption(Ctl::Pnl_Low, blank(LangCtrlText[35]));
    f.SetCaption(Ctl::Pnl_Res, blank(LangCaption[6]));
    if (InpTypeCode::IsIsolationMonitored(t, c.Connection, c.CjcMode)) {
        f.SetVisible(Ctl::Txt_Low, true);
        f.SetVisible(Ctl::Pnl_Low, true);
        f.SetVisible(Ctl::Txt_Res, true);
        // Here the resistance panel depends on the model being before the second generation,
        // whereas Fill_LowIsolationList decides by caps.isoResPanel.
        if (TransTypeCode::IsBeforeGen2(c.TransType))
            f.SetVisible(Ctl::Pnl_Res, true);
        f.ListClear(Ctl::Cmb_Low);
        Fill_LowIsolationList(f);
    } else {
        for (Ctl h : {Ctl::Txt_Low, Ctl::Pnl_Low, Ctl::Pnl_Low2, Ctl::Txt_Res, Ctl::Pnl_Res})
            f.SetVisible(h, false);
        f.SetCaption(Ctl::Pnl_Low, QStringLiteral(" "));
        f.SetCaption(Ctl::Pnl_Res, QStringLiteral(" "));
    }
    // With compensation mode 0 on a thermocouple, the box is reset to zero degrees. ExtRefTemp
    // itself is left for the validation to read from the box.
    if (c.CjcMode == 0 && InpTypeCode::IsThermocouple(t)) {
        if (TransTypeCode::IsGen2(c.TransType))
            f.SetVisible(Ctl::Pnl_ExtRef, true);
        f.SetText(Ctl::Txt_ExtRef, zeroDegrees());
    }
    // Modes 1 and 2 clear the stored reference; modes 0 and 3 keep it.
    if (c.CjcMode == 1 || c.CjcMode == 2)
        c.ExtRefTemp = 0;
}

void Cmb_Con_GotFocus(EditorFields& f)
{
    const int t = CurConf.InpType;
    // Input codes 4 to 16 get help context 13; every other code, including -1, gets 12.
    f.SetHelpContext(Ctl::Cmb_Con, (t >= 4 && t <= 16) ? 13 : 12);
}

void Cmb_Lin_Click(EditorFields& f)
{
    TransConfRecord& c = CurConf;
    // The previous code decides which custom code a reselection keeps (5 stays 5, anything else
    // becomes 3). It also decides whether the insignal labels and CustLinDefined survive.
    const int p = c.LinType;
    const int i = f.ListIndex(Ctl::Cmb_Lin);
    const int custom = p == 5 ? 5 : 3;
    int code = 0;
    // Turns the list index back into a code, in the item order Fill_LinearisationList uses. For
    // example, input 2 at index 1 gives the custom code, and at index 0 gives 2. No selection (-1)
    // gives 2 in the first group, 4 for inputs 2, 4, 5, 30 and 16, and 1 by default.
    switch (c.InpType) {
    case 0: case 1: case 3: case 18: case 19: case 20: case 22: case 23: case 24:
        code = i == 0 ? 0 : 2;
        break;
    case 2: code = i == 0 ? 2 : i == 1 ? custom : 4; break;
    case 4: case 5: case 30: code = i == 0 ? 1 : i == 1 ? custom : 4; break;
    case 16: code = i == 0 ? custom : 4; break;
    default: code = i == 0 ? 0 : 1; break;
    }
    c.LinType = static_cast<std::int16_t>(code);
    // All three custom controls are disabled first. Only a custom code turns them back on, and the
    // polynomial button needs a model from 101 to 199.
    f.SetEnabled(Ctl::Cmd_EnterDatapairs, false);
    f.SetEnabled(Ctl::Cmd_EnterPolynomial, false);
    f.SetEnabled(Ctl::CmbSensOrTrans, false);
    const bool isCustom = code == 3 || code == 5;
    if (isCustom) {
        f.SetEnabled(Ctl::Cmd_EnterDatapairs, true);
        f.SetEnabled(Ctl::CmbSensOrTrans, true);
        if (c.TransType > 100 && c.TransType < 200)
            f.SetEnabled(Ctl::Cmd_EnterPolynomial, true);
    } else {
        for (Ctl b : {Ctl::Txt_Min, Ctl::Txt_Max, Ctl::Txt_AdjMin, Ctl::Txt_AdjMax})
            f.SetEnabled(b, true);
    }
    // Spare is reset to twelve spaces on every call, including the one Fill_EditConf makes.
    c.Spare = QString(12, QLatin1Char(' '));
    // The insignal labels show the range boxes only when the custom code was already stored. A
    // newly chosen custom code, or any other code, shows N/A.
    if (isCustom && code == p) {
        f.SetCaption(Ctl::Lbl_InsignalMin, insignalText(f.Text(Ctl::Txt_Min)));
        f.SetCaption(Ctl::Lbl_InsignalMax, insignalText(f.Text(Ctl::Txt_Max)));
    } else {
        f.SetCaption(Ctl::Lbl_InsignalMin, QStringLiteral("N/A"));
        f.SetCaption(Ctl::Lbl_InsignalMax, QStringLiteral("N/A"));
    }
    if (code != p)
        CustLinDefined = 0;
}

void CmbSensOrTrans_Click(EditorFields& f)
{
    // Index 1 stores 5 and shows the message. Any other index, including no selection, stores 3
    // and enables the polynomial button only for models 100 to 199; models from 200 up keep its
    // state.
    if (f.ListIndex(Ctl::CmbSensOrTrans) == 1) {
        CurConf.LinType = 5;
        f.SetEnabled(Ctl::Cmd_EnterPolynomial, false);
        platform::MsgBox(QStringLiteral("Not yet implemented. For questions, please contact ") + Support_Address(),
                         platform::OkOnly | platform::Information);
    } else {
        CurConf.LinType = 3;
        if (CurConf.TransType < 200)
            f.SetEnabled(Ctl::Cmd_EnterPolynomial, CurConf.TransType >= 100);
    }
}

// ---- output ------------------------------------------------------------------------------------
void Cmb_Out_Click(EditorFields& f)
{
    TransConfRecord& c = CurConf;
    const int i = f.ListIndex(Ctl::Cmb_Out);
    // Outside model 4, fillOutputList lists codes 0 to 2 in order, so the list index is stored as
    // the code.
    if (c.TransType != 4) {
        if (i >= 0)
            storeOutCode(i);
    } else if (i >= 0) {
        const int code = Model4_OutCode(i);
        storeOutCode(code);
        // A read from the transmitter takes over codes and ranges only.
        if (EditReadActive != 1) {
            // Codes 5 to 9 are voltage outputs. For example, code 6 switches the captions to
            // "(V):" and writes limits 1.8 and 10.5.
            const bool volts = code > 4;
            Set_LimitUnit(f, volts);
            f.SetText(Ctl::Txt_MinLimit, NumText(kOutRanges[code].lowLimit));
            f.SetText(Ctl::Txt_MaxLimit, NumText(kOutRanges[code].highLimit));
        }
    }
    // The range panels are hidden, then shown only for codes 2 and 9. For those codes storeOutCode
    // did not overwrite OutMin and OutMax, so the boxes show the user's range.
    for (Ctl p : {Ctl::Pnl_OutMin, Ctl::Pnl_OutMax}) {
        f.SetEnabled(p, false);
        f.SetVisible(p, false);
    }
    f.SetCaption(Ctl::Pnl_OutMin, blank(LangCaption[16]));
    f.SetCaption(Ctl::Pnl_OutMax, blank(LangCaption[17]));
    if (c.OutType == 2 || c.OutType == 9) {
        for (Ctl p : {Ctl::Pnl_OutMin, Ctl::Pnl_OutMax}) {
            f.SetEnabled(p, true);
            f.SetVisible(p, true);
        }
        f.SetText(Ctl::Txt_OutMin, SingleText(c.OutMin));
        f.SetText(Ctl::Txt_OutMax, SingleText(c.OutMax));
        if (c.OutType == 9) {
            f.SetCaption(Ctl::Pnl_OutMin, blank(LangVoltOut[8]) + QLatin1Char(':'));
            f.SetCaption(Ctl::Pnl_OutMax, blank(LangVoltOut[9]) + QLatin1Char(':'));
        }
    }
    // The break and isolation lists are refilled because on model 4 their items and values depend
    // on whether OutType is a current or a voltage code.
    Fill_LowIsolationList(f);
    Fill_SensorBreakList(f);
}

// ---- sensor break, low isolation, filter, unit ------------------------------------------------
void Cmb_Sen_Click(EditorFields& f)
{
    TransConfRecord& c = CurConf;
    const int i = f.ListIndex(Ctl::Cmb_Sen);
    // Model 4 keeps separate break values for current and voltage. Indices 0, 1 and 3 set fixed
    // values, while index 2 (other) keeps the stored value and only shows its box.
    if (c.TransType == 4) {
        f.SetVisible(Ctl::Pnl_Sen2, i == 2);
        if (c.OutType > 4) {
            if (i == 3) c.SensBreakOutV = -1;
            else if (i == 1) c.SensBreakOutV = 11;
            else if (i == 0) c.SensBreakOutV = 0;
            const float v = c.SensBreakOutV;
            // The box shows values from -0.001 up to just below 11. Anything else, such as -1 for
            // None, shows 11.
            f.SetText(Ctl::Txt_Sen, (v >= -0.001f && v < 11.0f) ? SingleText(v) : QStringLiteral("11"));
        } else {
            if (i == 3) c.SensBreakOutMa = -1;
            else if (i == 1) c.SensBreakOutMa = 23;
            else if (i == 0) c.SensBreakOutMa = -0.1f;
            const float v = c.SensBreakOutMa;
            // The Min value -0.1 shows as 0. This is the same window Fill_SensorBreakList uses to
            // select Min.
            if (v >= -0.101f && v <= -0.099f)
                f.SetText(Ctl::Txt_Sen, QStringLiteral("0"));
            else
                f.SetText(Ctl::Txt_Sen, (v >= -0.001f && v < 23.0f) ? SingleText(v) : QStringLiteral("23"));
        }
        return;
    }
    // The Min and Max values differ by generation. A model of neither generation keeps the stored
    // value for indices 0 and 1.
    const bool first = TransTypeCode::IsGen1(c.TransType), second = TransTypeCode::IsGen2(c.TransType);
    if (i == 3) {
        c.SensBreakOut = -1;
    } else if (i == 1) {
        if (first) c.SensBreakOut = 21.6f;
        else if (second) c.SensBreakOut = 22.8f;
    } else if (i == 0) {
        if (first) c.SensBreakOut = 3.55f;
        else if (second) c.SensBreakOut = 3.5f;
    }
    // Only the other item (index 2) shows the box. A stored value outside the generation's range
    // falls back to the top; for example, 3.55 on a first-generation model shows 21.6.
    if (i != 2) {
        f.SetVisible(Ctl::Pnl_Sen2, false);
        return;
    }
    f.SetVisible(Ctl::Pnl_Sen2, true);
    const float v = c.SensBreakOut;
    if (first)
        f.SetText(Ctl::Txt_Sen, (v >= 3.6f && v <= 21.6f) ? SingleText(v) : NumText(21.6));
    else if (second)
        f.SetText(Ctl::Txt_Sen, (v >= 3.5f && v <= 22.8f) ? SingleText(v) : NumText(22.8));
}

void Cmb_Low_Click(EditorFields& f)
{
    TransConfRecord& c = CurConf;
    const int i = f.ListIndex(Ctl::Cmb_Low);
    // Model 4 with a voltage output uses 0 for Min and 11.1 for both Max and other, writing the
    // record and the box together. Index 2 also shows the second panel with its own caption.
    if (c.TransType == 4 && c.OutType >= 5) {
        if (i == 0) {
            f.SetVisible(Ctl::Pnl_Low2, false);
            f.SetText(Ctl::Txt_Low, QStringLiteral("0"));
            c.LowIsoOut = 0;
        } else if (i == 1 || i == 2) {
            f.SetVisible(Ctl::Pnl_Low2, i == 2);
            if (i == 2)
                f.SetCaption(Ctl::Pnl_Low2, blank(LangText[205]));
            f.SetText(Ctl::Txt_Low, NumText(11.1));
            c.LowIsoOut = 11.1f;
        }
        return;
    }
    const bool first = TransTypeCode::IsGen1(c.TransType), second = TransTypeCode::IsGen2(c.TransType);
    // Other keeps the stored LowIsoOut and only shows it, falling back to the generation's top
    // when it is out of range.
    if (i == 2) {
        f.SetVisible(Ctl::Pnl_Low2, true);
        const float v = c.LowIsoOut;
        if (first)
            f.SetText(Ctl::Txt_Low, (v >= 3.6f && v <= 21.6f) ? SingleText(v) : NumText(21.6));
        else if (second)
            f.SetText(Ctl::Txt_Low, (v >= 3.5f && v <= 22.8f) ? SingleText(v) : NumText(22.8));
        return;
    }
    f.SetVisible(Ctl::Pnl_Low2, false);
    if (i != 0 && i != 1)
        return; // "None" or no selection: the validation stores -1 for "None"
    // Model 4 with a current output stores -0.1 for Min, shown as 0, and 23.1 for Max.
    if (c.TransType == 4) {
        c.LowIsoOut = i == 0 ? -0.1f : 23.1f;
        f.SetText(Ctl::Txt_Low, i == 0 ? QStringLiteral("0") : SingleText(c.LowIsoOut));
        return;
    }
    // A model of neither generation returns without touching the record or the box.
    if (first)
        c.LowIsoOut = i == 0 ? 3.6f : 21.6f;
    else if (second)
        c.LowIsoOut = i == 0 ? 3.5f : 22.8f;
    else
        return;
    f.SetText(Ctl::Txt_Low, SingleText(c.LowIsoOut));
}

// Every index except 0, including no selection (-1), stores the filter as on.
void Cmb_Fil_LostFocus(EditorFields& f) { CurConf.Filter = TaggedValue::flag(f.ListIndex(Ctl::Cmb_Fil) != 0); }

void Cmb_Eng_Click(EditorFields& f)
{
    const int i = f.ListIndex(Ctl::Cmb_Eng);
    // First-generation models always hide the custom unit panel. Second-generation models show it
    // only for the user-text item on inputs other than the custom thermocouple. Other models keep
    // its state. The index, even -1, is stored as EngUnit.
    if (TransTypeCode::IsGen1(CurConf.TransType))
        f.SetVisible(Ctl::Pnl_CustEngUnit, false);
    else if (TransTypeCode::IsGen2(CurConf.TransType))
        f.SetVisible(Ctl::Pnl_CustEngUnit, CurConf.InpType != InpTypeCode::TcCustom && i == EngUnitIndex::UserText);
    CurConf.EngUnit = static_cast<std::int16_t>(i);
}

// ---- display options --------------------------------------------------------------------------
void UpdateDisplay(EditorFields& f)
{
    const TransConfRecord& c = CurConf;
    // The unit strings are refreshed before the captions below are built from them.
    Get_EngUnit(c.EngUnit);
    Get_InpUnit();
    Get_OutUnit();
    // PrintConf takes the editor's input type before Test_PrintNonTempInput decides whether option
    // 1 shows the engineering range or the input range.
    PrintConf.InpType = c.InpType;
    if (Test_PrintNonTempInput()) {
        f.SetCaption(Ctl::DisplayOption1, NumText(Round_Display(f.Text(Ctl::Txt_EngMin))) + QStringLiteral(" - ")
                                              + NumText(Round_Display(f.Text(Ctl::Txt_EngMax))) + QLatin1Char(' ') + EngUnitStr);
    } else {
        f.SetCaption(Ctl::DisplayOption1, NumText(Round_Display(f.Text(Ctl::Txt_Min))) + QStringLiteral(" - ")
                                              + NumText(Round_Display(f.Text(Ctl::Txt_Max))) + QLatin1Char(' ') + InpUnitStr);
    }
    f.SetCaption(Ctl::DisplayOption2,
                 SingleText(c.OutMin) + QStringLiteral(" - ") + SingleText(c.OutMax) + QLatin1Char(' ') + OutUnitStr);
    f.SetCaption(Ctl::DisplayOption3, QString());
    f.SetCaption(Ctl::DisplayOption4, QStringLiteral("No display"));
    // A stored 0/0 is what DisplayOption4_Click writes for no display. It puts 0 and 100 into the
    // free-range boxes.
    if (c.DispMin == 0 && c.DispMax == 0) {
        f.SetText(Ctl::TxtDispMin, QStringLiteral("0"));
        f.SetText(Ctl::TxtDispMax, QStringLiteral("100"));
    }
    // On a model without a display every option is unchecked as well as disabled, so
    // Tab_EdiConf_Click replays none of them.
    const bool display = Model_Caps(c.TransType).display;
    f.SetEnabled(Ctl::SSPanel1, display);
    f.SetEnabled(Ctl::Label1, display);
    for (Ctl o : {Ctl::DisplayOption1, Ctl::DisplayOption2, Ctl::DisplayOption3, Ctl::DisplayOption4}) {
        if (!display)
            f.SetValue(o, false);
        f.SetEnabled(o, display);
    }
    f.SetEnabled(Ctl::TxtDispMin, display);
    f.SetEnabled(Ctl::TxtDispMax, display);
}

void DisplayOption1_Click(EditorFields& f)
{
    const bool eng = Test_PrintNonTempInput();
    // Reads the boxes rather than the record, so a range that was typed but not yet validated sets
    // the display range.
    CurConf.DispMin = static_cast<float>(Round_Display(f.Text(eng ? Ctl::Txt_EngMin : Ctl::Txt_Min)));
    CurConf.DispMax = static_cast<float>(Round_Display(f.Text(eng ? Ctl::Txt_EngMax : Ctl::Txt_Max)));
}

void DisplayOption2_Click(EditorFields&)
{
    CurConf.DispMin = CurConf.OutMin;
    CurConf.DispMax = CurConf.OutMax;
}

void DisplayOption3_Click(EditorFields& f)
{
    // An end whose box does not parse keeps its stored value. This handler also runs on every key
    // up and leave of these boxes.
    if (const auto v = Parse_Number(f.Text(Ctl::TxtDispMin)))
        CurConf.DispMin = static_cast<float>(Round_Display(*v));
    if (const auto v = Parse_Number(f.Text(Ctl::TxtDispMax)))
        CurConf.DispMax = static_cast<float>(Round_Display(*v));
}

void DisplayOption4_Click(EditorFields&)
{
    // The 0/0 pair marks no display for UpdateDisplay and Update_DisplayFields.
    CurConf.DispMin = 0;
    CurConf.DispMax = 0;
}

// ---- tabs -------------------------------------------------------------------------------------
void Tab_EdiConf_Click(EditorFields& f, int previousTab)
{
    TransConfRecord& c = CurConf;
    // The isolation resistance is taken from its box only while its panel is visible; text that
    // does not parse is ignored.
    if (f.Visible(Ctl::Pnl_Res)) {
        if (const auto v = Parse_Number(f.Text(Ctl::Txt_Res)))
            c.IsoResLimit = static_cast<float>(*v);
    }
    const int tab = f.CurrentTab();
    // Models before the second generation have no display tab, so selecting it puts the previous
    // tab back.
    if (tab == 4 && TransTypeCode::IsBeforeGen2(c.TransType)) {
        f.SetCurrentTab(previousTab);
        return;
    }
    // Replays the checked option so DispMin and DispMax follow the range and output values as they
    // are now.
    if (tab == 4) {
        UpdateDisplay(f);
        for (Ctl o : {Ctl::DisplayOption1, Ctl::DisplayOption2, Ctl::DisplayOption3, Ctl::DisplayOption4}) {
            if (f.Value(o))
                Run_Click(f, o);
        }
    }
    if (tab == 2) {
        // The linearisation panel shows only while the kind list is enabled and its index is below
        // 2, which includes no selection.
        f.SetVisible(Ctl::PnlLinearization, f.Enabled(Ctl::CmbSensOrTrans) && f.ListIndex(Ctl::CmbSensOrTrans) < 2);
        if (c.LinType == 3 || c.LinType == 5) {
            UnitModel = c.TransType;
            Get_EngUnit(c.EngUnit);
            f.SetCaption(Ctl::Lbl_EngUnit, EngUnitStr);
            Get_InpUnit();
            f.SetCaption(Ctl::Lbl_InpUnit, InpUnitStr);
            const auto engMin = Parse_Number(f.Text(Ctl::Txt_EngMin));
            const auto engMax = Parse_Number(f.Text(Ctl::Txt_EngMax));
            // A box that parses shows its typed value; otherwise the label falls back to the
            // stored end, as the window showed it when opened.
            f.SetCaption(Ctl::Lbl_EngMin, engMin ? SingleText(static_cast<float>(*engMin)) : engLabelAsOpened(c.EngMin));
            f.SetCaption(Ctl::Lbl_EngMax, engMax ? SingleText(static_cast<float>(*engMax)) : engLabelAsOpened(c.EngMax));
        } else {
            for (Ctl l : {Ctl::Lbl_EngUnit, Ctl::Lbl_EngMin, Ctl::Lbl_EngMax, Ctl::Lbl_InpUnit})
                f.SetCaption(l, QStringLiteral("N/A"));
        }
    }
    // Lets pending window events run before the handler returns.
    platform::DoEvents();
}

} // namespace calvex
