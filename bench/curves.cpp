// Cost of the sensor-signal dispatch and of the inversions over every input type with a sensor
// range, so that changes to the curves can be compared. Arguments: the input type code.
#include "app/program_state.h"
#include "curves/curve_state.h"
#include "curves/inversions.h"
#include "curves/sensor_signal.h"
#include "gen2/cust_table.h"
#include "core/shared_state.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace calvex;

constexpr int kSteps = 64; // temperatures per sweep

// Fresh state, hooks in place, the input type on both records over its whole sensor range.
void Prepare(int inpType, std::int16_t model, std::int16_t scale)
{
    Reset_ProgramState();
    Install_Hooks();
    Init_SensorLimits();
    AppSettings.TemperatureStandard = scale;
    for (TransConfRecord* r : {&CurConf, &TransConf}) {
        r->InpType = static_cast<std::int16_t>(inpType);
        r->TransType = model;
        r->LinType = 0;
        r->PtXR0 = 500.0f;
        r->InpMin = SensMin[static_cast<std::size_t>(inpType)];
        r->InpMax = SensMax[static_cast<std::size_t>(inpType)];
    }
    SignalAtMaxRaw = Calc_SensorSignal(CurConf.InpMax, false);
    SignalAtMin = Calc_SensorSignal(CurConf.InpMin, false);
    SignalAtMax = Calc_SensorSignal(CurConf.InpMax, false);
}

float At(int i, int n)
{
    return CurConf.InpMin + (CurConf.InpMax - CurConf.InpMin) * static_cast<float>(i) / static_cast<float>(n);
}

// Every input type with a sensor range.
void SensorList(benchmark::internal::Benchmark* b)
{
    for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 30})
        b->Arg(code);
}

void BM_SensorSignal(benchmark::State& state)
{
    Prepare(static_cast<int>(state.range(0)), 101, 1);
    for (auto _ : state) {
        for (int i = 0; i <= kSteps; ++i)
            benchmark::DoNotOptimize(Calc_SensorSignal(At(i, kSteps), true));
    }
    state.SetItemsProcessed(state.iterations() * (kSteps + 1));
}
BENCHMARK(BM_SensorSignal)->Apply(SensorList);

void BM_SensorSignalIpts68(benchmark::State& state)
{
    Prepare(static_cast<int>(state.range(0)), 1, 0);
    ResScaleActive = -1;
    for (auto _ : state) {
        for (int i = 0; i <= kSteps; ++i)
            benchmark::DoNotOptimize(Calc_SensorSignal(At(i, kSteps), false));
    }
    state.SetItemsProcessed(state.iterations() * (kSteps + 1));
}
BENCHMARK(BM_SensorSignalIpts68)->Apply(SensorList);

void BM_SensorSignalRead(benchmark::State& state)
{
    Prepare(static_cast<int>(state.range(0)), 101, 1);
    for (auto _ : state) {
        for (int i = 0; i <= kSteps; ++i)
            benchmark::DoNotOptimize(Calc_SensorSignalRead(At(i, kSteps)));
    }
    state.SetItemsProcessed(state.iterations() * (kSteps + 1));
}
BENCHMARK(BM_SensorSignalRead)->Apply(SensorList);

// A dense grid of targets over the range, off the halving points, so that each search runs
// the number of steps a typical call takes (targets at a few binary fractions of the range
// would be found after three or four halvings).
constexpr int kTargets = 101;

void BM_TempFromSignal(benchmark::State& state)
{
    Prepare(static_cast<int>(state.range(0)), 1, 1);
    std::vector<float> targets;
    targets.reserve(kTargets);
    for (int i = 0; i < kTargets; ++i)
        targets.push_back(Calc_SensorSignal(At(2 * i + 1, 2 * kTargets), false));
    for (auto _ : state) {
        for (float target : targets)
            benchmark::DoNotOptimize(Calc_TempFromSignal(target));
    }
    state.SetItemsProcessed(state.iterations() * kTargets);
}
BENCHMARK(BM_TempFromSignal)->Apply(SensorList);

// The editor's search of an engineering value in a 40-pair custom table (its tolerance lies
// below single resolution, so the search usually runs to its halving limit).
void BM_TempFromSignalLim(benchmark::State& state)
{
    Prepare(static_cast<int>(state.range(0)), 101, 1);
    CurConf.LinType = 3;
    CurConf.CustNoOfPairs = 40;
    for (std::size_t i = 0; i < 40; ++i) {
        const float x = static_cast<float>(i);
        CurConf.CustX[i] = x * 2.5f;
        CurConf.CustY[i] = x * 0.5f + x * x * 0.01f;
    }
    Get_CustLinEnds();
    SignalAtMin = LinInMin;
    SignalAtMax = LinInMax;
    const float target = (LinInMin + LinInMax) * 0.37f;
    for (auto _ : state)
        benchmark::DoNotOptimize(Calc_TempFromSignalLim(target));
}
BENCHMARK(BM_TempFromSignalLim)->Arg(2)->Arg(4)->Arg(5)->Arg(16)->Arg(30);

// Terminal-sensor resistances over -100 .. 100 degC and the two unreachable ends.
void BM_Pt100TempFromRes(benchmark::State& state)
{
    Prepare(0, 101, static_cast<std::int16_t>(state.range(0)));
    const double resistances[] = {50.0, 60.3, 80.31, 96.09, 100.0, 107.79, 119.397, 138.5, 200.0};
    for (auto _ : state) {
        for (double r : resistances)
            benchmark::DoNotOptimize(Calc_Pt100TempFromRes(r));
    }
    state.SetItemsProcessed(state.iterations() * 9);
}
BENCHMARK(BM_Pt100TempFromRes)->Arg(1)->Arg(0);

} // namespace
