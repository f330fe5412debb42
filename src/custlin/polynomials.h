// The polynomial sections of a second-generation custom linearisation as the polynomial editor
// holds them: the texts of its boxes (with the full value behind each coefficient box), how they
// are filled from the remembered texts or the record, the count and limit boxes, Reset, and the
// check that stores the sections and converts them into the data pairs.
#pragma once

#include "custlin/editor_range.h"

#include <QString>
#include <array>
#include <optional>

namespace calvex {

constexpr int kMaxPoly = 8;
constexpr int kMaxCjcPoly = 4;

struct PolyRowBoxes {
    QString LowLimit = QStringLiteral("0");
    QString HighLimit = QStringLiteral("0");
    std::array<QString, 4> P; // p0 .. p3
    // The value a coefficient box was filled with, while its text is still the one shown then.
    std::array<QString, 4> keptText;
    std::array<double, 4> keptValue{};
    PolyRowBoxes();
    // Fills coefficient j with a value: its "Scientific" text, the full value kept behind it.
    void Set_Coefficient(int j, double value);
    // Fills coefficient j with a typed or remembered text (nothing kept behind it).
    void Set_CoefficientText(int j, const QString& text);
    // The value OK stores: the kept value while the text is unchanged, else the text's value.
    std::optional<double> Coefficient(int j) const;
};

struct PolyBoxes {
    int NoOfPoly = kMaxPoly;   // 1..8
    int NoOfCJCPoly = 1;       // 0..4
    QString NoOfPolynomials = QStringLiteral("8");
    QString NoOfCJCPolynomials = QStringLiteral("1");
    std::array<PolyRowBoxes, kMaxPoly> Rows;
    std::array<PolyRowBoxes, kMaxCjcPoly> CJCRows;
};

// The engineering range on the scale of the limit boxes (degF for a custom thermocouple in degF),
// as singles: the first low limit must lie at or below `lower`, the last high limit at or above
// `upper`.
struct PolyCoverage {
    float lower, upper;
};
PolyCoverage Poly_Coverage();

// Fills the window's boxes from the remembered texts, else from CurConf, then UpdatePolyScreen;
// the first low and the last high limit keep what they were filled with where it still covers
// the engineering range, so OK without an edit stores the same sections.
void Load_PolyBoxes(PolyBoxes& b);
// The first and last limits and both counts (the rows shown follow NoOfPoly / NoOfCJCPoly).
void UpdatePolyScreen(PolyBoxes& b);
// The count boxes left: silent correction, UpdatePolyScreen, the count remembered.
void Apply_PolyCount(PolyBoxes& b);
void Apply_CjcPolyCount(PolyBoxes& b);
// A limit or coefficient box of row k left. A text that is no number (or, for a limit, does not
// fit a single) becomes "0" with the numeric message; false then. Copies and remembered texts
// as the window keeps them.
bool PolyBox_Left(PolyBoxes& b, CustBox box, int k);
// Reset of the coefficients of the polynomial tab (0) or the cold-junction tab (1).
void Reset_PolyTab(PolyBoxes& b, int tab);

// The text of the window's box named by ref (nullptr for none).
QString* Poly_BoxText(PolyBoxes& b, BoxRef ref);

// OK of the polynomial editor: checks the sections and, for a compensated custom thermocouple,
// the cold-junction sections; stores them, the data pairs, the cold-junction voltages, the
// table ends and (into `editor`) the input range, all together or nothing. On success the
// linearisation counts as entered as polynomials.
CheckResult TestPolynomials(const PolyBoxes& b, EditorRangeTexts& editor);

// The value of the stored sections (cold-junction sections with cjc) at x, where a point in a gap
// between two neighbouring sections takes the nearer one; 0 outside all sections.
double Eval_PolySections(bool cjc, double x);

} // namespace calvex
