/*
 * Checks the polynomial editor's sections and stores them into CurConf: limits are read as
 * singles, then tested for order, joins and coverage, then every row is stored and the curve must
 * rise strictly. For a compensated custom thermocouple the CJC sections follow the same path over
 * -50..100 °C and yield the seven cold-junction voltages. GapBridge closes the gaps between stored
 * sections only while an evaluation runs. TestPolynomials works on a copy of the editor's range
 * and hands the outcome, the old range and the copy to the snapshot's Finish.
 */
#include "custlin/polynomials.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "curves/curve_state.h"
#include "custlin/cust_snapshot.h"
#include "custlin/datapairs.h"
#include "gen2/lin_table.h"

#include <algorithm>
#include <cmath>

namespace calvex {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

CheckResult refuse(const QString& message, BoxRef focus = {}) { return Refuse_Check(message, focus); }

// Any index other than 0..2 sets P3, so j = 3 is the last coefficient.
void setCoefficientOf(CustPolyRec& r, int j, double v)
{
    switch (j) {
    case 0: r.P0 = v; break;
    case 1: r.P1 = v; break;
    case 2: r.P2 = v; break;
    default: r.P3 = v; break;
    }
}

} // namespace

// ---- check and store --------------------------------------------------------------------------

namespace {

// While alive, the stored sections of one kind have the gaps between neighbours closed at their
// midpoints, so a point in a gap takes the nearer section; the stored limits come back after.
class GapBridge {
public:
    // The count is clamped to the array size. Example: prev.HighLimit 10 and next.LowLimit 12 both
    // become 11. Touching or overlapping neighbours are left as they are.
    explicit GapBridge(bool cjc)
        : rows_(cjc ? CurConf.CustCJCPoly.data() : CurConf.CustPoly.data()),
          n_(cjc ? std::min<int>(CurConf.CustNoOfCJCPoly, kMaxCjcPoly) : std::min<int>(CurConf.CustNoOfPoly, kMaxPoly))
    {
        for (int k = 0; k < n_; ++k)
            saved_[at(k)] = {rows_[k].LowLimit, rows_[k].HighLimit};
        for (int k = 1; k < n_; ++k) {
            CustPolyRec& prev = rows_[k - 1];
            CustPolyRec& next = rows_[k];
            if (next.LowLimit > prev.HighLimit) {
                const double mid = prev.HighLimit + (next.LowLimit - prev.HighLimit) / 2;
                prev.HighLimit = mid;
                next.LowLimit = mid;
            }
        }
    }
    // Puts back every saved limit, so the bridged limits exist only for the lifetime of the
    // object.
    ~GapBridge()
    {
        for (int k = 0; k < n_; ++k) {
            rows_[k].LowLimit = saved_[at(k)].first;
            rows_[k].HighLimit = saved_[at(k)].second;
        }
    }
    GapBridge(const GapBridge&) = delete;
    GapBridge& operator=(const GapBridge&) = delete;

private:
    CustPolyRec* rows_;
    int n_;
    std::array<std::pair<double, double>, kMaxPoly> saved_{};
};

struct Limits {
    std::array<float, kMaxPoly> low{}, high{};
};

// Reads the limits of the rows in use as singles; the first that is no number is refused.
std::optional<Limits> readLimits(const std::array<PolyRowBoxes, kMaxPoly>* rows,
                                 const std::array<PolyRowBoxes, kMaxCjcPoly>* cjcRows, int n, CheckResult& r)
{
    // Exactly one of rows and cjcRows is given. r is written only on a refusal, and the focus goes
    // to LowLimit if that box fails, else to HighLimit.
    Limits l;
    for (int k = 0; k < n; ++k) {
        const PolyRowBoxes& row = rows ? (*rows)[at(k)] : (*cjcRows)[at(k)];
        const std::optional<float> lo = Parse_Single(row.LowLimit);
        const std::optional<float> hi = Parse_Single(row.HighLimit);
        if (!lo || !hi) {
            const CustBox box = rows ? (lo ? CustBox::HighLimit : CustBox::LowLimit)
                                     : (lo ? CustBox::HighLimitCJC : CustBox::LowLimitCJC);
            r = refuse(LangText[22], {box, k});
            return std::nullopt;
        }
        l.low[at(k)] = *lo;
        l.high[at(k)] = *hi;
    }
    return l;
}

// Order and continuity of the sections in use.
CheckResult orderAndJoins(const Limits& l, int n, bool cjc)
{
    // Each section in use must have its high limit strictly above its low limit; the negated test
    // also refuses a NaN.
    for (int k = 0; k < n; ++k)
        if (!(l.high[at(k)] > l.low[at(k)]))
            return refuse(LangText[36], {cjc ? CustBox::HighLimitCJC : CustBox::HighLimit, k});
    // Neighbours must join within 0.001. Example: low 10.0005 after high 10 passes; 10.002 is
    // refused, with the focus on the later row's LowLimit.
    for (int k = 1; k < n; ++k) {
        const float gap = std::fabs(l.low[at(k)] - l.high[at(k - 1)]);
        if (!(gap <= 0.001f))
            return refuse(LangText[37], {cjc ? CustBox::LowLimitCJC : CustBox::LowLimit, k});
    }
    return {};
}

// Stores all rows of one kind from their boxes; limits back to degC when shown in degF.
template <std::size_t R, std::size_t S>
std::optional<BoxRef> storeRows(const std::array<PolyRowBoxes, R>& rows, std::array<CustPolyRec, S>& out, int inUse,
                                bool degF, CustBox p0Box)
{
    // Every row is stored, not only those in use, so rows beyond the count keep whatever their
    // boxes hold.
    for (int k = 0; k < static_cast<int>(R); ++k) {
        const PolyRowBoxes& row = rows[at(k)];
        CustPolyRec& rec = out[at(k)];
        for (int j = 0; j < 4; ++j) {
            const std::optional<double> v = row.Coefficient(j);
            // Rows not in use are stored as they stand; the window never leaves a text there
            // that is no number, and should one be there it is stored as 0.
            if (!v && k < inUse)
                return BoxRef{static_cast<CustBox>(static_cast<int>(p0Box) + j), k};
            setCoefficientOf(rec, j, v.value_or(0.0));
        }
        const double lo = Parse_Number(row.LowLimit).value_or(0.0);
        const double hi = Parse_Number(row.HighLimit).value_or(0.0);
        // Limits shown in degF are stored in degC: 212 becomes 100.
        rec.LowLimit = degF ? DegFToC(lo) : lo;
        rec.HighLimit = degF ? DegFToC(hi) : hi;
    }
    return std::nullopt;
}

// Strictly rising on the samples x(i) = from + span i / 999; values that overflow fail.
bool risesStrictly(bool cjc, double from, double span)
{
    // Takes 1000 samples, the first at from and the last at from + span, with t in long double so
    // both ends are hit. Example for CJC: -50 to 100 in steps of about 0.15.
    double previous = 0;
    for (int i = 0; i < 1000; ++i) {
        const long double t = static_cast<long double>(i) / 999.0L;
        const float x = static_cast<float>(static_cast<long double>(from) + t * static_cast<long double>(span));
        const double y = cjc ? Eval_CustCJCPoly(x) : Eval_CustPoly(x);
        if (!std::isfinite(y) || (i > 0 && !(y > previous)))
            return false;
        previous = y;
    }
    return true;
}

// Uses five decimals through Format_Decimals, reads the text back and reshows it with NumText; a
// text that does not read back gives 0.
QString fiveDecimals(double v) { return NumText(Parse_Number(Format_Decimals(v, 5)).value_or(0.0)); }

CheckResult testSections(const PolyBoxes& b, EditorRangeTexts& editor)
{
    TransConfRecord& c = CurConf;
    const int n = b.NoOfPoly;
    CheckResult r;
    const std::optional<Limits> l = readLimits(&b.Rows, nullptr, n, r);
    if (!l)
        return r;
    if (r = orderAndJoins(*l, n, false); !r.ok)
        return r;
    const bool degF = IsCustomTcInDegF(CurConf.InpType);
    const PolyCoverage range = Poly_Coverage();
    // The first section must start at or below the coverage's lower bound, and the last must end
    // at or above its upper bound.
    if (!(l->low[0] <= range.lower))
        return refuse(LangText[38], {CustBox::LowLimit, 0});
    if (!(l->high[at(n - 1)] >= range.upper))
        return refuse(LangText[39], {CustBox::HighLimit, n - 1});

    // The count is stored before the rows, so a coefficient refused while storing leaves the count
    // and the earlier rows already written in CurConf.
    c.CustNoOfPoly = static_cast<std::uint8_t>(n);
    if (const std::optional<BoxRef> bad = storeRows(b.Rows, c.CustPoly, n, degF, CustBox::P0))
        return refuse(LangText[22], *bad);

    // The bridge stays alive until the return, so the rise check, Build_PolyCurve and both end
    // evaluations all see the bridged limits.
    const GapBridge bridge(false);
    if (!risesStrictly(false, c.EngMin, static_cast<double>(c.EngMax) - c.EngMin))
        return refuse(LangText[40]);
    Build_PolyCurve();
    const double atMin = Eval_CustPoly(c.EngMin);
    const double atMax = Eval_CustPoly(c.EngMax);
    editor.Lbl_InsignalMin = fiveDecimals(atMin);
    editor.Txt_Min = editor.Lbl_InsignalMin;
    editor.Lbl_InsignalMax = fiveDecimals(atMax);
    editor.Txt_Max = editor.Lbl_InsignalMax;
    // The table ends: input signal at the engineering ends, engineering range as configured.
    LinInMin = static_cast<float>(atMin);
    LinInMax = static_cast<float>(atMax);
    LinEngMin = c.EngMin;
    LinEngMax = c.EngMax;
    return {};
}

struct CjcVoltageTest {
    int index;
    // Near0 passes when the voltage lies within ±bound of zero; AtLeast and AtMost accept the
    // bound itself.
    enum { AtLeast, AtMost, Near0 } kind;
    float bound;
    int word; // LangText index of the relation
    const char* limitText;
};

constexpr CjcVoltageTest kCjcVoltageTests[] = {
    {0, CjcVoltageTest::AtLeast, -5.0f, 172, " -5 mV"},  {0, CjcVoltageTest::AtMost, -0.2f, 173, " -0,2 mV"},
    {1, CjcVoltageTest::AtLeast, -2.5f, 172, " -2,5 mV"}, {1, CjcVoltageTest::AtMost, -0.1f, 173, " -0,1 mV"},
    {2, CjcVoltageTest::Near0, 0.05f, 196, " 0 mV"},      {3, CjcVoltageTest::AtLeast, 0.1f, 172, " 0.1 mV"},
    {3, CjcVoltageTest::AtMost, 2.5f, 173, " 2.5 mV"},    {4, CjcVoltageTest::AtLeast, 0.2f, 172, " 0.2 mV"},
    {4, CjcVoltageTest::AtMost, 5.0f, 173, " 5 mV"},      {5, CjcVoltageTest::AtLeast, 0.3f, 172, " 0.3 mV"},
    {5, CjcVoltageTest::AtMost, 7.5f, 173, " 7.5 mV"},    {6, CjcVoltageTest::AtLeast, 0.4f, 172, " 0.4 mV"},
    {6, CjcVoltageTest::AtMost, 10.0f, 173, " 10 mV"},
};

CheckResult testCjcSections(const PolyBoxes& b)
{
    TransConfRecord& c = CurConf;
    // At least one CJC section is checked even when the count is 0.
    const int m = std::clamp(b.NoOfCJCPoly, 1, kMaxCjcPoly);
    CheckResult r;
    const std::optional<Limits> l = readLimits(nullptr, &b.CJCRows, m, r);
    if (!l)
        return r;
    if (r = orderAndJoins(*l, m, true); !r.ok)
        return r;
    // The CJC limits follow the general temperature setting, not the input type, and must span
    // -58..212 °F or -50..100 °C.
    const bool degF = IsDegF();
    if (!(l->low[0] <= (degF ? -58.0f : -50.0f)))
        return refuse(LangText[41] + (degF ? QStringLiteral(" -58°F") : QStringLiteral(" -50°C")),
                      {CustBox::LowLimitCJC, 0});
    if (!(l->high[at(m - 1)] >= (degF ? 212.0f : 100.0f)))
        return refuse(LangText[42] + (degF ? QStringLiteral(" 212°F") : QStringLiteral(" 100°C")),
                      {CustBox::HighLimitCJC, m - 1});

    c.CustNoOfCJCPoly = static_cast<std::uint8_t>(m);
    if (const std::optional<BoxRef> bad = storeRows(b.CJCRows, c.CustCJCPoly, m, degF, CustBox::P0CJC))
        return refuse(LangText[22], *bad);

    const GapBridge bridge(true);
    if (!risesStrictly(true, -50.0, 150.0))
        return refuse(LangText[40]);
    // Samples at k = 0..6 give -50, -25, 0, 25, 50, 75, 100 °C, matching the seven cold-junction
    // boxes.
    for (int k = 0; k < 7; ++k)
        c.CustCJC[at(k)] = static_cast<float>(Eval_CustCJCPoly(25.0 * k - 50.0));
    for (const CjcVoltageTest& t : kCjcVoltageTests) {
        const float v = c.CustCJC[at(t.index)];
        const bool pass = t.kind == CjcVoltageTest::AtLeast ? v >= t.bound
                          : t.kind == CjcVoltageTest::AtMost ? v <= t.bound
                                                             : std::fabs(v) <= t.bound;
        // A voltage refusal carries no focus, because no box holds these derived values.
        if (!pass)
            return refuse(Cjc_LimitMessage(t.index, LangText[t.word], QString::fromUtf8(t.limitText)));
    }
    return {};
}

} // namespace

// Evaluates one kind of section with the gaps bridged; the stored limits are restored when it
// returns.
double Eval_PolySections(bool cjc, double x)
{
    const GapBridge bridge(cjc);
    return cjc ? Eval_CustCJCPoly(x) : Eval_CustPoly(x);
}

CheckResult TestPolynomials(const PolyBoxes& b, EditorRangeTexts& editor)
{
    const CustLinSnapshot before;
    // The editor's range is changed only through Finish, which also gets the copy filled by
    // testSections.
    EditorRangeTexts range = editor;
    CheckResult r = testSections(b, range);
    // The CJC sections are tested only for a custom thermocouple with compensation on and only
    // after the main sections pass.
    if (r.ok && CurConf.InpType == InpTypeCode::TcCustom && CurConf.CjcMode != 0)
        r = testCjcSections(b);
    return before.Finish(r, editor, range, true);
}

} // namespace calvex
