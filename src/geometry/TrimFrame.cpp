/*
 * Tracks the crop rectangle of the trimming preview. Press picks the corner near the button-down
 * point, and Move drags only that corner while keeping at least MinSize to the opposite edge.
 * Fractions turns the rectangle into fractions of the picture rectangle. Move does nothing until
 * Press has grabbed a corner.
 */
#include "geometry/TrimFrame.h"

#include <algorithm>
#include <cstdlib>

namespace
{

// Near a corner at (cx, cy) along its vertical edge (up to 22 pixels in)
// or its horizontal edge (up to 12 pixels in); inward is +1 or -1.
bool nearCorner(QPoint p, int cx, int cy, int inX, int inY)
{
    // d is the distance measured inward, so a point counts from 2 pixels outside the corner to
    // reach pixels inside; e.g. corner y 10 with inward +1: y 30 gives d 20, within 22.
    const auto between = [](int v, int from, int inward, int reach) {
        const int d = (v - from) * inward;
        return d >= -2 && d <= reach;
    };
    if (std::abs(p.x() - cx) <= 2 && between(p.y(), cy, inY, 22))
        return true;
    return std::abs(p.y() - cy) <= 2 && between(p.x(), cx, inX, 12);
}

} // namespace

TrimFrame::TrimFrame(QSize area)
    : m_area(area), m_left(Margin), m_top(Margin), m_right(area.width() - Margin),
      m_bottom(area.height() - Margin)
{
}

QRect TrimFrame::PictureRect() const
{
    return QRect(Margin, Margin, m_area.width() - 2 * Margin, m_area.height() - 2 * Margin);
}

TrimFrame::Corner TrimFrame::Press(QPoint at)
{
    // Corners are tried in this order, so when a small frame puts a point near two corners the
    // first one listed wins.
    if (nearCorner(at, m_left, m_top, 1, 1))
        m_grabbed = TopLeft;
    else if (nearCorner(at, m_left, m_bottom, 1, -1))
        m_grabbed = BottomLeft;
    else if (nearCorner(at, m_right, m_top, -1, 1))
        m_grabbed = TopRight;
    else if (nearCorner(at, m_right, m_bottom, -1, -1))
        m_grabbed = BottomRight;
    else
        m_grabbed = None;
    return m_grabbed;
}

void TrimFrame::Move(QPoint at)
{
    if (m_grabbed == None)
        return;
    const bool left = m_grabbed == TopLeft || m_grabbed == BottomLeft;
    const bool top = m_grabbed == TopLeft || m_grabbed == TopRight;
    if (left)
        m_left = std::max(1, std::min(at.x(), m_right - MinSize));
    else
        m_right = std::min(m_area.width(), std::max(at.x(), m_left + MinSize));
    if (top)
        m_top = std::max(1, std::min(at.y(), m_bottom - MinSize));
    else
        m_bottom = std::min(m_area.height(), std::max(at.y(), m_top + MinSize));
}

ImageOps::CropFractions TrimFrame::Fractions() const
{
    // At least 1 so that an area no wider or taller than twice the margin gives no division by
    // zero; e.g. width 220 makes w 200, and left 60 becomes the fraction 0.25.
    const double w = std::max(1, m_area.width() - 2 * Margin);
    const double h = std::max(1, m_area.height() - 2 * Margin);
    return {(m_left - Margin) / w, (m_top - Margin) / h, (m_right - Margin) / w, (m_bottom - Margin) / h};
}
