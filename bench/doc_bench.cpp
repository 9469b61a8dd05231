// Saving and opening documents of synthetic maps, packed (the default form)
// and plain.
#include "SyntheticMap.h"

#include "model/TesmorDoc.h"
#include "platform/WorkThreads.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The program folder (temporary pictures) and the saved files live in a
// temporary folder of the run.
QTemporaryDir &work()
{
    // Both statics run once: the folder is made on the first call and TESMOR_HOME is set right
    // after, before any document code reads it; the folder is removed at exit.
    static QTemporaryDir dir;
    static const bool set = qputenv("TESMOR_HOME", dir.path().toLocal8Bit());
    (void)set;
    return dir;
}

DocumentFile::Form formOf(const benchmark::State &state)
{
    // range(1) is the packed flag: nonzero saves packed, zero plain.
    return state.range(1) ? DocumentFile::Form::Packed : DocumentFile::Form::Plain;
}

void BM_DocSave(benchmark::State &state)
{
    const QString path = work().filePath(QStringLiteral("save.q_v"));
    CTesmorDoc doc;
    // The map is filled once outside the timed loop; each iteration saves it over the same file.
    SyntheticMap::Fill(doc.Unit(), int(state.range(0)), 1, SyntheticMap::DefaultImageCount(int(state.range(0))));
    for (auto _ : state) {
        if (!doc.SaveFile(path, nullptr, formOf(state)))
            state.SkipWithError("save failed");
    }
    // Size of the file after the last save, in bytes.
    state.counters["bytes"] = double(QFileInfo(path).size());
}

void BM_DocOpen(benchmark::State &state)
{
    const QString path = work().filePath(QStringLiteral("open.q_v"));
    {
        // The file is written by a scoped document, so the timed loop only opens it into a
        // separate document.
        CTesmorDoc doc;
        SyntheticMap::Fill(doc.Unit(), int(state.range(0)), 1, SyntheticMap::DefaultImageCount(int(state.range(0))));
        if (!doc.SaveFile(path, nullptr, formOf(state))) {
            state.SkipWithError("save failed");
            return;
        }
    }
    CTesmorDoc doc;
    for (auto _ : state) {
        if (!doc.OpenFile(path))
            state.SkipWithError("open failed");
    }
    // Counts the objects, shapes, texts and parts that the last open loaded; images are not
    // counted.
    state.counters["objects"] = double(doc.Unit().objs.size() + doc.Unit().lines.size() + doc.Unit().texts.size() +
                                       doc.Unit().groups.size());
}

void Sizes(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"objects", "packed"});
    // Packed runs come first, each at 1000, 10000 and 50000 records.
    for (int packed : {1, 0})
        for (int n : {1000, 10000, 50000})
            b->Args({n, packed});
    b->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_DocSave)->Apply(Sizes);
BENCHMARK(BM_DocOpen)->Apply(Sizes);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // TESMOR_THREADS=1: packed documents decoded before they are read, on one thread.
    SetWorkThreads(qEnvironmentVariableIntValue("TESMOR_THREADS"));
    // Called up front so TESMOR_HOME is set before the first benchmark builds a document.
    work();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
