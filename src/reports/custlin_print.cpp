/*
 * Builds the two printed pages of the custom-linearisation editors from the editors' box texts and
 * CurConf. The Copies functions show the printer dialog, then for each copy collect the texts,
 * check them (the sort for data pairs, Check_PolyCoefficients for polynomials) and print one page.
 * Each page ends its own document. The page functions draw with the page helpers at fixed
 * coordinates on the shared Printer, setting DrawWidth to 5 for boxes and rules and back to 1 for
 * text. units() runs the unit lookups before the tables' headings read EngUnitStr and InpUnitStr.
 */
#include "reports/custlin_print.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/numeric.h"
#include "core/shared_state.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "reports/page_parts.h"
#include "reports/print_commands.h"
#include "custlin/datapair_window.h"
#include "custlin/polynomial_window.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace calvex {

using page::Arrow;
using page::Box;
using page::Line;
using page::TextAt;
using platform::Printer;

namespace {

QString joinRange(const QString& lo, const QString& hi, const QString& unit)
{
    // Trimmed so an empty unit leaves no trailing blank, e.g. "0 - 100 " becomes "0 - 100".
    return (lo + QStringLiteral(" - ") + hi + QLatin1Char(' ') + unit).trimmed();
}

QString withLocaleSeparator(QString s)
{
    // Numbers are formatted with '.' and then shown with the current locale's decimal point, e.g.
    // "2,5" under a comma locale.
    return s.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

double textWidth(const QString& text, const QFont& font)
{
    return platform::printServices().measure->TextWidth(text, font);
}

// A block-diagram text centred (with the layout's shift) on c.
void diagramText(double c, double y, const QString& text, const QFont& font, const QString& measured)
{
    // The centre uses the measured text, which may differ from the drawn one (the trimmed
    // LangPrint[2]); e.g. c 2000 and a width of 600 give x = 2000 - 300 - 85 = 1615.
    TextAt(c - textWidth(measured, font) / 2 - 85, y, text);
}
void headText(double c, double y, const QString& text, const QFont& font)
{
    TextAt(c - textWidth(text, font) / 2, y, text);
}

void units()
{
    // Called by Print_DatapairPage after its block diagram, so the diagram's ranges use the unit
    // texts as they stood before this call.
    UnitModel = CurConf.TransType;
    Get_EngUnit(CurConf.EngUnit);
    Get_InpUnit();
}

} // namespace

QString Datapair_ProcessRange()
{
    // A custom thermocouple in degF converts the stored degC limits and prints them with NumText;
    // other inputs print the stored limits.
    if (IsCustomTcInDegF(CurConf.InpType))
        return joinRange(NumText(DegCToF(CurConf.EngMin)),
                         NumText(DegCToF(CurConf.EngMax)), EngUnitStr);
    return joinRange(SingleText(CurConf.EngMin), SingleText(CurConf.EngMax), EngUnitStr);
}

QString Datapair_SensorRange() { return joinRange(SingleText(CurConf.InpMin), SingleText(CurConf.InpMax), InpUnitStr); }

QString Datapair_OutputRange()
{
    return joinRange(SingleText(CurConf.OutMin), SingleText(CurConf.OutMax),
                     CurConf.OutType <= 4 ? QStringLiteral("mA") : QStringLiteral("V"));
}

QString Datapair_ModelName()
{
    switch (CurConf.TransType) {
    case 101: case 103: return Get_ModelName(101);
    case 102: case 104: return Get_ModelName(102);
    default: return QString();
    }
}

QString Datapair_CjcTemperature(int k)
{
    // Rows step by 25 degC from -50: k 0 gives -50 and k 6 gives 100, converted to degF when degF
    // is in force.
    const int t = 25 * k - 50;
    return !IsDegF() ? QString::number(t) : NumText(DegCToF(t));
}

QString Poly_RangeNumber(const QString& box)
{
    const std::optional<double> v = Parse_Number(box);
    if (!v)
        return box;
    // Rounds to three decimals, half away from zero; adding 0.0 turns a rounded -0 into 0, so it
    // does not print as "-0.000".
    QString s = QString::number(num::RoundHalfAway(*v * 1000) / 1000 + 0.0, 'f', 3);
    // Trailing zeros are cut but one decimal stays: "3" gives "3.000" and ends as "3.0", while
    // "2.5" ends as "2.5".
    while (s.endsWith(QLatin1Char('0')) && !s.endsWith(QStringLiteral(".0")))
        s.chop(1);
    return withLocaleSeparator(s);
}

std::optional<QString> Poly_CoefficientText(const QString& box)
{
    const std::optional<double> v = Parse_Number(box);
    // Values beyond the largest float are rejected rather than turned into infinity by the
    // narrowing below.
    if (!v || std::fabs(*v) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    const float f = static_cast<float>(*v);
    // Printed from the float value, so the text shows single precision, e.g. 1234.5678 prints as
    // "1.235E+03".
    return withLocaleSeparator(QString::asprintf("%.3E", static_cast<double>(f)));
}

bool Check_PolyCoefficients(const PolynomialPageTexts& texts)
{
    // Checks the main sections and then the cold-junction sections, stopping with one message at
    // the first coefficient that cannot be printed.
    for (const auto* rows : {&texts.rows, &texts.cjcRows})
        for (const PolyRowTexts& r : *rows)
            for (const QString* p : {&r.p0, &r.p1, &r.p2, &r.p3})
                if (!Poly_CoefficientText(*p)) {
                    platform::MsgBox(LangText[22], platform::OkOnly | platform::Exclamation);
                    return false;
                }
    return true;
}

bool Print_DatapairPage(const DatapairPageTexts& texts, const QFont& font)
{
    auto& p = Printer();
    page::Head_Title(LangText[62]);
    page::Head_Rules();

    // Block diagram: the first arrow keeps the line width in force, as the rules do.
    Arrow(1000, 3000, 1900);
    diagramText(2000, 1625, LangText[63], font, LangText[63]);
    diagramText(2000, 2060, Datapair_ProcessRange(), font, Datapair_ProcessRange());
    p.DrawWidth = 5;
    Box(3000, 1400, 4000, 2400);
    p.DrawWidth = 1;
    diagramText(3500, 1125, LangText[64], font, LangText[64]);
    Arrow(4000, 6000, 1900);
    diagramText(5000, 1625, LangText[65], font, LangText[65]);
    diagramText(5000, 2060, Datapair_SensorRange(), font, Datapair_SensorRange());
    p.DrawWidth = 5;
    Box(6000, 1400, 7000, 2400);
    p.DrawWidth = 1;
    Line(6000, 2350, 6950, 1400);
    Line(6050, 2400, 7000, 1450);
    diagramText(6500, 1125, LangPrint[2], font, LangPrint[2].trimmed());
    diagramText(6500, 2500, Datapair_ModelName(), font, Datapair_ModelName());
    Arrow(7000, 9500, 1900);
    diagramText(8000, 1625, LangText[66], font, LangText[66]);
    diagramText(8000, 2060, Datapair_OutputRange(), font, Datapair_OutputRange());

    units();
    TextAt(500, 3100, LangText[49]);
    TextAt(2800, 3100, LangText[50]);
    headText(4800, 3100, LangText[63] + QStringLiteral(" (") + EngUnitStr + QLatin1Char(')'), font);
    headText(6800, 3100, LangText[65] + QStringLiteral(" (") + InpUnitStr + QLatin1Char(')'), font);
    p.DrawWidth = 5;
    Line(2500, 3350, 8000, 3350);
    Line(3700, 3000, 3700, 11834);
    Line(6000, 3000, 6000, 11834);
    p.DrawWidth = 1;
    // Prints as many rows as the shorter of the two lists holds; row i sits at 3400 + 210 i, so
    // row 10 is at 5290.
    const std::size_t rows = std::min(texts.x.size(), texts.y.size());
    for (std::size_t i = 0; i < rows; ++i) {
        const double y = 3400 + 210.0 * static_cast<double>(i);
        TextAt(2800, y, QString::number(i + 1));
        TextAt(4800, y, texts.x[i]);
        TextAt(6800, y, texts.y[i]);
    }

    // Only a custom thermocouple gets the cold-junction table: seven rows from 12525 to 13785,
    // inside rules that end at 13985.
    if (CurConf.InpType == InpTypeCode::TcCustom) {
        p.DrawWidth = 5;
        Line(2500, 12475, 8000, 12475);
        Line(3700, 12155, 3700, 13985);
        Line(6000, 12155, 6000, 13985);
        p.DrawWidth = 1;
        TextAt(500, 12225, QStringLiteral("CJC"));
        TextAt(2800, 12225, LangText[50]);
        headText(4800, 12225, LangText[67] + EngUnitStr + QLatin1Char(')'), font);
        headText(6800, 12225, LangText[68], font);
        for (int k = 0; k < 7; ++k) {
            const double y = 12525 + 210.0 * k;
            TextAt(2800, y, QString::number(k + 1));
            TextAt(4800, y, Datapair_CjcTemperature(k));
            TextAt(6800, y, texts.cjc[static_cast<std::size_t>(k)]);
        }
    }
    return p.EndDoc();
}

namespace {

// The function box and the section table, from the top of the box.
void polyBlock(double top, const QString& title, double tableTop, double separatorEnd,
               const std::vector<PolyRowTexts>& rows)
{
    auto& p = Printer();
    p.DrawWidth = 5;
    Box(3500, top, 8500, top + 1500);
    p.DrawWidth = 1;
    TextAt(3600, top + 200, LangText[46]);
    TextAt(4600, top + 200, QStringLiteral("P = P0 + P1 * X + P2 * X^2 + P3 * X^3"));
    TextAt(3600, top + 700, LangText[47]);
    TextAt(4600, top + 700, InpUnitStr);
    TextAt(3600, top + 1200, LangText[48]);
    TextAt(4600, top + 1200, EngUnitStr);

    TextAt(500, tableTop - 500, title);
    // Column starts are the number, the range, then P0..P3; the five separator lines fall just
    // left of the last five columns.
    constexpr std::array<double, 6> kColumns = {1000, 1700, 4600, 6300, 8000, 9700};
    const std::array<QString, 6> heads = {LangText[50], LangText[51], QStringLiteral("P0"), QStringLiteral("P1"),
                                          QStringLiteral("P2"), QStringLiteral("P3")};
    for (std::size_t c = 0; c < kColumns.size(); ++c)
        TextAt(kColumns[c], tableTop, heads[c]);
    p.DrawWidth = 5;
    Line(800, tableTop + 250, 10800, tableTop + 250);
    for (const double x : {1500.0, 4400.0, 6100.0, 7800.0, 9500.0})
        Line(x, tableTop, x, separatorEnd);
    p.DrawWidth = 1;
    // Row i sits at tableTop + 300 + 250 i. Eight main sections from 3500 end at 5550, before the
    // separators stop at 5800. Four cold-junction sections from 10500 end at 11550, before 11800.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PolyRowTexts& r = rows[i];
        const double y = tableTop + 300 + 250.0 * static_cast<double>(i);
        const std::array<QString, 6> cells = {
            QString::number(i + 1),
            Poly_RangeNumber(r.low) + QStringLiteral(" - ") + Poly_RangeNumber(r.high) + QLatin1Char(' ') + EngUnitStr,
            Poly_CoefficientText(r.p0).value_or(QString()), Poly_CoefficientText(r.p1).value_or(QString()),
            Poly_CoefficientText(r.p2).value_or(QString()), Poly_CoefficientText(r.p3).value_or(QString())};
        for (std::size_t c = 0; c < kColumns.size(); ++c)
            TextAt(kColumns[c], y, cells[c]);
    }
}

} // namespace

bool Print_PolynomialPage(const PolynomialPageTexts& texts)
{
    page::Head_Title(LangText[44]);
    page::Head_Rules();
    units();
    polyBlock(1000, LangText[49], 3500, 5800, texts.rows);
    // The cold-junction block is drawn only for a custom thermocouple, 7000 units below the first
    // block.
    if (CurConf.InpType == InpTypeCode::TcCustom)
        polyBlock(8000, QStringLiteral("CJC"), 10500, 11800, texts.cjcRows);
    return Printer().EndDoc();
}

void Print_DatapairCopies(const std::function<bool()>& prepare, const std::function<DatapairPageTexts()>& texts,
                          const QFont& windowFont)
{
    const std::optional<int> copies = Show_PrinterDialog();
    if (!copies)
        return;
    // Each copy runs the callbacks again; an empty result marks a stop by prepare, kept apart from
    // the printer's true or false.
    Print_Copies(*copies, [&] {
        // A box in use that is not a number stops the print before anything reaches the printer.
        if (!prepare())
            return std::optional<bool>();
        return std::optional<bool>(Print_DatapairPage(texts(), windowFont));
    });
}

void Print_PolynomialCopies(const std::function<PolynomialPageTexts()>& texts)
{
    const std::optional<int> copies = Show_PrinterDialog();
    if (!copies)
        return;
    Print_Copies(*copies, [&] {
        // The texts are taken once per copy, so the check and the page see the same values.
        const PolynomialPageTexts t = texts();
        if (!Check_PolyCoefficients(t))
            return std::optional<bool>();
        return std::optional<bool>(Print_PolynomialPage(t));
    });
}

void Print_DatapairWindow(form_EnterDatapairs& w)
{
    Print_DatapairCopies([&w] { return w.Sort_Datapairs().ok; },
                         [&w] {
                             const DatapairBoxes b = w.Boxes();
                             DatapairPageTexts t;
                             // A pair count outside 0..kMaxPairs is clamped before the boxes are
                             // indexed.
                             const int n = std::clamp(b.NoOfPairs, 0, kMaxPairs);
                             for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
                                 t.x.push_back(b.X[i]);
                                 t.y.push_back(b.Y[i]);
                             }
                             std::copy(b.CJC.begin(), b.CJC.end(), t.cjc.begin());
                             return t;
                         },
                         w.font());
}

void Print_PolynomialWindow(form_EnterPolynomials& w)
{
    Print_PolynomialCopies([&w] {
        const PolyBoxes& b = w.Boxes();
        auto row = [](const PolyRowBoxes& r) {
            return PolyRowTexts{r.LowLimit, r.HighLimit, r.P[0], r.P[1], r.P[2], r.P[3]};
        };
        PolynomialPageTexts t;
        // Both counts are clamped to 0..their maximum before the rows are read; a negative count
        // gives no rows.
        for (int i = 0; i < std::clamp(b.NoOfPoly, 0, kMaxPoly); ++i)
            t.rows.push_back(row(b.Rows[static_cast<std::size_t>(i)]));
        for (int i = 0; i < std::clamp(b.NoOfCJCPoly, 0, kMaxCjcPoly); ++i)
            t.cjcRows.push_back(row(b.CJCRows[static_cast<std::size_t>(i)]));
        return t;
    });
}

} // namespace calvex
