// Drawing and measuring map labels: a map holds thousands of them in a few
// fonts, so fonts and size choices must come from the cache.
#include "BenchSupport.h"
#include "geometry/TextMetrics.h"
#include "model/PlotInfo.h"
#include "model/VokText.h"
#include "render/ObjectRenderers.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

std::vector<CVokText> Labels(int n, int decoratedEvery)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> x(0, 1900), y(0, 1060);
    const double sizes[] = {2.5, 3.0, 3.5, 5.0};
    std::vector<CVokText> labels(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        CVokText &t = labels[size_t(i)];
        t.MTextID = i + 1;
        t.MTextstr = QStringLiteral("駅前通り%1").arg(i);
        t.MTextpntX = x(rng);
        t.MTextpntY = y(rng);
        t.MTextFontMenu.m_size = sizes[i % 4];
        t.MTextFontMenu.lfEscapement = (i % 5 == 0) ? 450 : 0;
        t.MTextHuchiFlg = decoratedEvery && i % decoratedEvery == 0 ? 1 : 0;
        t.MTextHuchiType = i % 7;
    }
    return labels;
}

// warm: the labels were drawn at this scale before (a redraw); else every
// iteration draws at a slightly different scale, as while zooming.
void DrawLabels(benchmark::State &state, int decoratedEvery, bool warm, double pixelsPerMm = 1080.0 / 210.0)
{
    const std::vector<CVokText> labels = Labels(int(state.range(0)), decoratedEvery);
    QImage image(1920, 1080, QImage::Format_RGB32);
    DrawContext ctx;
    ctx.pixelsPerMm = pixelsPerMm;
    CPlotInfo plot;
    RenderConfig cfg;
    const ColourModes colours;
    auto drawAll = [&] {
        image.fill(Qt::white);
        QPainter p(&image);
        for (const CVokText &t : labels)
            DrawTextRecord(p, ctx, t, plot, cfg, colours, nullptr);
    };
    if (warm)
        drawAll();
    for (auto _ : state) {
        if (!warm)
            ctx.pixelsPerMm += 0.001;
        image.fill(Qt::white);
        QPainter p(&image);
        for (const CVokText &t : labels)
            DrawTextRecord(p, ctx, t, plot, cfg, colours, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DrawPlainLabels(benchmark::State &state)
{
    DrawLabels(state, 0, true);
}
BENCHMARK(BM_DrawPlainLabels)->Arg(2000)->Unit(benchmark::kMillisecond);

// One label in ten decorated, warped by turns: drawn before, and first seen.
void BM_DrawMixedLabelsAgain(benchmark::State &state)
{
    DrawLabels(state, 10, true);
}
BENCHMARK(BM_DrawMixedLabelsAgain)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_DrawMixedLabelsAtNewScale(benchmark::State &state)
{
    DrawLabels(state, 10, false);
}
BENCHMARK(BM_DrawMixedLabelsAtNewScale)->Arg(2000)->Unit(benchmark::kMillisecond);

// Every label decorated, at the size a 600 dpi print or export draws them.
void BM_DrawDecoratedLabelsAt600Dpi(benchmark::State &state)
{
    DrawLabels(state, 1, false, 600.0 / 25.4);
}
BENCHMARK(BM_DrawDecoratedLabelsAt600Dpi)->Arg(100)->Unit(benchmark::kMillisecond);

// The box of every label, as a click on the map measures them.
void BM_TextBoxes(benchmark::State &state)
{
    const std::vector<CVokText> labels = Labels(int(state.range(0)), 0);
    for (auto _ : state) {
        int sum = 0;
        for (const CVokText &t : labels)
            sum += TextMetrics::TextBox(t, 1080.0 / 210.0).width();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TextBoxes)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::RunWithGui(argc, argv);
}
