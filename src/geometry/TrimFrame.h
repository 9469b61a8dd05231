#pragma once

#include "geometry/ImageOps.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// The crop rectangle of the trimming dialog over its preview area: the
// picture fills the area less a margin of 10 pixels, and the rectangle
// starts on it. A corner is grabbed near it along one of its two edges and
// dragged inside the area, never closer than 10 pixels to the opposite edges.
class TrimFrame
{
public:
    enum Corner { None, TopLeft, BottomLeft, TopRight, BottomRight };

    explicit TrimFrame(QSize area);

    // Grabs the corner at a button-down point (none when it is not near one).
    Corner Press(QPoint at);
    // Moves the grabbed corner to the point, held inside the limits.
    void Move(QPoint at);
    void Release() { m_grabbed = None; }

    Corner Grabbed() const { return m_grabbed; }
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Right() const { return m_right; }
    int Bottom() const { return m_bottom; }
    QSize Area() const { return m_area; }
    // Where the picture is drawn: the area less the margin.
    QRect PictureRect() const;

    // The rectangle as fractions of the picture.
    ImageOps::CropFractions Fractions() const;

    static constexpr int Margin = 10;
    static constexpr int MinSize = 10;

private:
    QSize m_area;
    int m_left, m_top, m_right, m_bottom;
    Corner m_grabbed = None;
};
