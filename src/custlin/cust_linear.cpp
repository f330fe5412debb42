/*
 * Builds the texts of the custom linearisation table window from CurConf, and of its read-only
 * view from TransConf, and checks the eleven entries when OK is pressed. The checks share two
 * globals. parseTable writes the seven outputs and four EMFs into CustLinWork 0..10, and every
 * failed test sets CheckOK to 0 after its message. Accept_CustLinTable runs the steps in order:
 * parse with messages, order tests, then a silent re-parse for a transmitter. It stores through
 * Calc_LinPctFromEdit only when CheckOK stayed -1.
 */
#include "custlin/cust_linear.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "platform/platform.h"

#include <optional>

namespace calvex {

std::int16_t CheckOK = -1;

void Reset_CustLinState() { CheckOK = -1; }

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// CJC columns are shown for input types above 5 with a non-zero CJC mode. EMFs are parsed and
// tested only for a custom thermocouple with a non-zero CJC mode.
bool tableHasCjc(const TransConfRecord& c) { return c.InpType > 5 && c.CjcMode != 0; }
bool entersEmfs() { return CurConf.InpType == InpTypeCode::TcCustom && CurConf.CjcMode != 0; }

std::array<QString, 4> cjcTemperatures()
{
    // The degF list gives the same four CJC points as the degC one.
    if (!IsDegF())
        return {QStringLiteral("0"), QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("75")};
    return {QStringLiteral("32"), QStringLiteral("77"), QStringLiteral("122"), QStringLiteral("167")};
}

std::array<QString, 4> shownEmfs(const TransConfRecord& c, const QString& lead)
{
    std::array<QString, 4> out;
    for (int j = 0; j < 4; ++j)
        out[at(j)] = lead + ShownText(c.CjcEmf[at(j)]);
    return out;
}

void fail(const QString& message)
{
    platform::MsgBox(message, platform::Exclamation);
    // Only records the failure; each caller returns right after calling it.
    CheckOK = 0;
}

} // namespace

CustLinColumns CustLin_Columns()
{
    const TransConfRecord& c = CurConf;
    CustLinColumns col;
    col.showCjc = tableHasCjc(c);
    col.InpGrc = LangCtrlText[75] + QStringLiteral(" (") + DegreeText() + QStringLiteral(")");
    col.CjcTemp = cjcTemperatures();
    col.Emf = shownEmfs(c, QString());
    if (c.LinType == 3)
        col.SenCha = LangCtrlText[100];
    else if (c.LinType == 5)
        col.SenCha = LangCtrlText[110];

    // These three run for every linearisation type, before the early return that leaves other
    // types without range columns.
    Copy_LinPointsToEdit();
    Get_InpUnit();
    Get_OutUnit();
    if (c.LinType != 3 && c.LinType != 5)
        return col;

    // Input column: the engineering range (sensor) or the input range (transmitter) in eighths.
    QString unit;
    if (c.LinType == 3) {
        UnitModel = c.TransType;
        Get_EngUnit(c.EngUnit);
        unit = EngUnitStr;
    } else {
        unit = InpUnitStr;
    }
    col.InpText = QStringLiteral(" ") + LangCtrlText[84] + QStringLiteral(" (") + unit + QStringLiteral(")");
    const double inMin = c.LinType == 3 ? c.EngMin : c.InpMin;
    const double inMax = c.LinType == 3 ? c.EngMax : c.InpMax;
    const bool degF = c.LinType == 3 && IsCustomTcInDegF(c.InpType);
    for (int k = 0; k <= 8; ++k) {
        // The ends take the range values unchanged so they show no rounding; between them each row
        // adds k/8 of the span. Example: 0..200 gives 75 at k = 3.
        double v = k == 0 ? inMin : (k == 8 ? inMax : inMin + (inMax - inMin) * k / 8.0);
        if (degF)
            v = DegCToF(v);
        col.Inp[at(k)] = QStringLiteral(" ") + ShownText(v);
    }

    // Output column: the input range (sensor) or the output range (transmitter), never in degF.
    const float outMin = c.LinType == 3 ? c.InpMin : c.OutMin;
    const float outMax = c.LinType == 3 ? c.InpMax : c.OutMax;
    const QString outUnit = c.LinType == 3 ? InpUnitStr : OutUnitStr;
    col.OutText = QStringLiteral(" ") + LangCtrlText[86] + QStringLiteral(" (") + outUnit + QStringLiteral(")");
    col.Out00 = QStringLiteral(" ") + SingleText(outMin);
    col.Out100 = QStringLiteral(" ") + SingleText(outMax);
    // Only the sensor and transmitter paths reset CheckOK here.
    CheckOK = -1;
    for (int k = 0; k < 7; ++k) {
        // Each stored point is a percentage of the output span, worked in double. Example: 4..20
        // with 50 gives 12.
        const float w = static_cast<float>(static_cast<double>(outMin) +
                                           (static_cast<double>(outMax) - outMin) * c.LinPoints[at(k)] / 100.0);
        col.Out[at(k)] = ShownText(w);
    }
    return col;
}

ViewCustLinTexts ViewCustLin_Texts()
{
    const TransConfRecord& c = TransConf;
    ViewCustLinTexts v;
    // Fixed percentages from 0 to 100 in eighths, written with a decimal comma whatever the
    // locale.
    v.Inp = {QStringLiteral(" 0,0"),  QStringLiteral(" 12,5"), QStringLiteral(" 25,0"),
             QStringLiteral(" 37,5"), QStringLiteral(" 50,0"), QStringLiteral(" 62,5"),
             QStringLiteral(" 75,0"), QStringLiteral(" 87,5"), QStringLiteral(" 100,0")};
    v.Out00 = QStringLiteral(" 0,0");
    v.Out100 = QStringLiteral(" 100,0");
    v.CjcTemp = {QStringLiteral(" 0"), QStringLiteral(" 25"), QStringLiteral(" 50"), QStringLiteral(" 75")};
    // Unlike the editor, the view shows the CJC block for any custom thermocouple, whatever its
    // CJC mode.
    v.showCjc = c.InpType == InpTypeCode::TcCustom;
    for (int k = 0; k < 7; ++k)
        v.Out[at(k)] = QStringLiteral(" ") + ShownText(c.LinPoints[at(k)]);
    v.Emf = shownEmfs(c, QStringLiteral(" "));
    return v;
}

namespace {

// Inclusive bounds for the four EMF boxes in order: -1..3, 0..5, 0..10, 0..15.
constexpr double kEmfLow[4] = {-1, 0, 0, 0};
constexpr double kEmfHigh[4] = {3, 5, 10, 15};

// Parses the entries into CustLinWork; the message of the first bad one when `messages`.
bool parseTable(const CustLinEntries& e, bool messages)
{
    const bool sensor = CurConf.LinType == 3;
    for (int k = 0; k < 7; ++k) {
        // A number beyond a single counts as no number: it could not be stored.
        const std::optional<float> w = Parse_Single(e.Out[at(k)]);
        if (!w) {
            if (messages)
                fail(sensor ? LangErr[101 + k] : LangErr[111]);
            return false;
        }
        // Outputs go to CustLinWork 0..6 and EMFs to 7..10; entries before a bad one are already
        // stored when parsing stops.
        CustLinWork[at(k)] = *w;
    }
    if (!entersEmfs())
        return true;
    for (int j = 0; j < 4; ++j) {
        const std::optional<float> v = Parse_Single(e.Emf[at(j)]);
        if (!v || *v < kEmfLow[j] || *v > kEmfHigh[j]) {
            if (messages)
                fail(LangErr[26 + j]);
            return false;
        }
        CustLinWork[at(7 + j)] = *v;
    }
    return true;
}

float w(int k) { return CustLinWork[at(k)]; }

// Tests A and B both run; then C..G while they pass; then H. False after the first failure.
// above(k) tests output k against output k - 1; stepMsg(k) is its message.
template <class Above, class StepMsg>
bool orderTests(bool a, const QString& msgA, Above above, StepMsg stepMsg, bool h, const QString& msgH)
{
    // B is evaluated before any message, so when A and B both fail both messages appear.
    const bool b = above(1);
    if (!a)
        fail(msgA);
    if (!b)
        fail(stepMsg(1));
    if (!a || !b)
        return false;
    for (int k = 2; k <= 6; ++k)
        if (!above(k)) {
            fail(stepMsg(k));
            return false;
        }
    if (!h) {
        fail(msgH);
        return false;
    }
    return true;
}

} // namespace

void Read_CustLinTable(const CustLinEntries& e)
{
    // Reset first so a failure left from an earlier OK does not block this one.
    CheckOK = -1;
    parseTable(e, true);
}

// Has no reset and no messages, so a bad entry here leaves CheckOK as it was.
void Reread_CustLinTable(const CustLinEntries& e) { parseTable(e, false); }

void Check_CustLinRising()
{
    CheckOK = -1;
    const TransConfRecord& c = CurConf;
    bool tested = false;
    if (c.LinType == 3) {
        // Margins and steps of 1 % of the span; each bound computed in double, compared as a single.
        const double m = 0.01 * (static_cast<double>(c.InpMax) - c.InpMin);
        auto bound = [](double v) { return static_cast<float>(v); };
        if (!orderTests(w(0) >= bound(c.InpMin + m), LangErr[87],
                        [&](int k) { return bound(static_cast<double>(w(k)) - m) >= w(k - 1); },
                        [](int k) { return LangErr[29 + k]; }, w(6) <= bound(c.InpMax - m), LangErr[88]))
            return;
        tested = true;
    } else if (c.LinType == 5 && c.OutMin == 4.0f) {
        if (!orderTests(w(0) > c.OutMin, LangErr[114], [](int k) { return w(k) > w(k - 1); }, [](int) { return LangErr[110]; },
                        w(6) < c.OutMax, LangErr[113]))
            return;
        tested = true;
    } else if (c.LinType == 5 && c.OutMin == 20.0f) {
        if (!orderTests(w(0) < c.OutMin, LangErr[113], [](int k) { return w(k) < w(k - 1); }, [](int) { return LangErr[112]; },
                        w(6) > c.OutMax, LangErr[114]))
            return;
        tested = true;
    }
    // Any other output range of a transmitter linearisation is not tested at all.
    if (!tested || !entersEmfs() || CheckOK != -1)
        return;
    for (int j = 0; j < 3; ++j)
        if (!(w(7 + j) < w(8 + j))) {
            fail(LangErr[36 + j]);
            return;
        }
}

bool Accept_CustLinTable(const CustLinEntries& e)
{
    const int lin = CurConf.LinType;
    if (lin != 3 && lin != 5) {
        // This message is fixed English text, not taken from the language tables.
        platform::MsgBox(QStringLiteral("Must choose either Sensor or Transmitter linearization!"), platform::OkOnly);
        return false;
    }
    Read_CustLinTable(e);
    if (CheckOK == 0)
        return false;
    Check_CustLinRising();
    if (CheckOK == 0)
        return false;
    // For a transmitter, the entries are parsed into CustLinWork once more, silently, before
    // storing.
    if (lin == 5)
        Reread_CustLinTable(e);
    Calc_LinPctFromEdit(lin);
    return true;
}

} // namespace calvex
