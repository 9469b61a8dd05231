#include "render/ObjectRenderers.h"

#include "model/PlotInfo.h"
#include "model/VokUnit.h"
#include "render/ArcPath.h"
#include "render/DashedStroke.h"
#include "render/DimensionLine.h"
#include "render/EndMarks.h"
#include "render/ShapeFill.h"
#include "render/ShapePens.h"

#include <QPainter>
#include <QPainterPath>
#include <QVarLengthArray>

#include <cmath>

namespace {

enum ShapeKind { Line = 0, Rectangle = 1, Polygon = 2, Ellipse = 3, Arc = 4, Polyline = 5, Dimension = 6 };
enum LineStyle { Solid = 0, Auxiliary = 5 };

using DevicePoints = QVarLengthArray<QPoint, 64>;

// Everything one shape is drawn with, worked out once.
class ShapePainter
{
public:
    ShapePainter(QPainter &p, const DrawContext &ctx, const CVokLine &s, const CPlotInfo &plot,
                 const RenderConfig &cfg, const ColourModes &colours, const CVokUnit &unit)
        : m_p(p), m_ctx(ctx), m_s(s), m_plot(plot), m_cfg(cfg), m_colours(colours), m_unit(unit)
    {
        m_style = s.MLineLineT >= 1 && s.MLineLineT <= 5 ? s.MLineLineT : int(Solid);
        m_dashed = m_style >= 1 && m_style <= 4;
        m_line = colours.Line(s.MLineColor);
        m_fill = colours.Fill(s.MLineNakaColor);
        // Circles and arcs draw their dashes thin in print as on the screen.
        const bool round = s.MLineType == Ellipse || s.MLineType == Arc;
        m_width = plot.LineWidthPx(s.MLineWide, cfg.printer && !(round && m_dashed));
        // Dashed circles and arcs get their outline from the dash walk alone.
        if (m_style == Auxiliary)
            m_pen = ShapeDottedPen(m_line);
        else if (round && m_dashed)
            m_pen = QPen(Qt::NoPen);
        else
            m_pen = ShapeSolidPen(m_line, m_width);
    }

    void Draw()
    {
        switch (m_s.MLineType) {
        case Line: drawOpen(2, 2); break;
        case Rectangle: drawClosed(4, 4); break;
        case Polygon: drawClosed(2, m_s.MLinePnt.size()); break;
        case Ellipse: drawEllipse(); break;
        case Arc: drawArc(); break;
        case Polyline: drawOpen(2, m_s.MLinePnt.size()); break;
        }
    }

private:
    // The first count vertices in device pixels; false when there are fewer
    // than needed.
    bool mapVertices(size_t needed, size_t count)
    {
        if (m_s.MLinePnt.size() < needed || count < needed)
            return false;
        m_pts.resize(qsizetype(count));
        for (size_t i = 0; i < count; ++i)
            m_pts[qsizetype(i)] = m_ctx.Map(m_s.MLinePnt[i]);
        return true;
    }

    // The outline along the device points with the shape's pen: dashes walked
    // on from segment to segment, or one polyline or polygon.
    void strokeVertices(bool closed)
    {
        m_p.setPen(m_pen);
        m_p.setBrush(Qt::NoBrush);
        const int n = int(m_pts.size());
        if (m_dashed) {
            DashedStroke dashes(m_p, m_plot.LinePattern(m_style), m_ctx.pixelsPerMm, m_width + 8);
            for (int i = 0; i + 1 < n; ++i)
                dashes.Segment(m_pts[i], m_pts[i + 1]);
            if (closed && n > 2)
                dashes.Segment(m_pts[n - 1], m_pts[0]);
        } else if (closed) {
            m_p.drawPolygon(m_pts.constData(), n);
        } else {
            m_p.drawPolyline(m_pts.constData(), n);
        }
    }

    // Lines and polylines, with their end marks.
    void drawOpen(size_t needed, size_t count)
    {
        if (!mapVertices(needed, count))
            return;
        strokeVertices(false);
        const int mark = m_s.MLineTanten;
        if (mark < 1 || mark > 12)
            return;
        const int n = int(m_pts.size());
        const auto &v = m_s.MLinePnt;
        if (m_s.MLineType == Line) {
            DrawEndMarks(m_p, m_ctx, m_plot, m_pts[0], m_pts[1], v[0], v[1], m_line, mark, m_s.MLineYaWide);
            return;
        }
        // Polylines: a start mark on the first segment, an end mark on the last.
        const int form = mark % 3; // 1 start, 2 end, 0 both
        if (form == 1 || form == 0)
            DrawEndMarks(m_p, m_ctx, m_plot, m_pts[0], m_pts[1], v[0], v[1], m_line, form == 0 ? mark - 2 : mark,
                         m_s.MLineYaWide);
        if (form == 2 || form == 0)
            DrawEndMarks(m_p, m_ctx, m_plot, m_pts[n - 2], m_pts[n - 1], v[size_t(n) - 2], v[size_t(n) - 1], m_line,
                         form == 0 ? mark - 1 : mark, m_s.MLineYaWide);
    }

    bool gradientFill() const
    {
        const int fill = m_fill & 0xFFFFFF;
        return m_colours.UseGradients() && m_s.MLineGradiation % 100 != 0 && fill != kBlack && fill != kWhite;
    }
    bool opaqueFill() const { return m_s.MLineAlpha >= 100 || m_colours.monochrome; }

    // Gradient or translucent fill; false when the fill is plain opaque.
    bool smoothFill(const FillArea &area)
    {
        if (gradientFill())
            FillSmooth(m_p, m_ctx, m_unit, area, m_s.MLineGrpID, m_fill, m_s.MLineNakaColor2, m_s.MLineGradiation,
                       m_s.MLineAlpha);
        else if (!opaqueFill())
            FillSmooth(m_p, m_ctx, m_unit, area, m_s.MLineGrpID, m_fill, m_fill, 0, m_s.MLineAlpha);
        else
            return false;
        return true;
    }

    // Rectangles and polygons: pattern, or fill and hatch; then the outline.
    void drawClosed(size_t needed, size_t count)
    {
        if (!mapVertices(needed, count))
            return;
        const int n = int(m_pts.size());
        // The fills' own edges are drawn in the fill colour at the outline's width.
        const QPen edge = m_style == Auxiliary ? QPen(Qt::NoPen) : ShapeSolidPen(m_fill, m_width);
        if (m_s.MLinePattern != 0) {
            const QBrush tile = anchored(PatternBrush(m_s.MLinePattern, patternTileSize()));
            if (tile.style() != Qt::NoBrush) {
                m_p.setPen(edge);
                m_p.setBrush(tile);
                DrawWindingPolygon(m_p, m_pts.constData(), n);
            }
        } else {
            if (m_s.MLinebNakanuri && !smoothFill({FillArea::Polygon, {m_pts.constData(), size_t(n)}, {}, {}, {}})) {
                m_p.setPen(ShapeSolidPen(m_fill, m_width));
                m_p.setBrush(FromColorRef(m_fill));
                DrawWindingPolygon(m_p, m_pts.constData(), n);
            }
            if (m_s.MLinebHach) {
                const QBrush hatch = anchored(HatchBrush(m_s.MLineHachT, FromColorRef(m_line)));
                if (hatch.style() != Qt::NoBrush) {
                    m_p.setPen(ShapeSolidPen(m_fill, m_width));
                    m_p.setBrush(hatch);
                    DrawWindingPolygon(m_p, m_pts.constData(), n);
                }
            }
        }
        strokeVertices(true);
    }

    // Pattern and hatch brushes start at the configured device point.
    QBrush anchored(QBrush brush) const
    {
        if (!m_cfg.patternOrigin.isNull())
            brush.setTransform(QTransform::fromTranslate(m_cfg.patternOrigin.x(), m_cfg.patternOrigin.y()));
        return brush;
    }

    // The side of a pattern tile: 8 pixels, or about 2.5 mm in print when
    // the old enlargement is asked for.
    int patternTileSize() const
    {
        if (!m_cfg.printer || !m_cfg.patternPrintEnlarge || m_ctx.pixelsPerMm == 0.0)
            return 8;
        const int n = DrawContext::TruncInt(8.0 * m_ctx.pixelsPerMm / 3.2);
        return n >= 1 ? n : 8;
    }

    // The device box of the ellipse of kinds 3 and 4; false when the shape
    // has no centre or radius or the box is empty.
    bool ellipseBox(QRect &box) const
    {
        if (m_s.MLinePnt.empty() || m_s.MLineParam.empty())
            return false;
        const double r = m_s.MLineParam[0];
        const double ry = m_s.MLineParam.size() > 1 ? r * m_s.MLineParam[1] : r;
        if (!std::isfinite(r) || !std::isfinite(ry) || r == 0.0)
            return false;
        const CDbPoint c = m_s.MLinePnt[0];
        const QPoint a = m_ctx.Map({c.x - r, c.y - ry});
        const QPoint b = m_ctx.Map({c.x + r, c.y + ry});
        // The box's far edges are exclusive, as for the original device.
        box = QRect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
        return box.width() > 0 && box.height() > 0;
    }

    // Fills area with brush and outlines it with the shape's pen.
    void drawWith(const QBrush &brush, const QRect &box)
    {
        m_p.setPen(m_pen);
        m_p.setBrush(brush);
        m_p.drawEllipse(box);
    }
    void drawWith(const QBrush &brush, const QPainterPath &path)
    {
        m_p.setPen(m_pen);
        m_p.setBrush(brush);
        m_p.drawPath(path);
    }

    void dashedArc(const QRect &box, QPoint start, QPoint end, bool whole)
    {
        if (m_dashed)
            DrawDashedArc(m_p, QRectF(box), start, end, whole, m_plot.LinePattern(m_style), m_ctx.pixelsPerMm,
                          ShapeSolidPen(m_line, m_width));
    }

    void drawEllipse()
    {
        QRect box;
        if (!ellipseBox(box))
            return;
        if (m_s.MLinePattern != 0) {
            drawWith(anchored(PatternBrush(m_s.MLinePattern)), box);
        } else {
            if (m_s.MLinebNakanuri) {
                if (smoothFill({FillArea::Ellipse, {}, box, {}, {}}))
                    drawWith(Qt::NoBrush, box);
                else
                    drawWith(FromColorRef(m_fill), box);
            }
            if (m_s.MLinebHach)
                drawWith(anchored(HatchBrush(m_s.MLineHachT, FromColorRef(m_line))), box);
            if (!m_s.MLinebNakanuri && !m_s.MLinebHach)
                drawWith(Qt::NoBrush, box);
        }
        dashedArc(box, {}, {}, true);
    }

    void drawArc()
    {
        QRect box;
        if (m_s.MLinePnt.size() < 3 || !ellipseBox(box))
            return;
        const QPoint start = m_ctx.Map(m_s.MLinePnt[1]);
        const QPoint end = m_ctx.Map(m_s.MLinePnt[2]);
        const bool sector = m_s.MLineTanten != 1 && m_s.MLineTanten != 2;
        // A borderless chord outlines itself in the fill colour.
        if (m_s.MLineTanten == 2 && m_style != Auxiliary)
            m_pen = ShapeSolidPen(m_fill, 1);
        const QRectF boxF(box);
        const QPainterPath area =
            ArcPath::Make(boxF, start, end, sector ? ArcPath::Kind::Pie : ArcPath::Kind::Chord);
        const QPainterPath arcLine = ArcPath::Make(boxF, start, end, ArcPath::Kind::Arc);
        if (m_s.MLinePattern != 0) {
            const QBrush tile = anchored(PatternBrush(m_s.MLinePattern));
            if (tile.style() != Qt::NoBrush)
                drawWith(tile, area);
            else
                drawWith(Qt::NoBrush, arcLine);
        } else {
            if (m_s.MLinebNakanuri) {
                if (sector && smoothFill({FillArea::Pie, {}, box, start, end}))
                    drawWith(Qt::NoBrush, arcLine);
                else
                    drawWith(FromColorRef(m_fill), area);
            }
            if (m_s.MLinebHach)
                drawWith(anchored(HatchBrush(m_s.MLineHachT, FromColorRef(m_line))), area);
            if (!m_s.MLinebNakanuri && !m_s.MLinebHach)
                drawWith(Qt::NoBrush, arcLine);
        }
        dashedArc(box, start, end, false);
    }

    QPainter &m_p;
    const DrawContext &m_ctx;
    const CVokLine &m_s;
    const CPlotInfo &m_plot;
    const RenderConfig &m_cfg;
    const ColourModes &m_colours;
    const CVokUnit &m_unit;
    int m_style = Solid;
    bool m_dashed = false;
    int32_t m_line = 0, m_fill = 0;
    int m_width = 1;
    QPen m_pen;
    DevicePoints m_pts;
};

// Auxiliary lines are guides on the screen: in print and export open ones
// never show, closed ones only when filled shapes with them are printed.
bool SkippedInOutput(const CVokLine &s, const RenderConfig &cfg)
{
    if (cfg.mode == OutputMode::Screen || s.MLineLineT != Auxiliary)
        return false;
    if (s.MLineType == Line || s.MLineType == Polyline)
        return true;
    return s.MLineType >= Rectangle && s.MLineType <= Arc && !cfg.printAuxFilled;
}

} // namespace

void DrawShape(QPainter &p, const DrawContext &ctx, const CVokLine &shape, const CPlotInfo &plot,
               const RenderConfig &cfg, const ColourModes &colours, const CVokUnit &unit)
{
    if (shape.MLineType < Line || shape.MLineType > Dimension || SkippedInOutput(shape, cfg))
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBackgroundMode(Qt::TransparentMode);
    if (shape.MLineType == Dimension)
        DrawDimensionLine(p, ctx, shape, plot, cfg, colours);
    else
        ShapePainter(p, ctx, shape, plot, cfg, colours, unit).Draw();
    p.restore();
}
