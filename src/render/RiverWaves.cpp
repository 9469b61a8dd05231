// River waves, drawn on monochrome rivers: two rows of small sine-like
// strokes, one on each side of the centre line, a wave and a gap of equal
// length in turn.
#include "render/LinearPasses.h"

#include "geometry/GeomHelpers.h"

#include <QPainter>

#include <cmath>

namespace {

// Waves beyond this many steps on one stretch are left out.
constexpr double kMaxStepsPerStretch = 1 << 16;
// Steps along one arc row.
constexpr int kMaxArcSteps = 3600;

double Length(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

// One wave: a smooth stroke through five points spaced a quarter of length
// along dir from start, the second displaced by amp to one side and the
// fourth to the other (Catmull-Rom segments as cubics).
void AddWave(QPainterPath &path, QPointF start, QPointF dir, double length, int amp)
{
    const QPointF along = dir * (length / 4.0), side = QPointF(dir.y(), -dir.x()) * amp;
    const QPointF pts[5] = {start, start + along + side, start + 2 * along, start + 3 * along - side,
                            start + 4 * along};
    path.moveTo(pts[0]);
    for (int i = 0; i < 4; ++i) {
        const QPointF before = pts[i > 0 ? i - 1 : 0], after = pts[i < 3 ? i + 2 : 4];
        path.cubicTo(pts[i] + (pts[i + 1] - before) / 6.0, pts[i + 1] - (after - pts[i]) / 6.0, pts[i + 1]);
    }
}

// Waves along one row stretch from its left end (top end when vertical):
// steps of d, every even one a wave; only steps near the work area are made.
void WavesOnStretch(QPainterPath &path, QPointF a, QPointF b, int d, const QRectF &work)
{
    if (b.x() < a.x() || (b.x() == a.x() && b.y() < a.y()))
        std::swap(a, b);
    const double length = Length(b - a);
    const double steps = std::floor(length / d);
    double t0 = 0, t1 = 0;
    if (steps < 1 || !BandGeometry::ClipSegment(a, b, work, t0, t1))
        return;
    const double first = std::floor(t0 * length / d), last = std::min(steps, std::ceil(t1 * length / d));
    if (last - first > kMaxStepsPerStretch)
        return;
    const QPointF dir = (b - a) / length;
    for (long long k = (long long)first; k < (long long)last; ++k)
        if (k % 2 == 0)
            AddWave(path, a + dir * double(k * d), dir, d, d / 10);
}

// The rows of a polyline, walked together vertex by vertex. A stretch runs
// from the vertex where waves were last drawn to the first vertex at least
// two waves away (or the last vertex), so that dense vertices of free-hand
// and smooth rivers still carry waves.
void PolylineWaves(const Band &b, QPainterPath &path)
{
    const int d = b.size.waveStep;
    const std::span<const QPoint> pts = b.points;
    size_t from = 0;
    for (size_t j = 1; j < pts.size(); ++j) {
        const QPointF a = pts[from], c = pts[j];
        const double length = Length(c - a);
        if (length < 2.0 * d && j + 1 < pts.size())
            continue;
        if (length > 0.0) {
            const QPointF u = (c - a) / length;
            const QPointF off = QPointF(u.y(), -u.x()) * b.size.waveOffset;
            WavesOnStretch(path, a + off, c + off, d, b.work);
            WavesOnStretch(path, a - off, c - off, d, b.work);
        }
        from = j;
    }
}

// The rows of a curve: arcs inside and outside the centre line walked from
// the start radial in steps of d of arc length, a wave on the chord of
// every even step.
void ArcWaves(const Band &b, QPainterPath &path)
{
    const int d = b.size.waveStep;
    const BandArc &arc = b.arc;
    for (const double r : {arc.radius + b.size.curveWaveOffset, arc.radius - b.size.curveWaveOffset}) {
        if (r <= 0.0)
            continue;
        const double circumference = Geom::kPi * (4.0 * r) / 2.0;
        const double stepDeg = d * 360.0 / circumference;
        const int steps = int(std::min(double(kMaxArcSteps), std::floor(arc.sweepDeg / stepDeg)));
        for (int k = 0; k < steps; k += 2) {
            const QPointF p0 = arc.At(r, arc.startDeg + k * stepDeg);
            const QPointF p1 = arc.At(r, arc.startDeg + (k + 1) * stepDeg);
            const double chord = Length(p1 - p0);
            if (chord > 0.0)
                AddWave(path, p0, (p1 - p0) / chord, chord, d / 10);
        }
    }
}

} // namespace

void RiverWaves(QPainter &p, Band &b)
{
    if (b.size.waveStep < 1 || b.form == Band::Form::Outline)
        return;
    b.scratch.clear();
    if (b.form == Band::Form::Curve)
        ArcWaves(b, b.scratch);
    else
        PolylineWaves(b, b.scratch);
    if (b.scratch.isEmpty())
        return;
    QPen pen(b.colour.wave, b.size.wavePen, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    p.strokePath(b.scratch, pen);
}
