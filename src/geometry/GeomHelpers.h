#pragma once

#include "model/DbPoint.h"

#include <QPoint>

// Small geometric helpers shared by hit testing, transforms, editing and
// measurement. Angles are degrees counterclockwise as seen on the screen,
// whose y axis points down.
namespace Geom {

inline constexpr double kPi = 3.1415926535;

// Direction from p to q in [0, 360); 0 when the points coincide.
double LineAngle(const CDbPoint &p, const CDbPoint &q);

// The point at distance d from p in direction angle (degrees).
CDbPoint PolarPoint(const CDbPoint &p, double angle, double d);

// Foot of the perpendicular from q onto the infinite line through p1 and p2.
CDbPoint PerpendicularFoot(const CDbPoint &p1, const CDbPoint &p2, const CDbPoint &q);

// Tests the segment p1-p2 (device pixels) against click. When it lies nearer
// than bestDist, bestDist and bestIndex take its distance and candidate.
// Returns true on such an improvement.
bool SegmentHit(int &bestIndex, int candidate, QPoint p1, QPoint p2, int &bestDist, QPoint click);

// Rounds to a whole number by the first decimal: positive halves round up,
// negative values truncate toward zero (2.5 gives 3, -2.7 gives -2).
double RoundHalf(double x);

// Near test of a point: strictly within tol on both axes; the distance is |dx| + |dy|.
inline bool IsNear(QPoint a, QPoint b, int tol, int *dist = nullptr)
{
    const int dx = a.x() > b.x() ? a.x() - b.x() : b.x() - a.x();
    const int dy = a.y() > b.y() ? a.y() - b.y() : b.y() - a.y();
    if (dist)
        *dist = dx + dy;
    return dx < tol && dy < tol;
}

} // namespace Geom
