/*
 * Converts between text and numbers for the custom-linearisation editors. Reading trims the text,
 * refuses group separators and accepts only finite values, and the single-precision read also
 * refuses magnitudes above FLT_MAX. Every writer goes through one helper that drops group
 * separators, prints non-finite values as "0" and turns negative zero into zero. Cust_SingleText
 * and Cust_FahrenheitText pick the fewest significant digits whose text reads back to the same
 * single, so shown values stay short yet survive a round trip.
 */
#include "custlin/cust_numbers.h"

#include "core/display_format.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace calvex {

QLocale CustLin_Locale()
{
    QLocale l;
    // Group separators are neither written nor accepted, so a group separator in typed text makes
    // the parse fail rather than join digits.
    l.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return l;
}

std::optional<double> Cust_Number(const QString& text, const QLocale& loc)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    QLocale l = loc;
    // Rejection is added even to a caller's locale that lacks it, so every read refuses group
    // separators.
    l.setNumberOptions(l.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = l.toDouble(t, &ok);
    // Non-finite results are refused, so only ordinary numbers pass.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<float> Cust_Single(const QString& text, const QLocale& loc)
{
    const std::optional<double> v = Cust_Number(text, loc);
    // A magnitude above the largest finite single is refused instead of becoming infinity on the
    // cast; tiny values still pass and may round to a subnormal or zero.
    if (!v || std::fabs(*v) > static_cast<double>(FLT_MAX))
        return std::nullopt;
    return static_cast<float>(*v);
}

namespace {

// Uses 'g' with the given count of significant digits, which drops trailing zeros.
QString plain(double value, int digits, const QLocale& loc)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == 0.0)
        value = 0.0; // no "-0"
    QLocale l = loc;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    return l.toString(value, 'g', digits);
}

} // namespace

QString Cust_Text15(double value, const QLocale& loc) { return plain(value, 15, loc); }

QString Cust_Text7(float value, const QLocale& loc) { return plain(static_cast<double>(value), 7, loc); }

QString Cust_SingleText(float value, const QLocale& loc)
{
    // Tries 6, 7, then 8 digits and keeps the first text that reads back as exactly this single;
    // e.g. 0.1f prints as "0.1" at six digits, which reads back as 0.1f.
    for (int digits = 6; digits < 9; ++digits) {
        const QString t = plain(static_cast<double>(value), digits, loc);
        if (Cust_Single(t, loc) == value)
            return t;
    }
    return plain(static_cast<double>(value), 9, loc); // nine digits always read back
}

QString Cust_FahrenheitText(float celsius, const QLocale& loc)
{
    const double f = ToFahrenheit(static_cast<double>(celsius));
    // Fifteen digits at most, so sorting the rows (which rewrites them with fifteen) keeps them.
    for (int digits = 6; digits < 15; ++digits) {
        const QString t = plain(f, digits, loc);
        const std::optional<double> back = Cust_Number(t, loc);
        // A candidate is kept only when its value, passed through ToCelsius and narrowed to a
        // single, equals the given Celsius value.
        if (back && static_cast<float>(ToCelsius(*back)) == celsius)
            return t;
    }
    return plain(f, 15, loc);
}

double Cust_Coefficient(double value)
{
    // What rounds to zero as a single: at most half the smallest subnormal.
    constexpr double kHalfSmallest = static_cast<double>(std::numeric_limits<float>::denorm_min()) / 2;
    // E.g. 1e-46 lies below half of about 1.4e-45 and becomes 0.0, while 1e-45 is kept.
    return std::fabs(value) <= kHalfSmallest ? 0.0 : value;
}

QString Cust_Scientific(double value, const QLocale& loc)
{
    // Non-finite values print as zero in this notation instead of as "0" text.
    if (!std::isfinite(value))
        value = 0.0;
    if (value == 0.0)
        value = 0.0;
    QLocale l = loc;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    return l.toString(value, 'E', 2);
}

// Uses the default locale argument, so the result follows the user's decimal separator.
QString Cust_Shown(double value) { return Cust_Text15(Round_Display(value)); }

} // namespace calvex
