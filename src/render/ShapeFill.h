#pragma once

// The brushes and fills of shapes: pattern tiles, hatches, and the smooth
// fills (gradients and translucent fills) drawn with alpha colours.

#include <QBrush>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <span>

class QPainter;
struct DrawContext;
class CVokUnit;

// The area a smooth fill covers, in device pixels.
struct FillArea
{
    enum Kind { Polygon, Ellipse, Pie };
    Kind kind = Polygon;
    std::span<const QPoint> points; // Polygon: the vertices (closed or not)
    QRect box;                      // Ellipse and Pie: the box of the ellipse
    QPoint start, end;              // Pie: points on the start and end radials
};

// Draws a polygon with the painter's pen and brush, filled by the non-zero
// winding rule on every device. (The SVG generator would otherwise write such
// a polygon with the even-odd rule, leaving holes where it crosses itself.)
void DrawWindingPolygon(QPainter &p, const QPoint *points, int count);
void DrawWindingPolygon(QPainter &p, const QPointF *points, int count);

// Gradient or translucent fill. gradient is angle * 100 + mode (0 none,
// 1 over the shape's own bounds, 2 over the bounds of group groupId when it
// exists); opacity is per cent. Polygons fill by the non-zero winding rule.
void FillSmooth(QPainter &p, const DrawContext &ctx, const CVokUnit &unit, const FillArea &area, int groupId,
                int32_t first, int32_t second, int gradient, int opacity);

// A linear gradient from first to second over rect at angleDeg (clockwise
// from the x axis, y down), spanning the rect corner to corner in that
// direction whatever its proportions, repeating outside.
QBrush GradientBrush(const QRectF &rect, double angleDeg, const QColor &first, const QColor &second);

// The brush of fill pattern 1-8, black on white, anchored at the device
// origin. enlargeTo > 8 scales the 8-pixel tile to that size. Style NoBrush
// for an unknown pattern.
QBrush PatternBrush(int pattern, int enlargeTo = 8);

// The hatch brush of style 0-5 (horizontal, vertical, falling diagonal,
// rising diagonal, cross, diagonal cross) in colour; its gaps stay
// transparent. Style NoBrush for an unknown style.
QBrush HatchBrush(int style, const QColor &colour);

// The lighter second colour a gradient gets when it is made mild: each
// channel v of the fill colour becomes min(255, v + 127 - v / 2).
int32_t MildSecondColour(int32_t fill);
