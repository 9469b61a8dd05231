// Road markings: the dashed centre line, the solid centre line and the
// dashed lane lines on both sides of it.
#include "model/LineObj.h"
#include "render/LinearPasses.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

enum Marking { None = 0, DashedCentre = 1, SolidCentre = 2, SolidCentreAndLanes = 3 };

// Dashes on an arc are bounded like the arc's other decorations.
constexpr int kMaxArcPieces = 3600;

QPointF Unit(QPointF v)
{
    const double len = std::hypot(v.x(), v.y());
    return len > 0 ? v / len : QPointF();
}

// Dashes of length dash with equal gaps along the arc at radius r.
void DashArc(QPainterPath &path, const BandArc &arc, double r, double dash)
{
    if (r <= 0.0 || dash < 1.0)
        return;
    const double dashDeg = dash / r * 180.0 / std::numbers::pi;
    if (arc.sweepDeg / (2.0 * dashDeg) > kMaxArcPieces)
        return;
    for (double from = 0.0; from < arc.sweepDeg; from += 2.0 * dashDeg)
        arc.AddPart(path, r, from, std::min(dashDeg, arc.sweepDeg - from));
}

// Free-hand lines have dense vertices: their dashes are counted in
// vertices, switching between dash and gap every N of them, N the dash
// length over the length of the first segment.
void VertexCountedDashes(BandLines &lines, std::span<const QPoint> pts, int dash)
{
    const QPointF d = QPointF(pts[1]) - QPointF(pts[0]); // distinct: consecutive device points never repeat
    const double first = std::hypot(d.x(), d.y());
    const double every = std::min(double(dash) / first, 1e9);
    const long long n = (long long)every + 1;
    bool open = false;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        if ((i / n) % 2 != 0) {
            open = false;
            continue;
        }
        if (!open)
            lines.MoveTo(pts[i]);
        lines.LineTo(pts[i + 1]);
        open = true;
    }
}

void CentreDashes(Band &b)
{
    const int dash = b.size.centreDash;
    if (b.form == Band::Form::Curve) {
        DashArc(b.scratch, b.arc, b.arc.radius, dash);
        return;
    }
    const std::span<const QPoint> pts = b.points;
    if (pts.size() < 2)
        return;
    if (b.obj.MObjDrawType == 3) {
        VertexCountedDashes(b.lines, pts, dash);
        return;
    }
    BandDasher dasher(dash, b.work, b.lines);
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        dasher.Segment(pts[i], pts[i + 1], true);
}

// Lane lines halfway between the centre line and each edge, built from the
// perpendicular offsets of each segment.
void LaneDashes(Band &b)
{
    const int dash = b.size.centreDash;
    const double off = b.size.laneOffset;
    if (b.form == Band::Form::Curve) {
        DashArc(b.scratch, b.arc, b.arc.radius + off, dash);
        DashArc(b.scratch, b.arc, b.arc.radius - off, dash);
        return;
    }
    const std::span<const QPoint> pts = b.points;
    BandDasher left(dash, b.work, b.lines), right(dash, b.work, b.lines);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const QPointF a = pts[i], c = pts[i + 1];
        const QPointF u = Unit(c - a);
        const QPointF n = QPointF(u.y(), -u.x()) * off;
        left.Segment(a + n, c + n, false);
        right.Segment(a - n, c - n, false);
    }
}

} // namespace

void RoadCentreLinePass(QPainter &p, Band &b)
{
    const int marking = b.obj.MObjFlg1;
    const BandMetrics &m = b.size;
    if (marking == SolidCentre || marking == SolidCentreAndLanes) {
        if (b.form == Band::Form::Curve) {
            b.scratch.clear();
            b.arc.AddTo(b.scratch, b.arc.radius);
            p.strokePath(b.scratch, BandPen(b.colour.solidLine, m.solidCentrePen));
        } else {
            BandStroke::Draw(p, b.points, m.solidCentrePen, b.colour.solidLine, b.outline);
        }
    }
    if (m.centreDash < 1 || (marking != DashedCentre && marking != SolidCentreAndLanes))
        return;
    // Curves lay their dashes as arcs in the path, polylines as lines.
    b.scratch.clear();
    b.lines.Clear();
    if (marking == DashedCentre)
        CentreDashes(b);
    else
        LaneDashes(b);
    if (!b.scratch.isEmpty())
        p.strokePath(b.scratch, BandPen(b.colour.dashLine, m.centreLinePen));
    BandStroke::Draw(p, b.lines, m.centreLinePen, b.colour.dashLine, b.outline, b.scratch);
}
