#pragma once

#include "model/DbPoint.h"

#include <vector>

// Curves and construction helpers of the drawing tools: smooth curves through
// points, Bezier curves, arcs through three points, corner fillets and the
// parallels of double lines. All work in map metres (y downwards); angles are
// counterclockwise as seen on the screen.
namespace Curves {

// Every position of the smooth curve (piecewise quintic Hermite, x and y
// apart) through pts at steps positions per interval. The points are padded
// (the first three times, the last four more times); interval k runs between
// padded values k and k + 1 and fills positions k * steps .. (k + 1) *
// steps. Every value carries +0.5. Positions below 2 * steps are unused.
// Callers take their own range; fewer than two points give nothing.
std::vector<CDbPoint> SplinePositions(const std::vector<CDbPoint> &pts, int steps);

// The general range of the curve: the output segments A[i]-B[i] for the
// positions 2 * steps up to steps * (n - 1), so the curve runs from pts[0]
// to pts[n - 3] (callers repeat the last point twice). False when there are
// fewer than four points.
bool SplinePoints(const std::vector<CDbPoint> &pts, std::vector<CDbPoint> &a, std::vector<CDbPoint> &b, int steps);

// Bezier curve whose control points are q[0] .. q[N - 1] (the last input
// point is ignored), sampled at t = 0, 0.05, .., 1: it runs from q[N - 1] to
// q[0]. A[i]-B[i] are the 20 segments. False with fewer than two control
// points.
bool BezierPoints(const std::vector<CDbPoint> &q, std::vector<CDbPoint> &a, std::vector<CDbPoint> &b);

// The point at distance d from a towards b (exact offsets for vertical and
// horizontal directions); a itself when the points coincide.
CDbPoint PointTowards(const CDbPoint &a, const CDbPoint &b, double d);

// Intersection of the infinite lines p1-p2 and p3-p4; false when they are
// parallel or a line is a single point.
bool LineIntersection(const CDbPoint &p1, const CDbPoint &p2, const CDbPoint &p3, const CDbPoint &p4,
                      CDbPoint &out);

// Points where the infinite line p1-p2 meets the circle (0, 1 or 2).
std::vector<CDbPoint> CircleLineIntersection(const CDbPoint &p1, const CDbPoint &p2, const CDbPoint &centre,
                                             double r);

// Centre of the circle through three points; false when they are collinear
// (or two coincide).
bool Circumcentre(const CDbPoint &a, const CDbPoint &b, const CDbPoint &c, CDbPoint &centre);

// True when the counterclockwise arc from s to e (about the circle through
// s, e and t) passes t: t lies on that side of the chord.
bool CounterclockwisePasses(const CDbPoint &s, const CDbPoint &e, const CDbPoint &t);

// The n - 1 inner points of the circular arc through a, c and e, in order
// from a towards c at equal angular steps (a and c themselves left out).
// False when the points are collinear or a point would lie beyond
// 10,000,000 in either coordinate; out is then unchanged.
bool ArcPoints(std::vector<CDbPoint> &out, const CDbPoint &a, const CDbPoint &c, const CDbPoint &e, int n);

// A rounded corner between segment a1-a2 and segment b1-b2 (in that order
// along an outline). The segments' ends nearer the lines' intersection are
// trimmed to the tangent points; ta lies on a, tb on b.
struct Fillet {
    CDbPoint centre, ta, tb;
};
bool CornerFillet(CDbPoint &a1, CDbPoint &a2, CDbPoint &b1, CDbPoint &b2, double r, Fillet &out);

// The parallels of the polyline pts (and a final segment to extra, unless it
// equals the last point) at distance left on the left-hand side of the
// travel direction and right on the right-hand side, as seen on the screen.
// Neighbouring offset segments meet where their lines cross; parallel ones
// keep both ends. Segments of equal points are skipped; no segment gives
// empty sides.
void DoubleLineOffsets(const std::vector<CDbPoint> &pts, const CDbPoint &extra, double left, double right,
                       std::vector<CDbPoint> &leftSide, std::vector<CDbPoint> &rightSide);

} // namespace Curves
