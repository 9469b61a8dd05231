/*
 * Draws the end marks of one segment. DrawEndMarks rejects mark numbers outside 1-12, turns the
 * size class's diameter into device pixels and splits the mark number into a form and the ends it
 * goes on. It then calls Mark once or twice with the direction taken from the map points. The
 * painter's brush is set only for filled forms and is put back at the end, while the pen stays as
 * the caller left it.
 */
#include "render/EndMarks.h"

#include "model/PlotInfo.h"
#include "render/ColourModes.h"
#include "render/DrawContext.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr double kPi = 3.1415926535;

// One mark at tip, its strokes leaning back along direction angle (radians,
// y down) towards the rest of the line.
void Mark(QPainter &p, QPoint tip, double angle, int form, int size, const QBrush &fill)
{
    // The box has side 2*h with h truncated, so an odd size such as 7 gives a 6-pixel disc or
    // square centred on tip.
    const int h = size / 2;
    const QRect box(tip.x() - h, tip.y() - h, 2 * h, 2 * h);
    switch (form) {
    case 0:
    case 1: {
        QPoint wing[2];
        for (int k = 0; k < 2; ++k) {
            // Each wing lies 30 degrees to one side of angle and size pixels from the tip, so the
            // two strokes of an arrow head open 60 degrees apart.
            const double a = angle + (k == 0 ? 30.0 : -30.0) * kPi / 180.0;
            wing[k] = tip + QPoint(DrawContext::TruncInt(size * std::cos(a)), DrawContext::TruncInt(size * std::sin(a)));
        }
        if (form == 0) {
            const QLine strokes[2] = {QLine(tip, wing[0]), QLine(tip, wing[1])};
            p.drawLines(strokes, 2);
        } else {
            const QPoint triangle[3] = {tip, wing[0], wing[1]};
            p.setBrush(fill);
            p.drawPolygon(triangle, 3);
        }
        break;
    }
    case 2:
        p.setBrush(fill);
        p.drawEllipse(box);
        break;
    case 3:
        p.setBrush(fill);
        p.drawRect(box);
        break;
    }
}

} // namespace

void DrawEndMarks(QPainter &p, const DrawContext &ctx, const CPlotInfo &plot, QPoint start, QPoint end,
                  const CDbPoint &mapStart, const CDbPoint &mapEnd, int32_t colour, int mark, int sizeClass)
{
    if (mark < 1 || mark > 12)
        return;
    const double mm = plot.EndMarkDiameterMm(sizeClass) * ctx.pixelsPerMm;
    // The size is capped at kDeviceCoordLimit before truncation so that a huge diameter cannot
    // overflow int.
    const int size = DrawContext::TruncInt(std::min(mm, kDeviceCoordLimit));
    if (size <= 0)
        return;
    // For example, mark 8 gives form 7/3 = 2 (disc) and ends 7%3 = 1 (end only).
    const int form = (mark - 1) / 3; // open arrow, filled arrow, disc, square
    const int ends = (mark - 1) % 3; // start, end, both
    const double dx = mapEnd.x - mapStart.x, dy = mapEnd.y - mapStart.y;
    // Non-finite differences fall back to angle 0. At the end point the angle is turned by pi so
    // that its wings also lean back towards the start.
    const double forward = std::isfinite(dx) && std::isfinite(dy) ? std::atan2(dy, dx) : 0.0;
    const QBrush fill(FromColorRef(colour));
    const QBrush before = p.brush();
    if (ends == 0 || ends == 2)
        Mark(p, start, forward, form, size, fill);
    if (ends == 1 || ends == 2)
        Mark(p, end, forward + kPi, form, size, fill);
    p.setBrush(before);
}
