// Importing synthetic towns of 1k, 10k and 100k ways from OpenStreetMap XML
// and PBF: reading, joining and laying out (BuildMap), and numbering into a
// drawing unit, with and without buildings that the import leaves out. The
// peak resident size of the process is reported as a counter (it only
// grows: run one case a process, with TESMOR_BENCH_DIR holding fixtures
// made by an earlier run, to see the bound of that case alone).
#include "SyntheticOsm.h"

#include "import/MapImport.h"
#include "model/PlotInfo.h"
#include "model/VokUnit.h"

#include <osmium/io/pbf_output.hpp>
#include <osmium/io/xml_input.hpp>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <map>
#include <tuple>

namespace {

QTemporaryDir &work()
{
    static QTemporaryDir dir;
    return dir;
}

// The folder of the fixtures: TESMOR_BENCH_DIR when set (kept from run to
// run, so that a run can measure the import alone), else a temporary one.
QString workPath(const QString &name)
{
    const QString kept = qEnvironmentVariable("TESMOR_BENCH_DIR");
    return kept.isEmpty() ? work().filePath(name) : kept + QLatin1Char('/') + name;
}

// The XML file of n ways and so many buildings a block (made once), or its
// PBF copy written by libosmium.
QString fixture(int n, bool pbf, int buildings)
{
    static std::map<std::tuple<int, bool, int>, QString> made;
    auto it = made.find({n, pbf, buildings});
    if (it != made.end())
        return it->second;
    const QString xml = workPath(QStringLiteral("town%1-%2.osm").arg(n).arg(buildings));
    if (!QFileInfo::exists(xml))
        WriteSyntheticOsm(xml, n, 7, buildings);
    QString path = xml;
    if (pbf && QFileInfo::exists(xml + QStringLiteral(".pbf"))) {
        path = xml + QStringLiteral(".pbf");
    } else if (pbf) {
        path = xml + QStringLiteral(".pbf");
        osmium::io::Reader reader(xml.toStdString());
        osmium::io::Writer writer(path.toStdString(), osmium::io::overwrite::allow);
        while (osmium::memory::Buffer buffer = reader.read())
            writer(std::move(buffer));
        writer.close();
        reader.close();
    }
    made[{n, pbf, buildings}] = path;
    return path;
}

double peakMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void BM_Import(benchmark::State &state)
{
    const QString path = fixture(int(state.range(0)), state.range(1) != 0, int(state.range(2)));
    const CPlotInfo plot;
    size_t objects = 0;
    for (auto _ : state) {
        MapImport::BuiltMap map;
        QString message;
        if (MapImport::ImportFile(path, MapImport::ImportOptions(), plot, map, {}, message) !=
            MapImport::ImportStatus::Ok) {
            state.SkipWithError(message.toUtf8().constData());
            break;
        }
        objects = map.objs.size();
        CVokUnit unit;
        CPlotInfo target;
        benchmark::DoNotOptimize(MapImport::ApplyMap(map, unit, target));
    }
    state.counters["objects"] = double(objects);
    state.counters["bytes"] = double(QFileInfo(path).size());
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_Import)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}, {0, 4}})
    ->ArgNames({"ways", "pbf", "buildings"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
