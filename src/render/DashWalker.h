#pragma once

#include <QLine>
#include <QPoint>
#include <QVarLengthArray>

#include <span>

class QPainter;

// A dash pattern in device pixels: entries at even positions are drawn, odd
// ones are gaps. A polyline carries the walk position from segment to
// segment, so the pattern runs on around corners.
class DashWalker
{
public:
    // mm: the pattern lengths in paper millimetres; each becomes trunc(mm * ppm) pixels.
    DashWalker(std::span<const float> mm, double pixelsPerMm);

    // Whether the pattern can be walked (a period of at least one pixel).
    bool IsDrawable() const { return m_period > 0; }

    // Lays the pattern along one segment from its left end (top end when
    // vertical), appending the drawn pieces to lines. Returns the pieces added.
    int Walk(QPoint from, QPoint to, QVarLengthArray<QLine, 64> &lines);

    // Moves the walk on by length pixels without drawing (a stretch of a
    // segment that lies outside the device).
    void Advance(double length);

    // Draws one segment with the painter's current pen.
    void DrawSegment(QPainter &painter, QPoint from, QPoint to);

    int Position() const { return m_index; }
    double Used() const { return m_used; }
    void Restart() { m_index = 0, m_used = 0; }

private:
    QVarLengthArray<int, 8> m_entries;
    int m_period = 0;
    int m_index = 0;     // entry the walk stands in
    double m_used = 0.0; // pixels of that entry already laid
};
