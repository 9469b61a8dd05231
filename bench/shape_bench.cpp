// Drawing single shapes of many vertices into a 1920 x 1080 picture: solid
// and dashed polylines, and polygons with plain, translucent and gradient
// fills and a dashed outline.
#include "model/PlotInfo.h"
#include "model/VokUnit.h"
#include "render/ObjectRenderers.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// The centre is put at the middle of the 1920 x 1080 picture, and the picture starts white.
struct Scene
{
    QImage img{1920, 1080, QImage::Format_RGB32};
    DrawContext ctx;
    CPlotInfo plot;
    RenderConfig cfg;
    ColourModes colours;
    CVokUnit unit;

    Scene()
    {
        img.fill(Qt::white);
        ctx.centreX = 960;
        ctx.centreY = 540;
        ctx.pixelsPerMm = 4.0;
        ctx.unitsX = ctx.unitsY = 0.4;
    }
};

// A closed wavy ring of n vertices filling most of the picture.
std::vector<CDbPoint> Ring(int n)
{
    std::vector<CDbPoint> pts;
    pts.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        // The angle steps evenly around the full circle. The radius swings from 1040 to 1160 over
        // 40 waves, and x is stretched by 1.9, so i = 0 gives (2090, 0).
        const double a = i * 2 * 3.1415926535 / n;
        const double r = 1100 + 60 * std::sin(a * 40);
        pts.push_back({r * 1.9 * std::cos(a), r * std::sin(a)});
    }
    return pts;
}

// The five parameters are stored into the shape as given. Only the vertex count comes from the
// benchmark argument.
void Run(benchmark::State &state, int type, int lineType, int fill, int alpha, int gradient)
{
    Scene s;
    CVokLine shape;
    shape.MLineType = type;
    shape.MLinePnt = Ring(int(state.range(0)));
    shape.MLineLineT = lineType;
    shape.MLineWide = 3;
    shape.MLinebNakanuri = fill;
    shape.MLineNakaColor = 0xC08040;
    shape.MLineAlpha = alpha;
    shape.MLineGradiation = gradient;
    // One painter serves every iteration, and the picture is never cleared, so each shape is drawn
    // over the ones before it.
    QPainter p(&s.img);
    for (auto _ : state)
        DrawShape(p, s.ctx, shape, s.plot, s.cfg, s.colours, s.unit);
    // The items counted are vertices, so the rate can be compared between 1000 and 10000 vertices.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PolylineSolid(benchmark::State &state) { Run(state, 5, 0, 0, 100, 0); }
void BM_PolylineDashed(benchmark::State &state) { Run(state, 5, 3, 0, 100, 0); }
void BM_PolygonFilled(benchmark::State &state) { Run(state, 2, 0, 1, 100, 0); }
void BM_PolygonTranslucentDashed(benchmark::State &state) { Run(state, 2, 1, 1, 50, 0); }
void BM_PolygonGradient(benchmark::State &state) { Run(state, 2, 0, 1, 100, 4501); }

BENCHMARK(BM_PolylineSolid)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolylineDashed)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonFilled)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonTranslucentDashed)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonGradient)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is chosen only when QT_QPA_PLATFORM is empty or unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
