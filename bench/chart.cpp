// Cost of one chart sample and of the frame the chart area draws once a long recording holds a
// million segments (the buffers stay in memory until the chart closes).
#include "views/chart_model.h"

#include <benchmark/benchmark.h>

namespace {

calvex::ChartModel LongChart(std::int32_t segments)
{
    calvex::ChartModel m;
    m.YMin = 0;
    m.YMax = 100;
    m.NoOfSegPerSamp = 10;
    m.Start(0, 4);
    calvex::ChartReading r;
    r.timeStamp = QStringLiteral("12:00:00\r\n14.12.2026");
    for (std::int32_t i = 0; m.SegCount < segments; ++i) {
        r.input = i % 100;
        r.output = 4 + (i % 16);
        m.Sample(r);
    }
    return m;
}

} // namespace

static void BM_ChartSampleAfterAMillionSegments(benchmark::State& state)
{
    calvex::ChartModel m = LongChart(1'000'000);
    calvex::ChartReading r;
    r.timeStamp = QStringLiteral("12:00:00\r\n14.12.2026");
    double v = 0;
    for (auto _ : state) {
        r.input = v;
        r.output = 4 + v / 10;
        v = v >= 99 ? 0 : v + 1;
        auto result = m.Sample(r);
        benchmark::DoNotOptimize(result.redraw.data());
    }
}
BENCHMARK(BM_ChartSampleAfterAMillionSegments)->Unit(benchmark::kMicrosecond);

static void BM_ChartFrameAtTheEndOfAMillionSegments(benchmark::State& state)
{
    const calvex::ChartModel m = LongChart(1'000'000);
    for (auto _ : state) {
        auto frame = calvex::Chart_Frame(m, m.SegCount, 4, 20, true, true);
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(BM_ChartFrameAtTheEndOfAMillionSegments)->Unit(benchmark::kMicrosecond);
