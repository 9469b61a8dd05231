#include "render/BandStroke.h"

#include "render/ShapeFill.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The cosine of the turn beyond which a join is bevelled: the miter length
// (inner to outer corner) would pass 10 pen widths, that is the miter point
// would lie more than 10 half-widths from the vertex: 1 / cos(turn / 2) > 10,
// or 1 + cos(turn) < 2 / 100.
constexpr double kBevelCos = -1.0 + 2.0 / 100.0;

QPointF UnitNormal(QPointF from, QPointF to)
{
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    return len > 0.0 ? QPointF(-d.y() / len, d.x() / len) : QPointF();
}

// One side of the stroke: the offset of each segment by half along its
// normal, joined round the vertices.
template <class Points> void Side(const Points &pts, size_t n, double half, std::vector<QPointF> &out)
{
    QPointF cur = pts(1);
    QPointF n1 = UnitNormal(pts(0), cur);
    out.push_back(pts(0) + n1 * half);
    for (size_t i = 2; i < n; ++i) {
        const QPointF next = pts(i);
        const QPointF n2 = UnitNormal(cur, next);
        const double turn = n1.x() * n2.x() + n1.y() * n2.y();
        const QPointF d2 = next - cur;
        const double inward = d2.x() * n1.x() + d2.y() * n1.y();
        if (turn > 1.0 - 1e-12) {
            out.push_back(cur + n1 * half); // straight on
        } else if (inward > 0.0) {
            // The inner side of the bend: through the vertex, which the
            // nonzero rule fills over.
            out.push_back(cur + n1 * half);
            out.push_back(cur);
            out.push_back(cur + n2 * half);
        } else if (turn >= kBevelCos) {
            out.push_back(cur + (n1 + n2) * (half / (1.0 + turn)));
        } else {
            out.push_back(cur + n1 * half);
            out.push_back(cur + n2 * half);
        }
        cur = next;
        n1 = n2;
    }
    out.push_back(cur + n1 * half);
}

template <class P> void OutlineOf(std::span<const P> pts, double width, std::vector<QPointF> &out)
{
    const size_t n = pts.size();
    if (n < 2 || !(width > 0))
        return;
    const double half = width / 2.0;
    Side([&](size_t i) { return QPointF(pts[i]); }, n, half, out);
    Side([&](size_t i) { return QPointF(pts[n - 1 - i]); }, n, half, out);
}

void Fill(QPainter &p, const std::vector<QPointF> &polygon)
{
    DrawWindingPolygon(p, polygon.data(), int(polygon.size()));
}

// The part of p's device that drawing can change (the clip's bounds on it),
// in p's coordinates; false where that is not known: other engines than the
// raster one, transforms beyond a shift, scaled devices.
bool VisibleArea(const QPainter &p, QRect &area)
{
    const QPaintEngine *engine = p.paintEngine();
    const QPaintDevice *device = p.device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device || device->devicePixelRatio() != 1.0)
        return false;
    const QTransform &t = p.worldTransform();
    if (t.type() > QTransform::TxTranslate)
        return false;
    QRectF r = QRectF(0, 0, device->width(), device->height()).translated(-t.dx(), -t.dy());
    if (p.hasClipping())
        r &= p.clipBoundingRect();
    area = r.toAlignedRect();
    return true;
}

} // namespace

void BandLines::MoveTo(QPointF p)
{
    if (!m_points.empty())
        m_ends.push_back(m_points.size());
    m_points.push_back(p);
}

void BandLines::LineTo(QPointF p)
{
    if (m_points.empty() || (!m_ends.empty() && m_ends.back() == m_points.size()))
        m_points.push_back(p); // no current polyline: start one
    else if (m_points.back() != p)
        m_points.push_back(p);
}

namespace BandStroke {

void Outline(std::span<const QPoint> pts, double width, std::vector<QPointF> &out)
{
    OutlineOf(pts, width, out);
}

void Outline(std::span<const QPointF> pts, double width, std::vector<QPointF> &out)
{
    OutlineOf(pts, width, out);
}

void Draw(QPainter &p, std::span<const QPoint> pts, int width, const QColor &colour, std::vector<QPointF> &buffer)
{
    if (pts.size() < 2 || width < 1)
        return;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Long polylines go in pieces that overlap by a segment, so that every
    // join lies inside one piece: the rasterizer gives up on outlines that
    // pile tens of thousands of edges onto the same scanlines.
    //
    // Of each piece only the runs of segments that can reach the visible
    // area are outlined, each with the segment before and after it: a
    // segment's stroke and the joins at its ends stay within five widths of
    // it (a join is mitred up to ten half-widths out), so what is left out,
    // and the flat ends the runs get instead of joins, lie outside the area,
    // while the edges that reach into it are those of the whole outline. The
    // runs of a piece share one polygon: each run's outline is closed and
    // entered from and left back to the first one's start, so the connecting
    // edges cancel and the winding is that of the whole piece.
    QRect area;
    const bool cull = VisibleArea(p, area);
    const int reach = 5 * width + 2;
    const QRect near = area.adjusted(-reach, -reach, reach, reach);
    const auto shows = [&](size_t i) {
        const QPoint a = pts[i], b = pts[i + 1];
        return !cull || (std::max(a.x(), b.x()) >= near.left() && std::min(a.x(), b.x()) <= near.right() &&
                         std::max(a.y(), b.y()) >= near.top() && std::min(a.y(), b.y()) <= near.bottom());
    };
    constexpr size_t kPiece = 4096;
    for (size_t first = 0; first + 1 < pts.size(); first += kPiece) {
        const size_t from = first > 0 ? first - 1 : 0;
        const size_t to = std::min(pts.size() - 1, first + kPiece); // the piece's last point
        buffer.clear();
        for (size_t i = from; i < to;) {
            if (!shows(i)) {
                ++i;
                continue;
            }
            size_t j = i + 1;
            while (j < to && shows(j))
                ++j;
            // Segments i to j - 1 show; one more on either side.
            const size_t runFrom = i > from ? i - 1 : from, runTo = std::min(to, j + 1);
            if (!buffer.empty())
                buffer.push_back(buffer[0]);
            const size_t start = buffer.size();
            Outline(pts.subspan(runFrom, runTo - runFrom + 1), width, buffer);
            if (start > 0 && buffer.size() > start) {
                buffer.push_back(buffer[start]);
                buffer.push_back(buffer[0]);
            }
            i = j;
        }
        if (!buffer.empty())
            Fill(p, buffer);
    }
    p.setBrush(Qt::NoBrush);
}

void Draw(QPainter &p, const BandLines &lines, int width, const QColor &colour, std::vector<QPointF> &buffer,
          QPainterPath &path)
{
    if (lines.IsEmpty() || width < 1)
        return;
    path.clear();
    path.setFillRule(Qt::WindingFill);
    lines.ForEach([&](std::span<const QPointF> pts) {
        buffer.clear();
        Outline(pts, width, buffer);
        path.moveTo(buffer[0]);
        for (size_t i = 1; i < buffer.size(); ++i)
            path.lineTo(buffer[i]);
        path.closeSubpath();
    });
    p.fillPath(path, colour);
}

void Disc(QPainter &p, QPointF c, double r, const QColor &colour, std::vector<QPointF> &buffer)
{
    if (!(r > 0.0))
        return;
    // Enough corners that the chords stay within a fifth of a pixel of the
    // circle; the unit circles are made once per corner count.
    constexpr int kMaxCorners = 1024;
    const double step = r > 0.2 ? std::acos(1.0 - 0.2 / r) * 2.0 : std::numbers::pi / 4;
    const int corners = std::clamp(int(std::ceil(2.0 * std::numbers::pi / step)), 8, kMaxCorners);
    thread_local std::vector<std::vector<QPointF>> circles(kMaxCorners + 1);
    std::vector<QPointF> &unit = circles[size_t(corners)];
    if (unit.empty())
        for (int k = 0; k < corners; ++k) {
            const double a = 2.0 * std::numbers::pi * k / corners;
            unit.push_back(QPointF(std::cos(a), std::sin(a)));
        }
    buffer.clear();
    for (const QPointF &u : unit)
        buffer.push_back(c + u * r);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    Fill(p, buffer);
    p.setBrush(Qt::NoBrush);
}

} // namespace BandStroke
