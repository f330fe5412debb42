/*
 * Turns the shared transmitter state into the texts, sizes and decisions the live views need,
 * without touching any window. Tick_State maps the two freeze-handshake flags to what a sample
 * tick does. The spinner functions cycle a step counter that the caller holds through four tails.
 * The sample-interval pair converts between milliseconds and a seconds entry and checks that
 * entry. The view functions read TransConf and LiveValues, which the caller must keep current, and
 * build captions, values, alarm texts and font sizes, with Fixed_Text as the common fixed-decimal
 * formatter.
 */
#include "views/live_view_logic.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/numeric.h"
#include "core/shared_state.h"
#include "link/live_values.h"

#include <QLocale>
#include <cmath>

namespace calvex {

// The frozen flag is tested first, and the reread flag then picks between two states. For example,
// (0,0) gives Polling, (0,1) Waiting, (1,0) Frozen and (1,1) Reread.
TickState Tick_State(std::int16_t viewsFrozen, std::int16_t viewsReread)
{
    if (viewsFrozen == 0)
        return viewsReread == 0 ? TickState::Polling : TickState::Waiting;
    return viewsReread == 0 ? TickState::Frozen : TickState::Reread;
}

QString Spinner_OpeningText() { return LangText[114] + QStringLiteral("... --"); }

// The caller owns step and must keep it between ticks. Starting from 0 it runs 1, 2, 3, 4, and the
// fourth tick resets it to 0, so the tails repeat every four ticks. A value of 3 or more on entry,
// or a negative one, also takes the default tail and resets to 0.
QString Spinner_Tick(int& step)
{
    step = step + 1;
    QString tail;
    switch (step) {
    case 1: tail = QStringLiteral("... --"); break;
    case 2: tail = QStringLiteral("... \\"); break;
    case 3: tail = QStringLiteral("... |"); break;
    default: tail = QStringLiteral("... /"); step = 0; break;
    }
    return QStringLiteral(" ") + LangText[114] + tail;
}

// The division is done in double and then narrowed to float, so SingleText gets a single-precision
// value. For example, 3500 ms gives 3.5f and 5000 ms gives 5.0f.
QString SampInterval_EntryText(std::int32_t ms)
{
    const float seconds = static_cast<float>(ms / 1000.0);
    return SingleText(seconds);
}

QString Fixed_Text(double value, int decimals)
{
    // NaN and infinity are formatted as 0.
    if (!std::isfinite(value))
        value = 0;
    // A default-constructed QLocale uses the default locale for decimal and sign characters. Group
    // separators are turned off, so 1234.5 stays 1234.5 and does not gain a thousands mark.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', decimals);
    // No "-0.0": a value that shows as zero shows without a sign.
    if (text.startsWith(locale.negativeSign()) && locale.toDouble(text) == 0)
        text.remove(0, locale.negativeSign().size());
    return text;
}

// The checks run in the order parse, below 3, above 60, so only the first failure's message is
// returned. Both bounds are inclusive. A failure carries ms 0 and an accepted entry carries an
// empty message. For example, 12.5 gives 12500 ms.
SampIntervalResult Check_SampInterval(const QString& entry)
{
    const std::optional<double> value = Parse_Number(entry);
    if (!value)
        return {false, LangText[22], 0};
    if (*value < 3)
        return {false, LangText[102], 0};
    if (*value > 60)
        return {false, LangText[197], 0};
    return {true, QString(), static_cast<std::int32_t>(num::RoundHalfEven(*value * 1000.0))};
}

// ---- input view -------------------------------------------------------------------------------

namespace {


} // namespace

// unitText is in/out: only a resistance-curve input with linearisation 0 overwrites it, setting it
// to DegreeText(). Electrical inputs use EngUnitStr only when linearisation is 3 and the unit code
// is at most 17; otherwise they use the caller's unitText. Any other input type gets the degree
// unit, and only that branch ends in a colon.
QString InputView_UnitPart(QString& unitText)
{
    const int inp = TransConf.InpType;
    const int lin = TransConf.LinType;
    if (InpTypeCode::IsRtdCurve(inp)) {
        if (lin == 1)
            return QStringLiteral(" (mV)");
        if (lin == 2)
            return QStringLiteral(" (Ohm)");
        if (lin == 0)
            unitText = DegreeText();
        return QStringLiteral(" (") + unitText + QStringLiteral(")");
    }
    if (InpTypeCode::IsElectrical(inp)) {
        if (lin == 3 && TransConf.EngUnit <= 17)
            return QStringLiteral(" (") + EngUnitStr + QStringLiteral(")");
        return QStringLiteral(" (") + unitText + QStringLiteral(")");
    }
    return QStringLiteral(" (") + DegreeText() + QStringLiteral("):");
}

// Calls InputView_UnitPart, so building the caption may also rewrite the caller's unitText.
QString InputView_Caption(QString& unitText)
{
    return LangCtrlText[64] + InputView_UnitPart(unitText) + QStringLiteral(" ") + LangCtrlText[3] +
           QStringLiteral(": ") + TransConf.TagNo.shown();
}

QString InputView_ValueText()
{
    // An InputInvalid of -1 marks an invalid reading; any other value shows the live input after
    // coarse display rounding.
    if (LiveValues.InputInvalid == -1)
        return QStringLiteral("???");
    return NumText(Round_DisplayCoarse(LiveValues.LiveInputValue));
}

std::optional<QString> LiveView_AlarmText()
{
    // The sensor-break test comes first, so when both faults are present only LangCtrlText[69] is
    // returned. A nullopt result means there is no alarm and the value is shown.
    if (LiveValues.SensorBroken != 0)
        return LangCtrlText[69];
    if (LiveValues.LowIsoMonitor != 0 && LiveValues.LowIsoAlarm != 0)
        return LangCtrlText[78];
    return std::nullopt;
}

// Takes the smaller of a width-based and a height-based size so that the value fits both ways. At
// 3400 x 2200 twips: (3400-420)/60 = 49.67 and (2200-800)/22 = 63.64, so the result is 49.67.
double InputView_ValueFont(int widthTwips, int heightTwips)
{
    const double byWidth = (widthTwips - kInputValueLeft) / 60.0;
    const double byHeight = (heightTwips - 800) / 22.0;
    return byHeight < byWidth ? byHeight : byWidth;
}

// Same rule with a height divisor of 50. At 3400 x 2200 the height term, 1400/50 = 28, is smaller
// than 49.67 and wins.
double InputView_AlarmFont(int widthTwips, int heightTwips)
{
    const double byWidth = (widthTwips - kInputValueLeft) / 60.0;
    const double byHeight = (heightTwips - 800) / 50.0;
    return byHeight < byWidth ? byHeight : byWidth;
}

// ---- input-and-output view --------------------------------------------------------------------

std::optional<QString> InpOut_InputLabel(const QString& inpUnitText)
{
    const int inp = TransConf.InpType;
    const QString temperatureLabel = QStringLiteral(" ") + LangCtrlText[84] + QStringLiteral(" (") + DegreeText() +
                                     QStringLiteral("):");
    // Resistance-curve linearisations outside 0 to 2 return nullopt, which tells the caller to
    // keep its current label.
    if (InpTypeCode::IsRtdCurve(inp)) {
        switch (TransConf.LinType) {
        case 0: return temperatureLabel;
        case 1: return QStringLiteral(" ") + LangCtrlText[84] + QStringLiteral(" (mV):");
        case 2: return QStringLiteral(" ") + LangCtrlText[84] + QStringLiteral(" (Ohm):");
        default: return std::nullopt;
        }
    }
    if (InpTypeCode::IsElectrical(inp)) {
        // Same unit rule as InputView_UnitPart, but here the caller's unit text is only read.
        const QString unit = (TransConf.EngUnit <= 17 && TransConf.LinType == 3) ? EngUnitStr : inpUnitText;
        return QStringLiteral(" ") + LangCtrlText[84] + QStringLiteral(" (") + unit + QStringLiteral("):");
    }
    return temperatureLabel;
}

QString InpOut_InputValue()
{
    // An invalid input shows the LangCtrlText[119] text in place of a number.
    if (LiveValues.InputInvalid == -1)
        return QStringLiteral(" ") + LangCtrlText[119];
    return QStringLiteral(" ") + NumText(Round_DisplayCoarse(LiveValues.LiveInputValue));
}

QString InpOut_OutputLabel()
{
    return QStringLiteral(" ") + LangCtrlText[86] + QStringLiteral(" (") + OutUnitStr + QStringLiteral("):");
}

QString InpOut_OutputValue(double liveOutput)
{
    // Scaling by 100 around num::Down cuts the output off at hundredths instead of letting
    // Fixed_Text round it. For example, 12.349 shows 12.34, not 12.35.
    const double cut = num::Down(liveOutput * 100.0) / 100.0;
    return QStringLiteral(" ") + Fixed_Text(cut, 2);
}

TerminalRow InpOut_TerminalRow()
{
    // An invalid input on a transmitter type of 100 or above leaves the label unchanged and shows
    // N/A. On lower types the terminal temperature is shown even with an invalid input.
    if (LiveValues.InputInvalid == -1 && TransConf.TransType >= 100)
        return {std::nullopt, QStringLiteral(" N/A")};
    // Worked degF case: a TerminalTemp of 25 gives 25 x 10 x 1.8 + 320 = 770, which is 77.0 after
    // dividing by 10.
    const bool celsius = !IsDegF();
    // Cut to tenths: in degF the tenths are converted (x 10 x 1.8 + 320), which DegCToF's bits
    // would not give.
    const double t = celsius ? num::Down(static_cast<double>(LiveValues.TerminalTemp) * 10.0) / 10.0
                             : num::Down(static_cast<double>(LiveValues.TerminalTemp) * 10.0 * 1.8 + 320.0) / 10.0;
    TerminalRow row;
    row.label = QStringLiteral(" ") + LangCtrlText[87] + QStringLiteral(" (") + DegreeText() + QStringLiteral("):");
    row.value = QStringLiteral(" ") + Fixed_Text(t, 1);
    return row;
}

// ---- sensor-status view -----------------------------------------------------------------------

StatusViewTexts StatusView_Texts()
{
    // The sensor line shows LangCtrlText[69] on a break, else LangCtrlText[68].
    StatusViewTexts t;
    t.sensor = QStringLiteral(" ") + (LiveValues.SensorBroken != 0 ? LangCtrlText[69] : LangCtrlText[68]);
    t.isolationShown = LiveValues.LowIsoMonitor != 0;
    // The isolation line appears only while low isolation is monitored, and the window grows from
    // 1600 to 2200 twips to hold it. When the line is hidden, its label and value are set to a
    // single blank instead of an empty string.
    if (t.isolationShown) {
        t.heightTwips = 2200;
        t.isolationLabel = QStringLiteral(" ") + LangCtrlText[70];
        t.isolation = QStringLiteral(" ") + (LiveValues.LowIsoAlarm != 0 ? LangCtrlText[78] : LangCtrlText[68]);
    } else {
        t.heightTwips = 1600;
        t.isolationLabel = QStringLiteral(" ");
        t.isolation = QStringLiteral(" ");
    }
    return t;
}

} // namespace calvex
