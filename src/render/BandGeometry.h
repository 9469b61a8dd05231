#pragma once

#include "model/DbPoint.h"

#include <QPainterPath>
#include <QPoint>
#include <QPointF>
#include <QRectF>

#include <span>
#include <vector>

class QPainter;
class CLineObj;
struct DrawContext;
struct RenderConfig;

// Device geometry of road, railway and river bands: vertices on the device,
// the arc of a curve, the part of a segment that can be seen, dashes laid
// along segments and stretches of track measured by length.
namespace BandGeometry {

// Replaces out by the device points of pts, leaving out every point equal
// to the one before it (no zero-length segments reach the stroker).
void MapPoints(const DrawContext &ctx, std::span<const CDbPoint> pts, std::vector<QPoint> &out);

// The device rectangle worth decorating: the visible rectangle of the
// pass, else the painter's device and clip, grown by margin pixels.
QRectF WorkRect(const QPainter &p, const RenderConfig &cfg, double margin);

// The parameters t0 <= t1 in [0, 1] of the part of segment a-b inside
// rect; false when no part is inside.
bool ClipSegment(QPointF a, QPointF b, const QRectF &rect, double &t0, double &t1);

} // namespace BandGeometry

// The circle arc of a curve (draw type 1) on the device: vertex 0 is the
// centre, parameter 0 the radius in metres; the arc runs counterclockwise
// on the page from the ray towards vertex 1 to the ray towards vertex 2.
struct BandArc
{
    QPointF centre;
    double radius = 0; // pixels
    double startDeg = 0;
    double sweepDeg = 0; // (0, 360]

    // False when obj is no drawable curve: a missing radius, fewer than
    // three vertices, or a radius that is not a finite length of at least
    // one pixel.
    bool Make(const DrawContext &ctx, const CLineObj &obj);

    // The point at radius r in direction deg (counterclockwise on the page).
    QPointF At(double r, double deg) const;
    QPointF Start() const { return At(radius, startDeg); }
    QPointF End() const { return At(radius, startDeg + sweepDeg); }
    // Adds the arc at radius r, moved by shift, from startDeg + from over sweep degrees.
    void AddTo(QPainterPath &path, double r, QPointF shift = QPointF()) const { AddPart(path, r, 0, sweepDeg, shift); }
    void AddPart(QPainterPath &path, double r, double from, double sweep, QPointF shift = QPointF()) const;
};

// A straight segment or the arc of a curve measured by length along it.
class BandTrack
{
public:
    static BandTrack Line(QPointF a, QPointF b);
    static BandTrack Arc(const BandArc &arc);

    double Length() const { return m_length; }
    QPointF At(double s) const;
    // Unit normal at s (to the left of a segment; outwards on an arc).
    QPointF Normal(double s) const;
    // Adds the band between s0 and s1 of half-width half as a closed polygon.
    void AddBand(QPainterPath &path, double s0, double s1, double half) const;

private:
    const BandArc *m_arc = nullptr;
    QPointF m_a, m_dir, m_normal;
    double m_length = 0;
};

class BandLines;

// Lays dashes and gaps of equal length along segments, carrying the
// pattern from one segment to the next; only what lies inside the work
// rectangle is added to the lines.
class BandDasher
{
public:
    BandDasher(double dash, const QRectF &work, BandLines &lines) : m_dash(dash), m_work(work), m_lines(lines) {}

    // Lays segment a-b. joined: it starts where the last one ended, so a
    // dash running over the vertex continues round the corner.
    void Segment(QPointF a, QPointF b, bool joined);

private:
    void Advance(double length);

    double m_dash;
    QRectF m_work;
    BandLines &m_lines;
    double m_pos = 0; // position in the period of dash and gap
    bool m_open = false;
};
