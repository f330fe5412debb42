// Whole block reads through the real serial port against the simulated transmitter on a
// pseudo-terminal with 2400-baud line timing. Reported per exchange: the time taken, the wire
// time (34 characters of 11 bits at 2400 baud = 155.8 ms), the overhead beyond the wire time
// and the settle pause, and the processor time of the program's thread.
#include "link/frames.h"
#include "link/memory_image.h"
#include "platform/serial_port.h"
#include "core/shared_state.h"
#include "sim/pty_sim.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>

using namespace calvex;

namespace {

double threadCpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void BM_BlockReadOverPty(benchmark::State& state)
{
    const int groups = static_cast<int>(state.range(0));
    test::SimTransmitter sim = test::SimTransmitter::Gen2(101);
    sim.lineTiming = true;
    test::PtySim pty(std::move(sim));
    QString error;
    if (!pty.Start(&error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    const platform::SerialOpenResult opened = platform::serialPort().Open(pty.Path());
    if (!opened.ok()) {
        state.SkipWithError(qPrintable(opened.message));
        return;
    }
    AppSettings.ComPort = 1;

    double wallMs = 0;
    double cpuMs = 0;
    std::int64_t exchanges = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = threadCpuMs();
        const bool ok = Read_BlockD(512, 4 * groups);
        cpuMs += threadCpuMs() - c0;
        wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        exchanges += groups;
        if (!ok) {
            state.SkipWithError("block read failed");
            break;
        }
    }
    platform::serialPort().Close();

    constexpr double kWireMs = 34 * 11 * 1000.0 / 2400.0;
    constexpr double kSettleMs = kSettlePauseMs;
    // Read_BlockD waits 10 ms before its first frame; that wait is part of the block, not of an exchange.
    const double perExchange = (wallMs - 10.0 * static_cast<double>(state.iterations())) / static_cast<double>(exchanges);
    state.counters["ms_per_exchange"] = perExchange;
    state.counters["wire_ms"] = kWireMs;
    state.counters["overhead_pct"] = 100.0 * (perExchange - kWireMs - kSettleMs) / (kWireMs + kSettleMs);
    state.counters["cpu_ms_per_exchange"] = cpuMs / static_cast<double>(exchanges);
}

BENCHMARK(BM_BlockReadOverPty)->Arg(4)->Arg(23)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
