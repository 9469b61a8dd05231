/*
 * Rounds map coordinates to multiples of a grid spacing on each axis and locks a point to a
 * horizontal or vertical line; SnapToGrid applies SnapValue to each coordinate, and no state is
 * shared.
 */
#include "geometry/Snapping.h"

#include <cmath>

namespace Snapping {

double SnapValue(double v, double spacing)
{
    // A NaN spacing also fails spacing > 0, so zero, negative or NaN spacing, and an infinite or
    // NaN v, all return v unchanged.
    if (!(spacing > 0) || !std::isfinite(v))
        return v;
    const double q = v / spacing;
    const double lower = std::floor(q);
    const double frac = q - lower;
    double n;
    if (frac > 0.5)
        n = lower + 1;
    else if (frac < 0.5)
        n = lower;
    else
        n = std::fabs(lower) < std::fabs(lower + 1) ? lower : lower + 1; // tie: nearer zero
    return n * spacing;
}

CDbPoint SnapToGrid(const CDbPoint &p, double wx, double wy)
{
    return {SnapValue(p.x, wx), SnapValue(p.y, wy)};
}

CDbPoint LockToAxis(const CDbPoint &p, const CDbPoint &ref, const CDbPoint &measureFrom)
{
    const double dx = std::fabs(p.x - measureFrom.x);
    const double dy = std::fabs(p.y - measureFrom.y);
    if (dx > dy)
        return {p.x, ref.y};
    return {ref.x, p.y};
}

} // namespace Snapping
