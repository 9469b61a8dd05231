#include "render/BandStroke.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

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
    return QPointF(-d.y() / len, d.x() / len);
}

// One side of the stroke: the offset of each segment by half along its
// normal, joined round the vertices.
template <class Points> void Side(const Points &pts, size_t n, double half, std::vector<QPointF> &out)
{
    QPointF prev = pts(0), cur = pts(1);
    QPointF n1 = UnitNormal(prev, cur);
    out.push_back(prev + n1 * half);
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
        prev = cur;
        cur = next;
        n1 = n2;
    }
    out.push_back(cur + n1 * half);
}

} // namespace

namespace BandStroke {

void Outline(std::span<const QPoint> pts, double width, std::vector<QPointF> &out)
{
    const size_t n = pts.size();
    if (n < 2 || !(width > 0))
        return;
    const double half = width / 2.0;
    Side([&](size_t i) { return QPointF(pts[i]); }, n, half, out);
    Side([&](size_t i) { return QPointF(pts[n - 1 - i]); }, n, half, out);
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
    constexpr size_t kPiece = 4096;
    for (size_t first = 0; first + 1 < pts.size(); first += kPiece) {
        const size_t from = first > 0 ? first - 1 : 0;
        buffer.clear();
        Outline(pts.subspan(from, std::min(pts.size(), first + kPiece + 1) - from), width, buffer);
        p.drawPolygon(buffer.data(), int(buffer.size()), Qt::WindingFill);
    }
    p.setBrush(Qt::NoBrush);
}

} // namespace BandStroke
