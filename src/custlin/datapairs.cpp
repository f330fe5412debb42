#include "custlin/datapairs.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/numeric.h"
#include "core/shared_state.h"
#include "curves/curve_state.h"
#include "curves/sensor_signal.h"
#include "editor/edit_conf.h"
#include "editor/editor_fields.h"
#include "editor/form_editconf.h"
#include "core/display_format.h"
#include "custlin/cust_snapshot.h"
#include "platform/platform.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <optional>

namespace calvex {

namespace {

const QString kZero = QStringLiteral("0");

std::size_t at(int i) { return static_cast<std::size_t>(i); }

CheckResult refuse(const QString& message, BoxRef focus = {}) { return Refuse_Check(message, focus); }

CheckResult refuseNonNumeric(BoxRef focus) { return refuse(LangText[22], focus); }

} // namespace

CheckResult Refuse_Check(const QString& message, BoxRef focus)
{
    platform::MsgBox(message, platform::Exclamation);
    return {false, focus};
}

// ---- the editor's range boxes -----------------------------------------------------------------

namespace {

// The editor's boxes behind the range texts.
constexpr std::pair<Ctl, QString EditorRangeTexts::*> kEditorRangeBoxes[] = {
    {Ctl::Txt_EngMin, &EditorRangeTexts::Txt_EngMin},
    {Ctl::Txt_EngMax, &EditorRangeTexts::Txt_EngMax},
    {Ctl::Txt_Min, &EditorRangeTexts::Txt_Min},
    {Ctl::Txt_Max, &EditorRangeTexts::Txt_Max},
    {Ctl::Lbl_InsignalMin, &EditorRangeTexts::Lbl_InsignalMin},
    {Ctl::Lbl_InsignalMax, &EditorRangeTexts::Lbl_InsignalMax},
};

} // namespace

EditorRangeAccess& editorRangeAccess()
{
    static EditorRangeAccess access;
    return access;
}

EditorRangeTexts Read_EditorRange()
{
    const EditorRangeAccess& a = editorRangeAccess();
    if (a.read)
        return a.read();
    EditorRangeTexts t;
    if (const EditorFields* f = EditConf_Fields()) {
        for (const auto& [box, text] : kEditorRangeBoxes)
            t.*text = f->Text(box);
    }
    return t;
}

void Write_EditorRange(const EditorRangeTexts& texts)
{
    const EditorRangeAccess& a = editorRangeAccess();
    if (a.write) {
        a.write(texts);
        return;
    }
    if (EditorFields* f = EditConf_Fields()) {
        for (const auto& [box, text] : kEditorRangeBoxes)
            f->SetText(box, texts.*text);
    }
}

// ---- boxes ------------------------------------------------------------------------------------

DatapairBoxes::DatapairBoxes()
{
    X.fill(kZero);
    Y.fill(kZero);
    CJC.fill(kZero);
}

namespace {

void setFirstPair(DatapairBoxes& b, const EditorRangeTexts& ed)
{
    if (CurConf.LinType == 3) {
        b.X[0] = ed.Txt_EngMin;
        b.Y[0] = ed.Txt_Min;
    } else if (CurConf.LinType == 5) {
        b.X[0] = SingleText(CurConf.InpMin);
        b.Y[0] = SingleText(CurConf.OutMin);
    }
}

} // namespace

void Set_LastPair(DatapairBoxes& b, const EditorRangeTexts& ed)
{
    const std::size_t last = at(b.NoOfPairs - 1);
    if (CurConf.LinType == 3) {
        b.X[last] = ed.Txt_EngMax;
        b.Y[last] = ed.Txt_Max;
    } else if (CurConf.LinType == 5) {
        b.X[last] = SingleText(CurConf.InpMax);
        b.Y[last] = SingleText(CurConf.OutMax);
    }
}

void Load_DatapairBoxes(DatapairBoxes& b, const EditorRangeTexts& ed)
{
    const TransConfRecord& c = CurConf;
    b.NoOfPairs = c.CustNoOfPairs;
    if (b.NoOfPairs < 2) {
        b.NoOfPairs = kMaxPairs;
        b.X.fill(kZero);
        b.Y.fill(kZero);
    } else {
        // A record holding more pairs than the editor has rows shows the first 40.
        b.NoOfPairs = std::min(b.NoOfPairs, kMaxPairs);
        // The rows show the stored singles exactly, so OK without an edit stores them again.
        const bool degF = IsCustomTcInDegF(CurConf.InpType);
        for (int i = 0; i < b.NoOfPairs; ++i) {
            const float x = c.CustX[at(i)];
            b.X[at(i)] = degF ? ExactFahrenheitText(x) : ExactSingleText(x);
            b.Y[at(i)] = ExactSingleText(c.CustY[at(i)]);
        }
        // An end of the table follows the configuration only where the table no longer reaches
        // the engineering range (OK would refuse it as it stands); a table that reaches it, or
        // runs past it, keeps its own end pairs.
        if (c.CustX[0] > c.EngMin)
            setFirstPair(b, ed);
        if (c.CustX[at(b.NoOfPairs - 1)] < c.EngMax)
            Set_LastPair(b, ed);
    }
    b.NoOfDatapairs = QString::number(b.NoOfPairs);
    if (c.InpType == InpTypeCode::TcCustom && c.CjcMode > 0)
        for (int k = 0; k < kCjcBoxes; ++k)
            b.CJC[at(k)] = NumText(static_cast<double>(c.CustCJC[at(k)]));
}

void Apply_DatapairCount(DatapairBoxes& b, const EditorRangeTexts& ed)
{
    const std::optional<double> v = Parse_Number(b.NoOfDatapairs);
    if (!v) {
        b.NoOfPairs = kMaxPairs;
    } else if (*v < 2) {
        b.NoOfPairs = 2;
    } else if (*v > kMaxPairs) {
        b.NoOfPairs = kMaxPairs;
    } else {
        b.NoOfPairs = static_cast<int>(num::RoundHalfEven(*v)); // halves to even: 2.5 gives 2
        for (int i = b.NoOfPairs; i < kMaxPairs; ++i) {
            b.X[at(i)] = kZero;
            b.Y[at(i)] = kZero;
        }
        Set_LastPair(b, ed);
    }
    b.NoOfDatapairs = QString::number(b.NoOfPairs);
}

void Reset_DatapairTab(DatapairBoxes& b, int tab, const EditorRangeTexts& ed)
{
    if (tab == 1) {
        b.CJC.fill(kZero);
        return;
    }
    b.X.fill(kZero);
    b.Y.fill(kZero);
    // Whatever the kind of linearisation, the ends come from the editor's boxes.
    const std::size_t last = at(b.NoOfPairs - 1);
    b.X[0] = ed.Txt_EngMin;
    b.Y[0] = ed.Txt_Min;
    b.X[last] = ed.Txt_EngMax;
    b.Y[last] = ed.Txt_Max;
}

QString UnitY_Caption(const QString& unitXCaption)
{
    const QString t = unitXCaption.trimmed();
    return t.left(std::max<qsizetype>(0, t.size() - 2)) + QStringLiteral("Y:");
}

std::array<QString, kCjcBoxes> CjcPanel_Captions()
{
    if (!IsDegF())
        return {QStringLiteral(" -50°C"), QStringLiteral(" -25°C"), QStringLiteral(" 0°C"), QStringLiteral(" 25°C"),
                QStringLiteral(" 50°C"), QStringLiteral(" 75°C"), QStringLiteral(" 100°C")};
    return {QStringLiteral(" -58°F"), QStringLiteral(" -13°F"), QStringLiteral(" 32°F"), QStringLiteral(" 77°F"),
            QStringLiteral(" 122°F"), QStringLiteral(" 167°F"), QStringLiteral(" 212°F")};
}

BoxRef First_NonNumericPair(const DatapairBoxes& b)
{
    // Every value of the table must also fit the single it is stored in.
    for (int i = 0; i < b.NoOfPairs; ++i) {
        if (!Parse_Single(b.X[at(i)]))
            return {CustBox::X, i};
        if (!Parse_Single(b.Y[at(i)]))
            return {CustBox::Y, i};
    }
    return {};
}

namespace {

// The refusal of a pair's value, naming its row as the window numbers it.
CheckResult refuseRow(int i, const QString& message, CustBox box)
{
    return refuse(LangText[50] + QStringLiteral(" %1: ").arg(i + 1) + message, {box, i});
}

} // namespace

CheckResult Check_PairRanges(const DatapairBoxes& b)
{
    // The table's ends bound the engineering and input ranges the editor lets the user type, so
    // a value the editor would refuse there can never be part of a configuration it accepts.
    const int t = CurConf.InpType;
    const bool known = t >= 0 && t < InpTypeCode::Count;
    const float sensMin = known ? SensMin[at(t)] : 0.0f;
    const float sensMax = known ? SensMax[at(t)] : 0.0f;
    const bool checkSignal = known && sensMax > sensMin; // limits known for this input type
    Get_InpUnit();
    auto limitText = [t](float bound) {
        return (IsInputInDegF(t) ? NumText(DegCToF(bound)) : SingleText(bound)) + InpUnitStr;
    };
    for (int i = 0; i < b.NoOfPairs; ++i) {
        const std::optional<float> x = Parse_Single(b.X[at(i)]);
        if (x && !IsEngValueAllowed(*x))
            return refuseRow(i, *x > 0 ? LangMsg[11] : LangMsg[8], CustBox::X);
        const std::optional<float> y = Parse_Single(b.Y[at(i)]);
        if (!y || !checkSignal)
            continue;
        if (*y < sensMin)
            return refuseRow(i, LangErr[2] + limitText(sensMin) + LangErr[13], CustBox::Y);
        if (*y > sensMax)
            return refuseRow(i, LangErr[1] + limitText(sensMax) + LangErr[14], CustBox::Y);
    }
    return {};
}

CheckResult Sort_Datapairs(DatapairBoxes& b)
{
    if (const BoxRef bad = First_NonNumericPair(b); bad.box != CustBox::None)
        return refuseNonNumeric(bad);
    const int n = b.NoOfPairs;
    std::array<double, kMaxPairs> xs{}, ys{};
    for (int i = 0; i < n; ++i) {
        xs[at(i)] = *Parse_Number(b.X[at(i)]);
        ys[at(i)] = *Parse_Number(b.Y[at(i)]);
    }
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j)
            if (xs[at(j)] < xs[at(i)]) {
                std::swap(xs[at(i)], xs[at(j)]);
                std::swap(ys[at(i)], ys[at(j)]);
            }
    for (int i = 0; i < n; ++i) {
        b.X[at(i)] = NumText(xs[at(i)]);
        b.Y[at(i)] = NumText(ys[at(i)]);
    }
    return {};
}

namespace {

// The first minimum-span rule of the editor that an input range, as its boxes would show it,
// breaks.
std::optional<QString> inputSpanRefusal(const QString& minText, const QString& maxText)
{
    const std::optional<float> lo = InputRange_Entry(minText);
    const std::optional<float> hi = InputRange_Entry(maxText);
    if (!lo || !hi)
        return std::nullopt;
    Get_InpUnit();
    for (const SpanFinding& finding : InputSpan_Findings(*lo, *hi)) {
        if (!finding.warning)
            return finding.message;
    }
    return std::nullopt;
}

} // namespace

CheckResult TestDatapairs(const DatapairBoxes& b, EditorRangeTexts& editor)
{
    if (const BoxRef bad = First_NonNumericPair(b); bad.box != CustBox::None)
        return refuseNonNumeric(bad);
    const int n = b.NoOfPairs;
    // The checks run on the singles that will be stored: X in degC. A degF text is converted
    // from its full value, so a stored X shown in degF comes back as the same single.
    const bool degF = IsCustomTcInDegF(CurConf.InpType);
    std::array<float, kMaxPairs> xs{}, ys{};
    for (int i = 0; i < n; ++i) {
        xs[at(i)] = degF ? static_cast<float>(DegFToC(*Parse_Number(b.X[at(i)]))) : *Parse_Single(b.X[at(i)]);
        ys[at(i)] = *Parse_Single(b.Y[at(i)]);
    }
    for (int i = 1; i < n; ++i) {
        if (xs[at(i - 1)] >= xs[at(i)])
            return refuse(LangText[70], {CustBox::X, i});
        if (ys[at(i - 1)] >= ys[at(i)])
            return refuse(LangText[71], {CustBox::Y, i});
    }

    TransConfRecord& c = CurConf;
    if (xs[0] > c.EngMin || xs[at(n - 1)] < c.EngMax)
        return refuse(LangText[145]);
    if (const CheckResult r = Check_PairRanges(b); !r.ok)
        return r;

    const CustLinSnapshot before;
    c.CustNoOfPairs = static_cast<std::uint8_t>(n);
    for (int i = 0; i < n; ++i) {
        c.CustY[at(i)] = ys[at(i)];
        c.CustX[at(i)] = xs[at(i)];
    }

    // The input range follows from the table; it must keep the editor's minimum span, which the
    // editor could not widen past the table's ends afterwards.
    const QString signalMin = ShownText(Calc_SensorSignal(c.EngMin, false));
    const QString signalMax = ShownText(Calc_SensorSignal(c.EngMax, false));
    if (const std::optional<QString> refusal = inputSpanRefusal(signalMin, signalMax)) {
        before.Restore();
        return refuse(*refusal, {CustBox::Y, n - 1});
    }
    editor.Lbl_InsignalMin = signalMin;
    editor.Txt_Min = signalMin;
    editor.Lbl_InsignalMax = signalMax;
    editor.Txt_Max = signalMax;

    LinInMin = c.CustY[0];
    LinInMax = c.CustY[at(n - 1)];
    LinEngMin = c.CustX[0];
    LinEngMax = c.CustX[at(n - 1)];
    return {};
}

namespace {

struct CjcLimit {
    int box;
    bool upper; // refused above the limit, else below
    double limit;
    const char* limitText;
};

// The limit tests in the order they run; each limit value itself is accepted.
constexpr CjcLimit kCjcLimits[] = {
    {0, false, -5, " -5 mV"},  {0, true, -0.2, " -0,2 mV"}, {1, false, -2.5, " -2,5 mV"},
    {1, true, -0.1, " -0,1 mV"}, {3, false, 0.1, " 0.1 mV"}, {3, true, 2.5, " 2.5 mV"},
    {4, false, 0.2, " 0.2 mV"}, {4, true, 5, " 5 mV"},       {5, false, 0.3, " 0.3 mV"},
    {5, true, 7.5, " 7.5 mV"},  {6, false, 0.4, " 0.4 mV"}, {6, true, 10, " 10 mV"},
};

QString cjcTemperatureText(int box)
{
    static const char* const c[kCjcBoxes] = {" -50 °C ", " -25 °C ", " 0 °C ", " 25 °C ", " 50 °C ", " 75 °C ", " 100 °C "};
    static const char* const f[kCjcBoxes] = {" -58 °F ", " -13 °F ", " 32 °F ", " 77 °F ", " 122 °F ", " 167 °F ", " 212 °F "};
    return QString::fromUtf8(IsDegF() ? f[box] : c[box]);
}

} // namespace

QString Cjc_LimitMessage(int box, const QString& relation, const QString& limitText)
{
    return LangText[194] + cjcTemperatureText(box) + LangText[195] + QStringLiteral(" ") + relation + limitText;
}

CheckResult TestCJC(const DatapairBoxes& b)
{
    std::array<float, kCjcBoxes> v{};
    for (int k = 0; k < kCjcBoxes; ++k) {
        const std::optional<float> f = Parse_Single(b.CJC[at(k)]);
        if (!f)
            return refuseNonNumeric({CustBox::CJC, k});
        v[at(k)] = *f;
    }
    for (int k = 0; k < kCjcBoxes - 1; ++k)
        if (!(v[at(k + 1)] > v[at(k)]))
            return refuse(LangText[69], {CustBox::CJC, k});
    for (const CjcLimit& l : kCjcLimits) {
        const double value = *Parse_Number(b.CJC[at(l.box)]);
        if (l.upper ? value > l.limit : value < l.limit)
            return refuse(Cjc_LimitMessage(l.box, LangText[l.upper ? 173 : 172], QString::fromUtf8(l.limitText)),
                          {CustBox::CJC, l.box});
    }
    for (int k = 0; k < kCjcBoxes; ++k)
        CurConf.CustCJC[at(k)] = v[at(k)];
    return {};
}

CheckResult Accept_Datapairs(DatapairBoxes& b, EditorRangeTexts& editor)
{
    const CustLinSnapshot before;
    EditorRangeTexts range = editor;
    CheckResult r = Sort_Datapairs(b);
    if (r.ok)
        r = TestDatapairs(b, range);
    if (r.ok && CurConf.InpType == InpTypeCode::TcCustom && CurConf.CjcMode != 0)
        r = TestCJC(b);
    return before.Finish(r, editor, range, false);
}

} // namespace calvex
