/*
 * Keeps the strip chart's samples and turns them into drawing and log output. The chart settings
 * are plain globals that Reset_ChartSettings returns to their defaults. ChartModel::Start seeds
 * the 1-based buffers with the last readings. Each Sample then splits the step to a new reading
 * into NoOfSegPerSamp interpolated segments, grows the buffers, and updates the scroll state and
 * the list of segments to redraw. Chart_Frame takes the buffers and a scroll index and returns up
 * to 100 line segments and six time labels. The ChartLog functions build and write the log text,
 * encoded as cp1252.
 */
#include "views/chart_model.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/numeric.h"
#include "core/shared_state.h"
#include "platform/cp1252.h"
#include "views/live_view_logic.h"

#include <QDir>
#include <QFile>
#include <cmath>

namespace calvex {

QString LogFileName;
bool LogInput = true;
bool LogOutput = true;
std::int16_t LogInterval = 5;
QString PaperSpeed = QStringLiteral("1");
std::int16_t LogAppend = -1;
std::int16_t ChartStopped = -1;

void Reset_ChartSettings()
{
    LogFileName.clear();
    LogInput = true;
    LogOutput = true;
    LogInterval = 5;
    PaperSpeed = QStringLiteral("1");
    LogAppend = -1;
    ChartStopped = -1;
}

// "0" gives 1 segment a sample and "2" gives 10. Any other text, including the default "1", gives
// 5.
int SegmentsPerSample(const QString& paperSpeed)
{
    if (paperSpeed == QLatin1String("0"))
        return 1;
    if (paperSpeed == QLatin1String("2"))
        return 10;
    return 5;
}

QString PaperSpeedName(int segmentsPerSample)
{
    switch (segmentsPerSample) {
    case 1: return LangText[87];
    case 10: return LangText[89];
    // Any count other than 1 or 10 gets the middle speed's name, which matches SegmentsPerSample's
    // fallback of 5.
    default: return LangText[88];
    }
}

// ---- buffers and samples ----------------------------------------------------------------------

void ChartModel::Start(double input, double output)
{
    // Entry 0 is never drawn, because segments are numbered from 1. BufCapacity 0 makes the first
    // Sample allocate.
    InBuf.assign(1, 0.0f);
    OutBuf.assign(1, 0.0f);
    TimeBuf.assign(1, QString());
    SegCount = 0;
    BufCapacity = 0;
    Scroll = ChartScroll{};
    // The first sample interpolates from these values.
    LastIn = static_cast<float>(input);
    LastOut = static_cast<float>(output);
}

ChartModel::SampleResult ChartModel::Sample(ChartReading& reading)
{
    SampleResult r;
    // Growth: more than 20 entries free before every sample, which adds at most 10.
    if (BufCapacity == 0 || BufCapacity - SegCount <= 20) {
        BufCapacity += 500;
        // Capacity + 1 entries, because index 0 is unused. The first sample gives 501 entries.
        InBuf.resize(static_cast<std::size_t>(BufCapacity) + 1, 0.0f);
        OutBuf.resize(static_cast<std::size_t>(BufCapacity) + 1, 0.0f);
        TimeBuf.resize(static_cast<std::size_t>(BufCapacity) + 1);
    }
    // A count of zero or less still gives one segment.
    const int n = NoOfSegPerSamp < 1 ? 1 : NoOfSegPerSamp;
    for (int i = 1; i <= n; ++i) {
        ++SegCount;
        // A fault changes the caller's reading to 0. Both the chart and the text then show 0.
        if (reading.sensorBroken || reading.lowIsolation)
            reading.input = 0;
        const float d = static_cast<float>(reading.input - LastIn);
        const float e = static_cast<float>(reading.output - LastOut);
        const auto at = static_cast<std::size_t>(SegCount);
        // The segments end evenly spaced at the new reading. From 0 to 10 with n = 5 they are 2,
        // 4, 6, 8 and 10.
        InBuf[at] = static_cast<float>(LastIn + static_cast<double>(i) * d / n);
        OutBuf[at] = static_cast<float>(static_cast<double>(i) * e / n + LastOut);
        TimeBuf[at] = reading.timeStamp;
        // Until 100 segments exist, the window fills and every new segment is redrawn.
        if (SegCount < 100) {
            r.redraw.push_back(SegCount);
        } else if (SegCount == 100) {
            Scroll.enabled = true;
            Scroll.maximum = 100;
            Scroll.value = std::min(Scroll.value, Scroll.maximum);
            r.redraw.push_back(100);
        } else {
            Scroll.maximum = SegCount;
            // A page step is about a tenth of the length: 125 segments gives RoundHalfEven(12.5) =
            // 12, plus 1 = 13.
            Scroll.largeChange = static_cast<std::int32_t>(num::RoundHalfEven(SegCount / 10.0)) + 1;
            // The view follows new data only while it sits on the newest segment. A user who has
            // scrolled back stays put, and nothing is redrawn.
            if (Scroll.value == SegCount - 1) {
                Scroll.value = SegCount;
                r.redraw.push_back(SegCount);
            }
        }
        // The out-of-range test allows 0.5 % of the span. With YMin 0 and YMax 100, a reading of
        // 100.4 is still in range.
        const double band = 0.005 * (static_cast<double>(YMax) - YMin);
        r.outOfRange = reading.input > YMax + band || reading.input < YMin - band;
    }
    const float asSingle = static_cast<float>(reading.input);
    // After the segments are stored, the reading is clamped to the axis. The text then shows the
    // limit with no decimals.
    if (asSingle > YMax) {
        reading.input = YMax;
        r.valueText = Fixed_Text(YMax, 0);
    } else if (asSingle < YMin) {
        reading.input = YMin;
        r.valueText = Fixed_Text(YMin, 0);
    } else {
        r.valueText = NumText(Round_Display(reading.input));
    }
    // The next sample starts from the clamped input.
    LastIn = static_cast<float>(reading.input);
    LastOut = static_cast<float>(reading.output);
    return r;
}

void ChartModel::ScrollTo(std::int32_t value)
{
    Scroll.value = std::clamp(value, 0, Scroll.maximum);
}

QString Chart_LastValuesText(const ChartModel::SampleResult& r, const ChartReading& reading, const QString& chartUnit,
                             const QString& outUnit, bool logInput, bool logOutput)
{
    const QString in = QStringLiteral(" ") + LangText[117] + QStringLiteral(" ");
    const QString out = QStringLiteral(" ") + LangText[118] + QStringLiteral(" ") + Fixed_Text(reading.output, 1) +
                        QStringLiteral(" ") + outUnit;
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    if (logInput && logOutput) {
        // An out-of-range input shows LangText[119] only when both values are logged. With the
        // input alone, the clamped value text is shown.
        text = (r.outOfRange ? in + LangText[119] : in + r.valueText + QStringLiteral(" ") + chartUnit) + crlf + out;
    } else if (logInput) {
        text = in + r.valueText + QStringLiteral(" ") + chartUnit;
    } else {
        text = out;
    }
    if (logInput) {
        std::optional<QString> fault;
        if (reading.lowIsolation)
            fault = LangCtrlText[78];
        // Checked after low isolation, so a sensor break wins when both are set.
        if (reading.sensorBroken)
            fault = LangCtrlText[69];
        if (fault)
            text = logOutput ? QStringLiteral(" ") + *fault + crlf + out : QStringLiteral(" ") + *fault;
    }
    return text;
}

// ---- drawing ----------------------------------------------------------------------------------

double Chart_Y(double value, double min, double max, double height)
{
    const float span = static_cast<float>(max - min);
    // A zero or non-finite span puts every point at the bottom edge.
    if (span == 0 || !std::isfinite(span))
        return height;
    const float h = static_cast<float>(height);
    // min maps to the bottom and max to the top. With 0..100 on a height of 200, a value of 25
    // gives 200 - 50 = 150.
    return static_cast<double>(h - h * static_cast<float>(value - min) / span);
}

ChartFrame Chart_Frame(const ChartModel& m, std::int32_t index, double outMin, double outMax, bool logInput,
                       bool logOutput, double width, double height, const std::array<QString, 6>& previous)
{
    ChartFrame f;
    f.timeLabels = previous;
    // An index outside 1..SegCount returns the previous labels and no segments.
    if (index < 1 || index > m.SegCount)
        return f;
    // Index values below 1 read entry 1.
    auto entry = [&](std::int32_t i) { return static_cast<std::size_t>(i < 1 ? 1 : i); };
    f.timeLabels[0] = m.TimeBuf[entry(index)];
    f.timeVisible[0] = true;
    // Below 100 segments, one extra label shows per 20 segments. Index 45 shows labels 1 and 2.
    const int shownLabels = index >= 100 ? 5 : static_cast<int>(index / 20);
    for (int k = 1; k <= 5; ++k)
        f.timeVisible[static_cast<std::size_t>(k)] = k <= shownLabels;
    const int segments = index >= 100 ? 100 : static_cast<int>(index);
    for (int c = 0; c < segments; ++c) {
        // Segment c spans a hundredth of the width, counted leftward from the right edge. The
        // newest point is always at the right.
        const double x2 = width * (100 - c) / 100.0;
        const double x1 = index == 1 ? 0.99 * width : x2 - 0.01 * width;
        const std::int32_t right = index - c;
        // The oldest segment of a window that is not yet full is drawn flat at entry 1.
        const bool flat = index <= 100 && c == index - 1;
        const std::int32_t left = flat ? right : right - 1;
        if (logInput) {
            f.in[static_cast<std::size_t>(c)] = {
                true, QLineF(x1, Chart_Y(m.InBuf[entry(left)], m.YMin, m.YMax, height), x2,
                             Chart_Y(m.InBuf[entry(right)], m.YMin, m.YMax, height))};
        }
        if (logOutput) {
            f.out[static_cast<std::size_t>(c)] = {
                true, QLineF(x1, Chart_Y(m.OutBuf[entry(left)], outMin, outMax, height), x2,
                             Chart_Y(m.OutBuf[entry(right)], outMin, outMax, height))};
        }
        for (int k = 1; k <= 5; ++k) {
            // Label k takes the time 20k - 1 segments back from the newest, at x = (80 - 20(k-1))
            // % of the width.
            if (c == 20 * k - 1)
                f.timeLabels[static_cast<std::size_t>(k)] = m.TimeBuf[entry(index - c)];
        }
    }
    return f;
}

QStringList Chart_InputAxisLabels(float yMin, float yMax)
{
    const float span = std::fabs(yMax - yMin);
    // Span under 10 gives 2 decimals, under 100 gives 1, otherwise 0. The eleven labels step by
    // tenths of the span, calculated in float.
    const int decimals = span < 10 ? 2 : (span < 100 ? 1 : 0);
    QStringList labels;
    for (int k = 0; k <= 10; ++k) {
        const float f = static_cast<float>(k) / 10.0f;
        labels << Fixed_Text(static_cast<float>(yMin + f * (yMax - yMin)), decimals);
    }
    return labels;
}

QStringList Chart_OutputAxisLabels(double outMin, double outMax)
{
    QStringList labels;
    for (int k = 0; k <= 10; ++k) {
        const double f = k / 10.0;
        labels << Fixed_Text(static_cast<float>(Round_Display(outMin + f * (outMax - outMin))), 1);
    }
    return labels;
}

// ---- log file ---------------------------------------------------------------------------------

QString ChartLog_Header(bool logInput, bool logOutput)
{
    const QString tab = QStringLiteral("\t");
    QString text = LangCtrlText[3] + QStringLiteral(": ") + TransConf.TagNo.shown() + QStringLiteral("\r\n");
    text += LangText[185] + tab;
    if (logInput)
        text += LangCtrlText[84] + tab;
    if (logOutput)
        text += LangCtrlText[86] + tab;
    // Each heading ends with a tab, and so does the line before the CRLF.
    return text + QStringLiteral("\r\n");
}

QString ChartLog_Line(const QString& time, const ChartReading& reading, bool logInput, bool logOutput)
{
    const QString tab = QStringLiteral("\t");
    QString text = time + tab;
    if (logInput) {
        QString input = Fixed_Text(reading.input, 3);
        // Fault words replace the input only when the output is logged too. A sensor break wins
        // over low isolation.
        if (logOutput && reading.sensorBroken)
            input = LangCtrlText[69];
        else if (logOutput && reading.lowIsolation)
            input = LangCtrlText[78];
        text += input + tab;
    }
    if (logOutput)
        text += Fixed_Text(reading.output, 3) + tab;
    return text + QStringLiteral("\r\n");
}

std::optional<QString> ChartLog_Append(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return file.errorString();
    const QByteArray bytes = cp1252::Encode(text);
    // A short write counts as a failure. The error is checked again after close, which flushes the
    // file.
    if (file.write(bytes) != bytes.size())
        return file.errorString();
    file.close();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return std::nullopt;
}

std::optional<QString> ChartLog_Truncate(const QString& path)
{
    QFile file(path);
    // Opening with Truncate empties the file. The file closes when it goes out of scope.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return file.errorString();
    return std::nullopt;
}

QString ChartLog_DefaultName(const QString& folder, const QDateTime& now)
{
    // Eight digits for month, day, hour and minute, followed by ".LOG". A blank folder gives the
    // bare name.
    const QString name = now.toString(QStringLiteral("MMddHHmm")) + QStringLiteral(".LOG");
    const QString dir = folder.trimmed();
    return dir.isEmpty() ? name : QDir(dir).filePath(name);
}

QString ChartLog_WithExtension(const QString& name)
{
    // Any case of ".log" is kept as it is. Otherwise the lowercase ".log" is added.
    if (name.right(4).toUpper() == QLatin1String(".LOG"))
        return name;
    return name + QStringLiteral(".log");
}

IntervalCheck Check_LogInterval(const QString& entry)
{
    const std::optional<double> value = Parse_Number(entry);
    if (!value)
        return {false, LangText[22], 0};
    // Checked as float, and the float is returned. The limits are 3 seconds and kMaxLogInterval.
    const float seconds = static_cast<float>(*value);
    if (seconds < 3)
        return {false, LangText[91], 0};
    if (seconds > kMaxLogInterval)
        return {false, LangText[kLogIntervalTooLongText], 0};
    return {true, QString(), static_cast<double>(seconds)};
}

} // namespace calvex
