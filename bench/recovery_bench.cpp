// Recovery copies of a big map: how long the interface thread is held when a
// copy starts (the snapshot and handing it to the worker), and how long the
// worker then takes to write and pack it.
#include "BenchSupport.h"

#include "app/RecoveryKeeper.h"
#include "model/TesmorDoc.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct RecoveryDoc
{
    QTemporaryDir dir;
    CTesmorDoc doc;
    CRecoveryKeeper keeper{doc, RecoveryStore(dir.path())};

    explicit RecoveryDoc(int n)
    {
        const BenchSupport::Map &map = BenchSupport::SharedMap(n);
        doc.Unit().Assign(map.unit);
        doc.PlotInfo() = map.plot;
        doc.SetModified(true);
    }
    // One edit, so that every copy has records the live unit then changes.
    void edit(double dx)
    {
        for (CDbPoint &p : doc.Unit().objs[0].MObjPnt)
            p.x += dx;
    }
};

// The interface thread's part: snapshot and start of the worker.
void BM_RecoveryCopyStart(benchmark::State &state)
{
    RecoveryDoc d(int(state.range(0)));
    double dx = 3;
    for (auto _ : state) {
        if (!d.keeper.StartCopy())
            state.SkipWithError("no copy started");
        state.PauseTiming();
        d.keeper.Wait();
        d.edit(dx = -dx);
        state.ResumeTiming();
    }
}

// The whole copy as the worker writes it (the interface thread is free meanwhile).
void BM_RecoveryCopyWhole(benchmark::State &state)
{
    RecoveryDoc d(int(state.range(0)));
    for (auto _ : state) {
        d.keeper.StartCopy();
        d.keeper.Wait();
    }
}

} // namespace

BENCHMARK(BM_RecoveryCopyStart)->Arg(10000)->Arg(50000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecoveryCopyWhole)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
