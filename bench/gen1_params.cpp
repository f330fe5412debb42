// Cost of one first-generation parameter computation. The calibration save of the rotary-switch
// models computes 35 of them on the window thread, so one should stay well below 5 ms.
// Arguments: 0 a Pt100 range, 1 a custom-linearised millivolt range.
#include "app/program_state.h"
#include "core/shared_state.h"
#include "gen1/ulvo_params.h"

#include <benchmark/benchmark.h>

namespace {

using namespace calvex;

void Prepare(bool custom)
{
    Reset_ProgramState();
    Install_Hooks();
    Init_SensorLimits();
    AppSettings.TemperatureStandard = 1;
    CalConst.Cnt100R = 250000;
    CalConst.Cnt200R = 500000;
    CalConst.Cnt1000R = 2500000;
    CalConst.Cnt50mV = 1200000;
    CalConst.Cnt20mA = 480000;
    CalConst.CntCjc = 40000;
    CalConst.CalTermTemp = 23.5f;
    CalConst.Dac4mA = 8000;
    CalConst.Dac20mA = 40000;
    CalConst.CntA5 = 30000;
    TransConfRecord& c = CurConf;
    c.TransType = 1;
    c.OutType = 0;
    c.OutMin = 4;
    c.OutMax = 20;
    c.SensBreakOut = 21.6f;
    c.LowIsoOut = -1;
    if (custom) {
        c.InpType = 4;
        c.InpMin = 0;
        c.InpMax = 50;
        c.LinType = 3;
        for (std::size_t k = 0; k < 7; ++k)
            c.LinPoints[k] = static_cast<float>((k + 1) * (k + 1)) * 1.5f;
    } else {
        c.InpType = 0;
        c.InpMin = 0;
        c.InpMax = 400;
        c.LinType = 0;
        c.Connection = 3;
        c.CjcMode = 0;
    }
}

void BM_CalcUlvoParams(benchmark::State& state)
{
    Prepare(state.range(0) != 0);
    for (auto _ : state) {
        const bool ok = Calc_UlvoParams();
        benchmark::DoNotOptimize(ok);
    }
    state.SetLabel(state.range(0) != 0 ? "custom mV" : "Pt100");
}
BENCHMARK(BM_CalcUlvoParams)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
