/*
 * Supplies angle, polar offset, perpendicular foot, segment hit and rounding helpers in screen
 * terms, where y grows downwards, so vertical components are negated against the usual
 * mathematical sense. SegmentHit relies on PerpendicularFoot for slanted segments.
 */
#include "geometry/GeomHelpers.h"

#include <algorithm>
#include <cmath>

namespace Geom {

// Axis directions are caught with a 0.0001 tolerance before the arcsine; for example q - p = (1,
// -1) gives 45, (-1, -1) gives 135, (-1, 1) gives 225 and (1, 1) gives 315.
double LineAngle(const CDbPoint &p, const CDbPoint &q)
{
    if (p == q)
        return 0.0;
    if (q.x < p.x && std::fabs(q.y - p.y) < 0.0001)
        return 180.0;
    if (std::fabs(q.x - p.x) < 0.0001) {
        if (p.y < q.y)
            return 270.0;
        if (p.y > q.y)
            return 90.0;
        return 0.0;
    }
    const double len = std::hypot(q.x - p.x, q.y - p.y);
    const double t = -std::asin((q.y - p.y) / len) * 180.0 / kPi;
    if (q.x < p.x)
        return 180.0 - t;
    if (q.y > p.y)
        return t + 360.0;
    return t;
}

// The four axis angles give exact offsets; other angles use the cosine and subtract the sine,
// because y points down.
CDbPoint PolarPoint(const CDbPoint &p, double angle, double d)
{
    if (angle == 0.0)
        return {p.x + d, p.y};
    if (angle == 180.0)
        return {p.x - d, p.y};
    if (angle == 90.0)
        return {p.x, p.y - d};
    if (angle == 270.0)
        return {p.x, p.y + d};
    const double r = angle * kPi / 180.0;
    return {p.x + d * std::cos(r), p.y - d * std::sin(r)};
}

CDbPoint PerpendicularFoot(const CDbPoint &p1, const CDbPoint &p2, const CDbPoint &q)
{
    if (std::fabs(p1.x - p2.x) < 0.0001)
        return {p1.x, q.y};
    if (std::fabs(p1.y - p2.y) < 0.0001)
        return {q.x, p1.y};
    // Solves y = m x + c against the perpendicular through q, whose slope is -1/m.
    const double m = (p2.y - p1.y) / (p2.x - p1.x);
    const double c = p1.y - m * p1.x;
    const double x = (c - (q.y + q.x / m)) / (-1.0 / m - m);
    return {x, m * x + c};
}

bool SegmentHit(int &bestIndex, int candidate, QPoint p1, QPoint p2, int &bestDist, QPoint click)
{
    const int best = bestDist;
    int dist = 0;
    // Horizontal and vertical segments use the distance along one axis; the click must lie
    // strictly within the segment's span widened by bestDist.
    if (p1.y() == p2.y()) {
        if (!(std::min(p1.x(), p2.x()) - best < click.x() && click.x() < std::max(p1.x(), p2.x()) + best))
            return false;
        dist = std::abs(p1.y() - click.y());
    } else if (p1.x() == p2.x()) {
        if (!(std::min(p1.y(), p2.y()) - best < click.y() && click.y() < std::max(p1.y(), p2.y()) + best))
            return false;
        dist = std::abs(p1.x() - click.x());
    } else {
        const CDbPoint foot = PerpendicularFoot({double(p1.x()), double(p1.y())}, {double(p2.x()), double(p2.y())},
                                                {double(click.x()), double(click.y())});
        // The foot is truncated to whole pixels; it must lie inside the bounding box widened by
        // bestDist, with both axis offsets below bestDist, before its distance counts.
        const long long fx = static_cast<long long>(std::trunc(foot.x));
        const long long fy = static_cast<long long>(std::trunc(foot.y));
        const bool inside = std::min(p1.x(), p2.x()) - best < fx && fx < std::max(p1.x(), p2.x()) + best &&
                            std::min(p1.y(), p2.y()) - best < fy && fy < std::max(p1.y(), p2.y()) + best;
        if (!inside || std::llabs(fx - click.x()) >= best || std::llabs(fy - click.y()) >= best)
            return false;
        dist = int(std::trunc(std::hypot(double(fx - click.x()), double(fy - click.y()))));
    }
    if (dist >= best)
        return false;
    bestDist = dist;
    bestIndex = candidate;
    return true;
}

double RoundHalf(double x)
{
    // Only the first decimal decides: 2.45 gives 24, remainder 4, so 2; for negative x the
    // remainder is never positive, so -2.7 gives -2.
    const long long n = static_cast<long long>(std::trunc(x * 10.0));
    if (n % 10 < 5)
        return double(n / 10);
    return double((n + 10) / 10);
}

} // namespace Geom
