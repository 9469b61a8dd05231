/*
 * Draws the screen grid. GridSteps turns a spacing in device pixels into offsets from the paper
 * centre along one axis. DrawGrid draws each offset mirrored on both sides of the centre, then the
 * two thicker axes, then, when scale marks are on, ticks and labels along the left and top edges
 * with text from GridLabel. The painter is saved and restored around all of it.
 */
#include "render/GridRenderer.h"

#include "geometry/TextMetrics.h"
#include "model/FontMenu.h"
#include "model/Grid.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace
{

const QColor kGridColour(128, 255, 255);
const QColor kMarkColour(255, 0, 0);
const QColor kLabelColour(0, 0, 255);

// The label font: "ＭＳ ゴシック", weight 400, whose cell is height pixels.
QFont labelFont(int height)
{
    CFontMenu face;
    face.lfFaceName = QStringLiteral("ＭＳ ゴシック");
    face.lfWeight = 400;
    return TextMetrics::FontFor(face, height);
}

} // namespace

std::vector<GridStep> GridSteps(double spacingPx, int half)
{
    std::vector<GridStep> steps;
    // The negated test also rejects NaN, so any spacing that is not a finite positive number, or a
    // negative half, gives an empty list.
    if (!(spacingPx > 0) || !std::isfinite(spacingPx) || half < 0)
        return steps;
    if (spacingPx >= 1.0) {
        for (long long i = 0;; ++i) {
            // Each line i sits at trunc(i * s). With s = 2.5 and half = 6 the steps are (0,0),
            // (2,1) and (5,2).
            const double d = std::trunc(double(i) * spacingPx);
            if (d > half)
                break;
            steps.push_back({int(d), i});
        }
        return steps;
    }
    // Several lines per pixel: per pixel d the lines i with trunc(i s) == d.
    steps.reserve(size_t(half) + 1);
    for (int d = 0; d <= half; ++d) {
        const long long lo = (long long)std::ceil(d / spacingPx);
        long long hi = (long long)std::ceil((d + 1) / spacingPx) - 1;
        while (hi >= lo && std::trunc(double(hi) * spacingPx) > d)
            --hi;
        if (hi < lo)
            continue;
        // This is the last multiple of five not above hi. It wins the pixel when it lies in range,
        // so labelled lines are not hidden by their neighbours.
        const long long fifth = hi - hi % 5;
        steps.push_back({d, fifth >= lo ? fifth : hi});
    }
    return steps;
}

QString GridLabel(const CGrid &grid, long long index, bool rows)
{
    if (grid.GridMemoriType == 1)
        return QString::number(index);
    return QString::number(index * CGrid::ValidSpacing(rows ? grid.GridD : grid.GridW));
}

void DrawGrid(QPainter &p, const DrawContext &ctx, const CGrid &grid, const DeviceRect &paper,
              const RenderConfig &cfg)
{
    if (cfg.mode != OutputMode::Screen || !grid.GridVisible)
        return;
    const int hw = paper.width() / 2;
    const int hh = paper.height() / 2;
    const int cx = ctx.centreX;
    const int cy = ctx.centreY;
    const std::vector<GridStep> columns = GridSteps(CGrid::ValidSpacing(grid.GridW) * ctx.unitsX, hw);
    const std::vector<GridStep> rows = GridSteps(CGrid::ValidSpacing(grid.GridD) * ctx.unitsY, hh);

    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGridColour, 1, Qt::SolidLine, Qt::FlatCap));
    for (const GridStep &s : columns) {
        // Index 0 is the axis, which is drawn at width 2 after the loops.
        if (s.index == 0)
            continue;
        p.drawLine(cx + s.offset, cy + hh, cx + s.offset, cy - hh);
        p.drawLine(cx - s.offset, cy + hh, cx - s.offset, cy - hh);
    }
    for (const GridStep &s : rows) {
        if (s.index == 0)
            continue;
        p.drawLine(cx + hw, cy + s.offset, cx - hw, cy + s.offset);
        p.drawLine(cx + hw, cy - s.offset, cx - hw, cy - s.offset);
    }
    p.setPen(QPen(kGridColour, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(cx, cy + hh, cx, cy - hh);
    p.drawLine(cx + hw, cy, cx - hw, cy);

    if (grid.GridMemori) {
        const int left = cx - hw;
        const int top = cy - hh;
        // The label cell is 11 pixels, scaled by dpiAware/96 only above 144. For example, 192
        // gives 22, while 144 stays 11.
        const QFont font = labelFont(cfg.dpiAware > 144 ? 11 * cfg.dpiAware / 96 : 11);
        const QFontMetrics fm(font);
        p.setFont(font);
        const QPen tickPen(kMarkColour, 2, Qt::SolidLine, Qt::FlatCap);
        const QPen labelPen(kLabelColour);
        for (const GridStep &s : rows) {
            // Index 0 counts as a fifth, so the axis also gets a long tick and a label.
            const bool fifth = s.index % 5 == 0;
            const int length = fifth ? 20 : 10;
            for (const int y : {cy + s.offset, cy - s.offset}) {
                p.setPen(tickPen);
                p.drawLine(left, y, left + length, y);
                if (fifth) {
                    p.setPen(labelPen);
                    // Placing the baseline at y - height/2 + ascent centres the text cell
                    // vertically on the tick.
                    p.drawText(left + 22, y - fm.height() / 2 + fm.ascent(), GridLabel(grid, s.index, true));
                }
                // Offset 0 has both mirror positions on the same pixel, so it is drawn once.
                if (s.offset == 0)
                    break;
            }
        }
        for (const GridStep &s : columns) {
            const bool fifth = s.index % 5 == 0;
            const int length = fifth ? 20 : 10;
            for (const int x : {cx - s.offset, cx + s.offset}) {
                p.setPen(tickPen);
                p.drawLine(x, top, x, top + length);
                if (fifth) {
                    const QString text = GridLabel(grid, s.index, false);
                    p.setPen(labelPen);
                    // The label is centred horizontally under its tick, 22 pixels below the top
                    // edge.
                    p.drawText(x - fm.horizontalAdvance(text) / 2, top + 22 + fm.ascent(), text);
                }
                if (s.offset == 0)
                    break;
            }
        }
    }
    p.restore();
}
