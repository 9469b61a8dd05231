// Railway patterns: the light blocks of a JR band, the line and cross ties
// of a private railway and the dashes of a subway. Every segment (or the
// whole arc of a curve) is split into equal pieces of about the pattern
// step; the pattern keeps its paper size at every map size.
#include "model/LineObj.h"
#include "render/LinearPasses.h"

#include <QPainter>

#include <cmath>

namespace {

enum RailKind { Jr = 0, Private = 1, Subway = 2 };

// A segment needing this many pieces or more gets no pattern.
constexpr double kMaxPieces = 1024;

// Calls f(track, index) for every segment of the band, the closing one of
// an outline included, or once for the arc of a curve.
template <class F> void ForEachTrack(const Band &b, F f)
{
    if (b.form == Band::Form::Curve) {
        f(BandTrack::Arc(b.arc), 0);
        return;
    }
    const std::span<const QPoint> pts = b.points;
    if (pts.size() < 2)
        return;
    int index = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        f(BandTrack::Line(pts[i], pts[i + 1]), index++);
    if (b.form == Band::Form::Outline && pts.front() != pts.back())
        f(BandTrack::Line(pts.back(), pts.front()), index);
}

// The number of equal pieces of about step pixels on a track: 0 when it is
// shorter than a step (or there is no step), -1 when it is too long to split.
int Pieces(const BandTrack &t, int step)
{
    if (step < 1)
        return 0;
    const double n = std::floor(t.Length() / step);
    return n < kMaxPieces ? int(n) : -1;
}

// Every second piece of each track (the second, the fourth, ...); of
// tracks that are a single piece, every second track.
void AlternatePieces(const Band &b, int step, double half, QPainterPath &path)
{
    ForEachTrack(b, [&](const BandTrack &t, int index) {
        const int n = Pieces(t, step);
        if (n == 1) {
            if (index % 2 == 1)
                t.AddBand(path, 0.0, t.Length(), half);
            return;
        }
        const double piece = t.Length() / n;
        for (int i = 1; i < n; i += 2)
            t.AddBand(path, i * piece, (i + 1) * piece, half);
    });
}

void FillPieces(QPainter &p, const QPainterPath &path, const QColor &colour)
{
    if (path.isEmpty())
        return;
    p.setPen(QPen(colour, 1));
    p.setBrush(colour);
    p.drawPath(path);
    p.setBrush(Qt::NoBrush);
}

// The line of a private railway with a tie at the end of every piece; the
// line is one polyline while its segments join (an arc on a curve).
void PrivateRailway(const Band &b, QPainterPath &arc, BandLines &lines)
{
    const int step = b.size.railStep;
    bool open = false;
    ForEachTrack(b, [&](const BandTrack &t, int) {
        if (Pieces(t, step) < 0) {
            open = false;
            return;
        }
        if (b.form == Band::Form::Curve) {
            b.arc.AddTo(arc, b.arc.radius);
            return;
        }
        if (!open)
            lines.MoveTo(t.At(0.0));
        lines.LineTo(t.At(t.Length()));
        open = true;
    });
    const double reach = b.size.halfWidth;
    ForEachTrack(b, [&](const BandTrack &t, int) {
        const int n = Pieces(t, step);
        for (int i = 1; i <= n; ++i) {
            const double s = t.Length() * i / n;
            const QPointF at = t.At(s), across = t.Normal(s) * reach;
            lines.MoveTo(at - across);
            lines.LineTo(at + across);
        }
    });
}

} // namespace

void RailPatternPass(QPainter &p, Band &b)
{
    const BandMetrics &m = b.size;
    b.scratch.clear();
    switch (b.obj.MObjFlg1) {
    case Jr:
        AlternatePieces(b, m.railStep, m.halfWidth - 1, b.scratch);
        FillPieces(p, b.scratch, b.colour.railBlocks);
        break;
    case Private:
        PrivateRailway(b, b.scratch, b.lines);
        if (!b.scratch.isEmpty())
            p.strokePath(b.scratch, BandPen(b.colour.rail, m.privateRailPen));
        BandStroke::Draw(p, b.lines, m.privateRailPen, b.colour.rail, b.outline, b.scratch);
        break;
    case Subway:
        AlternatePieces(b, m.subwayStep, m.halfWidth, b.scratch);
        FillPieces(p, b.scratch, b.colour.rail);
        break;
    default: break;
    }
}
