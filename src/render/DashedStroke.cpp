/*
 * Draws dash patterns along straight segments and along ellipse arcs. DashedStroke keeps one
 * DashWalker across all its segments and clips each segment to the area from DrawableArea. It
 * advances the walker over any stretch outside that area and gathers the dashes until Flush or its
 * destructor draws them. DrawDashedArc instead turns each pattern entry into degrees of arc and
 * strokes one path.
 */
#include "render/DashedStroke.h"

#include "render/ArcPath.h"
#include "render/BandGeometry.h"
#include "render/DrawContext.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double kPi = 3.1415926535;
// Dashes gathered before they are handed to the painter.
constexpr int kBatch = 4096;

} // namespace

QRectF DrawableArea(const QPainter &p, double margin)
{
    // This square of kDeviceCoordLimit on each side of the origin is the fallback whenever the
    // device size or the mapping back to logical coordinates is unknown.
    const QRectF limit(-kDeviceCoordLimit, -kDeviceCoordLimit, 2 * kDeviceCoordLimit, 2 * kDeviceCoordLimit);
    const QPaintDevice *device = p.device();
    if (!device || device->width() <= 0 || device->height() <= 0)
        return limit;
    QRectF r(0, 0, device->width(), device->height());
    const QTransform t = p.combinedTransform();
    if (!t.isIdentity()) {
        bool invertible = false;
        const QTransform inv = t.inverted(&invertible);
        if (!invertible)
            return limit;
        r = inv.mapRect(r);
    }
    return r.adjusted(-margin, -margin, margin, margin);
}

DashedStroke::DashedStroke(QPainter &p, std::span<const float> mm, double pixelsPerMm, int margin)
    : m_p(p), m_walker(mm, pixelsPerMm), m_area(DrawableArea(p, margin))
{
}

void DashedStroke::Segment(QPoint from, QPoint to)
{
    if (!m_walker.IsDrawable())
        return;
    // The walker measures from the left (top) end; clipping keeps that order.
    if (to.x() < from.x() || (to.x() == from.x() && to.y() < from.y()))
        std::swap(from, to);
    const double length = std::hypot(double(to.x() - from.x()), double(to.y() - from.y()));
    double t0 = 0.0, t1 = 1.0;
    if (!BandGeometry::ClipSegment(from, to, m_area, t0, t1)) {
        m_walker.Advance(length);
        return;
    }
    if (t0 == 0.0 && t1 == 1.0) {
        m_walker.Walk(from, to, m_lines);
    } else {
        // Only the clipped part is walked with drawing, while the walker is advanced over the
        // parts before and after it, so the dash phase matches an unclipped walk. For length 100,
        // t0 0.2 and t1 0.5, it advances 20, walks 30 and advances 50.
        const QPointF d = QPointF(to - from);
        m_walker.Advance(t0 * length);
        m_walker.Walk((QPointF(from) + d * t0).toPoint(), (QPointF(from) + d * t1).toPoint(), m_lines);
        m_walker.Advance((1.0 - t1) * length);
    }
    if (m_lines.size() >= kBatch)
        Flush();
}

void DashedStroke::Flush()
{
    if (!m_lines.isEmpty())
        m_p.drawLines(m_lines.constData(), int(m_lines.size()));
    m_lines.clear();
}

void DrawDashedArc(QPainter &p, const QRectF &box, QPointF start, QPointF end, bool wholeEllipse,
                   std::span<const float> mm, double pixelsPerMm, const QPen &pen)
{
    QVarLengthArray<int, 8> entries;
    int period = 0;
    for (const float e : mm) {
        entries.append(std::max(0, DrawContext::TruncInt(double(e) * pixelsPerMm)));
        period += entries.back();
    }
    const double w = box.width(), h = box.height();
    if (period <= 0 || !(w > 0.0) || !(h > 0.0))
        return;
    const double circumference = w == h ? kPi * (w + h) / 2.0 : kPi * std::max(w, h);
    double from = 0.0, sweep = 360.0;
    if (!wholeEllipse)
        ArcPath::Angles(box, start, end, from, sweep);
    QPainterPath path;
    double done = 0.0;
    int index = 0;
    // Each entry adds its span in degrees to done, so the loop stops once the sweep is covered or
    // after 3600 entries. The last dash is cut at the end of the sweep.
    for (int step = 0; step < 3600 && done < sweep; ++step) {
        const double span = entries[index] * 360.0 / circumference;
        if (index % 2 == 0 && span > 0.0) {
            path.arcMoveTo(box, from + done);
            path.arcTo(box, from + done, std::min(span, sweep - done));
        }
        done += span;
        index = (index + 1) % int(entries.size());
    }
    p.strokePath(path, pen);
}
