#pragma once

#include <QPoint>
#include <QPointF>

#include <span>
#include <vector>

class QColor;
class QPainter;

// Wide polylines as filled outlines: the area a stroke with flat ends and
// mitred joins covers, the joins bevelled where the miter would reach
// further than ten pen widths from the vertex (as Qt's SvgMiterJoin with
// miter limit 10 and GDI's geometric pens draw it). A general stroker spends
// most of its time on angle arithmetic at the joins; bands have thousands
// of them.
namespace BandStroke {

// Appends the closed outline of the polyline pts (no two consecutive points
// equal) stroked with width, to be filled with the nonzero rule.
void Outline(std::span<const QPoint> pts, double width, std::vector<QPointF> &out);

// Fills the stroke of pts of width in colour; buffer is reused scratch.
void Draw(QPainter &p, std::span<const QPoint> pts, int width, const QColor &colour, std::vector<QPointF> &buffer);

} // namespace BandStroke
