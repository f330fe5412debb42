#include "custlin/polynomials.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "curves/curve_state.h"
#include "custlin/cust_numbers.h"
#include "custlin/cust_snapshot.h"
#include "custlin/datapairs.h"
#include "gen2/lin_table.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>

namespace calvex {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

CheckResult refuse(const QString& message, BoxRef focus = {})
{
    platform::MsgBox(message, platform::Exclamation);
    return {false, focus};
}

// A remembered or stored count as the window takes it: a whole number, halves to even.
std::optional<int> countOf(const QString& text)
{
    const std::optional<double> v = Cust_Number(text);
    if (!v || std::fabs(*v) > 1e9)
        return std::nullopt;
    return static_cast<int>(std::nearbyint(*v));
}

double coefficientOf(const CustPolyRec& r, int j)
{
    switch (j) {
    case 0: return r.P0;
    case 1: return r.P1;
    case 2: return r.P2;
    default: return r.P3;
    }
}

void setCoefficientOf(CustPolyRec& r, int j, double v)
{
    switch (j) {
    case 0: r.P0 = v; break;
    case 1: r.P1 = v; break;
    case 2: r.P2 = v; break;
    default: r.P3 = v; break;
    }
}

// The remembered texts of one tab.
struct Remembered {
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

QString limitText(double stored, bool degF) { return Cust_Text15(degF ? ToFahrenheit(stored) : stored); }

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

void PolyRowBoxes::Set_Coefficient(int j, double value)
{
    P[at(j)] = Cust_Scientific(value);
    keptText[at(j)] = P[at(j)];
    keptValue[at(j)] = value;
}

void PolyRowBoxes::Set_CoefficientText(int j, const QString& text)
{
    P[at(j)] = text;
    keptText[at(j)].clear();
    keptValue[at(j)] = 0;
}

std::optional<double> PolyRowBoxes::Coefficient(int j) const
{
    if (!keptText[at(j)].isEmpty() && P[at(j)] == keptText[at(j)])
        return keptValue[at(j)];
    return Cust_Number(P[at(j)]);
}

bool Poly_InFahrenheit() { return AppSettings.TemperatureUnit == 0 && CurConf.InpType == InpTypeCode::TcCustom; }
bool PolyCjc_InFahrenheit() { return AppSettings.TemperatureUnit != 1; }

void Load_PolyBoxes(PolyBoxes& b)
{
    const TransConfRecord& c = CurConf;
    const std::optional<int> n = PolyText.NoOfPolynomials.isEmpty() ? std::optional<int>(c.CustNoOfPoly)
                                                                     : countOf(PolyText.NoOfPolynomials);
    b.NoOfPoly = (!n || *n < 1 || *n > kMaxPoly) ? kMaxPoly : *n;
    const bool degF = Poly_InFahrenheit();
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
        const bool cjcF = PolyCjc_InFahrenheit();
        for (int k = 0; k < kMaxCjcPoly; ++k)
            fillRow(b.CJCRows[at(k)], c.CustCJCPoly[at(k)], *rc.low, *rc.high, rc.p, k, cjcF);
    }
    UpdatePolyScreen(b);
}

void UpdatePolyScreen(PolyBoxes& b)
{
    const TransConfRecord& c = CurConf;
    b.NoOfPoly = std::clamp(b.NoOfPoly, 1, kMaxPoly);
    b.NoOfCJCPoly = std::clamp(b.NoOfCJCPoly, 0, kMaxCjcPoly);
    if (PolyFileLoading != -1) {
        PolyRowBoxes& first = b.Rows[0];
        PolyRowBoxes& last = b.Rows[at(b.NoOfPoly - 1)];
        if (Poly_InFahrenheit()) {
            first.LowLimit = Cust_Text15(ToFahrenheit(c.EngMin));
            last.HighLimit = Cust_Text15(ToFahrenheit(c.EngMax));
        } else {
            first.LowLimit = Cust_Text7(c.EngMin);
            last.HighLimit = Cust_Text7(c.EngMax);
        }
    }
    b.NoOfPolynomials = QString::number(b.NoOfPoly);

    if (c.InpType == InpTypeCode::TcCustom) {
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
            const bool degF = PolyCjc_InFahrenheit();
            if (!keptLow.isEmpty())
                low = keptLow;
            else if (!degF)
                low = row0.LowLimit == row0.HighLimit ? QStringLiteral("-50") : Cust_Text7(static_cast<float>(row0.LowLimit));
            else
                low = row0.LowLimit == -50.0 ? QStringLiteral("-58")
                                             : Cust_Text15(ToFahrenheit(static_cast<float>(row0.LowLimit)));
            if (!keptHigh.isEmpty())
                high = keptHigh;
            else if (!degF)
                high = rowLast.LowLimit == rowLast.HighLimit ? QStringLiteral("100")
                                                             : Cust_Text7(static_cast<float>(rowLast.HighLimit));
            else
                high = rowLast.HighLimit == 100.0 ? QStringLiteral("212")
                                                  : Cust_Text15(ToFahrenheit(static_cast<float>(rowLast.HighLimit)));
        }
    }
    b.NoOfCJCPolynomials = QString::number(b.NoOfCJCPoly);
}

namespace {

int correctedCount(const QString& text, int max)
{
    const std::optional<double> v = Cust_Number(text);
    if (!v)
        return max;
    if (*v < 1)
        return 1;
    if (*v > max)
        return max;
    return static_cast<int>(std::nearbyint(*v));
}

} // namespace

void Apply_PolyCount(PolyBoxes& b)
{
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
    if (!text)
        return true;
    const bool limit = box == CustBox::LowLimit || box == CustBox::HighLimit || box == CustBox::LowLimitCJC ||
                       box == CustBox::HighLimitCJC;
    const bool numeric = limit ? Cust_Single(*text).has_value() : Cust_Number(*text).has_value();
    if (!numeric) {
        *text = QStringLiteral("0");
        platform::MsgBox(LangText[22], platform::Exclamation);
    }
    switch (box) {
    case CustBox::HighLimit:
        if (numeric) {
            PolyText.HighLimit[at(k)] = *text;
            if (k <= kMaxPoly - 2) {
                b.Rows[at(k + 1)].LowLimit = *text;
                PolyText.LowLimit[at(k + 1)] = *text;
            }
        }
        break;
    case CustBox::LowLimit:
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

void Reset_PolyTab(PolyBoxes& b, int tab)
{
    const QString zero = Cust_Scientific(0.0);
    auto reset = [&](PolyRowBoxes& row) {
        for (int j = 0; j < 4; ++j)
            row.Set_CoefficientText(j, zero);
    };
    if (tab == 1)
        std::for_each(b.CJCRows.begin(), b.CJCRows.end(), reset);
    else
        std::for_each(b.Rows.begin(), b.Rows.end(), reset);
}

// ---- check and store --------------------------------------------------------------------------

namespace {

// While alive, the stored sections of one kind have the gaps between neighbours closed at their
// midpoints, so a point in a gap takes the nearer section; the stored limits come back after.
class GapBridge {
public:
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
    Limits l;
    for (int k = 0; k < n; ++k) {
        const PolyRowBoxes& row = rows ? (*rows)[at(k)] : (*cjcRows)[at(k)];
        const std::optional<float> lo = Cust_Single(row.LowLimit);
        const std::optional<float> hi = Cust_Single(row.HighLimit);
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
    for (int k = 0; k < n; ++k)
        if (!(l.high[at(k)] > l.low[at(k)]))
            return refuse(LangText[36], {cjc ? CustBox::HighLimitCJC : CustBox::HighLimit, k});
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
        const double lo = Cust_Number(row.LowLimit).value_or(0.0);
        const double hi = Cust_Number(row.HighLimit).value_or(0.0);
        rec.LowLimit = degF ? ToCelsius(lo) : lo;
        rec.HighLimit = degF ? ToCelsius(hi) : hi;
    }
    return std::nullopt;
}

// Strictly rising on the samples x(i) = from + span i / 999; values that overflow fail.
bool risesStrictly(bool cjc, double from, double span)
{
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

QString fiveDecimals(double v) { return Cust_Text15(Cust_Number(Format_Decimals(v, 5)).value_or(0.0)); }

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
    const bool degF = Poly_InFahrenheit();
    const float lower = degF ? static_cast<float>(ToFahrenheit(c.EngMin)) : c.EngMin;
    const float upper = degF ? static_cast<float>(ToFahrenheit(c.EngMax)) : c.EngMax;
    if (!(l->low[0] <= lower))
        return refuse(LangText[38], {CustBox::LowLimit, 0});
    if (!(l->high[at(n - 1)] >= upper))
        return refuse(LangText[39], {CustBox::HighLimit, n - 1});

    c.CustNoOfPoly = static_cast<std::uint8_t>(n);
    if (const std::optional<BoxRef> bad = storeRows(b.Rows, c.CustPoly, n, degF, CustBox::P0))
        return refuse(LangText[22], *bad);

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
    LinInMin = static_cast<float>(atMin);
    LinInMax = static_cast<float>(atMax);
    LinEngMin = c.EngMin;
    LinEngMax = c.EngMax;
    return {};
}

struct CjcVoltageTest {
    int index;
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
    const int m = std::clamp(b.NoOfCJCPoly, 1, kMaxCjcPoly);
    CheckResult r;
    const std::optional<Limits> l = readLimits(nullptr, &b.CJCRows, m, r);
    if (!l)
        return r;
    if (r = orderAndJoins(*l, m, true); !r.ok)
        return r;
    const bool degF = PolyCjc_InFahrenheit();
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
    for (int k = 0; k < 7; ++k)
        c.CustCJC[at(k)] = static_cast<float>(Eval_CustCJCPoly(25.0 * k - 50.0));
    for (const CjcVoltageTest& t : kCjcVoltageTests) {
        const float v = c.CustCJC[at(t.index)];
        const bool pass = t.kind == CjcVoltageTest::AtLeast ? v >= t.bound
                          : t.kind == CjcVoltageTest::AtMost ? v <= t.bound
                                                             : std::fabs(v) <= t.bound;
        if (!pass)
            return refuse(Cjc_LimitMessage(t.index, LangText[t.word], QString::fromUtf8(t.limitText)));
    }
    return {};
}

} // namespace

double Eval_PolySections(bool cjc, double x)
{
    const GapBridge bridge(cjc);
    return cjc ? Eval_CustCJCPoly(x) : Eval_CustPoly(x);
}

CheckResult TestPolynomials(const PolyBoxes& b, EditorRangeTexts& editor)
{
    const CustLinSnapshot before;
    EditorRangeTexts range = editor;
    CheckResult r = testSections(b, range);
    if (r.ok && CurConf.InpType == InpTypeCode::TcCustom && CurConf.CjcMode != 0)
        r = testCjcSections(b);
    return before.Finish(r, editor, range, true);
}

} // namespace calvex
