#include "render/OutlineRaster.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// v * a / 255 for bytes, rounded as Qt's own blending does.
inline uint ByteMul(uint v, uint a)
{
    const uint t = v * a;
    return (t + (t >> 8) + 0x80) >> 8;
}

// std::round, halves away from zero, through an integer conversion: the
// baseline instruction set has no rounding instruction and std::round is a
// library call. Values of 2^52 and beyond are whole already, and not
// numbers stay so.
inline double RoundHalfAway(double v)
{
    if (!(std::abs(v) < 0x1p52))
        return v;
    const double whole = double(int64_t(v)); // towards zero
    const double rest = v - whole;           // exact
    return rest >= 0.5 ? whole + 1.0 : rest <= -0.5 ? whole - 1.0 : whole;
}

// A point in image pixels rounded to 1/64 pixel, the precision of Qt's
// rasterizer input.
inline QPointF Rounded(QPointF p)
{
    return {RoundHalfAway(p.x() * 64.0) / 64.0, RoundHalfAway(p.y() * 64.0) / 64.0};
}

} // namespace

OutlineRaster::OutlineRaster(QSize size)
    : m_width(std::max(0, size.width())), m_height(std::max(0, size.height())),
      m_area(size_t(m_width + 2) * size_t(m_height), 0.0f)
{
}

FlatOutline::FlatOutline(const QPainterPath &path) : oddEven(path.fillRule() == Qt::OddEvenFill)
{
    // Flattening at twice the size gives the tolerance of Qt's fill.
    for (const QPolygonF &polygon : path.toSubpathPolygons(QTransform::fromScale(2.0, 2.0))) {
        if (polygon.size() < 2)
            continue;
        for (const QPointF &p : polygon)
            points.push_back(p / 2.0);
        ends.push_back(uint32_t(points.size()));
    }
}

void OutlineRaster::AddPath(const QPainterPath &path, QPointF origin)
{
    Add(FlatOutline(path), QPointF(), origin);
}

void OutlineRaster::Add(const FlatOutline &outline, QPointF shift, QPointF origin)
{
    m_oddEven = outline.oddEven;
    size_t start = 0;
    for (const uint32_t end : outline.ends) {
        QPointF from = Rounded(outline.points[end - 1] + shift - origin);
        for (size_t i = start; i < end; ++i) {
            const QPointF to = Rounded(outline.points[i] + shift - origin);
            AddLine(from, to);
            from = to;
        }
        start = end;
    }
}

bool OutlineRaster::AddAreas(const OutlineRaster &piece, QPoint at)
{
    // The piece's rows carry two columns past its right side, as these do.
    if (at.x() < 0 || at.y() < 0 || qint64(at.x()) + piece.m_width > m_width ||
        qint64(at.y()) + piece.m_height > m_height)
        return false;
    const size_t width = size_t(piece.m_width) + 2;
    for (int y = 0; y < piece.m_height; ++y) {
        const float *from = piece.m_area.data() + size_t(y) * width;
        float *to = m_area.data() + size_t(at.y() + y) * size_t(m_width + 2) + size_t(at.x());
        for (size_t x = 0; x < width; ++x)
            to[x] += from[x];
    }
    return true;
}

void OutlineRaster::AddLine(QPointF a, QPointF b)
{
    const double right = m_width;
    // Most edges lie within the image's columns (and are finite, then).
    if (a.x() >= 0.0 && a.x() <= right && b.x() >= 0.0 && b.x() <= right) {
        if (std::isfinite(a.y()) && std::isfinite(b.y()) && a.y() != b.y() && (a.x() < right || b.x() < right))
            AddInside(a, b);
        return;
    }
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()) ||
        a.y() == b.y())
        return;
    if (a.x() >= right && b.x() >= right)
        return; // no pixel lies right of it
    // A piece beyond an image side goes in as its own part: a piece right of
    // the image is left out; one left of it covers the whole row to its
    // right, as an upright edge along the left side does.
    for (const double side : {0.0, right}) {
        if ((a.x() - side) * (b.x() - side) < 0.0) {
            QPointF cut = a + (b - a) * ((side - a.x()) / (b.x() - a.x()));
            cut.setX(side);
            AddLine(a, cut);
            AddLine(cut, b);
            return;
        }
    }
    if (a.x() <= 0.0 && b.x() <= 0.0) {
        a.setX(0.0);
        b.setX(0.0);
    }
    AddInside(a, b);
}

void OutlineRaster::AddInside(QPointF a, QPointF b)
{
    float dir = 1.0f;
    if (a.y() > b.y()) {
        std::swap(a, b);
        dir = -1.0f;
    }
    if (b.y() <= 0.0 || a.y() >= double(m_height))
        return; // wholly above or below the image (and rows stay in the int range)
    const double dxdy = (b.x() - a.x()) / (b.y() - a.y());
    const int firstRow = int(std::max(0.0, std::floor(a.y())));
    const int endRow = int(std::min(double(m_height), std::ceil(b.y())));
    const double right = m_width;
    for (int y = firstRow; y < endRow; ++y) {
        const double top = std::max(double(y), a.y()), bottom = std::min(double(y + 1), b.y());
        if (!(bottom > top))
            continue;
        const double xTop = std::clamp(a.x() + (top - a.y()) * dxdy, 0.0, right);
        const double xBottom = std::clamp(a.x() + (bottom - a.y()) * dxdy, 0.0, right);
        const double d = (bottom - top) * dir;
        float *row = m_area.data() + size_t(y) * size_t(m_width + 2);
        const double l = std::min(xTop, xBottom), r = std::max(xTop, xBottom);
        const int li = int(l), ri = int(std::ceil(r));
        if (ri <= li + 1) {
            // Within one pixel: its share right of the edge, the rest to the next.
            const double mid = 0.5 * (xTop + xBottom) - li;
            row[li] += float(d * (1.0 - mid));
            row[li + 1] += float(d * mid);
            continue;
        }
        // Across pixels: the covered area grows as a ramp from l to r.
        const double slope = 1.0 / (r - l);
        const double lf = l - li, rf = r - (ri - 1);
        const double first = 0.5 * slope * (1.0 - lf) * (1.0 - lf);
        const double last = 0.5 * slope * rf * rf;
        row[li] += float(d * first);
        if (ri == li + 2) {
            row[li + 1] += float(d * (1.0 - first - last));
        } else {
            const double second = slope * (1.5 - lf);
            row[li + 1] += float(d * (second - first));
            for (int x = li + 2; x < ri - 1; ++x)
                row[x] += float(d * slope);
            const double beforeLast = second + (ri - li - 3) * slope;
            row[ri - 1] += float(d * (1.0 - beforeLast - last));
        }
        row[ri] += float(d * last);
    }
}

void OutlineRaster::Blend(QImage &image, const QColor &colour)
{
    const QRgb src = qPremultiply(colour.rgba());
    const uint sr = qRed(src), sg = qGreen(src), sb = qBlue(src), sa = qAlpha(src);
    const int width = std::min(m_width, image.width()), height = std::min(m_height, image.height());
    for (int y = 0; y < m_height; ++y) {
        float *row = m_area.data() + size_t(y) * size_t(m_width + 2);
        QRgb *out = y < height ? reinterpret_cast<QRgb *>(image.scanLine(y)) : nullptr;
        float sum = 0.0f;
        for (int x = 0; out && x < width; ++x) {
            sum += row[x];
            float area = std::abs(sum);
            if (m_oddEven && area > 1.0f) {
                area = std::fmod(area, 2.0f);
                area = area > 1.0f ? 2.0f - area : area;
            }
            // Coverage in 256 steps, the full pixel as 255, as Qt counts it.
            const uint cover = uint(std::min(255.0f, area * 256.0f + 0.5f));
            if (cover == 0)
                continue;
            if (cover == 255 && sa == 255) {
                out[x] = src;
                continue;
            }
            const uint a = ByteMul(sa, cover);
            const QRgb dst = out[x];
            const uint keep = 255 - a;
            out[x] = qRgba(int(ByteMul(sr, cover) + ByteMul(qRed(dst), keep)),
                           int(ByteMul(sg, cover) + ByteMul(qGreen(dst), keep)),
                           int(ByteMul(sb, cover) + ByteMul(qBlue(dst), keep)), int(a + ByteMul(qAlpha(dst), keep)));
        }
        std::fill(row, row + m_width + 2, 0.0f); // ready for the next fill
    }
}
