/*
 * Turns the points a drawing tool collected into a shape record. It gives nothing when the input
 * is degenerate or the curve routines return non-finite points. Every builder checks its input,
 * fills MLinePnt (plus MLineParam for circles, ellipses and arcs) and starts from NewShape.
 * NewShape styles the shape by the type it is given and puts it on the edit layer pair. Some
 * builders change MLineType afterwards, so a polygon keeps rectangle or line styling. Curves does
 * the harder geometry, and pushPoint drops repeated points where outlines are stitched from
 * pieces.
 */
#include "geometry/ShapeBuilders.h"

#include "geometry/Curves.h"
#include "geometry/GeomHelpers.h"
#include "model/PlotInfo.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Shapes {

namespace {

// The values stored in MLineType; the type handed to NewShape also picks the style applied.
enum Type { Line = 0, Rectangle = 1, Polygon = 2, Ellipse = 3, Arc = 4, Polyline = 5 };

double dist(const CDbPoint &a, const CDbPoint &b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

bool allSame(const std::vector<CDbPoint> &pts)
{
    // Also true for an empty list, so every caller checks the size first.
    return std::all_of(pts.begin(), pts.end(), [&](const CDbPoint &p) { return p == pts.front(); });
}

bool finite(const std::vector<CDbPoint> &pts)
{
    // Rejects curve output that holds a NaN or an infinite coordinate.
    return std::all_of(pts.begin(), pts.end(), [](const CDbPoint &p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

void noFill(CVokLine &s)
{
    // Clears fill, hatching and pattern for shapes that are open and have no inside.
    s.MLinebNakanuri = 0;
    s.MLinebHach = 0;
    s.MLinePattern = 0;
}

// Appends p unless it repeats the last point.
void pushPoint(std::vector<CDbPoint> &out, const CDbPoint &p)
{
    if (out.empty() || !(out.back() == p))
        out.push_back(p);
}

} // namespace

CVokLine NewShape(int type, const CPlotInfo &plot)
{
    // The type is set before ApplyKindStyle runs on the shape. Group number 0 leaves the shape
    // outside any group.
    CVokLine s;
    s.MLineType = type;
    s.ApplyKindStyle(plot);
    s.MLineGrpID = 0;
    s.MLineLayer1 = plot.Layers.Layer_Edit1;
    s.MLineLayer2 = plot.Layers.Layer_Edit2;
    return s;
}

std::optional<CVokLine> MakeLine(const CDbPoint &a, const CDbPoint &b, const CPlotInfo &plot)
{
    if (a == b)
        return std::nullopt;
    CVokLine s = NewShape(Line, plot);
    s.MLinePnt = {a, b};
    return s;
}

std::optional<CVokLine> MakeRectangle(const CDbPoint &a, const CDbPoint &b, const CPlotInfo &plot)
{
    if (a == b)
        return std::nullopt;
    // Corners are sorted and stored from the minimum corner: a = (5, 2) and b = (1, 7) give (1,
    // 2), (1, 7), (5, 7), (5, 2). Only coincident corners are refused.
    const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    CVokLine s = NewShape(Rectangle, plot);
    s.MLinePnt = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    return s;
}

std::optional<CVokLine> MakePolygon(const std::vector<CDbPoint> &pts, const CPlotInfo &plot)
{
    // Fewer than three points, or one point repeated, gives nothing; collinear points still make a
    // polygon.
    if (pts.size() < 3 || allSame(pts))
        return std::nullopt;
    CVokLine s = NewShape(Polygon, plot);
    s.MLinePnt = pts;
    return s;
}

std::optional<CVokLine> MakeContinuousLine(const std::vector<CDbPoint> &pts, const CPlotInfo &plot)
{
    if (pts.size() < 2 || allSame(pts))
        return std::nullopt;
    CVokLine s = NewShape(Polyline, plot);
    noFill(s);
    s.MLinePnt = pts;
    return s;
}

std::optional<CVokLine> MakeCircle(const CDbPoint &centre, const CDbPoint &rim, const CPlotInfo &plot)
{
    const double r = dist(centre, rim);
    // The negated test refuses a NaN radius as well as zero.
    if (!(r > 0.0))
        return std::nullopt;
    CVokLine s = NewShape(Ellipse, plot);
    s.MLinePnt = {centre};
    s.MLineParam = {r};
    return s;
}

std::optional<CVokLine> MakeArc(const CDbPoint &centre, const CDbPoint &start, const CDbPoint &c,
                                const CPlotInfo &plot)
{
    // When start lies straight above or beside the centre, the radius is that single coordinate
    // difference. c may not be the centre, since it only gives a direction.
    double r = dist(centre, start);
    if (centre.x == start.x)
        r = std::fabs(start.y - centre.y);
    else if (centre.y == start.y)
        r = std::fabs(start.x - centre.x);
    if (!(r > 0.0) || c == centre)
        return std::nullopt;
    // The end on the circle, in the direction of c from the centre.
    const CDbPoint end = Curves::PointTowards(centre, c, r);
    CVokLine s = NewShape(Arc, plot);
    s.MLinePnt = {centre, start, end};
    s.MLineParam = {r};
    return s;
}

std::optional<CVokLine> MakeThreePointArc(const CDbPoint &st, const CDbPoint &e, const CDbPoint &t,
                                          const CPlotInfo &plot)
{
    CDbPoint o;
    // Coincident ends are refused before the circumcentre is asked for; a false from Circumcentre
    // also gives nothing.
    if (st == e || !Curves::Circumcentre(st, e, t, o))
        return std::nullopt;
    const double r = dist(o, t);
    if (!(r > 0.0) || !std::isfinite(r))
        return std::nullopt;
    CVokLine s = NewShape(Arc, plot);
    // t is not stored, so the order of the ends alone records which way the arc goes: st comes
    // first when CounterclockwisePasses(st, e, t) holds, e first otherwise.
    if (Curves::CounterclockwisePasses(st, e, t))
        s.MLinePnt = {o, st, e};
    else
        s.MLinePnt = {o, e, st};
    s.MLineParam = {r};
    return s;
}

std::optional<CVokLine> MakeEllipse(const CDbPoint &centre, const CDbPoint &w, const CDbPoint &h,
                                    const CPlotInfo &plot)
{
    // Only w.x and h.y count. An rx of 0 is divided as 1 to avoid dividing by zero, and is refused
    // just after. Centre (0, 0), w (4, 9) and h (7, -2) give rx 4 and ratio 0.5.
    const double rx = std::fabs(w.x - centre.x);
    const double ratio = std::fabs(h.y - centre.y) / (rx != 0.0 ? rx : 1.0);
    if (!(rx > 0.0) || !(ratio > 0.0))
        return std::nullopt;
    CVokLine s = NewShape(Ellipse, plot);
    s.MLinePnt = {centre};
    s.MLineParam = {rx, ratio};
    return s;
}

std::optional<CVokLine> MakeEllipticArc(const CDbPoint &centre, const CDbPoint &w, const CDbPoint &h,
                                        const CDbPoint &start, const CDbPoint &end, const CPlotInfo &plot)
{
    const double rx = std::fabs(w.x - centre.x);
    const double ratio = std::fabs(h.y - centre.y) / (rx != 0.0 ? rx : 1.0);
    // Start and end are kept as given; each only has to differ from the centre.
    if (!(rx > 0.0) || !(ratio > 0.0) || start == centre || end == centre)
        return std::nullopt;
    CVokLine s = NewShape(Arc, plot);
    s.MLinePnt = {centre, start, end};
    s.MLineParam = {rx, ratio};
    return s;
}

namespace {

// An open curve from the points of a curve routine: its points, then the
// last of its second list; unfilled, without end marks.
CVokLine openCurve(std::vector<CDbPoint> a, const std::vector<CDbPoint> &b, const CPlotInfo &plot)
{
    CVokLine s = NewShape(Polyline, plot);
    noFill(s);
    s.MLineTanten = 0;
    s.MLinePnt = std::move(a);
    // Of the second list only the last point is used; it ends the curve.
    s.MLinePnt.push_back(b.back());
    return s;
}

} // namespace

std::optional<CVokLine> MakeSpline(const std::vector<CDbPoint> &clicks, const CPlotInfo &plot)
{
    if (clicks.size() < 2 || allSame(clicks))
        return std::nullopt;
    // The last point twice more: the curve then ends on it.
    std::vector<CDbPoint> input = clicks;
    input.push_back(clicks.back());
    input.push_back(clicks.back());
    std::vector<CDbPoint> a, b;
    if (!Curves::SplinePoints(input, a, b, kCurveSteps) || !finite(a) || !finite(b))
        return std::nullopt;
    return openCurve(std::move(a), b, plot);
}

std::optional<CVokLine> MakeBezier(const std::vector<CDbPoint> &input, const CPlotInfo &plot)
{
    // At least three points are needed. The last one is not a control point, so it is left out of
    // the all-same test.
    if (input.size() < 3 || allSame(std::vector<CDbPoint>(input.begin(), input.end() - 1)))
        return std::nullopt;
    std::vector<CDbPoint> a, b;
    if (!Curves::BezierPoints(input, a, b) || !finite(a) || !finite(b))
        return std::nullopt;
    return openCurve(std::move(a), b, plot);
}

std::optional<CVokLine> MakeSmoothPolygon(const std::vector<CDbPoint> &clicks, const CPlotInfo &plot)
{
    const int m = int(clicks.size());
    if (m < 3 || allSame(clicks))
        return std::nullopt;
    // The loop with two points before the start and three after the end, so
    // that every side, the closing one included, sees its true neighbours.
    auto at = [&](int i) { return clicks[size_t(((i % m) + m) % m)]; };
    // at wraps any index into 0..m-1, negative ones included: with m = 4, at(-2) is clicks[2] and
    // at(5) is clicks[1]. input gets m + 5 points, indices -2 to m + 2.
    std::vector<CDbPoint> input;
    for (int i = -2; i < m + 3; ++i)
        input.push_back(at(i));
    const std::vector<CDbPoint> pos = Curves::SplinePositions(input, kCurveSteps);
    // Interval 4 starts at the first click.
    const size_t first = size_t(4 * kCurveSteps);
    const size_t count = size_t(m * kCurveSteps);
    // With m = 4 and 7 steps, positions 28 to 55 are kept, so at least 56 must come back.
    if (pos.size() < first + count)
        return std::nullopt;
    CVokLine s = NewShape(Polygon, plot);
    s.MLinePnt.assign(pos.begin() + long(first), pos.begin() + long(first + count));
    if (!finite(s.MLinePnt))
        return std::nullopt;
    return s;
}

std::optional<CVokLine> MakeFreeCurve(const std::vector<CDbPoint> &collected, const CDbPoint &current,
                                      const CPlotInfo &plot)
{
    // Three or more collected points are needed; the last one is replaced by current.
    if (collected.size() <= 2)
        return std::nullopt;
    std::vector<CDbPoint> pts(collected.begin(), collected.end() - 1);
    pts.push_back(current);
    if (allSame(pts))
        return std::nullopt;
    CVokLine s = NewShape(Polyline, plot);
    noFill(s);
    s.MLinePnt = std::move(pts);
    return s;
}

namespace {

// The outline of a rectangle whose corners (in order) are rounded with
// radius r: each corner's tangent points with the arc between them.
bool roundedOutline(const std::array<CDbPoint, 4> &corner, double r, int divisions, std::vector<CDbPoint> &out)
{
    for (int k = 0; k < 4; ++k) {
        // Corner k joins the side from corner k-1 to k with the side from k to k+1; (k + 3) % 4
        // wraps k-1, so corner 0 joins the side from corner 3.
        CDbPoint a1 = corner[size_t((k + 3) % 4)], a2 = corner[size_t(k)];
        CDbPoint b1 = corner[size_t(k)], b2 = corner[size_t((k + 1) % 4)];
        Curves::Fillet f;
        if (!Curves::CornerFillet(a1, a2, b1, b2, r, f))
            return false;
        pushPoint(out, f.ta);
        std::vector<CDbPoint> arc;
        // The arc runs from ta to tb through the point at distance r from the fillet centre
        // towards the corner. pushPoint drops arc ends that repeat a tangent point.
        if (!Curves::ArcPoints(arc, f.ta, f.tb, Curves::PointTowards(f.centre, corner[size_t(k)], r), divisions))
            return false;
        for (const CDbPoint &p : arc)
            pushPoint(out, p);
        pushPoint(out, f.tb);
    }
    return true;
}

} // namespace

std::optional<CVokLine> MakeRoundedRect(const CDbPoint &a, const CDbPoint &b, const CDbPoint &t, int divisions,
                                        const CPlotInfo &plot)
{
    if (a == b)
        return std::nullopt;
    const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    const std::array<CDbPoint, 4> corner = {CDbPoint{x0, y0}, CDbPoint{x0, y1}, CDbPoint{x1, y1}, CDbPoint{x1, y0}};
    // The radius is t's distance to the nearest corner and must stay below half the shorter side,
    // so two fillets never meet on one side. A 10 by 6 box with t at (1, 1) gives r ≈ 1.41 from
    // corner (0, 0), under the limit of 3.
    double r = dist(t, corner[0]);
    for (const CDbPoint &c : corner)
        r = std::min(r, dist(t, c));
    const double limit = std::min(x1 - x0, y1 - y0) / 2.0;
    if (!(r > 0.0) || !(r < limit))
        return std::nullopt;
    std::vector<CDbPoint> outline;
    // Division counts below 1 are raised to 1.
    if (!roundedOutline(corner, r, std::max(divisions, 1), outline))
        return std::nullopt;
    // A polygon in the style of rectangles.
    CVokLine s = NewShape(Rectangle, plot);
    s.MLineType = Polygon;
    s.MLinePnt = std::move(outline);
    return s;
}

namespace {

// The pointer on a box side from s to e with the tip t.
void sidePointer(std::vector<CDbPoint> &out, const CDbPoint &s, const CDbPoint &e, const CDbPoint &t, int position)
{
    // The pointer's base is a quarter of the side. On a side of length 8, position 0 gives s, t
    // and the point 2 from s. Position 2 gives the point 6 from s, then t. The middle gives the
    // points 3, t and 5. The caller adds e.
    const double len = dist(s, e);
    const double f = len / 4.0;
    pushPoint(out, s);
    if (len == 0.0) {
        pushPoint(out, t);
        pushPoint(out, e);
        return;
    }
    switch (position) {
    case 0:
        pushPoint(out, t);
        pushPoint(out, Curves::PointTowards(s, e, f));
        break;
    case 2:
        pushPoint(out, Curves::PointTowards(s, e, len - f));
        pushPoint(out, t);
        break;
    default:
        pushPoint(out, Curves::PointTowards(s, e, len / 2.0 - f / 2.0));
        pushPoint(out, t);
        pushPoint(out, Curves::PointTowards(s, e, len / 2.0 + f / 2.0));
        break;
    }
}

} // namespace

std::optional<CVokLine> MakeBalloon(const CDbPoint &a, const CDbPoint &b, const CDbPoint &t, const BalloonForm &form,
                                    int divisions, double pixelsPerMetre, const CPlotInfo &plot)
{
    if (a == b)
        return std::nullopt;
    const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    std::vector<CDbPoint> out;
    if (form.form == 2) {
        const CDbPoint c{(x0 + x1) / 2.0, (y0 + y1) / 2.0};
        const double rx = (x1 - x0) / 2.0, ry = (y1 - y0) / 2.0;
        if (!(rx > 0.0) || !(ry > 0.0))
            return std::nullopt;
        // around is 2π times the mean radius and becomes the point count, at least 36 and at most
        // 960. rx 30 and ry 10 give about 125.7, so 125 points 2.88 degrees apart.
        const double around = (rx + ry) / 2.0 * 6.283185307;
        const int n = around < 120.0 ? 36 : int(std::min(around, 960.0));
        const double step = 360.0 / n;
        std::vector<CDbPoint> ring;
        for (int i = 0; i < n; ++i) {
            const double ang = i * step * Geom::kPi / 180.0;
            // Subtracting the sine puts 90 degrees at the smaller y, the side that side 0 (top)
            // tests for below.
            ring.push_back({c.x + rx * std::cos(ang), c.y - ry * std::sin(ang)});
        }
        ring.push_back(ring.front());
        const double diagonal = std::hypot(x1 - x0, y1 - y0);
        const double least = pixelsPerMetre > 0.0 ? 20.0 / pixelsPerMetre : 0.0;
        // base is the width of the band cut out for the pointer: a tenth of the diagonal, or half
        // of 20 pixels in metres when that tenth is smaller. At 2 pixels per metre, least is 10,
        // and a diagonal of 40 gives 4 < 10, so base is 5.
        const double base = diagonal / 10.0 < least ? least / 2.0 : diagonal / 10.0;
        auto inBand = [&](const CDbPoint &p) {
            switch (form.side) {
            case 0: return p.y < c.y && std::fabs(p.x - c.x) < base / 2.0;
            case 2: return p.y > c.y && std::fabs(p.x - c.x) < base / 2.0;
            case 1: return p.x < c.x && std::fabs(p.y - c.y) < base / 2.0;
            default: return p.x > c.x && std::fabs(p.y - c.y) < base / 2.0;
            }
        };
        // Ring points in the band on the chosen side are dropped, and the tip takes the place of
        // the first of them.
        bool tipPlaced = false;
        for (const CDbPoint &p : ring) {
            if (inBand(p)) {
                if (!tipPlaced)
                    out.push_back(t);
                tipPlaced = true;
                continue;
            }
            out.push_back(p);
        }
        if (!tipPlaced) {
            // A band narrower than the point spacing: the tip replaces the
            // outline's point nearest the middle of the side.
            const CDbPoint mid = form.side == 0   ? CDbPoint{c.x, y0}
                                 : form.side == 2 ? CDbPoint{c.x, y1}
                                 : form.side == 1 ? CDbPoint{x0, c.y}
                                                  : CDbPoint{x1, c.y};
            size_t best = 0;
            for (size_t i = 1; i < out.size(); ++i)
                if (dist(out[i], mid) < dist(out[best], mid))
                    best = i;
            out[best] = t;
            // Point 0 is repeated as the closing point, so replacing it replaces the last point
            // too and the ring stays closed.
            if (best == 0)
                out.back() = t;
        }
    } else {
        // Counterclockwise on the screen from the bottom left; the sides in
        // this order are bottom (2), right (3), top (0) and left (1).
        const std::array<CDbPoint, 4> corner = {CDbPoint{x0, y1}, CDbPoint{x1, y1}, CDbPoint{x1, y0},
                                                CDbPoint{x0, y0}};
        // sideOf[k] is the BalloonForm side number of box side k and picks the side that carries
        // the pointer.
        const int sideOf[4] = {2, 3, 0, 1};
        std::array<CDbPoint, 4> sStart = corner, sEnd;
        for (int k = 0; k < 4; ++k)
            sEnd[size_t(k)] = corner[size_t((k + 1) % 4)];
        std::array<std::vector<CDbPoint>, 4> arcs; // the arc after side k
        if (form.form == 1) {
            // The corner radius is an eighth of the shorter side: a 40 by 16 box gives 2.
            const double r = std::min(x1 - x0, y1 - y0) / 2.0 / 4.0;
            if (!(r > 0.0))
                return std::nullopt;
            for (int k = 0; k < 4; ++k) {
                // The corner at the end of side k.
                const int c = (k + 1) % 4;
                CDbPoint a1 = corner[size_t(k)], a2 = corner[size_t(c)];
                CDbPoint b1 = corner[size_t(c)], b2 = corner[size_t((c + 1) % 4)];
                Curves::Fillet f;
                if (!Curves::CornerFillet(a1, a2, b1, b2, r, f))
                    return std::nullopt;
                // The fillet at the end of side k moves that side's end and the next side's start
                // back to the tangent points; arcs[k] holds the corner points between them.
                sEnd[size_t(k)] = f.ta;
                sStart[size_t(c)] = f.tb;
                if (!Curves::ArcPoints(arcs[size_t(k)], f.ta, f.tb, Curves::PointTowards(f.centre, corner[size_t(c)], r),
                                       std::max(divisions, 1)))
                    return std::nullopt;
            }
        }
        for (int k = 0; k < 4; ++k) {
            // Each side writes its start (or its pointer run, which begins with the start), then
            // its end, then the corner arc after it. Repeating the first point closes the outline.
            if (sideOf[k] == form.side)
                sidePointer(out, sStart[size_t(k)], sEnd[size_t(k)], t, form.position);
            else
                pushPoint(out, sStart[size_t(k)]);
            pushPoint(out, sEnd[size_t(k)]);
            for (const CDbPoint &p : arcs[size_t(k)])
                pushPoint(out, p);
        }
        out.push_back(out.front());
    }
    // Any form with fewer than three points or a non-finite coordinate gives nothing.
    if (out.size() < 3 || !finite(out))
        return std::nullopt;
    // Style set 1 (rectangles) although the record is a polygon.
    CVokLine styled = NewShape(Rectangle, plot);
    styled.MLineType = Polygon;
    styled.MLinePnt = std::move(out);
    return styled;
}

std::vector<CVokLine> MakeDoubleLine(const std::vector<CDbPoint> &pts, double left, double right,
                                     const CPlotInfo &plot)
{
    if (pts.size() < 2 || allSame(pts))
        return {};
    std::vector<CDbPoint> l, r;
    // l and r receive the two parallels, with the last point passed again as the extra argument.
    Curves::DoubleLineOffsets(pts, pts.back(), left, right, l, r);
    std::vector<CVokLine> made;
    // Both parallels need two or more finite points; if either fails, nothing is returned, not
    // even a side already made.
    for (std::vector<CDbPoint> *side : {&l, &r}) {
        if (side->size() < 2 || !finite(*side))
            return {};
        CVokLine s = NewShape(Line, plot);
        noFill(s);
        s.MLineTanten = 0;
        // The style comes from type 0 through NewShape; a side of more than two points then
        // becomes type 5 but keeps that style.
        s.MLineType = side->size() == 2 ? Line : Polyline;
        s.MLinePnt = std::move(*side);
        made.push_back(std::move(s));
    }
    return made;
}

std::optional<CVokLine> MakeDoubleLinePolygon(const std::vector<CDbPoint> &pts, double left, double right,
                                              const CPlotInfo &plot)
{
    if (pts.size() < 2 || allSame(pts))
        return std::nullopt;
    std::vector<CDbPoint> l, r;
    Curves::DoubleLineOffsets(pts, pts.back(), left, right, l, r);
    if (l.size() < 2 || r.size() < 2)
        return std::nullopt;
    CVokLine s = NewShape(Polygon, plot);
    s.MLinePnt = l;
    // The band's outline is l forward, r backward, then l's first point again: l = L1 L2 and r =
    // R1 R2 give L1 L2 R2 R1 L1.
    s.MLinePnt.insert(s.MLinePnt.end(), r.rbegin(), r.rend());
    s.MLinePnt.push_back(l.front());
    if (!finite(s.MLinePnt))
        return std::nullopt;
    return s;
}

} // namespace Shapes
