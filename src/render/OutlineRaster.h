#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>

#include <cstdint>
#include <vector>

class QColor;
class QImage;
class QPainterPath;

// Closed outlines flattened into polygons as Qt's fill flattens curves,
// kept to be filled again at other places (the glyphs of labels).
struct FlatOutline
{
    FlatOutline() = default;
    explicit FlatOutline(const QPainterPath &path);

    bool oddEven = false;
    std::vector<QPointF> points;
    std::vector<uint32_t> ends; // one past the last point of each polygon
};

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
    // Adds a flattened outline moved by shift, as AddPath adds the path it
    // was made of moved by shift. The last outline added sets the fill rule.
    void Add(const FlatOutline &outline, QPointF shift, QPointF origin);
    // Fills what was added by the odd-even rule instead, or by nonzero.
    void UseOddEven(bool oddEven) { m_oddEven = oddEven; }
    // Adds the signed areas that piece holds (outlines added to it, not yet
    // blended) with its top-left on pixel at: what adding those outlines
    // moved by at gives, to float rounding, as long as they lie within
    // piece. False, adding nothing, when piece does not lie within this.
    bool AddAreas(const OutlineRaster &piece, QPoint at);
    QSize Size() const { return {m_width, m_height}; }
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
