// What the bar-graph and gauge views compute without a window: fractions and their percentage
// text, the fault rule of the input, the scale labels, the needle position and the bar-graph's
// layout in twips.
#pragma once

#include <QColor>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace calvex {

// ---- bar graph --------------------------------------------------------------------------------
// (v - a) / (b - a); a scale without span gives 0 (an empty bar showing "0%").
float Bar_Fraction(double v, double a, double b);
// Int(100 f + 0.5) & "%", not held to 0..100.
QString Bar_PercentText(float fraction);
// The part of the bar that is filled, 0..1.
double Bar_FillFraction(float fraction);
// Decimals of the bar graph's input scale labels by span: 3 below 1, 2 below 10, 1 below 1000,
// else 0.
int Bargraph_InputDecimals(double span);
// The input panel's text and bar fraction.
struct BargraphInput {
    QString panel;
    float fraction = 0;
};
// `unitText` is the view's input unit text.
BargraphInput Bargraph_Input(const QString& unitText);
QString Bargraph_OutputPanel();
// The view's input unit text by input type and linearisation (`current` where the rule keeps it).
QString Bargraph_InputUnit(const QString& current);

struct BargraphLayout {
    int width;        // the window, at least 4000
    int barWidth;     // both bars
    int endX;         // the end marks
    int maxLabelLeft; // Lbl_InMax, Lbl_OutMax
    int panelLeft;    // SSPanel1 at its usual width (a wider text widens it to the left)
};
constexpr int kBargraphHeight = 3015;
constexpr int kBargraphMinWidth = 4000;
constexpr int kBarLeft = 2310;
constexpr int kScaleLabelWidth = 645;
BargraphLayout Bargraph_Layout(int widthTwips);

// ---- gauge ------------------------------------------------------------------------------------
// Decimals of the gauge's input scale labels: 3 below 1, 2 below 10, 1 below 100, else 0.
int Gauge_InputDecimals(double span);
// The five labels of the input scale at 0, 25, 50, 75 and 100 %.
QStringList Gauge_InputLabels(double min, double max);
// The five labels of the output scale, "0.0".
QStringList Gauge_OutputLabels(double min, double max);
// The needle on the dial's 0..100 scale: the range's bottom at 10, its top at 90; a range
// without span puts it at 10.
float Gauge_Needle(double v, double a, double b);
// The gauge's input unit text (`current` where the rule keeps it).
QString Gauge_InputUnit(const QString& current);
// The fault state: sensor break, an invalid input, or a low isolation under monitoring.
bool Gauge_Fault();
// Label1 in the fault state.
QString Gauge_FaultText();

// The dial drawn in a widget of the given size: a half circle whose centre sits near the bottom,
// 0 at the left, 100 at the right; ticks every 5, long ones at 10, 30, 50, 70, 90.
struct DialGeometry {
    QPointF centre;
    double radius = 0;
};
DialGeometry Dial_Geometry(double width, double height);
// The tick of a value (a multiple of 5), from its inner to its outer end.
QLineF Dial_Tick(const DialGeometry& g, int value);
bool Dial_LongTick(int value);
// Where a scale label of the given size stands for a value: centred on the value's ray, as far
// out as it can go while staying clear inside the ticks.
QRectF Dial_LabelRect(const DialGeometry& g, int value, double width, double height);

// A colour of the 0x00BBGGRR form.
QColor Color_FromBgr(std::uint32_t bgr);
constexpr std::uint32_t kLiveColour = 255;
constexpr std::uint32_t kFaultColour = 8421504;

} // namespace calvex
