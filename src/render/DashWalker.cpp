#include "render/DashWalker.h"

#include "render/DrawContext.h"

#include <QPainter>

#include <cmath>

DashWalker::DashWalker(std::span<const float> mm, double pixelsPerMm)
{
    for (const float entry : mm) {
        const int px = std::max(0, DrawContext::TruncInt(double(entry) * pixelsPerMm));
        m_entries.append(px);
        m_period += px;
    }
}

int DashWalker::Walk(QPoint from, QPoint to, QVarLengthArray<QLine, 64> &lines)
{
    if (!IsDrawable() || m_entries.isEmpty())
        return 0;
    // Walk from the left end, or the top end of a vertical segment.
    if (to.x() < from.x() || (to.x() == from.x() && to.y() < from.y()))
        std::swap(from, to);
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const double length = std::hypot(dx, dy);
    if (length <= 0.0)
        return 0;
    const double ux = dx / length, uy = dy / length;
    auto at = [&](double s) {
        return QPoint(from.x() + int(std::lround(ux * s)), from.y() + int(std::lround(uy * s)));
    };
    const int before = int(lines.size());
    double s = 0.0;
    // Every entry either finishes (advancing at least one pixel per period) or
    // ends the segment, so the walk is bounded by length and entry count.
    while (s < length) {
        const int entry = m_entries[m_index];
        const double left = entry - m_used;
        const double step = std::min(left, length - s);
        if (m_index % 2 == 0 && step > 0)
            lines.append(QLine(at(s), at(s + step)));
        s += step;
        m_used += step;
        if (m_used >= entry) {
            m_used = 0.0;
            m_index = (m_index + 1) % int(m_entries.size());
        }
    }
    return int(lines.size()) - before;
}

void DashWalker::Advance(double length)
{
    if (!IsDrawable() || !(length > 0.0))
        return;
    // Whole periods change nothing; what is left is less than one period, so
    // the loop passes each entry at most once more.
    double left = std::fmod(length, double(m_period));
    for (int guard = 0; left > 0.0 && guard <= int(m_entries.size()); ++guard) {
        const double rest = m_entries[m_index] - m_used;
        if (left < rest) {
            m_used += left;
            return;
        }
        left -= rest;
        m_used = 0.0;
        m_index = (m_index + 1) % int(m_entries.size());
    }
}

void DashWalker::DrawSegment(QPainter &painter, QPoint from, QPoint to)
{
    QVarLengthArray<QLine, 64> lines;
    if (Walk(from, to, lines) > 0)
        painter.drawLines(lines.constData(), int(lines.size()));
}
