// Image export of synthetic maps: the enhanced metafile next to the bitmap
// export of the same picture (the paper of A4 at 4 pixels a millimetre).
#include "SyntheticMap.h"

#include "model/PlotInfo.h"
#include "output/ImageExport.h"
#include "platform/FontMapping.h"
#include "platform/UiPrompter.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <map>
#include <memory>

namespace
{

struct Map {
    CVokUnit unit;
    CPlotInfo plot;
    explicit Map(int n) { SyntheticMap::Fill(unit, n); }
};

Map &MapOf(int n)
{
    static std::map<int, std::unique_ptr<Map>> maps;
    auto &m = maps[n];
    if (!m)
        m = std::make_unique<Map>(n);
    return *m;
}

void Export(benchmark::State &state, ExportType type, const char *name)
{
    Map &m = MapOf(int(state.range(0)));
    const QSize picture(1188, 840);
    const DrawContext screen =
        ScreenContext(DeviceRect{0, 0, picture.width(), picture.height()}, 297, 210, m.plot.PlotScale, 1.0);
    const ExportSource src{m.unit, m.plot, RenderConfig(), screen};
    ImageExportSettings s;
    s.doubleAtZoom1 = false;
    ScriptedPrompter quiet;
    const QString file = QDir::temp().filePath(QString::fromLatin1(name));
    for (auto _ : state)
        if (!ExportImage(src, QRect(QPoint(0, 0), picture), type, file, s, quiet))
            state.SkipWithError("export failed");
    state.counters["bytes"] = double(QFileInfo(file).size());
    QFile::remove(file);
}

void BM_ExportEmf(benchmark::State &state)
{
    Export(state, ExportType::Emf, "tesmor_bench.emf");
}

void BM_ExportBmp(benchmark::State &state)
{
    Export(state, ExportType::Bmp, "tesmor_bench.bmp");
}

} // namespace

BENCHMARK(BM_ExportEmf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportBmp)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    FontMapping::InstallSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
