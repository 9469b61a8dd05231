#pragma once

#include <QPainterPath>
#include <QPoint>
#include <QPointF>

#include <span>
#include <vector>

class QColor;
class QPainter;

// Polylines kept in one buffer: dashes, lane lines, rail ties.
class BandLines
{
public:
    void Clear()
    {
        m_points.clear();
        m_ends.clear();
    }
    // Starts a new polyline at p.
    void MoveTo(QPointF p);
    // Continues the current polyline to p (a point equal to the last is left out).
    void LineTo(QPointF p);
    bool IsEmpty() const { return m_points.empty(); }

    // Calls f(span of points) for each polyline of two or more points.
    template <class F> void ForEach(F f) const
    {
        size_t start = 0;
        for (size_t i = 0; i <= m_ends.size(); ++i) {
            const size_t end = i < m_ends.size() ? m_ends[i] : m_points.size();
            if (end - start >= 2)
                f(std::span<const QPointF>(m_points).subspan(start, end - start));
            start = end;
        }
    }

private:
    std::vector<QPointF> m_points;
    std::vector<size_t> m_ends; // one past the last point of each finished polyline
};

// Wide polylines as filled outlines: the area a stroke with flat ends and
// mitred joins covers, the joins bevelled where the miter would reach
// further than ten pen widths from the vertex (as Qt's SvgMiterJoin with
// miter limit 10 and GDI's geometric pens draw it). A general stroker spends
// most of its time on angle arithmetic at the joins; bands have thousands
// of them. Discs are filled polygons fine enough to match the true circle
// to a quarter of a pixel.
namespace BandStroke {

// Appends the closed outline of the polyline pts stroked with width, to be
// filled with the nonzero rule.
void Outline(std::span<const QPoint> pts, double width, std::vector<QPointF> &out);
void Outline(std::span<const QPointF> pts, double width, std::vector<QPointF> &out);

// Fills the stroke of pts of width in colour; buffer is reused scratch.
void Draw(QPainter &p, std::span<const QPoint> pts, int width, const QColor &colour, std::vector<QPointF> &buffer);
// Fills the strokes of all lines in one go; buffer and path are reused scratch.
void Draw(QPainter &p, const BandLines &lines, int width, const QColor &colour, std::vector<QPointF> &buffer,
          QPainterPath &path);

// Fills a disc of radius r centred on c.
void Disc(QPainter &p, QPointF c, double r, const QColor &colour, std::vector<QPointF> &buffer);

} // namespace BandStroke
