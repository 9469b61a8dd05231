#include "render/BandMetrics.h"

#include "model/PlotInfo.h"

#include <algorithm>

namespace {

// Sizes stay far inside int range so that sums and doubles cannot overflow.
constexpr int kMaxPixels = 1 << 20;

int Pixels(double v)
{
    return std::clamp(DrawContext::TruncInt(v), 0, kMaxPixels);
}

double Finite(double v)
{
    return v == v ? std::clamp(v, -double(kMaxPixels), double(kMaxPixels)) : 0.0;
}

} // namespace

BandMetrics BandMetrics::For(const CPlotInfo &plot, const DrawContext &ctx, const RenderConfig &cfg, int widthClass,
                             int drawType)
{
    const LineObjPresets &presets = plot.Presets;
    const double scale = plot.PlotScale > 0 ? plot.PlotScale : 10;
    const bool onPaper = cfg.widthsOnPaper;
    // Band lengths keep their ground size when the map size changes, unless
    // widths are fixed on paper.
    const double factor = onPaper ? 1.0 : 10.0 / scale;
    const double ppm = ctx.pixelsPerMm;
    const double halfMm = presets.HalfWidthMm(widthClass);
    const bool print = cfg.mode == OutputMode::Print;
    const int hutosa = std::clamp(plot.LineHutosa, 1, 100);

    BandMetrics m;
    m.halfWidth = std::max(1, Pixels(halfMm * ppm * factor));
    m.standardHalfWidth = std::max(1, Pixels(presets.HalfWidthMm(2) * ppm * factor));
    m.edge = print ? (drawType == 1 ? 9 : 6) * hutosa : 3;
    m.centreDash = Pixels(presets.RoadCenterLinePich * ppm * factor);
    m.centreLinePen = plot.LineWidthPx(2, cfg.printer);
    m.solidCentrePen = print ? 2 * hutosa : 2;
    m.privateRailPen = print ? 4 * hutosa : 2;
    // Railway patterns keep their paper size at every map size.
    m.railStep = Pixels(presets.TrainKankaku * ppm);
    m.subwayStep = Pixels(presets.TrainKankaku / 2.0 * ppm);
    m.waveStep = Pixels(double(plot.DashPattern[0]) * ppm * factor);
    m.wavePen = print ? hutosa : 1;
    // Offsets are ground distances: the half-width in metres is 10 x mm
    // (or the map size x mm when widths are fixed on paper).
    m.laneOffset = Finite((onPaper ? scale * halfMm / 2.0 : 5.0 * halfMm) * ctx.unitsX);
    m.waveOffset = Finite((onPaper ? scale * halfMm / 3.0 : 3.0 * halfMm) * ctx.unitsX);
    m.curveWaveOffset = Finite((onPaper ? scale * halfMm / 3.0 : halfMm * 10.0 / 3.0) * ctx.unitsX);
    return m;
}
