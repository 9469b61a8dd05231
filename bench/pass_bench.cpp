// The drawing pass over synthetic maps: a full redraw into a screen-sized
// back buffer and at print resolution, a click's hit test, one frame of
// dragging a selection over the cached rest of the map, and the redraw after
// moving one object through the layer cache against a full one.
#include "BenchSupport.h"

#include "geometry/HitTest.h"
#include "model/PlotInfo.h"
#include "model/VokSelection.h"
#include "render/DrawAll.h"
#include "render/LayerCache.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

namespace {

DrawContext ScreenOf(QSize size, const CPlotInfo &plot, double zoom = 1.0)
{
    const DeviceRect paper = ScreenPaperRect(size, size, 297, 210);
    return ScreenContext(paper, 297, 210, plot.PlotScale, zoom);
}

// A full redraw into a screen back buffer: again at the scale drawn before
// (kept letter tiles), or at a new zoom every time (all letters drawn anew).
void DrawScreen(benchmark::State &state, bool newScale)
{
    BenchSupport::Map &m = BenchSupport::SharedMap(int(state.range(0)));
    QImage buffer(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    RenderConfig cfg;
    cfg.visible = buffer.rect();
    double zoom = 1.0;
    auto draw = [&] {
        buffer.fill(Qt::white);
        QPainter p(&buffer);
        DrawAll(p, ScreenOf(buffer.size(), m.plot, zoom), m.unit, m.plot, nullptr, cfg);
    };
    if (!newScale)
        draw();
    for (auto _ : state) {
        if (newScale)
            zoom += 0.001;
        draw();
    }
}

void BM_DrawAllScreen(benchmark::State &state)
{
    DrawScreen(state, false);
}

void BM_DrawAllScreenAtNewZoom(benchmark::State &state)
{
    DrawScreen(state, true);
}

void BM_DrawAllPrintA4At600Dpi(benchmark::State &state)
{
    BenchSupport::Map &m = BenchSupport::SharedMap(int(state.range(0)));
    QImage page(4961, 7016, QImage::Format_ARGB32_Premultiplied);
    const DrawContext ctx = PrintContext(page.size(), 600, 600, m.plot.PlotScale);
    RenderConfig cfg;
    cfg.mode = OutputMode::Print;
    cfg.printer = true;
    cfg.visible = page.rect();
    for (auto _ : state) {
        page.fill(Qt::white);
        QPainter p(&page);
        DrawAll(p, ctx, m.unit, m.plot, nullptr, cfg);
    }
}

void BM_HitTestClick(benchmark::State &state)
{
    BenchSupport::Map &m = BenchSupport::SharedMap(int(state.range(0)));
    const DrawContext ctx = ScreenOf({1920, 1080}, m.plot);
    CVokSelection sel;
    m.plot.Layers.Layer_Edit1 = 3;
    m.plot.Layers.Layer_Edit2 = 0;
    for (auto _ : state) {
        HitTest::SelectAtPoint(m.unit, sel, m.plot, {100.0, 200.0}, ctx, HitTest::kLeft, false);
        benchmark::DoNotOptimize(sel.Count);
    }
}

// One mouse move while dragging: copy the cached map, draw the selection.
void BM_DragFrame(benchmark::State &state)
{
    BenchSupport::Map &m = BenchSupport::SharedMap(int(state.range(0)));
    QImage cache(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    cache.fill(Qt::white);
    QImage frame(cache.size(), cache.format());
    const DrawContext ctx = ScreenOf(cache.size(), m.plot);
    CVokSelection sel;
    for (int i = 0; i < 20 && i < m.unit.objs.size(); ++i)
        sel.Add(sel.ObjIds, m.unit.objs[i].MObjID);
    RenderConfig cfg;
    cfg.visible = cache.rect();
    int dx = 0;
    for (auto _ : state) {
        QPainter p(&frame);
        p.drawImage(0, 0, cache);
        DrawSelectionOnly(p, ctx.Shifted({++dx % 50, 3}), m.unit, m.plot, sel, cfg);
    }
}

void WhiteUnderlay(QPainter &p)
{
    p.fillRect(QRect(0, 0, 1920, 1080), Qt::white);
}

// Moves a road on one layer pair back and forth and redraws the screen
// through the layer cache: only that pair's objects are drawn (full: the
// cache is dropped first, so everything is, as on a change of unknown extent).
void RedrawAfterMove(benchmark::State &state, bool full)
{
    BenchSupport::Map &m = BenchSupport::SharedMap(int(state.range(0)));
    QImage buffer(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const DrawContext ctx = ScreenOf(buffer.size(), m.plot);
    RenderConfig cfg;
    cfg.visible = buffer.rect();
    CLineObj &road = m.unit.objs[0];
    const LayerSpan pair = LayerSpan::Pair(road.MObjLayer1, road.MObjLayer2);
    const LayerScene scene{ctx, m.unit, m.plot, nullptr, cfg};
    LayerCache cache;
    cache.Render(buffer, buffer.size(), scene, DrawFilter::All, pair, pair, WhiteUnderlay);
    double dx = 25;
    for (auto _ : state) {
        for (CDbPoint &p : road.MObjPnt)
            p.x += dx;
        dx = -dx;
        if (full)
            cache.Invalidate();
        const bool served = cache.Render(buffer, buffer.size(), scene, DrawFilter::All, pair, pair, WhiteUnderlay);
        if (served == full)
            state.SkipWithError("the layer cache did not behave as expected");
    }
    state.counters["objects_on_pair"] = double(std::count_if(m.unit.objs.begin(), m.unit.objs.end(), [&](const CLineObj &o) {
        return LayerSpan::Pair(o.MObjLayer1, o.MObjLayer2) == pair;
    }));
}

void BM_RedrawAfterMoveThroughLayerCache(benchmark::State &state)
{
    RedrawAfterMove(state, false);
}

void BM_RedrawAfterMoveFull(benchmark::State &state)
{
    RedrawAfterMove(state, true);
}

} // namespace

BENCHMARK(BM_DrawAllScreen)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawAllScreenAtNewZoom)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawAllPrintA4At600Dpi)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HitTestClick)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragFrame)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawAfterMoveThroughLayerCache)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawAfterMoveFull)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return BenchSupport::RunWithGui(argc, argv);
}
