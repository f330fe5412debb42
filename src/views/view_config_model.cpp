/*
 * Builds the content of the read-only configuration view from TransConf. Build_ViewConfigRows
 * fills a map keyed by panel name, giving each row a caption, a value and a visibility flag.
 * Helpers map the model code to an index in EditionStrings.ModelList and the input type to a
 * display name. Section by section, temperatures follow the degree setting, sensor-break and
 * isolation outputs are sorted into Min/Max bands, and rows that do not apply to the model or
 * input are hidden. It also calls Get_TransInpUnit and Get_TransEngUnit and sets UnitModel, so
 * building rows updates those shared unit values.
 */
#include "views/view_config_model.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "link/frames.h"

#include <QLocale>

namespace calvex {

namespace {

// One blank and the display rounding of the value, in its shortest form.
QString Rounded(double value)
{
    return QStringLiteral(" ") + ShownText(value);
}
// Prefixes one blank, which nearly every caption and value in this view carries.
QString B(const QString& text) { return QStringLiteral(" ") + text; }

} // namespace

// Translates the model code into its position in the model list, whose order differs from the
// codes. Any unlisted code takes entry 3; for example, model 11 gives 9 and model 26 gives 4.
int ViewConfig_ModelEntry(int modelCode)
{
    switch (modelCode) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 4: return 8;
    case 10: return 10;
    case 11: return 9;
    case 12: return 11;
    case 22: return 6;
    case 23: return 7;
    case 24: return 12;
    case 25: return 13;
    case 26: return 4;
    case 27: return 5;
    case 101: return 14;
    case 102: return 15;
    case 103: return 16;
    case 104: return 17;
    default: return 3;
    }
}

QString ViewConfig_InputName(int inpType)
{
    static const char* const kTcLetters[] = {"B", "E", "J", "K", "L", "N", "R", "S", "T", "U"};
    switch (inpType) {
    case 0: return LangCtrlText[9];
    case 1: return LangCtrlText[10];
    case 2: return LangCtrlText[11];
    case 3: return LangCtrlText[16];
    case 4: return LangCtrlText[17];
    case 5: return LangCtrlText[105];
    case 16: return LangCtrlText[104];
    case 17: return LangCtrlText[13] + QStringLiteral("  AE");
    case 18: return QStringLiteral("Ni1000");
    case 20: return LangCaption[4];
    case 24: return QStringLiteral("Cu10");
    case 30: return QStringLiteral("Volt");
    // No name of this window's own: the names of the editor's input list.
    case 19: return QStringLiteral("Pt100 (a=3916)");
    case 22: return QStringLiteral("Ni120 Edison7");
    case 23: return QStringLiteral("Pt100 (a=3902)");
    default:
        // Types 6 to 15 are named by LangCtrlText[13] plus a letter: 6 gives B, 9 gives K and 15
        // gives U. Unlisted types return an empty string, which leaves the input row's value
        // empty.
        if (inpType >= 6 && inpType <= 15)
            return LangCtrlText[13] + QStringLiteral("  ") + QLatin1String(kTcLetters[inpType - 6]);
        return QString();
    }
}

ViewConfigRows Build_ViewConfigRows()
{
    ViewConfigRows rows;
    const TransConfRecord& c = TransConf;
    const int model = c.TransType;
    const int inp = c.InpType;
    // Output types above 4 count as voltage outputs, which matches the V ranges from index 5 of
    // kRanges. This flag picks the sensor-break field for model 4 and the isolation bands below.
    const bool gen2 = TransTypeCode::IsGen2(model);
    const bool voltageOut = c.OutType > 4;

    // Rotary switch: models 0 and 10 only, two hexadecimal digits.
    {
        ViewConfigRow& r = rows[QStringLiteral("Pnl_Rot")];
        r.visible = model == 0 || model == 10;
        if (r.visible) {
            // Splits the switch value into two hexadecimal digits; for example, 58 gives high 3
            // and low 10.
            const int value = c.RotarySwitch;
            const int high = value / 16;
            const int low = value - 16 * high;
            r.caption = B(LangPrint[4]);
            r.value = QStringLiteral(" ") + QChar(Nibble2Asc(high)) + QChar(Nibble2Asc(low));
        }
    }

    // Model.
    rows[QStringLiteral("Pnl_Tra")] = {B(LangCaption[13]),
                                       B(EditionStrings.ModelList[static_cast<std::size_t>(ViewConfig_ModelEntry(model))].Name),
                                       true};

    // Input type, range and sensor errors.
    {
        const QString name = ViewConfig_InputName(inp);
        rows[QStringLiteral("Pnl_Inp")] = {B(LangCtrlText[49]), name.isEmpty() ? QString() : B(name), true};
        // InpUnitStr is refreshed before it is read. Limits convert to degF only when the setting
        // is degF and the unit reads °F. The sensor-error limits are differences, so they use the
        // difference conversion instead of the absolute one.
        Get_TransInpUnit();
        const QString u = InpUnitStr.trimmed();
        const bool convert = IsDegF() && u == QStringLiteral("°F");
        const double inMin = convert ? DegCToF(c.InpMin) : c.InpMin;
        const double inMax = convert ? DegCToF(c.InpMax) : c.InpMax;
        const double errMin = convert ? DegCDiffToF(c.SensorErrorMin) : c.SensorErrorMin;
        const double errMax = convert ? DegCDiffToF(c.SensorErrorMax) : c.SensorErrorMax;
        rows[QStringLiteral("Pnl_InpMin")] = {B(LangCtrlText[0]) + QStringLiteral(" (") + u + QStringLiteral("):"), Rounded(inMin), true};
        rows[QStringLiteral("Pnl_InpMax")] = {B(LangCtrlText[2]) + QStringLiteral(" (") + u + QStringLiteral("):"), Rounded(inMax), true};
        rows[QStringLiteral("Pnl_AdjMin")] = {B(LangCaption[2]) + u + QStringLiteral("):"), Rounded(errMin), true};
        rows[QStringLiteral("Pnl_AdjMax")] = {B(LangCaption[3]) + u + QStringLiteral("):"), Rounded(errMax), true};
    }

    // Engineering range and unit.
    {
        // All three rows start hidden. Electrical inputs show them in EngUnitStr. Type 16 shows
        // degrees and converts both limits in degF. Type 20 reuses only the min row, showing PtXR0
        // under LangCaption[4].
        ViewConfigRow unit{B(LangCaption[1]), QString(), false};
        ViewConfigRow engMin{B(LangCaption[7]), Rounded(c.EngMin), false};
        ViewConfigRow engMax{B(LangCaption[8]), Rounded(c.EngMax), false};
        if (InpTypeCode::IsElectrical(inp)) {
            // Resistance, mV, mA and V: their engineering range in the unit chosen for them.
            UnitModel = c.TransType;
            // UnitModel is set before this call, and EngUnitStr is read only after it.
            Get_TransEngUnit(c.EngUnit);
            unit.value = B(EngUnitStr);
            unit.visible = engMin.visible = engMax.visible = true;
        } else if (inp == 16) {
            unit.value = QStringLiteral(" ") + DegreeText();
            if (IsDegF()) {
                engMin.value = Rounded(DegCToF(c.EngMin));
                engMax.value = Rounded(DegCToF(c.EngMax));
            }
            unit.visible = engMin.visible = engMax.visible = true;
        } else if (inp == 20) {
            engMin.caption = B(LangCaption[4]);
            engMin.value = B(SingleText(c.PtXR0));
            engMin.visible = true;
        }
        rows[QStringLiteral("Pnl_Eng")] = unit;
        rows[QStringLiteral("Pnl_EngMin")] = engMin;
        rows[QStringLiteral("Pnl_EngMax")] = engMax;
    }

    // Connection or cold-junction compensation, external reference.
    {
        // Types 4, 5 and 30 hide the row. Thermocouples show the CJC mode, and mode 0 is named
        // differently before the second generation. Types up to 3 and 18 to 29 show the
        // connection, with unknown codes giving LangCtrlText[32]. Any other type keeps a visible
        // row with empty caption and value.
        ViewConfigRow con{QString(), QString(), true};
        if (inp == 4 || inp == 5 || inp == 30) {
            con.visible = false;
        } else if (InpTypeCode::IsThermocouple(inp)) {
            con.caption = B(LangCtrlText[22]);
            switch (c.CjcMode) {
            case 1: con.value = B(LangCtrlText[24]); break;
            case 0: con.value = B(TransTypeCode::IsBeforeGen2(model) ? LangCtrlText[107] : LangCtrlText[23]); break;
            case 3: con.value = B(LangCtrlText[50]); break;
            default: con.value = B(LangCtrlText[38]); break;
            }
        } else if (inp <= 3 || (inp >= 18 && inp <= 29)) {
            con.caption = B(LangCtrlText[19]);
            switch (c.Connection) {
            case 3: con.value = B(LangCtrlText[20]); break;
            case 4: con.value = B(LangCtrlText[21]); break;
            case 5: con.value = B(LangCtrlText[18]); break;
            default: con.value = B(LangCtrlText[32]); break;
            }
        }
        rows[QStringLiteral("Pnl_Con")] = con;
        ViewConfigRow ext;
        ext.caption = B(LangText[170]) + QStringLiteral(" (") + DegreeText() + QStringLiteral("):");
        ext.value = Rounded(IsDegF() ? DegCToF(c.ExtRefTemp) : c.ExtRefTemp);
        // Shown only for second-generation thermocouple inputs, converted to degF when the setting
        // asks for it.
        ext.visible = gen2 && InpTypeCode::IsThermocouple(inp);
        rows[QStringLiteral("Pnl_ExtRefTemp")] = ext;
    }

    // Output.
    {
        // Indexed by OutType. Entries 2 and 9 are null, but those types take the custom branch and
        // never reach the array. An OutType outside 0 to 9 leaves the value empty.
        static const char* const kRanges[] = {"4 - 20 mA", "20 - 4 mA", nullptr, "0 - 20 mA", "20 - 0 mA",
                                              "0 - 10 V",  "2 - 10 V",  "10 - 0 V", "10 - 2 V", nullptr};
        ViewConfigRow out{B(LangCtrlText[53]), QString(), true};
        ViewConfigRow outMin{QString(), Rounded(c.OutMin), false};
        ViewConfigRow outMax{QString(), Rounded(c.OutMax), false};
        if (c.OutType == 2 || c.OutType == 9) {
            out.value = B(LangCaption[0]);
            outMin.visible = outMax.visible = true;
            // Type 2 takes its min/max captions from LangCaption and type 9 from LangVoltOut.
            outMin.caption = B(c.OutType == 2 ? LangCaption[16] : LangVoltOut[8]) + QStringLiteral(":");
            outMax.caption = B(c.OutType == 2 ? LangCaption[17] : LangVoltOut[9]) + QStringLiteral(":");
        } else if (c.OutType >= 0 && c.OutType <= 8) {
            out.value = B(QLatin1String(kRanges[c.OutType]));
        }
        rows[QStringLiteral("Pnl_Out")] = out;
        rows[QStringLiteral("Pnl_OutMin")] = outMin;
        rows[QStringLiteral("Pnl_OutMax")] = outMax;
    }

    // Linearisation.
    {
        QString value;
        switch (c.LinType) {
        case 0: value = LangCtrlText[30]; break;
        case 1: value = LangCtrlText[107]; break;
        case 2: value = LangCtrlText[11]; break;
        // Any linearisation code other than 0, 1 or 2 shows LangCtrlText[31].
        default: value = LangCtrlText[31]; break;
        }
        rows[QStringLiteral("Pnl_Lin")] = {B(LangCtrlText[52]), B(value), true};
    }

    // Sensor break; the comparisons are made on single-precision values.
    {
        // The row is hidden for types 4, 5 and 30. Models other than 4 use SensBreakOut with these
        // bands: 3.5 to 3.67 is Min, 21.5 and up is Max, a negative value gives LangCtrlText[107],
        // and anything else shows rounded. For example, 3.6 gives Min (<4 mA), 22 gives Max and 12
        // gives 12.
        ViewConfigRow sen{B(LangCtrlText[62]), QString(), !(inp == 4 || inp == 5 || inp == 30)};
        if (model != 4) {
            const float v = c.SensBreakOut;
            if (v >= 3.5f && v <= 3.67f)
                sen.value = QStringLiteral(" Min (<4 mA)");
            else if (v >= 21.5f)
                sen.value = QStringLiteral(" Max (>21 mA)");
            else if (v < 0)
                sen.value = B(LangCtrlText[107]);
            else
                sen.value = Rounded(v);
        } else if (!voltageOut) {
            const float v = c.SensBreakOutMa;
            // For model 4 the Min band is -0.2 to 0 inclusive and is tested before the negative
            // case. So -0.1 gives Min (0 mA) and -0.5 gives LangCtrlText[107].
            if (v >= -0.2f && v <= 0)
                sen.value = QStringLiteral(" Min (0 mA)");
            else if (v >= 21.5f)
                sen.value = QStringLiteral(" Max (>21 mA)");
            else if (v < 0)
                sen.value = B(LangCtrlText[107]);
            else
                sen.value = Rounded(v);
        } else {
            const float v = c.SensBreakOutV;
            // A voltage output also changes the caption. Its Max band starts at 11.0 V.
            sen.caption = B(LangVoltOut[15]);
            if (v >= -0.2f && v <= 0)
                sen.value = QStringLiteral(" Min (0 V)");
            else if (v >= 11.0f)
                sen.value = QStringLiteral(" Max (>11 V)");
            else if (v < 0)
                sen.value = B(LangCtrlText[107]);
            else
                sen.value = Rounded(v);
        }
        rows[QStringLiteral("Pnl_Sen")] = sen;
    }

    // Low isolation and the isolation-resistance limit.
    {
        // The isolation and resistance rows share one visibility, decided from the input type,
        // connection and CJC mode.
        const bool shown = InpTypeCode::IsIsolationMonitored(inp, c.Connection, c.CjcMode);
        ViewConfigRow iso{B(voltageOut ? LangText[205] : LangCtrlText[35]), QString(), shown};
        ViewConfigRow res{B(LangCaption[6]), Rounded(c.IsoResLimit), shown};
        const float v = c.LowIsoOut;
        if (voltageOut) {
            // Voltage bands: up to 0.01 is Min and 11 and up is Max, with no separate negative
            // case. The current bands match the sensor break's, except that a negative value shows
            // Min (0 mA).
            if (v <= 0.01f)
                iso.value = QStringLiteral(" Min (0 V)");
            else if (v >= 11.0f)
                iso.value = QStringLiteral(" Max (>11 V)");
            else
                iso.value = Rounded(v);
        } else {
            if (v >= 3.5f && v <= 3.67f)
                iso.value = QStringLiteral(" Min (<4 mA)");
            else if (v >= 21.5f)
                iso.value = QStringLiteral(" Max (>21 mA)");
            else if (v < 0)
                iso.value = QStringLiteral("Min (0 mA)");
            else
                iso.value = Rounded(v);
        }
        rows[QStringLiteral("Pnl_Iso")] = iso;
        rows[QStringLiteral("Pnl_Res")] = res;
    }

    // Filter.
    {
        ViewConfigRow fil{B(LangCtrlText[54]), QString(), true};
        // Before the second generation and on models 101 and 102 the filter shows only off or on.
        // It is off when empty, when numeric and 0, or when its text parses to 0 or fails to
        // parse. Models 103 and 104 show the filter value itself, and other models leave it empty.
        if (TransTypeCode::IsBeforeGen2(model) || model == 101 || model == 102) {
            const bool off = c.Filter.isEmpty() || (c.Filter.isNumeric() ? c.Filter.number() == 0
                                                                         : Parse_Number(c.Filter.asText()).value_or(0) == 0);
            fil.value = B(off ? LangCtrlText[28] : LangCtrlText[29]);
        } else if (model == 103 || model == 104) {
            fil.value = B(c.Filter.isNumeric() ? NumText(c.Filter.number()) : c.Filter.asText());
        }
        rows[QStringLiteral("Pnl_Fil")] = fil;
    }

    rows[QStringLiteral("Pnl_Tag")] = {B(LangCtrlText[56]), B(c.TagNo.shown()), true};

    // Transmitter text and output limits: second generation only.
    rows[QStringLiteral("Pnl_TraText")] = {LangText[113] + QStringLiteral(":"), c.TransText.shown(), gen2};
    // Both limit rows are captioned in mA whatever the output type.
    rows[QStringLiteral("Pnl_LowLimit")] = {B(LangText[32]) + QStringLiteral(" (mA):"), Rounded(c.MinLimit), gen2};
    rows[QStringLiteral("Pnl_HighLimit")] = {B(LangText[33]) + QStringLiteral(" (mA):"), Rounded(c.MaxLimit), gen2};
    return rows;
}

} // namespace calvex
