// Cost of the record copies, which the editor, the reads and the print-outs make often.
#include "core/shared_state.h"

#include <benchmark/benchmark.h>

static void BM_CopyCurToTrans(benchmark::State& state)
{
    calvex::CurConf.TransText = QStringLiteral("bench");
    for (auto _ : state) {
        calvex::Copy_CurToTrans();
        benchmark::DoNotOptimize(calvex::TransConf.InpMax);
    }
}
BENCHMARK(BM_CopyCurToTrans);
