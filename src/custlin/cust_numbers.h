// Numbers as the custom-linearisation editors and their files read and write them: the user's
// number format (or the one a caller passes), values that must fit a single or a double, and the
// few text forms the editors show.
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace calvex {

// The user's number format without group separators (written without, refused when typed).
QLocale CustLin_Locale();

// A typed number: blanks around it allowed, the locale's decimal separator, optional exponent.
// Infinities, NaN and values beyond a double are not numbers.
std::optional<double> Cust_Number(const QString& text, const QLocale& loc = CustLin_Locale());
// The same, also refusing a value that does not fit a single.
std::optional<float> Cust_Single(const QString& text, const QLocale& loc = CustLin_Locale());
inline bool Cust_IsNumeric(const QString& text, const QLocale& loc = CustLin_Locale())
{
    return Cust_Number(text, loc).has_value();
}

// Plain text of a double with up to 15 significant digits, of a single with up to 7.
QString Cust_Text15(double value, const QLocale& loc = CustLin_Locale());
QString Cust_Text7(float value, const QLocale& loc = CustLin_Locale());
// Mantissa with two decimals and a signed exponent of two digits at least ("2.45E-02").
QString Cust_Scientific(double value, const QLocale& loc = CustLin_Locale());
// The display rounding (3 decimals below 100, else 2) as plain text.
QString Cust_Shown(double value);

} // namespace calvex
