/*
 * Turns the live input and output values and the transmitter configuration into what the bar
 * graph, gauge and dial views show: range fractions, percentage and number texts, unit texts,
 * scale labels, fault panels and geometry. The bar and gauge halves check the same fault flags
 * first, so a faulty input never shows a number. The dial half maps a value 0..100 onto a half
 * circle of ticks and labels. No function here keeps state of its own.
 */
#include "views/bar_gauge_logic.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/numeric.h"
#include "core/shared_state.h"
#include "link/live_values.h"
#include "views/live_view_logic.h"

#include <QLocale>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace calvex {

namespace {

// Low isolation counts as a fault only while both the monitor and the alarm flags are non-zero.
bool LowIsolation() { return LiveValues.LowIsoMonitor != 0 && LiveValues.LowIsoAlarm != 0; }

} // namespace

// Not clamped: v 15 on 10..20 gives 0.5, v 25 gives 1.5. A zero or non-finite span, or a
// non-finite v, gives 0.
float Bar_Fraction(double v, double a, double b)
{
    const double span = b - a;
    if (span == 0 || !std::isfinite(span) || !std::isfinite(v))
        return 0;
    return static_cast<float>((v - a) / span);
}

QString Bar_PercentText(float fraction)
{
    // The fraction is taken to a whole percent, so 0.5 gives "50%"; a fraction above 1 gives a
    // percentage above 100.
    const double p = num::RoundHalfUp(100.0 * static_cast<double>(fraction));
    return QString::number(static_cast<long long>(p)) + QStringLiteral("%");
}

double Bar_FillFraction(float fraction)
{
    // The negated comparison also sends NaN to 0; above 1 the bar is drawn full.
    if (!(fraction > 0))
        return 0;
    return fraction > 1 ? 1.0 : static_cast<double>(fraction);
}

// Span 0.5 gives 3 decimals, 5 gives 2, 500 gives 1, 1000 gives 0; the gauge switches to 0
// decimals already at 100.
int Bargraph_InputDecimals(double span)
{
    if (span < 1)
        return 3;
    if (span < 10)
        return 2;
    if (span < 1000)
        return 1;
    return 0;
}

QString Bargraph_InputUnit(const QString& current)
{
    const int inp = TransConf.InpType;
    // RTD-curve inputs take their unit from LinType; an unknown LinType keeps the caller's current
    // unit.
    if (InpTypeCode::IsRtdCurve(inp)) {
        switch (TransConf.LinType) {
        case 0: return DegreeText();
        case 1: return QStringLiteral("mV");
        case 2: return QStringLiteral("Ohm");
        default: return current;
        }
    }
    if (InpTypeCode::IsElectrical(inp))
        return (TransConf.EngUnit <= 17 && TransConf.LinType == 3) ? EngUnitStr : InpUnitStr;
    return DegreeText();
}

BargraphInput Bargraph_Input(const QString& unitText)
{
    const QString head = QStringLiteral(" ") + LangCtrlText[84] + QStringLiteral(":   \r\n    ");
    BargraphInput r;
    const bool fault = LiveValues.InputInvalid != 0 || LiveValues.SensorBroken != 0 || LowIsolation();
    if (!fault) {
        // The coarse-rounded value feeds both the text and the bar, so the two agree.
        const double v = Round_DisplayCoarse(LiveValues.LiveInputValue);
        r.panel = head + NumText(v) + QStringLiteral(" ") + unitText;
        r.fraction = Bar_Fraction(v, LiveValues.LiveInputMin, LiveValues.LiveInputMax);
        return r;
    }
    // Precedence of the fault text: the generic text, replaced by low isolation, replaced in turn
    // by a broken sensor.
    r.panel = head + LangText[119];
    bool alarm = false;
    if (LowIsolation()) {
        r.panel = QStringLiteral(" ") + LangCtrlText[78];
        alarm = true;
    }
    if (LiveValues.SensorBroken != 0) {
        r.panel = QStringLiteral(" ") + LangCtrlText[69];
        alarm = true;
    }
    // With no alarm (an invalid input only), the bar is full when the raw value lies above the
    // minimum, else empty.
    r.fraction = (!alarm && LiveValues.LiveInputValue > LiveValues.LiveInputMin) ? 1.0f : 0.0f;
    return r;
}

QString Bargraph_OutputPanel()
{
    // The output value is narrowed to float before its two decimals are formatted.
    return QStringLiteral(" ") + LangCtrlText[86] + QStringLiteral(": \r\n    ") +
           Format_Decimals(static_cast<double>(static_cast<float>(LiveValues.LiveOutputValue)), 2) +
           QStringLiteral(" ") + OutUnitStr;
}

BargraphLayout Bargraph_Layout(int widthTwips)
{
    BargraphLayout l{};
    // Widths are in twips; anything narrower than kBargraphMinWidth is laid out at that width.
    l.width = widthTwips < kBargraphMinWidth ? kBargraphMinWidth : widthTwips;
    l.barWidth = l.width - kBarLeft - 200;
    l.endX = kBarLeft + l.barWidth;
    l.maxLabelLeft = l.endX - kScaleLabelWidth + 20;
    l.panelLeft = l.width - 1710;
    return l;
}

// ---- gauge ------------------------------------------------------------------------------------

int Gauge_InputDecimals(double span)
{
    if (span < 1)
        return 3;
    if (span < 10)
        return 2;
    if (span < 100)
        return 1;
    return 0;
}

QStringList Gauge_InputLabels(double min, double max)
{
    const int d = Gauge_InputDecimals(std::fabs(max - min));
    QStringList labels;
    // Labels at the quarters of the range: 0..10 gives five labels at 0, 2.5, 5, 7.5 and 10 with 1
    // decimal.
    for (int k = 0; k <= 4; ++k)
        labels << Format_Decimals(k == 0 ? min : min + k / 4.0 * (max - min), d);
    return labels;
}

QStringList Gauge_OutputLabels(double min, double max)
{
    QStringList labels;
    for (int k = 0; k <= 4; ++k) {
        // Both ends take min and max exactly, so no arithmetic error shows on the end labels.
        const double v = k == 0 ? min : (k == 4 ? max : min + k / 4.0 * (max - min));
        labels << Fixed_Text(v, 1);
    }
    return labels;
}

float Gauge_Needle(double v, double a, double b)
{
    const double span = b - a;
    float f = 0;
    if (span != 0 && std::isfinite(span) && std::isfinite(v))
        f = static_cast<float>(v - a) / static_cast<float>(span);
    if (!(f >= 0))
        f = 0;
    if (f > 1)
        f = 1;
    // The clamped fraction maps to 10..90 of 100, keeping the needle off the dial's ends: 0 gives
    // 10, 0.5 gives 50, 1 gives 90.
    return (f * 0.8f + 0.1f) * 100.0f;
}

QString Gauge_InputUnit(const QString& current)
{
    const int inp = TransConf.InpType;
    if (InpTypeCode::IsRtdCurve(inp)) {
        switch (TransConf.LinType) {
        case 0: return DegreeText();
        case 1: return QStringLiteral("mV");
        case 2: return QStringLiteral("Ohm");
        default: return current;
        }
    }
    if (InpTypeCode::IsElectrical(inp)) {
        // Unlike the bar graph, an electrical input with LinType other than 3 keeps the caller's
        // current unit.
        if (TransConf.EngUnit > 17)
            return InpUnitStr;
        return TransConf.LinType == 3 ? EngUnitStr : current;
    }
    return DegreeText();
}

bool Gauge_Fault() { return LiveValues.SensorBroken != 0 || LiveValues.InputInvalid != 0 || LowIsolation(); }

QString Gauge_FaultText()
{
    QString text = LangText[119];
    if (LowIsolation())
        text = QStringLiteral(" ") + LangCtrlText[78];
    if (LiveValues.SensorBroken != 0)
        text = QStringLiteral(" ") + LangCtrlText[69];
    return text;
}

// ---- dial -------------------------------------------------------------------------------------

namespace {
constexpr double kLongTickInner = 0.80;  // of the radius
constexpr double kShortTickInner = 0.88;
constexpr double kTickOuter = 0.96;
constexpr double kLabelGap = 3;          // pixels between a label and the ticks' inner ends

// Value 0 lies at 180 degrees (left), 50 straight up, 100 at 0 degrees (right).
double valueAngle(int value) { return qDegreesToRadians(180.0 - value * 1.8); }
} // namespace

DialGeometry Dial_Geometry(double width, double height)
{
    DialGeometry g;
    g.centre = QPointF(width / 2.0, height * 0.88);
    // The radius fits both half the width and 85% of the height, less a 4-pixel margin, and is
    // never negative.
    g.radius = std::max(0.0, std::min(width / 2.0, height * 0.85) - 4);
    return g;
}

bool Dial_LongTick(int value) { return value % 20 == 10; }

QLineF Dial_Tick(const DialGeometry& g, int value)
{
    const double a = valueAngle(value);
    const double inner = g.radius * (Dial_LongTick(value) ? kLongTickInner : kShortTickInner);
    const double outer = g.radius * kTickOuter;
    // Sine is subtracted because screen y grows downward.
    return QLineF(g.centre.x() + inner * std::cos(a), g.centre.y() - inner * std::sin(a),
                  g.centre.x() + outer * std::cos(a), g.centre.y() - outer * std::sin(a));
}

QRectF Dial_LabelRect(const DialGeometry& g, int value, double width, double height)
{
    // The farthest corner of a w x h box centred at distance d on the ray (ux, uy) lies at
    // (d|ux| + w/2, d|uy| + h/2) from the centre: d is the largest distance that keeps it
    // inside the circle the ticks start from.
    const double a = valueAngle(value);
    const double ux = std::cos(a), uy = std::sin(a);
    const double limit = std::max(0.0, g.radius * kLongTickInner - kLabelGap);
    const double b = width * std::fabs(ux) + height * std::fabs(uy);
    const double c = (width * width + height * height) / 4.0 - limit * limit;
    const double disc = b * b - 4.0 * c;
    // With no positive root the label sits at the centre. Example: value 0, limit 100, a 20 x 10
    // box gives b 20, c -9875, d about 89.9.
    const double d = disc > 0 ? std::max(0.0, (-b + std::sqrt(disc)) / 2.0) : 0.0;
    const QPointF mid(g.centre.x() + d * ux, g.centre.y() - d * uy);
    return QRectF(mid.x() - width / 2.0, mid.y() - height / 2.0, width, height);
}

QColor Color_FromBgr(std::uint32_t c)
{
    // The low byte is red, the next green, the third blue; the top byte is ignored, so 0x0000FF is
    // pure red.
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c >> 16 & 0xFF));
}

} // namespace calvex
