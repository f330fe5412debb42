/*
 * Prints the configuration report from the global print record PrintConf: a head, a signal-flow
 * diagram, sensor and transmitter sections and a nine-row calibration table, each drawn through
 * the page helpers at fixed positions. PrintConfiguration borrows the shared TransConf, UnitModel
 * and unit strings and loads them from the print record, so the sensor-signal and unit functions
 * work on it. It then draws, ends the document and restores them. PrintFromTrans, set by the print
 * commands, tells the drawing whether the record came from the transmitter (-1) or the PC (0).
 */
#include "reports/print_configuration.h"

#include "core/display_format.h"
#include "core/file_commands.h"
#include "core/conf_file.h"
#include "core/lang_tables.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "curves/sensor_signal.h"
#include "core/display_format.h"
#include "platform/printer.h"
#include "reports/page_parts.h"
#include "reports/print_text.h"

#include <QDate>
#include <QLocale>

namespace calvex {

// -1 for a transmitter record, 0 for a PC record; the diagram only tests for non-zero.
std::int16_t PrintFromTrans = 0;

namespace {

using platform::LineStyle;
using platform::Printer;

constexpr int kTextWidth = 45; // characters of a transmitter-text line

// Output types above 4 are voltage outputs; this picks V or mA for units, break texts and the
// table head.
bool voltageOutput() { return PrintConf.OutType > 4; }

using page::Arrow;
using page::Box;
using page::Line;
using page::SetFont;
using page::TextAt;

// Two shown numbers joined by a dash, such as 4 - 20.
QString range(double a, double b) { return ShownText(a) + QStringLiteral(" - ") + ShownText(b); }

// ---- page parts ----

void printHead()
{
    page::Head_Title(LangPrint[7]);
    TextAt(3000, 500, LangText[96] + QStringLiteral(": ") + (PrintFromTrans == -1 ? LangPrint[2] : LangPrint[3]));
    // File name and date appear only for a PC record that still matches its file; the name is
    // uppercased inside PrintConf itself.
    if (PrintFromTrans != -1 && Test_ConfUnchanged()) {
        PrintConf.FileName = PrintConf.FileName.str().toUpper();
        TextAt(5000, 500,
               LangPrint[10] + QStringLiteral("  ") + StoredText(PrintConf.FileName.str()) + QString(9, QLatin1Char(' '))
                   + LangPrint[11] + QStringLiteral("  ") + TaggedDateText(PrintConf.FileDate));
    }
    page::Head_Rules();
}

QString processRange()
{
    // Non-temperature inputs show their engineering range and unit, trimmed so an empty unit
    // leaves no trailing blank; temperatures show the input range with the degree text.
    if (Test_PrintNonTempInput())
        return (range(Print_EngValue(PrintConf.EngMin), Print_EngValue(PrintConf.EngMax)) + QLatin1Char(' ') + EngUnitStr)
            .trimmed();
    return range(Print_Temperature(PrintConf.InpMin), Print_Temperature(PrintConf.InpMax)) + DegreeText();
}

QString sensorName()
{
    // The generic Pt sensor is named "Pt" followed by its R0 value.
    if (PrintConf.InpType == InpTypeCode::PtX)
        return QStringLiteral("Pt") + SingleText(PrintConf.PtXR0);
    return Get_SensorName(PrintConf.InpType);
}

QString outputUnit() { return voltageOutput() ? QStringLiteral("V") : QStringLiteral("mA"); }

void printDiagram()
{
    // Left to right: input arrow with the process range, sensor box, arrow with the signal range
    // (non-temperature inputs only), transmitter box with its diagonal double line, then output
    // arrow; boxes use width 5, everything else width 1.
    Printer().DrawWidth = 1;
    Arrow(1000, 2500, 1900);
    TextAt(1100, 1400, LangText[63]);
    TextAt(1100, 1625, LangText[175]);
    TextAt(1100, 2000, processRange());
    Printer().DrawWidth = 5;
    Box(2500, 1400, 3500, 2400);
    Printer().DrawWidth = 1;
    TextAt(2600, 1125, LangCtrlText[67]);
    TextAt(2600, 2500, sensorName());
    Arrow(3500, 5000, 1900);
    QString signal;
    if (Test_PrintNonTempInput())
        signal = (range(PrintConf.InpMin, PrintConf.InpMax) + QLatin1Char(' ') + InpUnitStr).trimmed();
    TextAt(3600, 2000, signal);
    Printer().DrawWidth = 5;
    Box(5000, 1400, 6000, 2400);
    Printer().DrawWidth = 1;
    Line(5000, 2350, 5950, 1400);
    Line(5050, 2400, 6000, 1450);
    TextAt(5100, 1125, LangPrint[2]);
    TextAt(5100, 2500, Get_ModelName(PrintConf.TransType));
    // Switch line only for transmitter records of models 0 and 10; 53 gives high 3 and low 5.
    if (PrintFromTrans != 0 && (PrintConf.TransType == 0 || PrintConf.TransType == 10)) {
        const int high = PrintConf.RotarySwitch / 16;
        const int low = PrintConf.RotarySwitch - 16 * high;
        TextAt(5100, 2710, LangPrint[4] + HexDigit(high) + HexDigit(low));
    }
    Arrow(6000, 7500, 1900);
    TextAt(6100, 2000, (range(PrintConf.OutMin, PrintConf.OutMax) + QLatin1Char(' ') + outputUnit()).trimmed());
    // Gen2 models add a dotted frame around transmitter and limiter, a limiter box with the output
    // limits and a last arrow to x 10000.
    if (TransTypeCode::IsGen2(PrintConf.TransType)) {
        Printer().DrawStyle = LineStyle::Dot;
        Line(4950, 1350, 8550, 1350);
        Line(4950, 2450, 8550, 2450);
        Line(4950, 1350, 4950, 2450);
        Line(8550, 1350, 8550, 2450);
        // Line style persists on the printer, so it is set back to solid before the next box.
        Printer().DrawStyle = LineStyle::Solid;
        Printer().DrawWidth = 5;
        Box(7500, 1400, 8500, 2400);
        Line(7550, 2200, 7700, 2200);
        Line(7700, 2200, 8300, 1600);
        Line(8300, 1600, 8450, 1600);
        Printer().DrawWidth = 1;
        TextAt(7600, 1125, LangText[177]);
        TextAt(8600, 2000, range(PrintConf.MinLimit, PrintConf.MaxLimit) + QLatin1Char(' ') + outputUnit());
        Arrow(8500, 10000, 1900);
    }
}

void printSensorSection()
{
    SetFont(14, true);
    TextAt(1000, 3000, LangText[64]);
    SetFont(10, false);
    TextAt(1500, 3500, LangCtrlText[19]);
    TextAt(4000, 3500, Print_ConnectionText());
    TextAt(1500, 3750, LangCtrlText[52]);
    TextAt(4000, 3750, Print_LinearisationText());
    // Corrections are in the signal unit for non-temperature inputs and in degrees otherwise,
    // matching Print_SensorError.
    const QString errorUnit = Test_PrintNonTempInput() ? InpUnitStr : DegreeText();
    TextAt(1500, 4000, LangSensorErr[0]);
    TextAt(4000, 4000, ShownText(Print_SensorError(PrintConf.SensorErrorMin)) + QLatin1Char(' ') + errorUnit);
    TextAt(1500, 4250, LangSensorErr[1]);
    TextAt(4000, 4250, ShownText(Print_SensorError(PrintConf.SensorErrorMax)) + QLatin1Char(' ') + errorUnit);
}

void printTransmitterSection()
{
    const int model = PrintConf.TransType;
    SetFont(14, true);
    TextAt(1000, 5000, LangPrint[2]);
    SetFont(10, false);
    TextAt(1500, 5500, QStringLiteral("Tag:"));
    TextAt(4000, 5500, StoredText(PrintConf.TagNo.str()));
    TextAt(1500, 5750, LangCtrlText[54]);
    // Older models print the filter as on/off text and Gen2 models as seconds; other models leave
    // the value empty.
    if (TransTypeCode::IsBeforeGen2(model))
        TextAt(4000, 5750, PrintConf.Filter.asFlag() ? LangCtrlText[29] : LangCtrlText[28]);
    else if (TransTypeCode::IsGen2(model))
        TextAt(4000, 5750, TaggedNumberText(PrintConf.Filter) + QStringLiteral(" s"));

    const int inp = PrintConf.InpType;
    TextAt(1500, 6000, LangCaption[14]);
    // Inputs 4, 5 and 30 get the fixed LangCtrlText[107] text instead of a break output; model 4
    // has its own break texts.
    if (inp == 4 || inp == 5 || inp == 30)
        TextAt(4000, 6000, LangCtrlText[107]);
    else if (model != 4)
        TextAt(4000, 6000, Print_BreakOutText(PrintConf.SensBreakOut));
    else
        TextAt(4000, 6000, Print_Model4BreakText());
    // The isolation row appears only when input, connection and CJC mode call for it.
    if (InpTypeCode::IsIsolationMonitored(inp, PrintConf.Connection, PrintConf.CjcMode)) {
        TextAt(1500, 6250, LangCaption[15]);
        TextAt(4000, 6250, Print_BreakOutText(PrintConf.LowIsoOut));
    }
    if (TransTypeCode::IsGen2(model)) {
        TextAt(1500, 6500, LangText[113] + QLatin1Char(':'));
        const QString text = Trim_Blanks(StoredText(PrintConf.TransText.str()));
        // The trimmed text is written back into PrintConf before it is cut into four lines.
        PrintConf.TransText = text;
        const std::array<QString, 4> lines = Cut_TransText(text);
        for (int k = 0; k < 4; ++k)
            TextAt(4000, 6500 + 250 * k, lines[static_cast<std::size_t>(k)]);
    }
    SetFont(14, true);
    TextAt(1000, 8000, LangText[178]);
    SetFont(10, false);
}

// The state the page borrows and gives back.
struct BorrowedState {
    TransConfRecord trans = TransConf;
    std::int16_t unitModel = UnitModel;
    QString inpUnit = InpUnitStr;
    QString engUnit = EngUnitStr;
    void restore() const
    {
        TransConf = trans;
        UnitModel = unitModel;
        InpUnitStr = inpUnit;
        EngUnitStr = engUnit;
    }
};

// Sensor signal of the printed record (a copy of it is in TransConf) at a value.
double signalAt(double value) { return Calc_SensorSignalRead(static_cast<float>(value)); }

// Value at row i of eight equal steps from a to b, computed in double: a 0, b 100, i 3 gives 37.5.
double atRow(float a, float b, int i) { return a + i / 8.0 * (static_cast<double>(b) - a); }

} // namespace

// ---- texts ----

double Print_Temperature(float x)
{
    // degF converts temperature inputs only.
    if (IsDegF() && !Test_PrintNonTempInput())
        return DegCToF(x);
    return x;
}

double Print_EngValue(float x)
{
    // The custom thermocouple's engineering range is its temperature range, stored in degC and
    // named "°F" under the degF setting; the engineering ranges of the signal inputs are in the
    // unit chosen for them and never converted.
    if (IsDegF() && PrintConf.InpType == InpTypeCode::TcCustom)
        return DegCToF(x);
    return x;
}

double Print_SensorError(float x)
{
    // A correction of a temperature input is a temperature difference: no offset. Those of the
    // electrical inputs (the custom thermocouple's in mV) are in the signal's unit.
    if (IsDegF() && !Test_PrintNonTempInput())
        return x * 1.8;
    return x;
}

QString Print_ConnectionText()
{
    const int inp = PrintConf.InpType;
    const int model = PrintConf.TransType;
    // Inputs 4, 5 and 30 have fixed texts, thermocouples describe their cold junction, and every
    // other input picks a text by Connection code 3, 4, 5 or the default.
    switch (inp) {
    case 4: return LangVoltOut[0];
    case 5: return LangCtrlText[46];
    case 30: return LangVoltOut[1];
    default: break;
    }
    if (InpTypeCode::IsThermocouple(inp)) {
        // CJC modes 1 to 3 have their own texts; any other mode gets the internal reference text,
        // and Gen2 adds the external reference temperature, converted under degF.
        switch (PrintConf.CjcMode) {
        case 1: return LangCtrlText[13] + LangPrint[17];
        case 2: return LangCtrlText[13] + LangPrint[12];
        case 3: return LangCtrlText[13] + LangPrint[15];
        default: break;
        }
        if (TransTypeCode::IsBeforeGen2(model))
            return LangCtrlText[13] + LangPrint[18];
        if (TransTypeCode::IsGen2(model)) {
            const double ref = IsDegF() ? DegCToF(PrintConf.ExtRefTemp) : PrintConf.ExtRefTemp;
            return LangCtrlText[13] + LangPrint[18] + QLatin1Char(' ') + LangText[170] + QStringLiteral(": ")
                + ShownText(ref) + QStringLiteral(" ") + DegreeText();
        }
        // A thermocouple on a model that is neither older nor Gen2 gets an empty text.
        return QString();
    }
    switch (PrintConf.Connection) {
    case 3: return LangCtrlText[20];
    case 4: return LangCtrlText[21];
    case 5: return LangCtrlText[18];
    default: return LangCtrlText[45];
    }
}

QString Print_LinearisationText()
{
    switch (PrintConf.LinType) {
    case 0: return LangCtrlText[30];
    // Linearisation 1 uses a different text on model 3 or with input 5.
    case 1: return (PrintConf.TransType == 3 || PrintConf.InpType == 5) ? LangCtrlText[130] : LangCtrlText[12];
    case 2: return LangCtrlText[11];
    default: return LangCtrlText[31];
    }
}

QString Print_BreakOutText(float v)
{
    // Current outputs: 3.49 to 3.67 mA is the low alarm, 21.5 or more the high one, another
    // non-negative value its mA figure, and a negative value the LangCtrlText[107] text; 3.6 gives
    // Min (<4 mA), 22 gives Max.
    if (!voltageOutput()) {
        if (v >= 3.49f && v <= 3.67f)
            return QStringLiteral("Min (<4 mA)");
        if (v >= 21.5f)
            return QStringLiteral("Max (>21 mA)");
        if (v >= 0.0f)
            return ShownText(v) + QStringLiteral(" mA");
        return LangCtrlText[107];
    }
    // Voltage outputs: 0.02 V or less is Min, 11 V or more is Max, anything else the value in V.
    if (v <= 0.02f)
        return QStringLiteral("Min (0 V)");
    if (v >= 11.0f)
        return QStringLiteral("Max (>11 V)");
    return ShownText(v) + QStringLiteral(" V");
}

QString Print_Model4BreakText()
{
    const bool voltage = voltageOutput();
    // Model 4 keeps separate break values for voltage and current outputs.
    const float v = voltage ? PrintConf.SensBreakOutV : PrintConf.SensBreakOutMa;
    if (voltage && v >= 11.0f)
        return QStringLiteral("Max (>11 V)");
    if (v >= 0.0f)
        return SingleText(v) + QLatin1Char(' ') + Get_OutTypeUnit(PrintConf.OutType);
    // Compared in single precision like the stored value, so that an entered -0.2 is the limit.
    if (v >= -0.2f)
        return voltage ? QStringLiteral("Min (<0 V)") : QStringLiteral("Min (<0 mA)");
    // Below -0.2, the fixed LangCtrlText[107] text.
    return LangCtrlText[107];
}

// Cuts the transmitter text into four print lines, the first three at most 45 characters each (a
// hyphenated line), the fourth running to the first CR of what remains with no width limit.
std::array<QString, 4> Cut_TransText(const QString& trimmedText)
{
    std::array<QString, 4> lines;
    QString s = trimmedText;
    for (std::size_t k = 0; k < 3; ++k) {
        // Once the text is used up, the remaining lines stay empty.
        if (s.isEmpty())
            continue;
        const qsizetype p = s.indexOf(QLatin1Char('\r')) + 1; // from 1; 0 = none
        // A CR at position 1 to 45 ends the line there; the CR and one following LF are skipped
        // and the rest is trimmed.
        if (p >= 1 && p <= kTextWidth) {
            lines[k] = s.left(p - 1);
            qsizetype next = p;
            if (next < s.size() && s.at(next) == QLatin1Char('\n'))
                ++next;
            s = Trim_Blanks(s.mid(next));
        } else if (p > kTextWidth) {
            lines[k] = s.left(kTextWidth - 1);
            s = Trim_Blanks(s.mid(kTextWidth - 1));
        } else if (s.size() > kTextWidth) {
            lines[k] = s.left(kTextWidth - 1) + QLatin1Char('-');
            s = Trim_Blanks(s.mid(kTextWidth - 1));
        } else {
            lines[k] = s;
            s.clear();
        }
    }
    const qsizetype cr = s.indexOf(QLatin1Char('\r'));
    lines[3] = cr >= 0 ? s.left(cr) : s;
    return lines;
}

// True for a temperature input with linearisation 1 or 2, where the table's signal column switches
// to mV or Ohm.
bool Test_PrintInputKind()
{
    const int inp = PrintConf.InpType;
    if (InpTypeCode::IsElectrical(inp))
        return false;
    return PrintConf.LinType == 1 || PrintConf.LinType == 2;
}

// Maps row i to a fraction f of the span and f through the output type. Linear cases use i/8;
// linearisation 1 or 2 on temperature inputs uses the sensor signal's position between its values
// at EngMin and EngMax. Output type 0 at i 2: f 0.25, out 4 + 16 × 0.25 = 8.
QString Print_TheoreticalOutput(int i)
{
    const int lin = PrintConf.LinType;
    const int inp = PrintConf.InpType;
    const bool electrical = InpTypeCode::IsElectrical(inp);
    double f = 0;
    bool plain = true;
    if (lin == 0 || lin == 3 || ((lin == 1 || lin == 2) && electrical)) {
        f = i / 8.0;
    } else if (lin == 1 || lin == 2) {
        const double s0 = signalAt(PrintConf.EngMin);
        const double s1 = signalAt(PrintConf.EngMax);
        // Equal signals at both ends give no fraction: the cell stays blank.
        if (s1 == s0)
            return QString();
        const double t = atRow(PrintConf.EngMin, PrintConf.EngMax, i);
        // The fraction is rounded to single precision before it is mapped.
        f = static_cast<float>((signalAt(t) - s0) / (s1 - s0));
        plain = false;
    } else {
        return QString();
    }
    double out = 0;
    switch (PrintConf.OutType) {
    // Types 0, 1, 3 and 4 give 4–20, 20–4, 0–20 and 20–0; types 5 to 8 give 0–10, 2–10, 10–0 and
    // 10–2; types 2 and 9 scale between OutMin and OutMax.
    case 0: out = 4 + 16 * f; break;
    case 1: out = 20 - 16 * f; break;
    case 3: out = 20 * f; break;
    case 4: out = 20 - 20 * f; break;
    case 5: out = 10 * f; break;
    case 6: out = 2 + 8 * f; break;
    case 7: out = 10 - 10 * f; break;
    case 8: out = 10 - 8 * f; break;
    case 2:
    case 9: return ShownText(PrintConf.OutMin + f * (static_cast<double>(PrintConf.OutMax) - PrintConf.OutMin));
    default: return QString();
    }
    // Plain i/8 fractions print with NumText and signal-derived ones with ShownText.
    return plain ? NumText(out) : ShownText(out);
}

// Nine rows from 0 to 100 % in steps of 12.5 %, each with the input in two units, the theoretical
// output and two underscore blanks. For linearisation 1 or 2 on a temperature input, it overwrites
// InpUnitStr and EngUnitStr; PrintConfiguration restores them afterwards.
void Print_CalibrationTable()
{
    const bool electrical = Test_PrintNonTempInput();
    const bool linearInSignal = Test_PrintInputKind();
    const int lin = PrintConf.LinType;
    const int model = PrintConf.TransType;
    if (linearInSignal) {
        InpUnitStr = lin == 1 ? QStringLiteral("mV") : QStringLiteral("Ohm");
        EngUnitStr = DegreeText();
    }
    TextAt(1500, 8750, (linearInSignal || electrical) ? QStringLiteral("In (") + EngUnitStr + QLatin1Char(')')
                                                      : QStringLiteral("In (%)"));
    TextAt(3500, 8750, QStringLiteral("In (") + TrimRightBlanks(InpUnitStr) + QLatin1Char(')'));
    const QString outHead = voltageOutput() ? LangVoltOut[14] : LangPrint[5];
    TextAt(5500, 8500, LangPrint[9]);
    TextAt(5500, 8750, outHead);
    TextAt(7000, 8500, LangPrint[8]);
    TextAt(7000, 8750, outHead);
    TextAt(9000, 8750, QStringLiteral("Diff (%)"));

    const QString blank = QString(10, QLatin1Char('_'));
    for (int i = 0; i <= 8; ++i) {
        const double y = 9000 + 300 * i;
        // Column 1: the input in the scaled or process unit.
        QString c1;
        // Electrical inputs show the engineering value, temperatures with signal linearisation the
        // temperature, and all others percent, so row 3 prints 37.5.
        if (electrical)
            c1 = ShownText(Print_EngValue(PrintConf.EngMin)
                           + i / 8.0 * (Print_EngValue(PrintConf.EngMax) - Print_EngValue(PrintConf.EngMin)));
        else if (lin != 1 && lin != 2)
            c1 = NumText(i * 12.5);
        else
            c1 = ShownText(Print_Temperature(PrintConf.InpMin)
                           + i / 8.0 * (Print_Temperature(PrintConf.InpMax) - Print_Temperature(PrintConf.InpMin)));
        // Column 2: the input in the unit of the sensor signal.
        QString c2;
        if (electrical && lin == 3) {
            // Electrical inputs with linearisation 3: Gen2 computes the sensor signal, while older
            // models place rows 1 to 7 at LinPoints percent of the input span and rows 0 and 8 at
            // its ends; InpMin 4, InpMax 20 and a LinPoint of 25 give 8.
            if (TransTypeCode::IsGen2(model)) {
                c2 = ShownText(signalAt(atRow(PrintConf.EngMin, PrintConf.EngMax, i)));
            } else if (TransTypeCode::IsBeforeGen2(model)) {
                double v = PrintConf.InpMin;
                if (i == 8)
                    v = PrintConf.InpMax;
                else if (i > 0)
                    v = PrintConf.InpMin
                        + (static_cast<double>(PrintConf.InpMax) - PrintConf.InpMin)
                            * PrintConf.LinPoints[static_cast<std::size_t>(i - 1)] / 100.0;
                c2 = ShownText(v);
            }
        } else if (electrical) {
            c2 = ShownText(atRow(PrintConf.InpMin, PrintConf.InpMax, i));
        } else if (lin != 0) {
            // Linearised temperature inputs show the sensor signal at the row's temperature.
            c2 = ShownText(signalAt(atRow(PrintConf.InpMin, PrintConf.InpMax, i)));
        } else {
            c2 = ShownText(Print_Temperature(PrintConf.InpMin)
                           + i / 8.0 * (Print_Temperature(PrintConf.InpMax) - Print_Temperature(PrintConf.InpMin)));
        }
        TextAt(1500, y, c1);
        TextAt(3500, y, c2);
        TextAt(5500, y, Print_TheoreticalOutput(i));
        TextAt(7000, y, blank);
        TextAt(9000, y, blank);
    }
    TextAt(1500, 12000, LangPrint[20] + QStringLiteral("  ") + QString(23, QLatin1Char('_')));
}

bool PrintConfiguration()
{
    // Saved before Copy_PrintToTrans overwrites TransConf, because signalAt and the unit helpers
    // read TransConf, UnitModel and the unit strings; they are restored after EndDoc whether or
    // not it succeeded.
    const BorrowedState saved;
    Copy_PrintToTrans();
    UnitModel = PrintConf.TransType;
    TransConf.InpType = PrintConf.InpType;
    Get_TransEngUnit(PrintConf.EngUnit);
    Get_TransInpUnit();

    printHead();
    printDiagram();
    printSensorSection();
    printTransmitterSection();
    Print_CalibrationTable();
    const bool ok = Printer().EndDoc();
    saved.restore();
    return ok;
}

} // namespace calvex
