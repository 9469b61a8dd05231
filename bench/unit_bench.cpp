// Deep copies of the drawing unit, as every undo snapshot makes one.
#include "SyntheticMap.h"

#include <benchmark/benchmark.h>

namespace {

void BM_UnitAssign(benchmark::State &state)
{
    CVokUnit live;
    SyntheticMap::Fill(live, int(state.range(0)));
    CVokUnit snapshot;
    for (auto _ : state) {
        snapshot.Assign(live);
        benchmark::DoNotOptimize(snapshot.objs.size());
    }
    snapshot.Clear(CVokUnit::ClearKeepFiles);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UnitAssign)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Finding every record of a kind by number, as edits over a large selection do.
void BM_UnitFindAll(benchmark::State &state)
{
    CVokUnit live;
    SyntheticMap::Fill(live, int(state.range(0)));
    for (auto _ : state) {
        int sum = 0;
        for (const CLineObj &o : live.objs)
            sum += live.FindObj(o.MObjID);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_UnitFindAll)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
