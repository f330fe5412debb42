/*
 * Keeps the polynomial editor's model: the text of each box, plus the full value behind each
 * coefficient filled from a number. Load_PolyBoxes fills it from the remembered PolyText texts,
 * falling back to CurConf. UpdatePolyScreen forces the outer limits and the counts, and the
 * box-left and count functions correct the typed text, copy shared limits to the neighbouring row
 * and store texts in PolyText so they are remembered between openings. The window calls these on
 * the PolyBoxes it reads from its widgets, then shows the result.
 */
#include "custlin/polynomials.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/numeric.h"
#include "core/shared_state.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>

namespace calvex {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// A remembered or stored count as the window takes it: a whole number, halves to even.
std::optional<int> countOf(const QString& text)
{
    const std::optional<double> v = Parse_Number(text);
    // Values beyond 1e9 in size are refused so the cast to int cannot overflow. Halves round to
    // even: "2.5" gives 2 and "3.5" gives 4.
    if (!v || std::fabs(*v) > 1e9)
        return std::nullopt;
    return static_cast<int>(num::RoundHalfEven(*v));
}

// Any j other than 0..2 gives P3.
double coefficientOf(const CustPolyRec& r, int j)
{
    switch (j) {
    case 0: return r.P0;
    case 1: return r.P1;
    case 2: return r.P2;
    default: return r.P3;
    }
}

// The remembered texts of one tab.
struct Remembered {
    // Pointers into PolyText, so fillRow and PolyBox_Left can reach a remembered coefficient by
    // its number j. The arrays hold more entries than rows; only the first kMaxPoly or kMaxCjcPoly
    // are used.
    std::array<QString, 10>* low;
    std::array<QString, 10>* high;
    std::array<std::array<QString, 10>*, 4> p;
};
struct RememberedCjc {
    std::array<QString, 6>* low;
    std::array<QString, 6>* high;
    std::array<std::array<QString, 6>*, 4> p;
};
Remembered remembered() { return {&PolyText.LowLimit, &PolyText.HighLimit, {&PolyText.P0, &PolyText.P1, &PolyText.P2, &PolyText.P3}}; }
RememberedCjc rememberedCjc()
{
    return {&PolyText.CJCLowLimit, &PolyText.CJCHighLimit, {&PolyText.CJCP0, &PolyText.CJCP1, &PolyText.CJCP2, &PolyText.CJCP3}};
}

// Converts the stored limit to degF when degF is set, otherwise keeps it as stored.
QString limitText(double stored, bool degF) { return NumText(degF ? DegCToF(stored) : stored); }

// A remembered text wins over the record. Record coefficients go through Set_Coefficient, so their
// full value is kept behind the text.
template <class Arr>
void fillRow(PolyRowBoxes& row, const CustPolyRec& rec, const Arr& low, const Arr& high,
             const std::array<Arr*, 4>& p, int k, bool degF)
{
    for (int j = 0; j < 4; ++j) {
        const QString& kept = (*p[at(j)])[at(k)];
        if (!kept.isEmpty())
            row.Set_CoefficientText(j, kept);
        else
            row.Set_Coefficient(j, coefficientOf(rec, j));
    }
    row.LowLimit = !low[at(k)].isEmpty() ? low[at(k)] : limitText(rec.LowLimit, degF);
    row.HighLimit = !high[at(k)].isEmpty() ? high[at(k)] : limitText(rec.HighLimit, degF);
}

} // namespace

// ---- boxes ------------------------------------------------------------------------------------

PolyRowBoxes::PolyRowBoxes()
{
    for (int j = 0; j < 4; ++j)
        Set_CoefficientText(j, QStringLiteral("0"));
}

// The kept text and value let Coefficient return the exact value rather than reparsing the shorter
// scientific text.
void PolyRowBoxes::Set_Coefficient(int j, double value)
{
    value = Single_Coefficient(value); // shown as the polynomial file will hold it
    P[at(j)] = SciText(value);
    keptText[at(j)] = P[at(j)];
    keptValue[at(j)] = value;
}

void PolyRowBoxes::Set_CoefficientText(int j, const QString& text)
{
    P[at(j)] = text;
    // With keptText empty, Coefficient always parses the text.
    keptText[at(j)].clear();
    keptValue[at(j)] = 0;
}

std::optional<double> PolyRowBoxes::Coefficient(int j) const
{
    // Once the user edits the text it no longer matches keptText, and the typed value is used
    // instead.
    if (!keptText[at(j)].isEmpty() && P[at(j)] == keptText[at(j)])
        return keptValue[at(j)];
    const std::optional<double> v = Parse_Number(P[at(j)]);
    return v ? std::optional<double>(Single_Coefficient(*v)) : std::nullopt;
}

PolyCoverage Poly_Coverage()
{
    const TransConfRecord& c = CurConf;
    // For a custom thermocouple in degF both ends are converted, so they compare directly with the
    // limit texts.
    if (IsCustomTcInDegF(c.InpType))
        return {static_cast<float>(DegCToF(c.EngMin)), static_cast<float>(DegCToF(c.EngMax))};
    return {c.EngMin, c.EngMax};
}

void Load_PolyBoxes(PolyBoxes& b)
{
    const TransConfRecord& c = CurConf;
    const std::optional<int> n = PolyText.NoOfPolynomials.isEmpty() ? std::optional<int>(c.CustNoOfPoly)
                                                                     : countOf(PolyText.NoOfPolynomials);
    // A missing, unreadable or out-of-range count falls back to 8. For example, "0", "9" and "abc"
    // all give 8, and "3.5" gives 4.
    b.NoOfPoly = (!n || *n < 1 || *n > kMaxPoly) ? kMaxPoly : *n;
    const bool degF = IsCustomTcInDegF(CurConf.InpType);
    const Remembered r = remembered();
    for (int k = 0; k < kMaxPoly; ++k)
        fillRow(b.Rows[at(k)], c.CustPoly[at(k)], *r.low, *r.high, r.p, k, degF);

    if (c.InpType == InpTypeCode::TcCustom) {
        const std::optional<int> m = PolyText.NoOfCJCPolynomials.isEmpty()
                                         ? std::optional<int>(c.CustNoOfCJCPoly)
                                         : countOf(PolyText.NoOfCJCPolynomials);
        // The window has four cold-junction rows; a record holding more shows four.
        b.NoOfCJCPoly = std::clamp(m.value_or(kMaxCjcPoly), 0, kMaxCjcPoly);
        const RememberedCjc rc = rememberedCjc();
        // The cold-junction limits take the global degF setting, while the main rows follow the
        // input type.
        const bool cjcF = IsDegF();
        for (int k = 0; k < kMaxCjcPoly; ++k)
            fillRow(b.CJCRows[at(k)], c.CustCJCPoly[at(k)], *rc.low, *rc.high, rc.p, k, cjcF);
    }
    // The ends follow the engineering range only where they no longer cover it (OK would refuse
    // them as they stand); sections that reach the range, or run past it, keep their own ends.
    const QString low = b.Rows[0].LowLimit;
    // The ends are saved before UpdatePolyScreen overwrites them. For example, with an engineering
    // range of 0..100, a first low of "-10" still covers the range and is restored, while "5"
    // stays replaced by "0".
    const QString high = b.Rows[at(b.NoOfPoly - 1)].HighLimit;
    UpdatePolyScreen(b);
    const PolyCoverage range = Poly_Coverage();
    if (const std::optional<float> v = Parse_Single(low); v && *v <= range.lower)
        b.Rows[0].LowLimit = low;
    if (const std::optional<float> v = Parse_Single(high); v && *v >= range.upper)
        b.Rows[at(b.NoOfPoly - 1)].HighLimit = high;
}

// Clamps both counts, then, unless PolyFileLoading is -1, sets the first low and last high limits
// to the engineering range. For a custom thermocouple it also sets the outer cold-junction limits.
// Finally it rewrites both count texts from the ints.
void UpdatePolyScreen(PolyBoxes& b)
{
    const TransConfRecord& c = CurConf;
    b.NoOfPoly = std::clamp(b.NoOfPoly, 1, kMaxPoly);
    b.NoOfCJCPoly = std::clamp(b.NoOfCJCPoly, 0, kMaxCjcPoly);
    if (PolyFileLoading != -1) {
        PolyRowBoxes& first = b.Rows[0];
        PolyRowBoxes& last = b.Rows[at(b.NoOfPoly - 1)];
        if (IsCustomTcInDegF(CurConf.InpType)) {
            first.LowLimit = NumText(DegCToF(c.EngMin));
            last.HighLimit = NumText(DegCToF(c.EngMax));
        } else {
            first.LowLimit = SingleText(c.EngMin);
            last.HighLimit = SingleText(c.EngMax);
        }
    }
    b.NoOfPolynomials = QString::number(b.NoOfPoly);

    if (c.InpType == InpTypeCode::TcCustom) {
        // A custom thermocouple always has at least one cold-junction row shown, and 0 becomes 4.
        if (b.NoOfCJCPoly == 0)
            b.NoOfCJCPoly = kMaxCjcPoly;
        const int m = b.NoOfCJCPoly;
        const CustPolyRec& row0 = c.CustCJCPoly[0];
        const CustPolyRec& rowLast = c.CustCJCPoly[at(m - 1)];
        QString& low = b.CJCRows[0].LowLimit;
        QString& high = b.CJCRows[at(m - 1)].HighLimit;
        const QString& keptLow = PolyText.CJCLowLimit[0];
        const QString& keptHigh = PolyText.CJCHighLimit[at(m - 1)];
        if (PolyFileLoading != -1) {
            const bool degF = IsDegF();
            // A remembered text comes first. A record row whose low and high are equal falls back
            // to -50 or 100, and in degF -58 and 212 are those values converted.
            if (!keptLow.isEmpty())
                low = keptLow;
            else if (!degF)
                low = row0.LowLimit == row0.HighLimit ? QStringLiteral("-50") : SingleText(static_cast<float>(row0.LowLimit));
            else
                low = row0.LowLimit == -50.0 ? QStringLiteral("-58")
                                             : NumText(DegCToF(static_cast<float>(row0.LowLimit)));
            if (!keptHigh.isEmpty())
                high = keptHigh;
            else if (!degF)
                high = rowLast.LowLimit == rowLast.HighLimit ? QStringLiteral("100")
                                                             : SingleText(static_cast<float>(rowLast.HighLimit));
            else
                high = rowLast.HighLimit == 100.0 ? QStringLiteral("212")
                                                  : NumText(DegCToF(static_cast<float>(rowLast.HighLimit)));
        }
    }
    b.NoOfCJCPolynomials = QString::number(b.NoOfCJCPoly);
}

namespace {

// Unlike countOf, out-of-range values are clamped rather than refused. For example, "0.4" gives 1,
// "8.4" gives max 8, "2.5" gives 2 and "abc" gives max.
int correctedCount(const QString& text, int max)
{
    const std::optional<double> v = Parse_Number(text);
    if (!v)
        return max;
    if (*v < 1)
        return 1;
    if (*v > max)
        return max;
    return static_cast<int>(num::RoundHalfEven(*v));
}

} // namespace

void Apply_PolyCount(PolyBoxes& b)
{
    // The normalised text, not the typed one, is what gets remembered.
    b.NoOfPoly = correctedCount(b.NoOfPolynomials, kMaxPoly);
    b.NoOfPolynomials = QString::number(b.NoOfPoly);
    UpdatePolyScreen(b);
    PolyText.NoOfPolynomials = b.NoOfPolynomials;
}

void Apply_CjcPolyCount(PolyBoxes& b)
{
    b.NoOfCJCPoly = correctedCount(b.NoOfCJCPolynomials, kMaxCjcPoly);
    b.NoOfCJCPolynomials = QString::number(b.NoOfCJCPoly);
    UpdatePolyScreen(b);
    PolyText.NoOfCJCPolynomials = b.NoOfCJCPolynomials;
}

QString* Poly_BoxText(PolyBoxes& b, BoxRef ref)
{
    const bool cjc = ref.box >= CustBox::LowLimitCJC;
    const int rows = cjc ? kMaxCjcPoly : kMaxPoly;
    // Checks the index against the row count of the tab the kind belongs to. None and unknown
    // kinds reach the default case.
    if (ref.index < 0 || ref.index >= rows)
        return nullptr;
    PolyRowBoxes& row = cjc ? b.CJCRows[at(ref.index)] : b.Rows[at(ref.index)];
    switch (ref.box) {
    case CustBox::LowLimit: case CustBox::LowLimitCJC: return &row.LowLimit;
    case CustBox::HighLimit: case CustBox::HighLimitCJC: return &row.HighLimit;
    case CustBox::P0: case CustBox::P0CJC: return &row.P[0];
    case CustBox::P1: case CustBox::P1CJC: return &row.P[1];
    case CustBox::P2: case CustBox::P2CJC: return &row.P[2];
    case CustBox::P3: case CustBox::P3CJC: return &row.P[3];
    default: return nullptr;
    }
}

bool PolyBox_Left(PolyBoxes& b, CustBox box, int k)
{
    QString* text = Poly_BoxText(b, {box, k});
    // Boxes that have no model text are accepted unchanged.
    if (!text)
        return true;
    const bool limit = box == CustBox::LowLimit || box == CustBox::HighLimit || box == CustBox::LowLimitCJC ||
                       box == CustBox::HighLimitCJC;
    // Limits must fit a single, while coefficients only need to be a number.
    const bool numeric = limit ? Parse_Single(*text).has_value() : Parse_Number(*text).has_value();
    if (!numeric) {
        *text = QStringLiteral("0");
        platform::MsgBox(LangText[22], platform::Exclamation);
    } else if (!limit) {
        // A coefficient too small for the single of the polynomial file shows as the 0 it is stored as.
        const double v = *Parse_Number(*text);
        // A non-zero value that rounds to 0 as a single is shown as 0, so the text matches what is
        // stored.
        if (v != 0.0 && Single_Coefficient(v) == 0.0)
            *text = SciText(0.0);
    }
    switch (box) {
    case CustBox::HighLimit:
        if (numeric) {
            PolyText.HighLimit[at(k)] = *text;
            // The last row has no next row. Otherwise the high limit also becomes the next row's
            // low limit, both on screen and remembered: leaving row 2's high at "150" sets row 3's
            // low to "150".
            if (k <= kMaxPoly - 2) {
                b.Rows[at(k + 1)].LowLimit = *text;
                PolyText.LowLimit[at(k + 1)] = *text;
            }
        }
        break;
    case CustBox::LowLimit:
        // The copy to the previous row's high limit is not remembered in PolyText.
        if (numeric && k > 0)
            b.Rows[at(k - 1)].HighLimit = *text;
        break;
    case CustBox::HighLimitCJC:
        if (numeric) {
            PolyText.CJCHighLimit[at(k)] = *text;
            if (k <= kMaxCjcPoly - 2) {
                b.CJCRows[at(k + 1)].LowLimit = *text;
                PolyText.CJCLowLimit[at(k + 1)] = *text;
            }
        }
        break;
    case CustBox::LowLimitCJC:
        if (numeric && k > 0)
            b.CJCRows[at(k - 1)].HighLimit = *text;
        PolyText.CJCLowLimit[at(k)] = *text; // also the "0" of a refused text
        break;
    case CustBox::P0: case CustBox::P1: case CustBox::P2: case CustBox::P3: {
        const int j = static_cast<int>(box) - static_cast<int>(CustBox::P0);
        (*remembered().p[at(j)])[at(k)] = *text;
        break;
    }
    case CustBox::P0CJC: case CustBox::P1CJC: case CustBox::P2CJC: case CustBox::P3CJC: {
        const int j = static_cast<int>(box) - static_cast<int>(CustBox::P0CJC);
        (*rememberedCjc().p[at(j)])[at(k)] = *text;
        break;
    }
    default: break;
    }
    return numeric;
}

// Only coefficients are reset, and on all rows of the tab, hidden ones included. Limits and the
// texts remembered in PolyText stay as they are. Any tab other than 1 resets the main rows.
void Reset_PolyTab(PolyBoxes& b, int tab)
{
    const QString zero = SciText(0.0);
    auto reset = [&](PolyRowBoxes& row) {
        for (int j = 0; j < 4; ++j)
            row.Set_CoefficientText(j, zero);
    };
    if (tab == 1)
        std::for_each(b.CJCRows.begin(), b.CJCRows.end(), reset);
    else
        std::for_each(b.Rows.begin(), b.Rows.end(), reset);
}

} // namespace calvex
