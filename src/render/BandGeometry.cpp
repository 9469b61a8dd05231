/*
 * Holds the screen geometry that band drawing shares: mapping record points to device points, the
 * rectangle worth drawing, segment clipping, and two kinds of track. BandArc turns an arc record
 * into a centre, a radius and Qt angles. BandTrack measures positions by distance along a straight
 * segment or such an arc, and gives points, normals and band outlines there. BandDasher walks
 * segments with a dash phase carried between calls; it draws only the clipped part and advances
 * the phase over the rest, so dashes stay in step across the edge of the view.
 */
#include "render/BandGeometry.h"

#include "model/LineObj.h"
#include "render/ArcPath.h"
#include "render/BandStroke.h"
#include "render/DrawContext.h"
#include "render/RenderConfig.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
// Decoration beyond this many pieces on one segment is left out: only a
// damaged file makes segments that long.
constexpr double kMaxDashesPerSegment = 1 << 16;

double Length(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

} // namespace

namespace BandGeometry {

void MapPoints(const DrawContext &ctx, std::span<const CDbPoint> pts, std::vector<QPoint> &out)
{
    out.clear();
    for (const CDbPoint &pt : pts) {
        const QPoint d = ctx.Map(pt);
        // Points that map to the same device point as the one before are dropped, so no
        // zero-length segment reaches the drawers.
        if (out.empty() || out.back() != d)
            out.push_back(d);
    }
}

// The rectangle is in the painter's logical coordinates: the device area is mapped back through
// the inverse transform, and a very large rectangle is used when there is no usable device.
QRectF WorkRect(const QPainter &p, const RenderConfig &cfg, double margin)
{
    QRectF r;
    if (!cfg.visible.isEmpty()) {
        r = cfg.visible;
    } else {
        const QPaintDevice *dev = p.device();
        const QTransform toDevice = p.combinedTransform();
        if (dev && dev->width() > 0 && dev->height() > 0 && toDevice.isInvertible())
            r = toDevice.inverted().mapRect(QRectF(0, 0, dev->width(), dev->height()));
        else
            r = QRectF(-1e7, -1e7, 2e7, 2e7);
    }
    if (p.hasClipping()) {
        const QRectF clip = p.clipBoundingRect();
        if (!clip.isEmpty())
            r = r.intersected(clip);
    }
    return r.adjusted(-margin, -margin, margin, margin);
}

// This is Liang–Barsky clipping, returning the fractions of a→b inside rect. For a=(-10,0),
// b=(10,0) and rect (0,0,100,100), the left edge gives t = -10 / -20 = 0.5, so t0=0.5 and t1=1.
bool ClipSegment(QPointF a, QPointF b, const QRectF &rect, double &t0, double &t1)
{
    t0 = 0.0;
    t1 = 1.0;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(), rect.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this edge is either wholly outside it, and rejected, or places no
        // limit on t.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

} // namespace BandGeometry

bool BandArc::Make(const DrawContext &ctx, const CLineObj &obj)
{
    // The record needs a centre, a start point, an end point and a radius parameter.
    if (obj.MObjPnt.size() < 3 || obj.MObjParam.empty())
        return false;
    // The radius is scaled by the horizontal units only, so the arc's box is always square.
    radius = std::fabs(obj.MObjParam[0]) * ctx.unitsX;
    // A radius under one device unit, above 1e9, or not finite, gives no arc.
    if (!std::isfinite(radius) || radius < 1.0 || radius > 1e9)
        return false;
    centre = ctx.Map(obj.MObjPnt[0]);
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    ArcPath::Angles(box, ctx.Map(obj.MObjPnt[1]), ctx.Map(obj.MObjPnt[2]), startDeg, sweepDeg);
    return true;
}

QPointF BandArc::At(double r, double deg) const
{
    const double a = deg * kDegToRad;
    // y is negated because screen y points down while the angles count counterclockwise.
    return centre + QPointF(r * std::cos(a), -r * std::sin(a));
}

void BandArc::AddPart(QPainterPath &path, double r, double from, double sweep, QPointF shift) const
{
    if (r <= 0.0)
        return;
    const QRectF box(centre.x() + shift.x() - r, centre.y() + shift.y() - r, 2 * r, 2 * r);
    // shift moves the whole box, and arcMoveTo starts a new subpath on the arc itself.
    path.arcMoveTo(box, startDeg + from);
    path.arcTo(box, startDeg + from, sweep);
}

BandTrack BandTrack::Line(QPointF a, QPointF b)
{
    BandTrack t;
    t.m_a = a;
    t.m_length = ::Length(b - a);
    // For a zero-length segment, the direction and the normal derived from it keep their initial
    // values.
    if (t.m_length > 0.0)
        t.m_dir = (b - a) / t.m_length;
    // Exactly horizontal on a vertical segment, exactly vertical on a horizontal one.
    t.m_normal = QPointF(t.m_dir.y(), -t.m_dir.x());
    return t;
}

BandTrack BandTrack::Arc(const BandArc &arc)
{
    BandTrack t;
    t.m_arc = &arc;
    // Arc length is the radius times the sweep in radians: r=50 with a 90° sweep gives about 78.5.
    t.m_length = arc.radius * arc.sweepDeg * kDegToRad;
    return t;
}

QPointF BandTrack::At(double s) const
{
    if (!m_arc)
        return m_a + m_dir * s;
    // s maps linearly onto the sweep: s=0 is the start angle and s=m_length is the end angle.
    return m_arc->At(m_arc->radius, m_arc->startDeg + s / m_length * m_arc->sweepDeg);
}

QPointF BandTrack::Normal(double s) const
{
    if (!m_arc)
        return m_normal;
    const double a = (m_arc->startDeg + s / m_length * m_arc->sweepDeg) * kDegToRad;
    // The normal is the outward radial direction at that angle, in screen coordinates.
    return QPointF(std::cos(a), -std::sin(a));
}

void BandTrack::AddBand(QPainterPath &path, double s0, double s1, double half) const
{
    if (!m_arc) {
        const QPointF a = m_a + m_dir * s0, b = m_a + m_dir * s1, n = m_normal * half;
        path.moveTo(a + n);
        path.lineTo(b + n);
        path.lineTo(b - n);
        path.lineTo(a - n);
        path.closeSubpath();
        return;
    }
    const BandArc &arc = *m_arc;
    const double from = arc.startDeg + s0 / m_length * arc.sweepDeg;
    const double sweep = (s1 - s0) / m_length * arc.sweepDeg;
    // The inner radius stops at zero, so a band wider than the arc's diameter becomes a pie-like
    // sector.
    const double ro = arc.radius + half, ri = std::max(0.0, arc.radius - half);
    const QRectF outer(arc.centre.x() - ro, arc.centre.y() - ro, 2 * ro, 2 * ro);
    const QRectF inner(arc.centre.x() - ri, arc.centre.y() - ri, 2 * ri, 2 * ri);
    path.arcMoveTo(outer, from);
    path.arcTo(outer, from, sweep);
    // The inner arc runs backwards from the far end, so outer and inner arcs close into one ring
    // piece.
    path.arcTo(inner, from + sweep, -sweep);
    path.closeSubpath();
}

void BandDasher::Advance(double length)
{
    // The phase runs over a period of one dash plus one gap, each m_dash long. With dash 4, phase
    // 3 and length 10, fmod(13, 8) = 5, which falls in the gap.
    m_pos = std::fmod(m_pos + length, 2.0 * m_dash);
}

void BandDasher::Segment(QPointF a, QPointF b, bool joined)
{
    // A segment that does not join the previous one breaks any open dash, so its first dash starts
    // with MoveTo.
    if (!joined)
        m_open = false;
    const double length = ::Length(b - a);
    if (!(length > 0.0) || !(m_dash >= 1.0))
        return;
    double t0 = 0, t1 = 0;
    // When the segment is hidden or would need too many pieces, the phase still advances by its
    // full length.
    if (!BandGeometry::ClipSegment(a, b, m_work, t0, t1) || (t1 - t0) * length / m_dash > kMaxDashesPerSegment) {
        Advance(length);
        m_open = false;
        return;
    }
    double s = t0 * length;
    const double end = t1 * length;
    // The hidden lead-in advances the phase without drawing, and any open dash is broken.
    if (s > 0.0) {
        Advance(s);
        m_open = false;
    }
    const QPointF u = (b - a) / length;
    const double period = 2.0 * m_dash;
    // Each step finishes a dash or a gap or reaches the end, so the loop
    // runs about twice the visible length over the dash length.
    while (s < end) {
        const bool inDash = m_pos < m_dash;
        // The step runs to the end of the current dash or gap: with dash 4 and phase 1, a dash
        // step is 3.
        const double step = std::min((inDash ? m_dash : period) - m_pos, end - s);
        if (inDash) {
            if (!m_open)
                m_lines.MoveTo(a + u * s);
            m_lines.LineTo(a + u * (s + step));
            m_open = true;
        } else {
            m_open = false;
        }
        s += step;
        m_pos += step;
        if (m_pos >= period)
            m_pos -= period;
        // A step that makes no progress ends the loop instead of spinning.
        if (step <= 0.0)
            break;
    }
    // The hidden tail advances the phase so that the next segment continues in step.
    if (end < length) {
        Advance(length - end);
        m_open = false;
    }
}
