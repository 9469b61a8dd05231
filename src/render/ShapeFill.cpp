/*
 * Makes the brushes and fills of shapes. FillSmooth builds a solid or gradient brush, with alpha
 * taken from the opacity, using GradientRect for the span and GradientBrush for the direction, and
 * then fills a polygon, ellipse or pie. Polygons go through DrawWindingPolygon, which draws a
 * winding-rule path instead on the SVG engine. PatternBrush and HatchBrush map small style numbers
 * to brushes, and MildSecondColour lightens a colour channel by channel.
 */
#include "render/ShapeFill.h"

#include "model/VokUnit.h"
#include "render/ArcPath.h"
#include "render/ColourModes.h"
#include "render/DrawContext.h"
#include "render/PatternTiles.h"

#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace {

constexpr double kPi = 3.1415926535;

// The rectangle a gradient spans: the shape's own bounds or its group's.
QRectF GradientRect(const DrawContext &ctx, const CVokUnit &unit, const FillArea &area, int groupId, int mode)
{
    // Mode 2 spans the group's bounding box, mapped to device pixels; when the group is not found,
    // the shape's own bounds are used instead.
    if (mode == 2 && groupId != 0) {
        const int gi = unit.FindGroup(groupId);
        if (gi >= 0) {
            const CVokGroup &g = unit.groups[gi];
            return QRectF(QRect(ctx.Map({g.MGrpminX, g.MGrpminY}), ctx.Map({g.MGrpmaxX, g.MGrpmaxY}))
                              .normalized());
        }
    }
    if (area.kind != FillArea::Polygon)
        return QRectF(area.box.normalized());
    if (area.points.empty())
        return QRectF();
    int minX = area.points[0].x(), maxX = minX, minY = area.points[0].y(), maxY = minY;
    for (const QPoint &pt : area.points) {
        minX = std::min(minX, pt.x());
        maxX = std::max(maxX, pt.x());
        minY = std::min(minY, pt.y());
        maxY = std::max(maxY, pt.y());
    }
    // A margin past the far edges, so the second colour is never quite reached.
    return QRectF(minX, minY, double(maxX - minX) + 10.0, double(maxY - minY) + 10.0);
}

} // namespace

QBrush GradientBrush(const QRectF &rect, double angleDeg, const QColor &first, const QColor &second)
{
    const double a = angleDeg * kPi / 180.0;
    const double dx = std::cos(a), dy = std::sin(a);
    // Half the rectangle's extent along the direction: the gradient starts on
    // the line through the first corner it meets and ends at the opposite one.
    const double half = (std::fabs(rect.width() * dx) + std::fabs(rect.height() * dy)) / 2.0;
    // A zero-size rect gives half 0, and NaN or infinite sizes fail the test too (the negated
    // comparison also catches NaN), so the fill falls back to the plain first colour.
    if (!(half > 0.0) || !std::isfinite(half))
        return QBrush(first);
    const QPointF c = rect.center();
    // Example: a 100 × 50 rect at 0° gives half 50, so the gradient runs from the middle of the
    // left edge to the middle of the right; at 45° half is (70.7 + 35.4) / 2 ≈ 53.
    QLinearGradient g(c - QPointF(dx, dy) * half, c + QPointF(dx, dy) * half);
    g.setColorAt(0.0, first);
    g.setColorAt(1.0, second);
    g.setSpread(QGradient::RepeatSpread);
    return QBrush(g);
}

void FillSmooth(QPainter &p, const DrawContext &ctx, const CVokUnit &unit, const FillArea &area, int groupId,
                int32_t first, int32_t second, int gradient, int opacity)
{
    // Opacity is clamped to 0..100 and scaled to 0..255 with integer division, so 50 gives 127.
    const int alpha = std::clamp(opacity, 0, 100) * 255 / 100;
    const QColor c1 = FromColorRef(first, alpha), c2 = FromColorRef(second, alpha);
    // The low two digits are the mode and the rest the angle in whole degrees: 4502 is mode 2 at
    // 45°. Equal colours skip the gradient.
    const int mode = gradient % 100;
    QBrush brush(c1);
    if ((mode == 1 || mode == 2) && c1 != c2) {
        const QRectF rect = GradientRect(ctx, unit, area, groupId, mode);
        brush = GradientBrush(rect, gradient / 100, c1, c2);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    switch (area.kind) {
    case FillArea::Polygon:
        if (!area.points.empty())
            DrawWindingPolygon(p, area.points.data(), int(area.points.size()));
        break;
    case FillArea::Ellipse:
        p.drawEllipse(area.box);
        break;
    case FillArea::Pie:
        p.drawPath(ArcPath::Make(QRectF(area.box), area.start, area.end, ArcPath::Kind::Pie));
        break;
    }
}

namespace {

template <class Point> void drawWinding(QPainter &p, const Point *points, int count)
{
    if (count <= 0)
        return;
    const QPaintEngine *engine = p.paintEngine();
    if (engine && engine->type() == QPaintEngine::SVG) {
        // The SVG generator turns a polygon into a path of the even-odd rule
        // whatever the rule asked for; a path keeps its own rule.
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.moveTo(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        path.closeSubpath();
        p.drawPath(path);
        return;
    }
    p.drawPolygon(points, count, Qt::WindingFill);
}

} // namespace

void DrawWindingPolygon(QPainter &p, const QPoint *points, int count)
{
    drawWinding(p, points, count);
}

void DrawWindingPolygon(QPainter &p, const QPointF *points, int count)
{
    drawWinding(p, points, count);
}

QBrush PatternBrush(int pattern, int enlargeTo)
{
    // Tiles in the painter's own pixel format, converted once.
    static const std::array<QImage, PatternTiles::kCount> tiles = [] {
        std::array<QImage, PatternTiles::kCount> t;
        for (int i = 0; i < PatternTiles::kCount; ++i)
            t[size_t(i)] = PatternTiles::Tile(i + 1).convertToFormat(QImage::Format_RGB32);
        return t;
    }();
    if (pattern < 1 || pattern > PatternTiles::kCount)
        return QBrush();
    const QImage &tile = tiles[size_t(pattern - 1)];
    // The side is clamped to 1..1024. Side 8 reuses the stored tile; other sizes are scaled by
    // nearest pixel, so whole multiples keep the blocks sharp.
    const int n = std::clamp(enlargeTo, 1, 1024);
    if (n == PatternTiles::kSize)
        return QBrush(tile);
    return QBrush(tile.scaled(n, n, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

QBrush HatchBrush(int style, const QColor &colour)
{
    static constexpr Qt::BrushStyle kStyles[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // Styles outside 0..5 get a default-constructed brush, which has style NoBrush.
    if (style < 0 || style >= int(std::size(kStyles)))
        return QBrush();
    return QBrush(colour, kStyles[style]);
}

int32_t MildSecondColour(int32_t fill)
{
    const uint32_t u = uint32_t(fill);
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t v = (u >> shift) & 0xFF;
        // Per channel, 0 becomes 127, 100 becomes 177 and 255 stays 255. Only the three low bytes
        // are written, so the top byte of the result is zero.
        out |= std::min<uint32_t>(255, v + 127 - v / 2) << shift;
    }
    return int32_t(out);
}
