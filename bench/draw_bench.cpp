// The drawing pass into a 1920 x 1080 back buffer over synthetic maps.
#include "SyntheticMap.h"

#include "model/PlotInfo.h"
#include "render/DrawAll.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// A drawing of n linear objects and what it takes to draw it on a screen.
struct LinearScene
{
    CVokUnit unit;
    CPlotInfo plot;
    RenderConfig cfg;
    DrawContext ctx;
    QImage image{1920, 1080, QImage::Format_RGB32};

    explicit LinearScene(int n)
    {
        SyntheticMap::FillLinear(unit, n);
        const QSize size = image.size();
        ctx = ScreenContext(ScreenPaperRect(size, size, 297, 210), 297, 210, plot.PlotScale, 1.0);
        cfg.visible = image.rect();
        cfg.riverWaves = true;
    }

    void Draw(bool antialiased)
    {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, antialiased);
        DrawAll(p, ctx, unit, plot, nullptr, cfg);
    }
};

void Run(benchmark::State &state, bool monochrome, bool antialiased)
{
    LinearScene scene(int(state.range(0)));
    scene.plot.PlotSirokuro = monochrome;
    for (auto _ : state) {
        scene.Draw(antialiased);
        benchmark::DoNotOptimize(scene.image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Roads, railways and rivers in colour, as the editor shows them.
void BM_DrawLinear(benchmark::State &state)
{
    Run(state, false, false);
}
BENCHMARK(BM_DrawLinear)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// In monochrome: rivers add their waves.
void BM_DrawLinearMonochrome(benchmark::State &state)
{
    Run(state, true, false);
}
BENCHMARK(BM_DrawLinearMonochrome)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// With antialiasing, as a smooth export would draw.
void BM_DrawLinearAntialiased(benchmark::State &state)
{
    Run(state, false, true);
}
BENCHMARK(BM_DrawLinearAntialiased)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts and the raster engine
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
