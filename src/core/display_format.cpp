/*
 * Turns numbers into display text and back, and codes into short names. Every reader goes through
 * Parse_Number, and every writer goes through plainText, SciText or Format_Decimals, each writing
 * what is not finite as "0" and minus zero as "0". Display rounding formats to a decimal count
 * chosen by magnitude and parses that text back, so the double it returns is exactly what is
 * shown.
 */
#include "core/display_format.h"

#include "core/lang_tables.h"
#include "core/numeric.h"
#include "core/shared_state.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace calvex {

namespace {

// Minus zero compares equal to 0.0, so it is replaced by plus zero and written as "0", never "-0".
double noMinusZero(double v) { return v == 0.0 ? 0.0 : v; }

// Cuts the scaled magnitude after adding `half`, keeping the sign.
double cutScaled(double scaled, double half)
{
    // Worked: a scaled 12.5 with a half of 0.5 gives 13, and -12.5 gives -13. With a half of
    // 0.499999, 12.5 becomes 12.999999 and is cut to 12.
    return scaled > 0 ? num::TowardZero(scaled + half) : num::TowardZero(scaled - half);
}

int displayDecimals(double v) { return std::fabs(v) < 100.0 ? 3 : 2; }
int coarseDecimals(double v)
{
    const double m = std::fabs(v);
    // Worked: 9.99 keeps 3 decimals, 50 keeps 2 and 150 keeps 1. displayDecimals instead switches
    // from 3 to 2 decimals at exactly 100.
    return m < 10.0 ? 3 : (m < 100.0 ? 2 : 1);
}

double roundBy(double v, int (*decimalsOf)(double))
{
    if (!std::isfinite(v))
        return 0.0;
    // The value goes through its own text, so the result is exactly what Format_Decimals shows:
    // 12.34567 becomes "12.346" and reads back as 12.346.
    return Parse_Number(Format_Decimals(v, decimalsOf(v))).value_or(0.0);
}

double roundTextBy(QString& value, int (*decimalsOf)(double))
{
    const std::optional<double> v = Parse_Number(value);
    if (!v) {
        // The caller's text is replaced so that the box it came from shows the 0 that is returned.
        value = QStringLiteral("0");
        return 0.0;
    }
    return roundBy(*v, decimalsOf);
}

} // namespace

QLocale Number_Locale()
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return l;
}

std::optional<double> Parse_Number(const QString& text, const QLocale& loc)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    QLocale l = loc;
    // The option is added on a copy, so even a caller's locale that accepts group separators has
    // them refused here.
    l.setNumberOptions(l.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = l.toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<float> Parse_Single(const QString& text, const QLocale& loc)
{
    const std::optional<double> v = Parse_Number(text, loc);
    // A double beyond FLT_MAX, such as 1e39, is refused rather than narrowed to infinity.
    if (!v || std::fabs(*v) > static_cast<double>(FLT_MAX))
        return std::nullopt;
    return static_cast<float>(*v);
}

bool Is_Numeric(const QString& text, const QLocale& loc) { return Parse_Number(text, loc).has_value(); }

namespace {

QString plainText(double value, int digits, const QLocale& loc)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    QLocale l = loc;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    return l.toString(noMinusZero(value), 'g', digits);
}

} // namespace

QString NumText(double value, const QLocale& loc) { return plainText(value, 15, loc); }

QString SingleText(float value, const QLocale& loc) { return plainText(static_cast<double>(value), 7, loc); }

QString ExactSingleText(float value, const QLocale& loc)
{
    // Six to eight significant digits are tried in turn, and the first text that reads back as the
    // same single wins: 0.1f already gives "0.1" at six.
    for (int digits = 6; digits < 9; ++digits) {
        const QString t = plainText(static_cast<double>(value), digits, loc);
        if (Parse_Single(t, loc) == value)
            return t;
    }
    return plainText(static_cast<double>(value), 9, loc); // nine digits always read back
}

QString ExactFahrenheitText(float celsius, const QLocale& loc)
{
    const double f = DegCToF(static_cast<double>(celsius));
    // Fifteen digits at most, so sorting the rows (which rewrites them with fifteen) keeps them.
    for (int digits = 6; digits < 15; ++digits) {
        const QString t = plainText(f, digits, loc);
        const std::optional<double> back = Parse_Number(t, loc);
        // The test is made on the stored single: the degF text only needs to convert back to a
        // value that narrows to the original degC single.
        if (back && static_cast<float>(DegFToC(*back)) == celsius)
            return t;
    }
    return plainText(f, 15, loc);
}

double Single_Coefficient(double value)
{
    // What rounds to zero as a single: at most half the smallest subnormal.
    constexpr double kHalfSmallest = static_cast<double>(std::numeric_limits<float>::denorm_min()) / 2;
    return std::fabs(value) <= kHalfSmallest ? 0.0 : value;
}

QString SciText(double value, const QLocale& loc)
{
    if (!std::isfinite(value))
        value = 0.0;
    QLocale l = loc;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    return l.toString(noMinusZero(value), 'E', 2);
}

QString ShownText(double value) { return NumText(Round_Display(value)); }

QString Format_Decimals(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (decimals < 0)
        decimals = 0;
    // Worked: 2.5 with 0 decimals gives 2.5 + 0.499999 = 2.999999, cut to "2". 0.125 with 2
    // decimals gives 12.5 + 0.5 = 13, so "0.13".
    const double half = decimals <= 1 ? 0.499999 : 0.5;
    const double scale = std::pow(10.0, decimals);
    double r = value;
    const double scaled = value * scale;
    // When the scaling overflows, as with 1e308 at 3 decimals, the value is written without
    // rounding.
    if (std::isfinite(scaled))
        r = cutScaled(scaled, half) / scale;
    return Number_Locale().toString(noMinusZero(r), 'f', decimals);
}

QString Format_Decimals(const QString& value, int decimals)
{
    if (value.isEmpty())
        return QStringLiteral("0");
    return Format_Decimals(Parse_Number(value).value_or(0.0), decimals);
}

double Round_Display(double value) { return roundBy(value, displayDecimals); }
double Round_Display(QString& value) { return roundTextBy(value, displayDecimals); }
double Round_Display(QString&& value) { return roundTextBy(value, displayDecimals); }
double Round_DisplayCoarse(double value) { return roundBy(value, coarseDecimals); }
double Round_DisplayCoarse(QString& value) { return roundTextBy(value, coarseDecimals); }
double Round_DisplayCoarse(QString&& value) { return roundTextBy(value, coarseDecimals); }

QString Get_SensorName(int inpType)
{
    // Read once, the table text is the prefix of every thermocouple name from code 6 to 17. Codes
    // without a case, such as 21, fall to "Undefined".
    const QString tc = LangCtrlText[13];
    switch (inpType) {
    case 0: return QStringLiteral("Pt100");
    case 1: return QStringLiteral("Pt1000");
    case 2: return QStringLiteral("Ohm");
    case 3: return QStringLiteral("Ni100");
    case 4: return QStringLiteral("mV");
    case 5: return QStringLiteral("mA");
    case 6: return tc + QStringLiteral(" B");
    case 7: return tc + QStringLiteral(" E");
    case 8: return tc + QStringLiteral(" J");
    case 9: return tc + QStringLiteral(" K");
    case 10: return tc + QStringLiteral(" L");
    case 11: return tc + QStringLiteral(" N");
    case 12: return tc + QStringLiteral(" R");
    case 13: return tc + QStringLiteral(" S");
    case 14: return tc + QStringLiteral(" T");
    case 15: return tc + QStringLiteral(" U");
    case 16: return tc + QStringLiteral(" X");
    case 17: return tc + QStringLiteral(" AE");
    case 18: return QStringLiteral("Ni1000");
    case 19: return QStringLiteral("D100");
    case 20: return QStringLiteral("PtX");
    case 22: return QStringLiteral("Ni120 Edison7");
    case 23: return QStringLiteral("Pt100 (a=3902)");
    case 24: return QStringLiteral("Cu10");
    case 30: return QStringLiteral("V");
    default: return QStringLiteral("Undefined");
    }
}

QString Get_OutTypeUnit(int outType)
{
    if (outType >= 0 && outType <= 4)
        return QStringLiteral("mA");
    if (outType >= 5 && outType <= 9)
        return QStringLiteral("V");
    return QStringLiteral("undefined");
}

QString Get_ModelName(int modelCode)
{
    // Code 5 is answered before the model-list lookup, so it gives "mA" whatever entry that list
    // may hold for it.
    if (modelCode == 5)
        return QStringLiteral("mA");
    const int index = ModelIndexOfCode(modelCode);
    if (index < 0)
        return QStringLiteral("Undefined");
    return EditionStrings.ModelList[static_cast<std::size_t>(index)].Name;
}

} // namespace calvex
