// Cost of the second-generation linearisation-table fit, which the configuration write runs on
// the window thread: a wide Pt100 range (fills all 40 points) and a thermocouple range.
// Arguments: input type, range minimum, range maximum (degC).
#include "app/program_state.h"
#include "core/shared_state.h"
#include "gen2/config_image.h"
#include "gen2/lin_table.h"
#include "gen2/torn_const.h"

#include <benchmark/benchmark.h>

namespace {

using namespace calvex;

void BM_LinTableFit(benchmark::State& state)
{
    Reset_ProgramState();
    Install_Hooks();
    AppSettings.TemperatureStandard = 1;
    CalResB = {1040000, 1041000, 1042000, 1043000, 1044000, 1045000};
    CalMv = {1030000, 1031000, 1032000, 1033000, 1034000};
    CalDac4 = 9000;
    CalDac20 = 45000;
    TransConfRecord& c = CurConf;
    c.TransType = 101;
    c.InpType = static_cast<std::int16_t>(state.range(0));
    c.LinType = 0;
    c.InpMin = static_cast<float>(state.range(1));
    c.InpMax = static_cast<float>(state.range(2));
    Set_RangeSignals(c.InpMin, c.InpMax);
    for (auto _ : state) {
        Calc_LinTable();
        benchmark::DoNotOptimize(CurConf.CustNoOfPairs);
    }
    state.counters["points"] = c.CustNoOfPairs;
    if (CalcErrorCode != 0)
        state.SkipWithError("the table was refused");
}

} // namespace

BENCHMARK(BM_LinTableFit)->Args({0, -200, 850})->Args({9, 0, 1300})->Unit(benchmark::kMillisecond);
