/*
 * Provides free plane-geometry helpers with no shared state, used to sample curves and to build
 * construction points. Spline and Bezier curves are sampled into parallel start and end point
 * lists, one segment per index. Line, circle and circumcentre helpers feed ArcPoints and
 * CornerFillet. DoubleLineOffsets builds two offset polylines, joining neighbouring offset
 * segments where their lines meet. Results come back through return values or out parameters, and
 * a false return means nothing usable was produced.
 */
#include "geometry/Curves.h"

#include "geometry/GeomHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Curves {

namespace {

// ArcPoints fails when a point would lie beyond this distance on either axis, as happens with
// nearly collinear points whose circle is huge.
constexpr double kFarLimit = 10000000.0;

// One axis of the padded values and their curve.
void splineAxis(const std::vector<double> &v, int n, int steps, std::vector<double> &out)
{
    // D is a five-point central-difference slope. S is the five-point curvature term, used as the
    // second derivative at each node.
    auto D = [&](int i) { return (8.0 * (v[size_t(i + 1)] - v[size_t(i - 1)]) + v[size_t(i - 2)] - v[size_t(i + 2)]) / 12.0; };
    auto S = [&](int i) {
        return (16.0 * v[size_t(i - 1)] - v[size_t(i - 2)] - 30.0 * v[size_t(i)] + 16.0 * v[size_t(i + 1)] -
                v[size_t(i + 2)]) /
               24.0;
    };
    // Each interval k, from v[k] to v[k+1], becomes a quintic that matches the values, the slopes
    // D and the S terms at both ends. Its steps + 1 samples go to indices k*steps to (k+1)*steps,
    // and each interval's last sample is overwritten by the next interval's first.
    for (int k = 2; k <= n + 3; ++k) {
        const double p0 = v[size_t(k)], p1 = v[size_t(k + 1)];
        const double m0 = D(k), m1 = D(k + 1), a0 = S(k), a1 = S(k + 1);
        const double delta = p1 - p0;
        const double c0 = p0, c1 = m0, c2 = a0 / 2.0;
        const double c3 = 10.0 * delta - 6.0 * m0 - 4.0 * m1 + (a1 - 3.0 * a0) / 2.0;
        const double c4 = -15.0 * delta + 8.0 * m0 + 7.0 * m1 + 1.5 * a0 - a1;
        const double c5 = 6.0 * delta - 3.0 * m0 - 3.0 * m1 + (a1 - a0) / 2.0;
        for (int i = 0; i <= steps; ++i) {
            const double t = double(i) / double(steps);
            const double value = c0 + t * (c1 + t * (c2 + t * (c3 + t * (c4 + t * c5))));
            // Every stored sample has 0.5 added.
            out[size_t(k * steps + i)] = value + 0.5;
        }
    }
}

// This is the z component of (a - o) × (b - o); its sign tells on which side of line o–a the point
// b lies.
double cross(const CDbPoint &o, const CDbPoint &a, const CDbPoint &b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double dist(const CDbPoint &a, const CDbPoint &b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

std::vector<CDbPoint> SplinePositions(const std::vector<CDbPoint> &pts, int steps)
{
    // Fewer than two points or no steps gives an empty result.
    const int n = int(pts.size());
    if (n < 2 || steps < 1)
        return {};
    // P0 three times, P1 .. Pn-1, Pn-1 four more times; then the tail the
    // difference formulas reach past the last interval wraps to the start.
    std::vector<CDbPoint> v;
    v.reserve(size_t(n + 8));
    v.insert(v.end(), 3, pts.front());
    v.insert(v.end(), pts.begin() + 1, pts.end());
    v.insert(v.end(), 4, pts.back());
    v.resize(size_t(n + 8));
    // For example, with n = 3 the padded list is P0 P0 P0 P1 P2 followed by P0 six times. Interval
    // 4 therefore runs from P2 back to P0, and intervals 5 and 6 stay at P0.
    v[size_t(n + 2)] = v[0];
    v[size_t(n + 3)] = v[1];
    for (int i = n + 4; i <= n + 7; ++i)
        v[size_t(i)] = v[2];

    std::vector<double> xs(v.size()), ys(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        xs[i] = v[i].x;
        ys[i] = v[i].y;
    }
    // The result has (n + 4) * steps + 1 samples. The first 2 * steps stay at zero, because
    // splineAxis starts writing at interval 2.
    const size_t count = size_t((n + 4) * steps + 1);
    std::vector<double> ox(count, 0.0), oy(count, 0.0);
    splineAxis(xs, n, steps, ox);
    splineAxis(ys, n, steps, oy);
    std::vector<CDbPoint> out(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = {ox[i], oy[i]};
    return out;
}

bool SplinePoints(const std::vector<CDbPoint> &pts, std::vector<CDbPoint> &a, std::vector<CDbPoint> &b, int steps)
{
    a.clear();
    b.clear();
    const int n = int(pts.size());
    if (n < 4 || steps < 1)
        return false;
    const std::vector<CDbPoint> pos = SplinePositions(pts, steps);
    // Segments start at index 2 * steps, where P0 is sampled, and stop before index steps * (n -
    // 1). For example, with n = 4 and steps = 10, j runs from 20 to 29, giving ten segments that
    // cover interval 2 from P0 to P1.
    for (int j = 2 * steps; j < steps * (n - 1); ++j) {
        a.push_back(pos[size_t(j)]);
        b.push_back(pos[size_t(j + 1)]);
    }
    return true;
}

bool BezierPoints(const std::vector<CDbPoint> &q, std::vector<CDbPoint> &a, std::vector<CDbPoint> &b)
{
    a.clear();
    b.clear();
    // Only q[0] through q[q.size() - 2] are weighted; the last entry of q is not read.
    const int controls = int(q.size()) - 1;
    if (controls < 2)
        return false;
    const int r = controls - 1;
    // Binomials of degree r by Pascal's rule: exact in 64 bits up to C(66, 33).
    std::vector<uint64_t> row(size_t(r + 1), 0);
    row[0] = 1;
    for (int k = 1; k <= r; ++k)
        for (int i = k; i > 0; --i)
            row[size_t(i)] += row[size_t(i - 1)];
    CDbPoint previous;
    // There are 21 samples at steps of 0.05, so the lists receive 20 segments.
    for (int step = 0; step <= 20; ++step) {
        const double t = step * 0.05;
        CDbPoint p;
        for (int i = 0; i <= r; ++i) {
            // Point i is weighted by (1 - t)^i * t^(r - i), so t = 0 yields q[r] and t = 1 yields
            // q[0]. For example, four entries give r = 2, the row 1 2 1, and a curve from q[2] to
            // q[0].
            const double w = double(row[size_t(i)]) * std::pow(1.0 - t, i) * std::pow(t, r - i);
            p.x += w * q[size_t(i)].x;
            p.y += w * q[size_t(i)].y;
        }
        if (step > 0) {
            a.push_back(previous);
            b.push_back(p);
        }
        previous = p;
    }
    return true;
}

CDbPoint PointTowards(const CDbPoint &a, const CDbPoint &b, double d)
{
    // Equal points return a itself, since no direction exists. Axis-parallel cases skip the
    // division, and a negative d moves away from b.
    if (a == b)
        return a;
    if (a.x == b.x)
        return {a.x, b.y > a.y ? a.y + d : a.y - d};
    if (a.y == b.y)
        return {b.x > a.x ? a.x + d : a.x - d, a.y};
    const double len = dist(a, b);
    return {a.x + (b.x - a.x) * d / len, a.y + (b.y - a.y) * d / len};
}

bool LineIntersection(const CDbPoint &p1, const CDbPoint &p2, const CDbPoint &p3, const CDbPoint &p4, CDbPoint &out)
{
    const double d1x = p2.x - p1.x, d1y = p2.y - p1.y;
    const double d2x = p4.x - p3.x, d2y = p4.y - p3.y;
    // The lines are treated as infinite, not as segments. A zero-length direction fails, and so do
    // directions whose cross product is tiny compared with their lengths, meaning they are
    // parallel.
    const double l1 = std::hypot(d1x, d1y), l2 = std::hypot(d2x, d2y);
    if (l1 == 0.0 || l2 == 0.0)
        return false;
    const double den = d1x * d2y - d1y * d2x;
    if (std::fabs(den) <= 1e-12 * l1 * l2)
        return false;
    // Lines along the axes meet exactly.
    if (d1x == 0.0 && d2y == 0.0) {
        out = {p1.x, p3.y};
        return true;
    }
    if (d1y == 0.0 && d2x == 0.0) {
        out = {p3.x, p1.y};
        return true;
    }
    // For example, p1 (0,0), p2 (2,2), p3 (0,2) and p4 (2,0) give den -8 and s 0.5, so the lines
    // meet at (1,1).
    const double s = ((p3.x - p1.x) * d2y - (p3.y - p1.y) * d2x) / den;
    out = {p1.x + s * d1x, p1.y + s * d1y};
    return true;
}

std::vector<CDbPoint> CircleLineIntersection(const CDbPoint &p1, const CDbPoint &p2, const CDbPoint &centre, double r)
{
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 == 0.0 || r < 0.0)
        return {};
    // Foot of the perpendicular from the centre, then both ways along the line.
    const double t = ((centre.x - p1.x) * dx + (centre.y - p1.y) * dy) / len2;
    const CDbPoint foot{p1.x + t * dx, p1.y + t * dy};
    const double h2 = (foot.x - centre.x) * (foot.x - centre.x) + (foot.y - centre.y) * (foot.y - centre.y);
    const double rest = r * r - h2;
    if (rest < 0.0)
        return {};
    if (rest == 0.0)
        return {foot};
    // k is the distance from the foot to each crossing, measured in multiples of the direction p2
    // - p1, and the point toward p1 comes first. For example, the line from (0,0) to (2,0) and the
    // unit circle at (1,0) give (0,0) then (2,0).
    const double k = std::sqrt(rest / len2);
    return {{foot.x - k * dx, foot.y - k * dy}, {foot.x + k * dx, foot.y + k * dy}};
}

bool Circumcentre(const CDbPoint &a, const CDbPoint &b, const CDbPoint &c, CDbPoint &centre)
{
    const double bx = b.x - a.x, by = b.y - a.y;
    const double cx = c.x - a.x, cy = c.y - a.y;
    const double d = 2.0 * (bx * cy - by * cx);
    const double scale = (bx * bx + by * by) * (cx * cx + cy * cy);
    // Coincident or collinear points fail. The test is relative to the side lengths, so it does
    // not depend on the coordinate scale.
    if (scale == 0.0 || std::fabs(d) <= 1e-12 * std::sqrt(scale))
        return false;
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    centre = {a.x + (cy * b2 - by * c2) / d, a.y + (bx * c2 - cx * b2) / d};
    // The result is relative to a, which keeps the products small.
    return std::isfinite(centre.x) && std::isfinite(centre.y);
}

bool CounterclockwisePasses(const CDbPoint &s, const CDbPoint &e, const CDbPoint &t)
{
    // Counterclockwise on the screen (y down) keeps the arc on the side where
    // the cross product of (e - s) and (t - s) is positive.
    return cross(s, e, t) > 0.0;
}

bool ArcPoints(std::vector<CDbPoint> &out, const CDbPoint &a, const CDbPoint &c, const CDbPoint &e, int n)
{
    CDbPoint o;
    if (!Circumcentre(a, c, e, o))
        return false;
    // The sweep always runs counterclockwise from "from" to "to" in degrees from Geom::LineAngle.
    // The direction test decides which of a and c is the start, and the points are reversed
    // afterwards so they always run from a toward c.
    const double r = dist(o, a);
    const bool forward = CounterclockwisePasses(a, c, e);
    const CDbPoint &from = forward ? a : c;
    const CDbPoint &to = forward ? c : a;
    const double s = Geom::LineAngle(o, from);
    double d = Geom::LineAngle(o, to) - s;
    if (d < 0.0)
        d += 360.0;
    std::vector<CDbPoint> pts;
    // Only the n - 1 interior points are made, at s + k·d/n, not the ends a and c; for example, n
    // = 4 gives three points at quarter sweeps. Nothing is appended when n ≤ 1 or the sweep is
    // zero, yet the call still succeeds.
    if (d != 0.0 && n > 1) {
        for (int k = 1; k < n; ++k) {
            double angle = s + k * d / n;
            if (angle >= 360.0)
                angle -= 360.0;
            const CDbPoint p = Geom::PolarPoint(o, angle, r);
            // A too-distant point fails the whole call before anything is appended, so out stays
            // unchanged.
            if (!(std::fabs(p.x) <= kFarLimit && std::fabs(p.y) <= kFarLimit))
                return false;
            pts.push_back(p);
        }
        if (!forward)
            std::reverse(pts.begin(), pts.end());
    }
    out.insert(out.end(), pts.begin(), pts.end());
    return true;
}

bool CornerFillet(CDbPoint &a1, CDbPoint &a2, CDbPoint &b1, CDbPoint &b2, double r, Fillet &out)
{
    // The near ends are written only after every check passes, so a failed call leaves all four
    // points unchanged.
    if (!(r > 0.0))
        return false;
    CDbPoint i;
    if (!LineIntersection(a1, a2, b1, b2, i))
        return false;
    // Each line's outer end is the one farther from the corner.
    CDbPoint &aNear = dist(a1, i) <= dist(a2, i) ? a1 : a2;
    // The outer ends are copied before the near ends are overwritten.
    const CDbPoint aOuter = &aNear == &a1 ? a2 : a1;
    CDbPoint &bNear = dist(b1, i) <= dist(b2, i) ? b1 : b2;
    const CDbPoint bOuter = &bNear == &b1 ? b2 : b1;
    const double la = dist(i, aOuter), lb = dist(i, bOuter);
    if (la == 0.0 || lb == 0.0)
        return false;
    const double uax = (aOuter.x - i.x) / la, uay = (aOuter.y - i.y) / la;
    const double ubx = (bOuter.x - i.x) / lb, uby = (bOuter.y - i.y) / lb;
    const double wx = uax + ubx, wy = uay + uby;
    const double wl = std::hypot(wx, wy);
    const double halfSin = std::hypot(uax - ubx, uay - uby) / 2.0; // sin of half the corner angle
    if (wl == 0.0 || halfSin == 0.0)
        return false;
    const double halfCos = wl / 2.0;
    // The distance to the centre is r / sin(θ/2) and the distance to each tangent point is r /
    // tan(θ/2). For example, a right angle with r = 1 gives the centre one unit along both lines
    // and tangent points one unit from the corner.
    const double toCentre = r / halfSin;
    const double toTangent = r * halfCos / halfSin;
    out.centre = {i.x + wx / wl * toCentre, i.y + wy / wl * toCentre};
    out.ta = {i.x + uax * toTangent, i.y + uay * toTangent};
    out.tb = {i.x + ubx * toTangent, i.y + uby * toTangent};
    if (!std::isfinite(out.centre.x) || !std::isfinite(out.centre.y))
        return false;
    aNear = out.ta;
    bNear = out.tb;
    return true;
}

void DoubleLineOffsets(const std::vector<CDbPoint> &pts, const CDbPoint &extra, double left, double right,
                       std::vector<CDbPoint> &leftSide, std::vector<CDbPoint> &rightSide)
{
    leftSide.clear();
    rightSide.clear();
    std::vector<CDbPoint> centre = pts;
    // The extra point is appended unless it repeats the last point. Zero-length segments are
    // skipped, so fewer than two distinct points leave both sides empty.
    if (!centre.empty() && !(centre.back() == extra))
        centre.push_back(extra);
    struct Seg {
        CDbPoint a, b;
    };
    std::vector<Seg> ls, rs;
    for (size_t k = 0; k + 1 < centre.size(); ++k) {
        const CDbPoint p = centre[k], q = centre[k + 1];
        if (p == q)
            continue;
        double nx, ny; // the left-hand normal on the screen
        // The axis cases give exactly what the general formula (dy, -dx) / length would, without
        // rounding.
        if (p.x == q.x) {
            nx = q.y < p.y ? -1.0 : 1.0;
            ny = 0.0;
        } else if (p.y == q.y) {
            nx = 0.0;
            ny = q.x > p.x ? -1.0 : 1.0;
        } else {
            const double len = dist(p, q);
            nx = (q.y - p.y) / len;
            ny = -(q.x - p.x) / len;
        }
        // The left side is offset by left along the normal and the right side by right against it,
        // so the two widths can differ.
        ls.push_back({{p.x + nx * left, p.y + ny * left}, {q.x + nx * left, q.y + ny * left}});
        rs.push_back({{p.x - nx * right, p.y - ny * right}, {q.x - nx * right, q.y - ny * right}});
    }
    auto join = [](const std::vector<Seg> &segs, std::vector<CDbPoint> &side) {
        if (segs.empty())
            return;
        side.push_back(segs.front().a);
        for (size_t k = 0; k + 1 < segs.size(); ++k) {
            CDbPoint x;
            // Consecutive offset segments meet at the crossing of their lines. Parallel
            // neighbours, as in a straight run or a reversal, fall back to the first segment's end
            // and the next segment's start, and the start is left out when it repeats that end.
            if (LineIntersection(segs[k].a, segs[k].b, segs[k + 1].a, segs[k + 1].b, x)) {
                side.push_back(x);
            } else {
                side.push_back(segs[k].b);
                if (!(segs[k + 1].a == segs[k].b))
                    side.push_back(segs[k + 1].a);
            }
        }
        side.push_back(segs.back().b);
    };
    join(ls, leftSide);
    join(rs, rightSide);
}

} // namespace Curves
