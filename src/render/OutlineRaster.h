#pragma once

#include <QPointF>
#include <QSize>

#include <vector>

class QColor;
class QImage;
class QPainterPath;

// Antialiased fills of closed outlines into a
// premultiplied image, for outlines that pile many edges onto the same rows
// (the wide strokes round letters). Every edge adds the signed area it
// bounds to the pixels it crosses; a running sum along a row then gives
// each pixel its covered area. Qt's rasterizer finds the same coverage (to
// a level or two) but keeps the cells of a row in a list that it walks for
// every edge, which costs about the square of the edges crossing a row.
class OutlineRaster
{
public:
    explicit OutlineRaster(QSize size);

    // Adds the outlines of path, whose point origin lands on the top-left
    // corner of the image, to be filled by its fill rule. Curves are
    // flattened as finely as Qt's fill does.
    void AddPath(const QPainterPath &path, QPointF origin);
    // Blends colour over image (Format_ARGB32_Premultiplied, of the size
    // given) in proportion to the area covered, and starts a new fill.
    void Blend(QImage &image, const QColor &colour);

private:
    void AddLine(QPointF a, QPointF b);
    // An edge with both ends within the image's columns.
    void AddInside(QPointF a, QPointF b);

    int m_width = 0;
    int m_height = 0;
    bool m_oddEven = false;
    std::vector<float> m_area; // per row m_width + 2 entries: the changes of covered area along it
};
