// Numbers and codes as the windows, print-outs and exports show them: fixed-decimal text,
// display rounding by magnitude, the short names of input types, output types and models, and
// reading and writing numbers in the user's number format.
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace calvex {

// ---- numbers in the user's number format ------------------------------------------------------
// The user's number format without group separators: numbers are written without them, and a
// typed group separator is refused rather than read as a decimal separator of another locale.
// The custom-linearisation files name their own format; everything else takes this one.
QLocale Number_Locale();
// Reads a typed number: blanks around it are allowed, the locale's decimal separator, an optional
// exponent; group separators and anything else are refused. Infinities, NaN and values beyond a
// double are not numbers.
std::optional<double> Parse_Number(const QString& text, const QLocale& loc = Number_Locale());
// The same, also refusing a value that does not fit a single.
std::optional<float> Parse_Single(const QString& text, const QLocale& loc = Number_Locale());
bool Is_Numeric(const QString& text, const QLocale& loc = Number_Locale());
// The plain text of a number (no group separators, no trailing zeros, "0" for minus zero and for
// what is not a finite number): a double with up to 15 significant digits, a single with up to 7.
QString NumText(double value, const QLocale& loc = Number_Locale());
QString SingleText(float value, const QLocale& loc = Number_Locale());
// The shortest plain text of a single that reads back (Parse_Single) as that same single.
QString ExactSingleText(float value, const QLocale& loc = Number_Locale());
// The shortest plain text of a stored degC single shown in degF that, read back as a double and
// converted to degC, gives that same single again.
QString ExactFahrenheitText(float celsius, const QLocale& loc = Number_Locale());
// A value as a single can hold it: what is too small for a single is 0.
double Single_Coefficient(double value);
// Mantissa with two decimals and a signed exponent of two digits at least ("2.45E-02"); what is
// not a finite number is written as 0.
QString SciText(double value, const QLocale& loc = Number_Locale());
// The display rounding (Round_Display) in its plain text.
QString ShownText(double value);

// ---- display rounding -------------------------------------------------------------------------
// The value as text with exactly `decimals` decimals. The value is scaled by 10^decimals and cut
// to a whole number after adding a half to its magnitude; with 0 or 1 decimals the half is
// 0.499999, so an exact half goes toward zero there. Not a number gives "0".
QString Format_Decimals(double value, int decimals);
// The same for the text of a number (an empty text gives "0").
QString Format_Decimals(const QString& value, int decimals);

// The value rounded by Format_Decimals to 3 decimals below a magnitude of 100, else 2.
double Round_Display(double value);
// For a text: one that is not a number is replaced by "0" in the caller's variable and gives 0.
double Round_Display(QString& value);
double Round_Display(QString&& value);
// As Round_Display with 3 decimals below 10, 2 below 100, else 1.
double Round_DisplayCoarse(double value);
double Round_DisplayCoarse(QString& value);
double Round_DisplayCoarse(QString&& value);

// ---- names of codes ---------------------------------------------------------------------------
// The short name of an input type ("Pt100", "T/C K", ...); "Undefined" for a code without one.
QString Get_SensorName(int inpType);
// "mA" for output codes 0..4, "V" for 5..9, "undefined" otherwise.
QString Get_OutTypeUnit(int outType);
// The display name of the model's ModelList entry (whatever its enabled flag); "mA" for 5,
// "Undefined" for a code without an entry.
QString Get_ModelName(int modelCode);

} // namespace calvex
