/*
 * Tests ChartModel's sampling into segment buffers, the growth of those buffers, how the scroll
 * bar follows new segments, out-of-range and fault readings, and frame building, then the log's
 * line formats, its file writes and the settings checks. The fixture fixes a 0..100 input axis and
 * the C locale. Its sample helper stamps each reading with the next number of a counter, keeps it
 * in `last` and hands that same object to Sample, so a test can read back what Sample changed in
 * the reading.
 */
#include "core/default_texts.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "platform/cp1252.h"
#include "views/chart_model.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace calvex;

namespace {

class Chart : public testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        Init_Edition();
        Set_DefaultTexts();
        m.YMin = 0;
        m.YMax = 100;
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // Sample gets `last` itself rather than the local copy because it can rewrite the reading (a
    // clamped or zeroed input). The time stamps "1", "2", … are all distinct, so a frame's time
    // labels can be matched to TimeBuf entries.
    ChartModel::SampleResult sample(double input, double output = 12)
    {
        ChartReading r;
        r.input = input;
        r.output = output;
        r.timeStamp = QString::number(++clock);
        last = r;
        return m.Sample(last);
    }
    ChartModel m;
    ChartReading last;
    int clock = 0;
};

} // namespace

// After Start(10, 4), one segment per sample stores the reading in segment 1 and redraws only that
// segment. At ten per sample the reading 30/14 fills segments 2..11 on a straight line from 10/4,
// segment k getting 10 + (k - 1) × 20 / 10, and the last of them is the reading itself.
TEST_F(Chart, SlowStoresOneSegmentFastTenEndingOnTheReading)
{
    m.NoOfSegPerSamp = 1;
    m.Start(10, 4);
    auto r = sample(10, 4);
    EXPECT_EQ(m.SegCount, 1);
    EXPECT_EQ(r.redraw, std::vector<std::int32_t>{1});
    m.NoOfSegPerSamp = 10;
    r = sample(30, 14);
    EXPECT_EQ(m.SegCount, 11);
    EXPECT_EQ(r.redraw.size(), 10u);
    EXPECT_FLOAT_EQ(m.InBuf[2], 12);   // 10 + 1 x 20 / 10
    EXPECT_FLOAT_EQ(m.InBuf[11], 30);  // the last one is the reading
    EXPECT_FLOAT_EQ(m.OutBuf[11], 14);
    EXPECT_FLOAT_EQ(m.OutBuf[2], 5);   // 1 x 10 / 10 + 4
}

// 480 samples at one segment each leave 20 of 500 entries free. A sample at ten segments then
// grows the capacity to 1000 before it stores. After 200 more samples (2000 segments) more than
// ten entries are still free, so growth stays ahead of a whole sample.
TEST_F(Chart, BuffersGrowAheadAlsoAfterASpeedChange)
{
    m.NoOfSegPerSamp = 1;
    m.Start(0, 0);
    for (int i = 0; i < 480; ++i)
        sample(1);
    EXPECT_EQ(m.BufCapacity, 500);
    m.NoOfSegPerSamp = 10;
    sample(1); // 20 entries free: grows before storing
    EXPECT_EQ(m.BufCapacity, 1000);
    for (int i = 0; i < 200; ++i)
        sample(1);
    EXPECT_GT(m.BufCapacity - m.SegCount, 10);
    // Segments are indexed up to BufCapacity itself (the first sample lands in segment 1), so each
    // vector holds one entry more than the capacity.
    EXPECT_EQ(m.InBuf.size(), static_cast<std::size_t>(m.BufCapacity) + 1);
}

// Scrolling turns on with the 100th segment. While the value sits at the maximum it follows each
// new segment. largeChange is SegCount / 10, rounded half to even, plus 1.
TEST_F(Chart, ScrollingStartsAtSegment100AndFollowsOnlyFromTheEnd)
{
    m.NoOfSegPerSamp = 1;
    m.Start(0, 0);
    for (int i = 0; i < 99; ++i)
        sample(1);
    EXPECT_FALSE(m.Scroll.enabled);
    sample(1);
    EXPECT_TRUE(m.Scroll.enabled);
    EXPECT_EQ(m.Scroll.maximum, 100);
    for (int i = 0; i < 5; ++i)
        sample(1);
    EXPECT_EQ(m.Scroll.value, 105);
    EXPECT_EQ(m.Scroll.largeChange, 11); // 10.5 to even 10, + 1
    // Dragged back: stored but the window stays.
    m.ScrollTo(50);
    auto r = sample(1);
    EXPECT_TRUE(r.redraw.empty());
    EXPECT_EQ(m.Scroll.maximum, 106);
    EXPECT_EQ(m.Scroll.value, 50);
    // Back at the end: follows again at the next segment.
    m.ScrollTo(106);
    r = sample(1);
    EXPECT_EQ(r.redraw, std::vector<std::int32_t>{107});
    for (int i = 0; i < 8; ++i)
        sample(1);
    EXPECT_EQ(m.Scroll.largeChange, 13); // 115: 11.5 to even 12, + 1
}

// After Start(50, 12), 100.5 still counts as in range here: its text is clamped to "100" and
// Sample writes 100 back into the reading. 100.6 is out of range; with both lines shown the input
// line carries LangText[119] and the output line follows after a CRLF.
TEST_F(Chart, OutOfRangeBandClampAndFaults)
{
    m.NoOfSegPerSamp = 1;
    m.Start(50, 12);
    auto r = sample(100.5); // exactly on the band's edge: in range, clamped text
    EXPECT_FALSE(r.outOfRange);
    EXPECT_EQ(r.valueText, "100");
    EXPECT_DOUBLE_EQ(last.input, 100);
    r = sample(100.6);
    EXPECT_TRUE(r.outOfRange);
    EXPECT_EQ(Chart_LastValuesText(r, last, "°C", "mA", true, true),
              " " + LangText[117] + " " + LangText[119] + "\r\n " + LangText[118] + " 12.0 mA");
    // Input alone: the axis end.
    EXPECT_EQ(Chart_LastValuesText(r, last, "°C", "mA", true, false), " " + LangText[117] + " 100 °C");
    r = sample(23.4567);
    // In-range values print with three decimals: 23.4567 becomes "23.457".
    EXPECT_EQ(r.valueText, "23.457");
    // A sensor break zeroes the input and names itself.
    ChartReading broken;
    broken.input = 40;
    broken.output = 3.6;
    broken.sensorBroken = true;
    r = m.Sample(broken);
    EXPECT_EQ(broken.input, 0);
    EXPECT_EQ(m.InBuf[static_cast<std::size_t>(m.SegCount)], 0.0f);
    EXPECT_EQ(Chart_LastValuesText(r, broken, "°C", "mA", true, true),
              " " + LangCtrlText[69] + "\r\n " + LangText[118] + " 3.6 mA");
}

// 250 samples (values 1..99 wrapping at 100) fill the buffers. A window of one segment shows only
// in[0], a flat line over the last hundredth of the width, and one time label. A window of 37
// shows in[0..36], takes its second time label from TimeBuf[18] and draws its oldest segment flat.
TEST_F(Chart, WindowsOfOneThirtySevenAndTwoHundredFifty)
{
    m.NoOfSegPerSamp = 1;
    m.Start(0, 4);
    for (int i = 1; i <= 250; ++i)
        sample(i % 100, 12);
    ChartFrame f = Chart_Frame(m, 1, 4, 20, true, true);
    EXPECT_TRUE(f.in[0].visible);
    EXPECT_FALSE(f.in[1].visible);
    EXPECT_DOUBLE_EQ(f.in[0].line.x1(), 0.99 * kChartWidth);
    EXPECT_DOUBLE_EQ(f.in[0].line.x2(), kChartWidth);
    EXPECT_DOUBLE_EQ(f.in[0].line.y1(), f.in[0].line.y2());
    EXPECT_TRUE(f.timeVisible[0]);
    EXPECT_FALSE(f.timeVisible[1]);

    f = Chart_Frame(m, 37, 4, 20, true, true);
    EXPECT_TRUE(f.in[36].visible);
    EXPECT_FALSE(f.in[37].visible);
    EXPECT_TRUE(f.timeVisible[1]);
    EXPECT_FALSE(f.timeVisible[2]);
    EXPECT_EQ(f.timeLabels[1], m.TimeBuf[18]);
    EXPECT_DOUBLE_EQ(f.in[36].line.y1(), f.in[36].line.y2()); // the oldest segment is flat

    // With a window of 250, six time labels are shown: the newest segment, then 231 and every 20
    // segments back to 151. The frame has at least 100 input slots, and with the output switched
    // off its lines are hidden.
    f = Chart_Frame(m, 250, 4, 20, true, false);
    const int expected[6] = {250, 231, 211, 191, 171, 151};
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(f.timeVisible[static_cast<std::size_t>(k)]);
        EXPECT_EQ(f.timeLabels[static_cast<std::size_t>(k)], m.TimeBuf[static_cast<std::size_t>(expected[k])]);
    }
    EXPECT_TRUE(f.in[99].visible);
    EXPECT_FALSE(f.out[0].visible); // the output is not charted
    // A zero-width axis draws on the bottom line.
    EXPECT_DOUBLE_EQ(Chart_Y(7, 5, 5, kChartHeight), kChartHeight);
}

// The input labels' decimals follow the span: one tenth of 0..5 is "0.50", of 0..50 "5.0", of
// 0..500 "50". The 4..20 output labels step by 1.6 with one decimal. A zero span repeats its value
// in all 11 labels.
TEST_F(Chart, AxisLabels)
{
    EXPECT_EQ(Chart_InputAxisLabels(0, 5)[1], "0.50");
    EXPECT_EQ(Chart_InputAxisLabels(0, 50)[1], "5.0");
    EXPECT_EQ(Chart_InputAxisLabels(0, 500)[1], "50");
    const QStringList out = Chart_OutputAxisLabels(4, 20);
    EXPECT_EQ(out.first(), "4.0");
    EXPECT_EQ(out[1], "5.6");
    EXPECT_EQ(out.last(), "20.0");
    EXPECT_EQ(Chart_InputAxisLabels(5, 5), QStringList(11, "5.00"));
}

// The header pads the tag and lists only the columns switched on. Each line is tab-separated, with
// a tab after the last column and then CRLF. A sensor break or a low isolation puts a fixed
// English text in the input column. The default locale sets the decimal sign (a comma under
// German) and adds no group separator: 1234.5 prints as "1234,500".
TEST_F(Chart, LogLinesByteForByteWithDotAndComma)
{
    TransConf.TagNo = QStringLiteral("TT-1");
    EXPECT_EQ(ChartLog_Header(true, true), "Tag Number: TT-1           \r\nTime\tInput\tOutput\t\r\n");
    EXPECT_EQ(ChartLog_Header(false, true), "Tag Number: TT-1           \r\nTime\tOutput\t\r\n");
    ChartReading r;
    r.input = 23.4567;
    r.output = 12;
    EXPECT_EQ(ChartLog_Line("14:05:09", r, true, true), "14:05:09\t23.457\t12.000\t\r\n");
    r.input = -0.5;
    EXPECT_EQ(ChartLog_Line("14:05:09", r, true, false), "14:05:09\t-0.500\t\r\n");
    r.sensorBroken = true;
    EXPECT_EQ(ChartLog_Line("t", r, true, true), "t\tSensor Is Broken\t12.000\t\r\n");
    r.sensorBroken = false;
    r.lowIsolation = true;
    EXPECT_EQ(ChartLog_Line("t", r, true, true), "t\tLow Isolation\t12.000\t\r\n");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    r.lowIsolation = false;
    r.input = 1234.5;
    EXPECT_EQ(ChartLog_Line("t", r, true, true), "t\t1234,500\t12,000\t\r\n");
}

// Append and Truncate return false on success and true on failure, as a folder that does not exist
// shows. ö is written as the single byte 0xF6, not as UTF-8.
TEST_F(Chart, LogFileAppendsOverwritesAndReportsAFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.log");
    ASSERT_FALSE(ChartLog_Append(path, "one\r\n"));
    ASSERT_FALSE(ChartLog_Append(path, QStringLiteral("tw") + QChar(0xF6) + QStringLiteral("\r\n")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("one\r\ntw\xf6\r\n"));
    f.close();
    ASSERT_FALSE(ChartLog_Truncate(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_TRUE(ChartLog_Append(dir.filePath("missing/a.log"), "x"));
}

TEST_F(Chart, SettingsNamesAndIntervals)
{
    // The default name is the folder, with a separator added when it lacks one, then month, day,
    // hour and minute, and ".LOG". The year is not part of it.
    EXPECT_EQ(ChartLog_DefaultName("/data/", QDateTime(QDate(2024, 3, 7), QTime(14, 5))), "/data/03071405.LOG");
    EXPECT_EQ(ChartLog_DefaultName("/data", QDateTime(QDate(2024, 12, 1), QTime(9, 5))), "/data/12010905.LOG");
    // ".log" is added unless the name already ends in ".log" in any case; "trend.txt" keeps its
    // extension and gets ".log" after it.
    EXPECT_EQ(ChartLog_WithExtension("trend"), "trend.log");
    EXPECT_EQ(ChartLog_WithExtension("trend.txt"), "trend.txt.log");
    EXPECT_EQ(ChartLog_WithExtension("TREND.LOG"), "TREND.LOG");
    EXPECT_EQ(ChartLog_WithExtension("trend.Log"), "trend.Log");
    // Intervals from 3 to 3600 seconds pass. 2.9 and 2.5 are refused with LangText[91],
    // non-numbers and an empty entry with LangText[22], and 3601 with LangText[240].
    struct Case {
        const char* entry;
        bool ok;
        const QString* message;
    } cases[] = {{"3", true, nullptr},          {"2.9", false, &LangText[91]}, {"2.5", false, &LangText[91]},
                 {"abc", false, &LangText[22]}, {"", false, &LangText[22]},    {"3600", true, nullptr},
                 {"3601", false, &LangText[240]}};
    for (const Case& c : cases) {
        const IntervalCheck r = Check_LogInterval(c.entry);
        EXPECT_EQ(r.ok, c.ok) << c.entry;
        if (!c.ok) {
            EXPECT_EQ(r.message, *c.message) << c.entry;
        }
    }
    // Also checks that the default texts supply LangText[240] with the bound that the check
    // applies.
    EXPECT_EQ(LangText[240], "Sample interval must not be more than 3600 seconds.");
    EXPECT_EQ(SegmentsPerSample("0"), 1);
    EXPECT_EQ(SegmentsPerSample("2"), 10);
}
