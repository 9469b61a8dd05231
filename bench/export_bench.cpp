// Image export of synthetic maps: the vector types (SVG, PDF, enhanced
// metafile) next to the bitmap export of the same picture (the paper of A4 at
// 4 pixels a millimetre).
#include "BenchSupport.h"

#include "model/PlotInfo.h"
#include "output/ImageExport.h"
#include "platform/UiPrompter.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>

namespace
{

void Export(benchmark::State &state, ExportType type, const char *name)
{
    // Built the first time a size is run and shared by every export type after that, outside the
    // timed loop.
    BenchSupport::Map &m = BenchSupport::SharedMap(int(state.range(0)));
    // A4 at 4 pixels a millimetre: 297 x 4 = 1188 and 210 x 4 = 840.
    const QSize picture(1188, 840);
    const DrawContext screen =
        ScreenContext(DeviceRect{0, 0, picture.width(), picture.height()}, 297, 210, m.plot.PlotScale, 1.0);
    // The same source, rectangle and screen context serve every type, so only the format differs.
    const ExportSource src{m.unit, m.plot, RenderConfig(), screen};
    ImageExportSettings s;
    s.doubleAtZoom1 = false;
    ScriptedPrompter quiet;
    const QString file = QDir::temp().filePath(QString::fromLatin1(name));
    // Each iteration overwrites the same file in the system temporary folder; its size after the
    // last run is reported and the file is then removed.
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

void BM_ExportSvg(benchmark::State &state)
{
    Export(state, ExportType::Svg, "tesmor_bench.svg");
}

void BM_ExportPdf(benchmark::State &state)
{
    Export(state, ExportType::Pdf, "tesmor_bench.pdf");
}

} // namespace

BENCHMARK(BM_ExportSvg)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPdf)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
// EMF and BMP run only up to 10000 records.
BENCHMARK(BM_ExportEmf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportBmp)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Uses the default QGuiApplication on the offscreen platform.
    return BenchSupport::RunWithGui(argc, argv);
}
