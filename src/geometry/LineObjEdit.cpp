/*
 * Edits the road, railway and river line objects of a unit: styles from presets, new straight, arc
 * and freehand objects, cutting one object in two, joining two end to end, snapping a click onto
 * one, and building the bridge or tunnel shapes between two points on one. Draw type 0 is a
 * two-point line, 1 an arc stored as centre, start, end and a further point with its radius in
 * MObjParam[0], 2 and 3 are polylines, and 4 is an area. Objects under a click come from
 * HitTest::LineObjAt and clicks are compared in device pixels through the Probe. Joining takes two
 * calls: JoinFirst records an object and its nearer end, and JoinLineObjs later joins the clicked
 * object to it.
 */
#include "geometry/LineObjEdit.h"

#include "geometry/Curves.h"
#include "geometry/GeomHelpers.h"
#include "geometry/ShapeBuilders.h"
#include "model/PlotInfo.h"
#include "model/VokUnit.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <memory>

namespace LineObjEdit {

namespace {

double dist(const CDbPoint &a, const CDbPoint &b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool sameOf(const CDbPoint &a, const CDbPoint &b)
{
    return a.x == b.x && a.y == b.y;
}

bool isArc(const CLineObj &o)
{
    // The cut, join, snap and bridge functions refuse draw-type-1 objects that fail this: fewer
    // than centre, start and end, or no positive radius.
    return o.MObjDrawType == 1 && o.MObjPnt.size() >= 3 && !o.MObjParam.empty() && o.MObjParam[0] > 0.0;
}

// The foot of the perpendicular from q onto the line p1-p2, exact on
// axis-parallel lines.
CDbPoint footOn(const CDbPoint &p1, const CDbPoint &p2, const CDbPoint &q)
{
    // The exact branches keep the foot exactly on a vertical or horizontal line, which the
    // equality tests in PointInSegmentSpan need.
    if (p1.x == p2.x)
        return {p1.x, q.y};
    if (p1.y == p2.y)
        return {q.x, p1.y};
    return Geom::PerpendicularFoot(p1, p2, q);
}

// The counterclockwise span from angle a to angle b, in [0, 360).
double spanOf(double a, double b)
{
    // From 350 to 10 gives 20; from 10 to 350 gives 340.
    double d = b - a;
    while (d < 0.0)
        d += 360.0;
    while (d >= 360.0)
        d -= 360.0;
    return d;
}

// The point of the arc's circle midway (by angle) from p to q counterclockwise.
CDbPoint midOnCircle(const CDbPoint &centre, double r, const CDbPoint &p, const CDbPoint &q)
{
    // Starts at p's angle and adds half the counterclockwise span to q: p at 0 and q at 90 degrees
    // give the rim point at 45.
    const double s = Geom::LineAngle(centre, p);
    return Geom::PolarPoint(centre, s + spanOf(s, Geom::LineAngle(centre, q)) / 2.0, r);
}

// The arc's point under a click: the click must lie within 5 pixels of the
// rim and between the arc's ends; the result is the rim point in its direction.
std::optional<CDbPoint> pointOnArc(const CLineObj &o, const CDbPoint &click, const Probe &probe)
{
    const CDbPoint &c = o.MObjPnt[0];
    const double r = o.MObjParam[0];
    const double d = dist(c, click);
    // The distance from the rim is turned into pixels by unitsX and held to a fixed 5, not the
    // tolerance; a click exactly on the centre has no direction and is refused.
    if (d == 0.0 || std::abs(d - r) * std::abs(probe.ctx.unitsX) > 5.0)
        return std::nullopt;
    const double s = Geom::LineAngle(c, o.MObjPnt[1]);
    const double a = Geom::LineAngle(c, click);
    // The click's angle must fall within the counterclockwise span from start to end.
    if (spanOf(s, a) > spanOf(s, Geom::LineAngle(c, o.MObjPnt[2])))
        return std::nullopt;
    // The nearer crossing of the line from the centre through the click.
    return CDbPoint{c.x + (click.x - c.x) * r / d, c.y + (click.y - c.y) * r / d};
}

// Index of the vertex near the click (first, or inner only), or -1.
int nearVertex(const std::vector<CDbPoint> &pts, const CDbPoint &click, const Probe &probe, bool innerOnly)
{
    const QPoint at = probe.ctx.Map(click);
    // innerOnly skips the first and last points, so a cut is never made at an object's end.
    const int from = innerOnly ? 1 : 0;
    const int to = innerOnly ? int(pts.size()) - 1 : int(pts.size());
    for (int i = from; i < to; ++i)
        if (Geom::IsNear(probe.ctx.Map(pts[size_t(i)]), at, probe.tol.pick))
            return i;
    return -1;
}

// The segment (index of its first point) under the click with tolerance tol:
// the first one accepted, or the nearest one.
int segmentUnder(const std::vector<CDbPoint> &pts, const CDbPoint &click, const Probe &probe, int tol, bool first)
{
    const QPoint at = probe.ctx.Map(click);
    // best starts at tol and goes to Geom::SegmentHit with each segment; with first false the loop
    // runs on and the last segment it accepts is returned. dummy's output is not used.
    int best = tol, index = -1;
    for (size_t k = 0; k + 1 < pts.size(); ++k) {
        int dummy = -1;
        if (Geom::SegmentHit(dummy, int(k), probe.ctx.Map(pts[k]), probe.ctx.Map(pts[k + 1]), best, at)) {
            index = int(k);
            if (first)
                break;
        }
    }
    return index;
}

bool roundFirst(int flg2)
{
    // MObjFlg2 codes the ends: 1 both, 2 the first only, 3 the last only, 0 neither; endShape
    // builds the code back from the two flags.
    return flg2 == 1 || flg2 == 2;
}
bool roundLast(int flg2)
{
    return flg2 == 1 || flg2 == 3;
}
int endShape(bool first, bool last)
{
    return first && last ? 1 : first ? 2 : last ? 3 : 0;
}

// The end of the object nearer the click (its point index).
int nearerEnd(const CLineObj &o, const CDbPoint &click)
{
    // On an arc the ends are points 1 and 2, point 0 being the centre; ties go to the start, as
    // they do for polylines.
    if (o.MObjDrawType == 1)
        return dist(click, o.MObjPnt[2]) < dist(click, o.MObjPnt[1]) ? 2 : 1;
    const int last = int(o.MObjPnt.size()) - 1;
    return dist(click, o.MObjPnt[size_t(last)]) < dist(click, o.MObjPnt[0]) ? last : 0;
}

// An arc piece becomes the polyline of its arc; the end index follows.
void flattenArc(CLineObj &o, int &end, int divisions)
{
    if (o.MObjDrawType != 1)
        return;
    // The chosen end is read before the points are replaced: arc end 2 becomes the polyline's last
    // index, end 1 its first.
    const bool atEnd = end == 2;
    o.MObjPnt = ArcPolyline(o, divisions);
    o.MObjParam.clear();
    // Type 2 with no parameters, so later steps treat it as a plain polyline.
    o.MObjDrawType = 2;
    end = atEnd ? int(o.MObjPnt.size()) - 1 : 0;
}

// Position of a point on the polyline: the segment holding it and its
// distance from that segment's start.
struct Station {
    int segment = -1;
    double along = 0.0;
};

Station stationOf(const std::vector<CDbPoint> &pts, const CDbPoint &p)
{
    // Projects p onto each segment, clamped to its ends, and keeps the nearest foot, the first one
    // on ties; along is the distance from that segment's start.
    Station best;
    double bestDist = 0.0;
    for (size_t k = 0; k + 1 < pts.size(); ++k) {
        const CDbPoint &a = pts[k], &b = pts[k + 1];
        const double len2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
        double t = len2 > 0.0 ? ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const CDbPoint f{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        const double d = dist(f, p);
        if (best.segment < 0 || d < bestDist) {
            best = {int(k), t * std::sqrt(len2)};
            bestDist = d;
        }
    }
    // A point must lie on the line (snapped points do, up to rounding).
    const double scale = std::max({1.0, std::abs(p.x), std::abs(p.y)});
    // The allowance grows with the coordinates: at x = 50000 a point must lie within 0.05 of the
    // line, else the segment is -1.
    if (best.segment >= 0 && bestDist > 1e-6 * scale)
        best.segment = -1;
    return best;
}

// The centre line of the object between a and b, running from a to b.
std::vector<CDbPoint> centreBetween(const CLineObj &o, const CDbPoint &a, const CDbPoint &b)
{
    // A straight object's centre between a and b is just the chord.
    if (o.MObjDrawType == 0)
        return {a, b};
    if (o.MObjDrawType == 1) {
        const CDbPoint &c = o.MObjPnt[0];
        const double r = o.MObjParam[0];
        const double s = Geom::LineAngle(c, o.MObjPnt[1]);
        // forward when b lies after a counterclockwise from the arc's start; the midpoint is then
        // taken between them in that order, so the curve follows the arc rather than the rest of
        // its circle.
        const bool forward = spanOf(s, Geom::LineAngle(c, a)) <= spanOf(s, Geom::LineAngle(c, b));
        const CDbPoint mid = forward ? midOnCircle(c, r, a, b) : midOnCircle(c, r, b, a);
        std::vector<CDbPoint> pts{a};
        std::vector<CDbPoint> inner;
        // If ArcPoints fails only a and b remain, a straight chord.
        if (Curves::ArcPoints(inner, a, b, mid, 24))
            pts.insert(pts.end(), inner.begin(), inner.end());
        pts.push_back(b);
        return pts;
    }
    const Station sa = stationOf(o.MObjPnt, a), sb = stationOf(o.MObjPnt, b);
    // A point off the polyline gives an empty result, which BridgeTunnelShapes turns into no
    // shapes.
    if (sa.segment < 0 || sb.segment < 0)
        return {};
    // Walks from the earlier station to the later one collecting the vertices between, then
    // reverses if needed so the result starts at a: a on segment 2 and b on segment 0 give a, v2,
    // v1, b.
    const bool reversed = sb.segment < sa.segment || (sb.segment == sa.segment && sb.along < sa.along);
    const Station &from = reversed ? sb : sa;
    const Station &to = reversed ? sa : sb;
    std::vector<CDbPoint> pts{reversed ? b : a};
    for (int k = from.segment + 1; k <= to.segment; ++k)
        if (!sameOf(o.MObjPnt[size_t(k)], pts.back()))
            pts.push_back(o.MObjPnt[size_t(k)]);
    if (!sameOf(pts.back(), reversed ? a : b))
        pts.push_back(reversed ? a : b);
    if (reversed)
        std::reverse(pts.begin(), pts.end());
    return pts;
}

CVokLine openShape(std::vector<CDbPoint> pts, const CPlotInfo &plot)
{
    // Two points make shape type 0, more make type 5; the stroke takes the bridge colour and
    // width, held to 1..10, with fill, hatching and pattern off.
    CVokLine s = Shapes::NewShape(pts.size() == 2 ? 0 : 5, plot);
    s.MLinePnt = std::move(pts);
    s.MLineColor = plot.Presets.BridgeColor;
    s.MLineWide = std::clamp(plot.Presets.BridgeHabaType, 1, 10);
    s.MLineLineT = 0;
    s.MLineTanten = 0;
    s.MLinebNakanuri = 0;
    s.MLinebHach = 0;
    s.MLinePattern = 0;
    return s;
}

} // namespace

bool PointInSegmentSpan(const CDbPoint &q, const CDbPoint &p1, const CDbPoint &p2)
{
    // Strictly between, so a point on either end is refused and a cut there does nothing; on a
    // sloped segment only the bounding box is tested, as callers pass the foot on the line.
    const auto strictlyBetween = [](double v, double a, double b) { return std::min(a, b) < v && v < std::max(a, b); };
    if (p1.y == p2.y)
        return q.y == p1.y && strictlyBetween(q.x, p1.x, p2.x);
    if (p1.x == p2.x)
        return q.x == p1.x && strictlyBetween(q.y, p1.y, p2.y);
    return strictlyBetween(q.x, p1.x, p2.x) && strictlyBetween(q.y, p1.y, p2.y);
}

std::array<CDbPoint, 4> EndWings(const CDbPoint &a, const CDbPoint &b, double e, double f)
{
    const auto norm = [](double angle) {
        while (angle < 0.0)
            angle += 360.0;
        while (angle >= 360.0)
            angle -= 360.0;
        return angle;
    };
    // [0] and [1] lie e from a at f either side of the direction to b; [2] and [3] lie e from b at
    // f either side of the direction to a.
    const double t = Geom::LineAngle(a, b), u = Geom::LineAngle(b, a);
    return {Geom::PolarPoint(a, norm(t + f), e), Geom::PolarPoint(a, norm(t - f), e),
            Geom::PolarPoint(b, norm(u + f), e), Geom::PolarPoint(b, norm(u - f), e)};
}

LineObjStyle PresetStyle(int kind, const LineObjPresets &p)
{
    // Any kind other than Road or Railway reads the river presets; railways get no edge and rivers
    // no marking, and rittai is 0 from presets.
    switch (kind) {
    case CLineObj::Road:
        return {p.RoadHabaType, p.RoadTanten, p.RoadCenterLine, p.RoadColor, p.RoadHuchi, p.RoadHuchiColor, 0};
    case CLineObj::Railway: return {p.TrainHabaType, p.TrainTanten, p.TrainType, p.TrainColor, 0, 0, 0};
    default: return {p.RiverHabaType, p.RiverTanten, 0, p.RiverColor, p.RiverHuchi, p.RiverHuchiColor, 0};
    }
}

void StorePresetStyle(int kind, const LineObjStyle &s, LineObjPresets &p)
{
    switch (kind) {
    case CLineObj::Road:
        p.RoadHabaType = s.wide;
        p.RoadTanten = s.ends;
        p.RoadCenterLine = s.marking;
        p.RoadColor = s.colour;
        p.RoadHuchi = s.edge;
        p.RoadHuchiColor = s.edgeColour;
        break;
    case CLineObj::Railway:
        p.TrainHabaType = s.wide;
        p.TrainTanten = s.ends;
        p.TrainType = s.marking;
        p.TrainColor = s.colour;
        break;
    default:
        p.RiverHabaType = s.wide;
        p.RiverTanten = s.ends;
        p.RiverColor = s.colour;
        p.RiverHuchi = s.edge;
        p.RiverHuchiColor = s.edgeColour;
        break;
    }
}

LineObjStyle StyleOf(const CLineObj &o)
{
    // Any positive MObjHuchi reads as edge 1.
    return {o.MObjWide, o.MObjFlg2, o.MObjFlg1, o.MObjColor, o.MObjHuchi > 0 ? 1 : 0, o.MObjHuchiColor,
            o.MObjRittai};
}

void ApplyStyle(CLineObj &o, const LineObjStyle &s)
{
    // Areas keep their width and flags and take only colours, edge and rittai; railways always get
    // edge 0.
    if (o.MObjDrawType != 4) {
        o.MObjWide = s.wide;
        o.MObjFlg2 = s.ends;
        o.MObjFlg1 = s.marking;
    }
    o.MObjColor = s.colour;
    o.MObjHuchi = o.MObjType == CLineObj::Railway ? 0 : s.edge;
    o.MObjHuchiColor = o.MObjType == CLineObj::Railway ? 0 : s.edgeColour;
    o.MObjRittai = s.rittai;
}

int ApplyStyleGroups(CVokUnit &unit, const std::vector<int> &objIds, int kind, const LineObjStyle &s, int groups)
{
    // groups is a bit mask; ids not found and objects of another kind are skipped and not counted,
    // the edge group skips railways, and unlike ApplyStyle areas are changed too.
    int changed = 0;
    for (int id : objIds) {
        const int i = unit.FindObj(id);
        if (i < 0 || unit.objs[i].MObjType != kind)
            continue;
        CLineObj &o = unit.objs[i];
        if (groups & GroupWidth)
            o.MObjWide = s.wide;
        if (groups & GroupEnds)
            o.MObjFlg2 = s.ends;
        if (groups & GroupMarking)
            o.MObjFlg1 = s.marking;
        if (groups & GroupColour)
            o.MObjColor = s.colour;
        if ((groups & GroupEdge) && kind != CLineObj::Railway) {
            o.MObjHuchi = s.edge;
            o.MObjHuchiColor = s.edgeColour;
        }
        ++changed;
    }
    return changed;
}

CLineObj NewLineObj(int kind, int drawType, std::vector<CDbPoint> pts, const CPlotInfo &plot)
{
    CLineObj o;
    o.MObjID = 0;
    // kind is held to 0..2 before its presets are read.
    o.MObjType = std::clamp(kind, 0, 2);
    o.MObjDrawType = drawType;
    o.MObjPnt = std::move(pts);
    // A new object goes on the editing layer pair.
    o.MObjLayer1 = plot.Layers.Layer_Edit1;
    o.MObjLayer2 = plot.Layers.Layer_Edit2;
    const LineObjStyle s = PresetStyle(o.MObjType, plot.Presets);
    o.MObjWide = s.wide;
    o.MObjFlg1 = s.marking;
    o.MObjFlg2 = s.ends;
    o.MObjColor = s.colour;
    o.MObjHuchi = s.edge;
    o.MObjHuchiColor = s.edgeColour;
    if (drawType == 4) {
        // An area takes only its colours.
        o.MObjWide = 0;
        o.MObjFlg1 = 0;
        o.MObjFlg2 = 0;
    }
    return o;
}

std::optional<CLineObj> MakeArcLineObj(int kind, const CDbPoint &s, const CDbPoint &e, const CDbPoint &t,
                                       const CPlotInfo &plot)
{
    CDbPoint c;
    // Fails for points with no circumcentre, and for radii not above 0 or over 640000, which also
    // rejects NaN.
    if (!Curves::Circumcentre(s, e, t, c))
        return std::nullopt;
    const double r = dist(t, c);
    if (!(r > 0.0) || r > 640000.0)
        return std::nullopt;
    // Start and end are stored so that points 1 to 2 run counterclockwise; t is kept as point 3.
    const bool forward = Curves::CounterclockwisePasses(s, e, t);
    CLineObj o = NewLineObj(kind, 1, {c, forward ? s : e, forward ? e : s, t}, plot);
    o.MObjParam = {r};
    return o;
}

std::vector<CDbPoint> FreehandLine(const std::vector<CDbPoint> &collected, const CDbPoint &current, bool smooth)
{
    // Four or fewer collected points make no line.
    if (collected.size() <= 4)
        return {};
    if (!smooth) {
        std::vector<CDbPoint> pts = collected;
        // The release point is added unless it repeats the last collected point.
        if (!sameOf(pts.back(), current))
            pts.push_back(current);
        return pts;
    }
    std::vector<CDbPoint> q;
    // Every third point (0, 3, 6, ...) plus the release point become the curve's input: 10
    // collected points give 5.
    for (size_t i = 0; i < collected.size(); i += 3)
        q.push_back(collected[i]);
    q.push_back(current);
    std::vector<CDbPoint> a, b;
    // If no curve can be built, there is no line.
    if (!Curves::BezierPoints(q, a, b))
        return {};
    // The curve runs from the last kept point back to the first; the
    // release point leads.
    std::vector<CDbPoint> pts{current};
    pts.insert(pts.end(), a.begin(), a.end());
    pts.push_back(b.back());
    if (pts.size() < 2)
        return {};
    return pts;
}

std::vector<CDbPoint> ArcPolyline(const CLineObj &arc, int divisions)
{
    const CDbPoint &c = arc.MObjPnt[0], &s = arc.MObjPnt[1], &e = arc.MObjPnt[2];
    // The stored further point may be an end of the arc (older drawings):
    // the arc is taken through its middle instead.
    const CDbPoint mid = midOnCircle(c, arc.MObjParam[0], s, e);
    std::vector<CDbPoint> pts{s};
    std::vector<CDbPoint> inner;
    // Divisions below 2 are raised to 2; if ArcPoints fails only the chord from start to end
    // remains.
    if (Curves::ArcPoints(inner, s, e, mid, std::max(2, divisions)))
        pts.insert(pts.end(), inner.begin(), inner.end());
    pts.push_back(e);
    return pts;
}

int LineObjAt(const CVokUnit &unit, const CPlotInfo &plot, const CDbPoint &click, const Probe &probe)
{
    return HitTest::LineObjAt(unit, plot, click, probe.ctx, probe.tol);
}

bool CutLineObjAt(CVokUnit &unit, const CPlotInfo &plot, const CDbPoint &click, const Probe &probe)
{
    const int i = LineObjAt(unit, plot, click, probe);
    if (i < 0)
        return false;
    // Works on copies, and the unit changes only once a new id is obtained, so every refusal
    // leaves it untouched.
    CLineObj keep = unit.objs[i];
    CLineObj rest = keep;
    const std::vector<CDbPoint> &pts = keep.MObjPnt;
    switch (keep.MObjDrawType) {
    case 0: {
        if (pts.size() < 2)
            return false;
        const CDbPoint k = footOn(pts[0], pts[1], click);
        if (!PointInSegmentSpan(k, pts[0], pts[1]))
            return false;
        // A straight object is cut at the foot of the click: keep runs from point 0 to the foot,
        // rest from the foot to point 1.
        rest.MObjPnt = {k, pts[1]};
        keep.MObjPnt = {pts[0], k};
        break;
    }
    case 2:
    case 3: {
        if (pts.size() < 2)
            return false;
        std::vector<CDbPoint> first, second;
        // An inner vertex near the click is preferred and shared by both pieces; otherwise the
        // foot on the first segment under the click is added to both.
        const int v = nearVertex(pts, click, probe, true);
        if (v > 0) {
            first.assign(pts.begin(), pts.begin() + v + 1);
            second.assign(pts.begin() + v, pts.end());
        } else {
            const int j = segmentUnder(pts, click, probe, probe.tol.pick, true);
            if (j < 0)
                return false;
            const CDbPoint e = footOn(pts[size_t(j)], pts[size_t(j) + 1], click);
            if (!PointInSegmentSpan(e, pts[size_t(j)], pts[size_t(j) + 1]))
                return false;
            first.assign(pts.begin(), pts.begin() + j + 1);
            first.push_back(e);
            second.push_back(e);
            second.insert(second.end(), pts.begin() + j + 1, pts.end());
        }
        keep.MObjPnt = std::move(first);
        rest.MObjPnt = std::move(second);
        // A piece left with two points becomes type 0; otherwise rest is type 2 even when the
        // source was 3, while keep keeps the source's type.
        if (keep.MObjPnt.size() == 2)
            keep.MObjDrawType = 0;
        rest.MObjDrawType = rest.MObjPnt.size() == 2 ? 0 : 2;
        break;
    }
    case 1: {
        if (!isArc(keep))
            return false;
        const QPoint at = probe.ctx.Map(click);
        // A click on an arc's end cuts nothing.
        for (size_t k : {size_t(1), size_t(2)})
            if (Geom::IsNear(probe.ctx.Map(pts[k]), at, probe.tol.pick))
                return false;
        const std::optional<CDbPoint> cut = pointOnArc(keep, click, probe);
        if (!cut)
            return false;
        const CDbPoint c = pts[0], s = pts[1], e = pts[2];
        const double r = keep.MObjParam[0];
        // Each piece keeps a real point of its own arc as its further point,
        // so that later arc computations have three distinct points.
        keep.MObjPnt = {c, s, *cut, midOnCircle(c, r, s, *cut)};
        rest.MObjPnt = {c, *cut, e, midOnCircle(c, r, *cut, e)};
        break;
    }
    default: return false; // closed outlines are not cut
    }
    const int id = unit.NewObjId();
    // A zero id is treated as failure, before the unit is changed.
    if (id == 0)
        return false;
    rest.MObjID = id;
    unit.objs[i] = std::move(keep);
    // rest is inserted at i, ahead of keep, which moves to i + 1.
    unit.objs.Insert(i, std::make_unique<CLineObj>(std::move(rest)));
    return true;
}

QString JoinMessage(JoinResult r)
{
    // QT_TRANSLATE_NOOP only marks the texts for extraction; translate looks them up at run time
    // in the same context. Done gives an empty string.
    const char *text = nullptr;
    switch (r) {
    case JoinResult::Done: return QString();
    case JoinResult::NotFound:
        text = QT_TRANSLATE_NOOP("LineObjEdit", "対象となる道路（鉄道・川）の選択ができませんでした。（レイヤーをチェックしてください）");
        break;
    case JoinResult::Rotary: text = QT_TRANSLATE_NOOP("LineObjEdit", "ロータリーは結合できません"); break;
    case JoinResult::SameObject:
        text = QT_TRANSLATE_NOOP("LineObjEdit", "最初に指定したオブジェクトと同一のものをクリックしています");
        break;
    case JoinResult::NotRoad: text = QT_TRANSLATE_NOOP("LineObjEdit", "対象の道路上をクリックしてください"); break;
    case JoinResult::NotRailway: text = QT_TRANSLATE_NOOP("LineObjEdit", "対象の鉄道上をクリックしてください"); break;
    case JoinResult::NotRiver: text = QT_TRANSLATE_NOOP("LineObjEdit", "対象の川をクリックしてください"); break;
    case JoinResult::TrainKind: text = QT_TRANSLATE_NOOP("LineObjEdit", "鉄道種別が違います"); break;
    }
    return QCoreApplication::translate("LineObjEdit", text);
}

JoinResult JoinFirst(const CVokUnit &unit, const CPlotInfo &plot, const CDbPoint &click, const Probe &probe,
                     JoinStart &first)
{
    const int i = LineObjAt(unit, plot, click, probe);
    if (i < 0)
        return JoinResult::NotFound;
    const CLineObj &o = unit.objs[i];
    if (o.MObjDrawType == 4)
        return JoinResult::Rotary;
    // Fewer than two points or a malformed arc count as not found.
    if (o.MObjPnt.size() < 2 || (o.MObjDrawType == 1 && !isArc(o)))
        return JoinResult::NotFound;
    // The id is kept rather than the index; JoinLineObjs finds the object again by number.
    first = {o.MObjID, nearerEnd(o, click)};
    return JoinResult::Done;
}

JoinResult JoinLineObjs(CVokUnit &unit, const CPlotInfo &plot, const CDbPoint &click, const Probe &probe,
                        int divisions, const JoinStart &first)
{
    const int ia = unit.FindObj(first.objId);
    if (ia < 0)
        return JoinResult::NotFound;
    const int ib = LineObjAt(unit, plot, click, probe);
    if (ib < 0)
        return JoinResult::NotFound;
    CLineObj a = unit.objs[ia];
    CLineObj b = unit.objs[ib];
    if (b.MObjID == a.MObjID)
        return JoinResult::SameObject;
    if (b.MObjDrawType == 4 || a.MObjDrawType == 4)
        return JoinResult::Rotary;
    // A kind mismatch reports the first object's kind, telling the user what to click.
    if (b.MObjType != a.MObjType)
        return a.MObjType == CLineObj::Road      ? JoinResult::NotRoad
               : a.MObjType == CLineObj::Railway ? JoinResult::NotRailway
                                                 : JoinResult::NotRiver;
    // Railways join only when their MObjFlg1 values match.
    if (a.MObjType == CLineObj::Railway && a.MObjFlg1 != b.MObjFlg1)
        return JoinResult::TrainKind;
    if (b.MObjPnt.size() < 2 || (b.MObjDrawType == 1 && !isArc(b)) || a.MObjPnt.size() < 2 ||
        (a.MObjDrawType == 1 && !isArc(a)))
        return JoinResult::NotFound;

    int endA = first.end;
    // Arcs become polylines first, carrying the chosen end index along, so the rest works on point
    // lists only.
    flattenArc(a, endA, divisions);
    int endB = nearerEnd(b, click);
    flattenArc(b, endB, divisions);

    // The outer ends' shapes, before any reversal.
    const bool aFirstIsEnd = endA == 0;
    // The picked ends meet, so each object's other end becomes an outer end: a picked at end 0 is
    // reversed and its last-end flag becomes the first.
    const bool outerFirstRound = aFirstIsEnd ? roundLast(a.MObjFlg2) : roundFirst(a.MObjFlg2);
    const bool bReversed = endB != 0;
    const bool outerLastRound = bReversed ? roundFirst(b.MObjFlg2) : roundLast(b.MObjFlg2);

    // With a = P0..P3 picked at 0 and b = Q0..Q2 picked at 2, the result is P3, P2, P1, P0, Q2,
    // Q1, Q0, with Q2 dropped when it equals P0.
    std::vector<CDbPoint> pa = a.MObjPnt, pb = b.MObjPnt;
    if (aFirstIsEnd)
        std::reverse(pa.begin(), pa.end());
    if (bReversed)
        std::reverse(pb.begin(), pb.end());
    // Where the ends meet exactly, the junction point is kept once.
    if (sameOf(pa.back(), pb.front()))
        pb.erase(pb.begin());
    pa.insert(pa.end(), pb.begin(), pb.end());
    a.MObjPnt = std::move(pa);
    a.MObjParam.clear();
    // The result is always a polyline, even from two straight pieces.
    a.MObjDrawType = 2;
    a.MObjFlg2 = endShape(outerFirstRound, outerLastRound);

    // a keeps its id and layers; b is removed by number only after a is written back at ia.
    unit.objs[ia] = std::move(a);
    unit.objs.RemoveNumbers({b.MObjID});
    return JoinResult::Done;
}

bool SnapToLineObj(const CVokUnit &unit, const CPlotInfo &plot, const CDbPoint &click, const Probe &probe,
                   bool second, int &objId, CDbPoint &out)
{
    const int i = LineObjAt(unit, plot, click, probe);
    if (i < 0)
        return false;
    const CLineObj &o = unit.objs[i];
    if (o.MObjDrawType == 4 || o.MObjPnt.size() < 2 || (o.MObjDrawType == 1 && !isArc(o)))
        return false;
    // On the second call only the object found on the first may be snapped to; objId carries it
    // between the calls.
    if (second && o.MObjID != objId)
        return false;
    std::optional<CDbPoint> at;
    if (o.MObjDrawType == 1) {
        const QPoint c = probe.ctx.Map(click);
        // On an arc, an end within pick tolerance wins, start first; otherwise the rim point in
        // the click's direction.
        for (size_t k : {size_t(1), size_t(2)})
            if (!at && Geom::IsNear(probe.ctx.Map(o.MObjPnt[k]), c, probe.tol.pick))
                at = o.MObjPnt[k];
        if (!at)
            at = pointOnArc(o, click, probe);
    } else {
        // On lines, any vertex within tolerance wins, ends included; a straight object otherwise
        // gets the foot on its line.
        const int v = nearVertex(o.MObjPnt, click, probe, false);
        if (v >= 0) {
            at = o.MObjPnt[size_t(v)];
        } else if (o.MObjDrawType == 0) {
            at = footOn(o.MObjPnt[0], o.MObjPnt[1], click);
        } else {
            // The band is the drawn half width in pixels, with the scale defaulting to 10: 2 mm at
            // 4 pixels per mm and scale 10 gives 8, so the tolerance is 9.
            const double scale = plot.PlotScale > 0 ? plot.PlotScale : 10;
            const int band = DrawContext::TruncInt(plot.Presets.HalfWidthMm(o.MObjWide) * probe.ctx.pixelsPerMm *
                                                   10.0 / scale);
            const int j = segmentUnder(o.MObjPnt, click, probe, std::max(probe.tol.pick, band) + 1, false);
            if (j >= 0) {
                const CDbPoint &p1 = o.MObjPnt[size_t(j)], &p2 = o.MObjPnt[size_t(j) + 1];
                // The foot, kept on the segment.
                const Station st = stationOf({p1, p2}, footOn(p1, p2, click));
                const double len = dist(p1, p2);
                at = len > 0.0 ? Curves::PointTowards(p1, p2, std::min(st.along, len)) : p1;
            }
        }
    }
    if (!at)
        return false;
    objId = o.MObjID;
    out = *at;
    return true;
}

std::vector<CVokLine> BridgeTunnelShapes(const CLineObj &obj, const CPlotInfo &plot, const CDbPoint &a,
                                         const CDbPoint &b)
{
    // Equal points, areas, objects with fewer than two points and malformed arcs give no shapes.
    if (sameOf(a, b) || obj.MObjDrawType == 4 || obj.MObjPnt.size() < 2 || (obj.MObjDrawType == 1 && !isArc(obj)))
        return {};
    const std::vector<CDbPoint> centre = centreBetween(obj, a, b);
    if (centre.size() < 2)
        return {};
    const LineObjPresets &p = plot.Presets;
    // The offset on each side: PlotScale times the object's half width in mm times BridgeHabaiti.
    const double w = plot.PlotScale * p.HalfWidthMm(obj.MObjWide) * p.BridgeHabaiti;
    std::vector<CDbPoint> left, right;
    Curves::DoubleLineOffsets(centre, centre.back(), w, w, left, right);
    if (left.size() < 2 || right.size() < 2)
        return {};
    std::vector<CVokLine> shapes;
    // Any BridgeType but 2 gives a bridge: two open lines along the offsets, each with a wing of
    // length e at both ends, angled 120 degrees off the line.
    if (p.BridgeType != 2) {
        const double e = plot.PlotScale * plot.EndMarkDiameterMm(1);
        const size_t nl = left.size(), nr = right.size();
        std::vector<CDbPoint> l{EndWings(left[0], left[1], e, 120)[0]};
        l.insert(l.end(), left.begin(), left.end());
        l.push_back(EndWings(left[nl - 2], left[nl - 1], e, 120)[3]);
        std::vector<CDbPoint> r{EndWings(right[0], right[1], e, 120)[1]};
        r.insert(r.end(), right.begin(), right.end());
        r.push_back(EndWings(right[nr - 2], right[nr - 1], e, 120)[2]);
        shapes.push_back(openShape(std::move(l), plot));
        shapes.push_back(openShape(std::move(r), plot));
        return shapes;
    }
    // Tunnel: a portal at each end, bowed into the tunnel.
    const auto portal = [](const CDbPoint &from, const CDbPoint &neighbour, const CDbPoint &to) {
        // The portal is an arc from from to to through the point d / 1.7320508 (d over the square
        // root of 3) from from, turned 60 degrees off the direction to neighbour.
        const double d = dist(from, to);
        const CDbPoint through = EndWings(from, neighbour, d / 1.7320508, 60)[1];
        std::vector<CDbPoint> pts{from};
        std::vector<CDbPoint> inner;
        if (Curves::ArcPoints(inner, from, to, through, 12))
            pts.insert(pts.end(), inner.begin(), inner.end());
        pts.push_back(to);
        return pts;
    };
    const size_t nl = left.size(), nr = right.size();
    // Near portal from right to left; far portal from left to right.
    std::vector<CDbPoint> nearPortal = portal(left[0], left[1], right[0]);
    std::reverse(nearPortal.begin(), nearPortal.end());
    std::vector<CDbPoint> farPortal = portal(right[nr - 1], right[nr - 2], left[nl - 1]);
    std::reverse(farPortal.begin(), farPortal.end());

    // The outline runs down the left offset, across the far portal, back up the right offset and
    // across the near portal; begin() + 1 and end() - 1 drop each portal's end points, which the
    // sides already hold.
    std::vector<CDbPoint> body = left;
    body.insert(body.end(), farPortal.begin() + 1, farPortal.end() - 1);
    body.insert(body.end(), right.rbegin(), right.rend());
    body.insert(body.end(), nearPortal.begin() + 1, nearPortal.end() - 1);
    // A filled closed shape; its outline takes BridgeColor only when BridgeTunnelType is 1, else
    // the fill colour.
    CVokLine tube = Shapes::NewShape(2, plot);
    tube.MLinePnt = std::move(body);
    tube.MLinebNakanuri = 1;
    tube.MLinebHach = 0;
    tube.MLinePattern = 0;
    tube.MLineGradiation = 0;
    tube.MLineAlpha = 100;
    tube.MLineLineT = 0;
    tube.MLineNakaColor = p.BridgeNakaColor;
    tube.MLineColor = p.BridgeTunnelType == 1 ? p.BridgeColor : p.BridgeNakaColor;
    tube.MLineWide = std::clamp(p.BridgeHabaType, 1, 10);
    shapes.push_back(std::move(tube));
    // BridgeTunnelType adds open lines: 2 to 4 the near portal, 2 and 3 the far one, and 3 also
    // the first segment of each side.
    const int style = p.BridgeTunnelType;
    if (style >= 2 && style <= 4)
        shapes.push_back(openShape(nearPortal, plot));
    if (style == 2 || style == 3)
        shapes.push_back(openShape(farPortal, plot));
    if (style == 3) {
        shapes.push_back(openShape({left[0], left[1]}, plot));
        shapes.push_back(openShape({right[0], right[1]}, plot));
    }
    return shapes;
}

} // namespace LineObjEdit
