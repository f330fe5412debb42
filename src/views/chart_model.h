// The chart recorder without its window: the settings the settings dialog hands over, the
// segment buffers with their growth and scrolling, one sample with its interpolated segments,
// the texts of the last-values panel, the drawing of a window of 100 segments as line end points
// and labels, the axis labels, and the lines of the log file.
#pragma once

#include <QDateTime>
#include <QLineF>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace calvex {

// Chart recorder settings, written by the settings dialog's OK and read by the chart.
extern QString LogFileName;
extern bool LogInput;
extern bool LogOutput;
extern std::int16_t LogInterval;   // seconds
extern QString PaperSpeed;          // "0" Slow, "1" Medium, "2" Fast
extern std::int16_t LogAppend;      // -1 append, 0 overwrite once at the chart's opening
// 0 while the chart recorder is loaded, -1 once it has closed.
extern std::int16_t ChartStopped;
void Reset_ChartSettings();

// Segments per sample of a paper speed ("0", "1", "2"): 1, 5, 10.
int SegmentsPerSample(const QString& paperSpeed);
// The name of the speed of a segment count: "Slow", "Medium", "Fast".
QString PaperSpeedName(int segmentsPerSample);

// The longest sample interval both chart dialogs accept, in seconds, and its message.
constexpr double kMaxLogInterval = 3600;
constexpr int kLogIntervalTooLongText = 240; // LangText

// One sample's readings as the chart takes them.
struct ChartReading {
    double input = 0;     // LiveInputValue; the sample leaves it zeroed on a fault and clamped
    double output = 0;    // LiveOutputValue
    bool sensorBroken = false;
    bool lowIsolation = false; // low isolation under monitoring
    QString timeStamp;         // time of day, CR LF, date
};

struct ChartScroll {
    bool enabled = false;        // Scroll1, Cmd_Left, Cmd_Right
    std::int32_t maximum = 32767;
    std::int32_t value = 32767;
    std::int32_t largeChange = 1;
};

class ChartModel {
public:
    float YMax = 0;
    float YMin = 0;
    int NoOfSegPerSamp = 5;
    // Entries numbered from 1 (entry 0 unused).
    std::vector<float> InBuf{0.0f};
    std::vector<float> OutBuf{0.0f};
    std::vector<QString> TimeBuf{QString()};
    std::int32_t SegCount = 0;
    std::int32_t BufCapacity = 0;
    float LastIn = 0;
    float LastOut = 0;
    QString ChartUnit;
    ChartScroll Scroll;

    // Starts a new chart from the set-up reading.
    void Start(double input, double output);
    // Takes one sample: stores NoOfSegPerSamp segments and gives the window ends to redraw, in
    // order (none while the user has scrolled back). The reading's input comes back zeroed on a
    // fault and clamped into the axis; `outOfRange` tells whether it lay beyond the 0.5 % band.
    struct SampleResult {
        std::vector<std::int32_t> redraw;
        bool outOfRange = false;
        QString valueText; // the input as the panel shows it
    };
    SampleResult Sample(ChartReading& reading);
    // The user moved the scroll bar.
    void ScrollTo(std::int32_t value);
};

// The last-values panel after a sample.
QString Chart_LastValuesText(const ChartModel::SampleResult& r, const ChartReading& reading, const QString& chartUnit,
                             const QString& outUnit, bool logInput, bool logOutput);

// The window of 100 segments ending at an entry, as the chart area draws it.
struct ChartSegment {
    bool visible = false;
    QLineF line;
};
struct ChartFrame {
    std::array<ChartSegment, 100> in{};
    std::array<ChartSegment, 100> out{};
    std::array<QString, 6> timeLabels{};
    std::array<bool, 6> timeVisible{};
};
constexpr double kChartWidth = 8205;
constexpr double kChartHeight = 4215;
// `previous` holds the time labels of the previous drawing (a label keeps its text until its
// segment is reached again).
ChartFrame Chart_Frame(const ChartModel& m, std::int32_t index, double outMin, double outMax, bool logInput,
                       bool logOutput, double width = kChartWidth, double height = kChartHeight,
                       const std::array<QString, 6>& previous = {});
// The height of a value on an axis; an axis without span draws on the bottom line.
double Chart_Y(double value, double min, double max, double height);

// The 11 labels of the input axis and of the output axis (bottom first).
QStringList Chart_InputAxisLabels(float yMin, float yMax);
QStringList Chart_OutputAxisLabels(double outMin, double outMax);

// ---- log file ---------------------------------------------------------------------------------
// The two header lines of an opening (CR LF ended).
QString ChartLog_Header(bool logInput, bool logOutput);
// One sample's line.
QString ChartLog_Line(const QString& time, const ChartReading& reading, bool logInput, bool logOutput);
// Appends text to the log file in Windows-1252 (creating it); an error text when it failed.
std::optional<QString> ChartLog_Append(const QString& path, const QString& text);
// Empties the file (Overwrite); an error text when it failed.
std::optional<QString> ChartLog_Truncate(const QString& path);

// ---- settings dialog --------------------------------------------------------------------------
// The proposed log-file name: a folder and MMDDhhmm.LOG.
QString ChartLog_DefaultName(const QString& folder, const QDateTime& now);
// A name chosen in the file dialog: ".log" appended unless it ends in ".LOG" in any case.
QString ChartLog_WithExtension(const QString& name);
// The interval entry of both dialogs: the message of the first failed check, or the value.
struct IntervalCheck {
    bool ok = false;
    QString message;
    double seconds = 0;
};
IntervalCheck Check_LogInterval(const QString& entry);

} // namespace calvex
