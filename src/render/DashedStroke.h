#pragma once

#include "render/DashWalker.h"

#include <QLine>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QVarLengthArray>

#include <span>

class QPainter;

// Lays a dash pattern along straight segments one after another, so the
// pattern runs on from segment to segment, and draws the dashes with the
// painter's current pen. Stretches outside the painter's device are walked
// without drawing, so huge segments cost nothing.
class DashedStroke
{
public:
    // mm: the pattern in paper millimetres; margin: device pixels around the
    // device that still count as inside (half the pen width and more).
    DashedStroke(QPainter &p, std::span<const float> mm, double pixelsPerMm, int margin);
    ~DashedStroke() { Flush(); }
    DashedStroke(const DashedStroke &) = delete;
    DashedStroke &operator=(const DashedStroke &) = delete;

    bool IsDrawable() const { return m_walker.IsDrawable(); }

    // One segment, walked from its left end (top end when vertical).
    void Segment(QPoint from, QPoint to);
    // Draws the dashes gathered so far.
    void Flush();

private:
    QPainter &m_p;
    DashWalker m_walker;
    QRectF m_area;
    QVarLengthArray<QLine, 64> m_lines;
};

// The device rectangle a painter can reach, in its logical coordinates,
// grown by margin pixels on every side.
QRectF DrawableArea(const QPainter &p, double margin);

// The dash pattern along the arc of the ellipse inscribed in box from the
// start radial counterclockwise to the end radial, or round the whole
// ellipse from its rightmost point: each on-entry a piece of arc in pen.
// An entry of L pixels spans L * 360 / C degrees, C the circumference
// (pi * (w + h) / 2 for a circle, pi * max(w, h) for an ellipse); at most
// 3600 entries are laid.
void DrawDashedArc(QPainter &p, const QRectF &box, QPointF start, QPointF end, bool wholeEllipse,
                   std::span<const float> mm, double pixelsPerMm, const QPen &pen);
