/*
 * Turns the map's start and end points into Qt's parametric arc angles and builds arc, pie or
 * chord paths from them. Make calls Angles, which runs RadialToParametric on both points and turns
 * their difference into a counterclockwise sweep.
 */
#include "render/ArcPath.h"

#include <cmath>
#include <numbers>

namespace ArcPath {

namespace {
// Exact pi: this converts between two descriptions of the same curve.
constexpr double kPi = std::numbers::pi;
} // namespace

double RadialToParametric(const QRectF &box, QPointF p)
{
    const QPointF c = box.center();
    const double a = box.width() / 2.0;
    const double b = box.height() / 2.0;
    // Screen y points down; Qt's angles count counterclockwise as seen.
    const double dx = p.x() - c.x();
    const double dy = c.y() - p.y();
    if (dx == 0.0 && dy == 0.0)
        return 0.0;
    // The point (a cos t, b sin t) lies on the ray when tan t = a·dy / (b·dx). For a 200×100 box
    // and the direction (1, 1), this gives atan2(100, 50), about 63.4°, not 45°.
    double t = std::atan2(a * dy, b * dx) * 180.0 / kPi;
    if (a <= 0.0 || b <= 0.0)
        t = std::atan2(dy, dx) * 180.0 / kPi;
    return t < 0.0 ? t + 360.0 : t;
}

void Angles(const QRectF &box, QPointF start, QPointF end, double &startDeg, double &sweepDeg)
{
    startDeg = RadialToParametric(box, start);
    const double endDeg = RadialToParametric(box, end);
    // Start 350 and end 10 give a sweep of 20; equal angles give 0, which becomes the full 360.
    sweepDeg = std::fmod(endDeg - startDeg + 360.0, 360.0);
    if (sweepDeg < 1e-9)
        sweepDeg = 360.0;
}

QPainterPath Make(const QRectF &box, QPointF start, QPointF end, Kind kind)
{
    double a0 = 0.0, sweep = 0.0;
    Angles(box, start, end, a0, sweep);
    QPainterPath path;
    if (kind == Kind::Pie) {
        path.moveTo(box.center());
        path.arcTo(box, a0, sweep);
        path.closeSubpath();
    } else {
        // arcMoveTo starts the subpath on the ellipse, so no line runs in from the path's origin.
        path.arcMoveTo(box, a0);
        path.arcTo(box, a0, sweep);
        if (kind == Kind::Chord)
            path.closeSubpath();
    }
    return path;
}

} // namespace ArcPath
