// Importing synthetic towns of 1k, 10k and 100k ways from OpenStreetMap XML
// and PBF: reading, joining and laying out (BuildMap), and numbering into a
// drawing unit. The peak resident size of the process is reported as a
// counter (it only grows, so the largest size run last shows the bound).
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

namespace {

QTemporaryDir &work()
{
    static QTemporaryDir dir;
    return dir;
}

// The XML file of n ways (made once), or its PBF copy written by libosmium.
QString fixture(int n, bool pbf)
{
    static std::map<std::pair<int, bool>, QString> made;
    auto it = made.find({n, pbf});
    if (it != made.end())
        return it->second;
    const QString xml = work().filePath(QStringLiteral("town%1.osm").arg(n));
    if (!QFileInfo::exists(xml))
        WriteSyntheticOsm(xml, n, 7);
    QString path = xml;
    if (pbf) {
        path = xml + QStringLiteral(".pbf");
        osmium::io::Reader reader(xml.toStdString());
        osmium::io::Writer writer(path.toStdString(), osmium::io::overwrite::allow);
        while (osmium::memory::Buffer buffer = reader.read())
            writer(std::move(buffer));
        writer.close();
        reader.close();
    }
    made[{n, pbf}] = path;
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
    const QString path = fixture(int(state.range(0)), state.range(1) != 0);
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
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"ways", "pbf"})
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
