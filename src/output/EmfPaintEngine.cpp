/*
 * Turns QPainter calls into EmfRecorder records. Shapes with an opaque solid pen and an opaque
 * solid or hatched brush, at full opacity, become polygon and polyline records. Anything else is
 * painted into a transparent ARGB image over its visible area and recorded as a blended picture.
 * Text is gathered in m_pending, so adjoining items merge into one record, and every other drawing
 * call, clip change and end flushes it first so that records stay in painting order. The clip is
 * kept in device coordinates and also checked by each drawing call.
 */
#include "output/EmfPaintEngine.h"

#include "output/EmfRecorder.h"
#include "platform/FontMapping.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <algorithm>
#include <cmath>

namespace
{

// The largest picture made for one translucent or patterned shape; larger
// areas are drawn coarser and stretched.
constexpr double kMaxRasterPixels = 4.0 * 1024 * 1024;

// Clamped to ±1e9 before rounding, so the int conversion cannot overflow on huge coordinates.
QPoint rounded(const QPointF &p)
{
    constexpr double lim = 1e9;
    return QPoint(int(std::lround(std::clamp(p.x(), -lim, lim))),
                  int(std::lround(std::clamp(p.y(), -lim, lim))));
}

// The area scale as one factor: scaling by 2 and 8 gives sqrt(16) = 4.
double scaleOf(const QTransform &t)
{
    return std::sqrt(std::abs(t.determinant()));
}

bool opaque(const QColor &c)
{
    return c.alpha() == 255;
}

} // namespace

// With AllFeatures claimed, QPainter passes every call to this engine instead of emulating any of
// them.
EmfPaintEngine::EmfPaintEngine(EmfRecorder &recorder, QSize size)
    : QPaintEngine(AllFeatures), m_rec(recorder), m_size(size)
{
}

// Each painting session starts from default state; begin fails when the recorder is not valid.
bool EmfPaintEngine::begin(QPaintDevice *)
{
    m_pen = QPen();
    m_brush = QBrush();
    m_transform = QTransform();
    m_opacity = 1.0;
    m_clipped = false;
    m_clip = QRegion();
    setActive(true);
    return m_rec.IsValid();
}

bool EmfPaintEngine::end()
{
    // Pending text is written and the clip lifted, so that AddText after the session is neither
    // lost nor clipped.
    flushText();
    if (m_clipped)
        m_rec.SetClip(QRegion());
    m_clipped = false;
    setActive(false);
    return m_rec.IsValid();
}

void EmfPaintEngine::updateState(const QPaintEngineState &state)
{
    const DirtyFlags flags = state.state();
    if (flags & DirtyPen)
        m_pen = state.pen();
    if (flags & DirtyBrush)
        m_brush = state.brush();
    if (flags & DirtyBrushOrigin)
        m_brushOrigin = state.brushOrigin();
    if (flags & DirtyTransform)
        m_transform = state.transform();
    if (flags & DirtyOpacity)
        m_opacity = state.opacity();
    if (flags & DirtyHints)
        m_hints = state.renderHints();
    // The transform is updated above first, so a clip that changes with it is mapped by the new
    // transform.
    if (flags & DirtyClipRegion)
        setClip(m_transform.map(state.clipRegion()), state.clipOperation());
    if (flags & DirtyClipPath) {
        const QPainterPath &path = state.clipPath();
        setClip(QRegion(path.toFillPolygon(m_transform).toPolygon(), path.fillRule()), state.clipOperation());
    }
    // This branch handles only an enable switch with no new clip. The kept m_clip is recorded
    // again when clipping is switched back on, unless it is empty.
    if (flags & DirtyClipEnabled && !(flags & (DirtyClipRegion | DirtyClipPath))) {
        // Clipping switched off keeps the clip for switching it on again; an
        // empty one switched on hides everything, as in setClip.
        if (state.isClipEnabled() != m_clipped) {
            flushText();
            m_clipped = state.isClipEnabled();
            if (!m_clipped || !m_clip.isEmpty())
                m_rec.SetClip(m_clipped ? m_clip : QRegion());
        }
    }
}

void EmfPaintEngine::setClip(const QRegion &region, Qt::ClipOperation op)
{
    flushText();
    if (op == Qt::NoClip) {
        if (m_clipped)
            m_rec.SetClip(QRegion());
        m_clipped = false;
        m_clip = QRegion();
        return;
    }
    // Intersects only with a clip that is currently on; a replace, or any clip while none is on,
    // takes the region as it is.
    m_clip = op == Qt::IntersectClip && m_clipped ? m_clip.intersected(region) : region;
    m_clipped = true;
    // An empty clip hides everything: nothing is recorded while it holds.
    if (!m_clip.isEmpty())
        m_rec.SetClip(m_clip);
}

// The area a raster picture needs: the shape's bounds cut to the device and, when clipping is on,
// to the clip's bounding box.
QRect EmfPaintEngine::visibleArea(const QRectF &deviceBounds) const
{
    QRect area = deviceBounds.toAlignedRect().intersected(QRect(QPoint(0, 0), m_size));
    if (m_clipped)
        area = area.intersected(m_clip.boundingRect());
    return area;
}

bool EmfPaintEngine::penNative(EmfPen &out) const
{
    // A pen is native only when its brush is solid and opaque and painting is at full opacity;
    // anything else sends the shape to rasterising.
    if (m_pen.brush().style() != Qt::SolidPattern || !opaque(m_pen.color()) || m_opacity < 1.0)
        return false;
    out.colour = m_pen.color().rgb();
    const double w = m_pen.widthF();
    // A zero or negative width stays 0. A positive non-cosmetic width is scaled by the transform
    // and kept at least 1, so 0.3 at scale 1 becomes 1.
    if (w <= 0)
        out.width = 0;
    else
        out.width = std::max(1, int(std::lround(m_pen.isCosmetic() ? w : w * scaleOf(m_transform))));
    switch (m_pen.style()) {
    case Qt::DashLine:
    // Custom dash patterns become the plain dash style.
    case Qt::CustomDashLine:
        out.dash = EmfPen::Dash::Dash;
        break;
    case Qt::DotLine:
        out.dash = EmfPen::Dash::Dot;
        break;
    case Qt::DashDotLine:
        out.dash = EmfPen::Dash::DashDot;
        break;
    case Qt::DashDotDotLine:
        out.dash = EmfPen::Dash::DashDotDot;
        break;
    default:
        out.dash = EmfPen::Dash::Solid;
    }
    switch (m_pen.capStyle()) {
    case Qt::FlatCap:
        out.cap = EmfPen::Cap::Flat;
        break;
    case Qt::SquareCap:
        out.cap = EmfPen::Cap::Square;
        break;
    default:
        out.cap = EmfPen::Cap::Round;
    }
    switch (m_pen.joinStyle()) {
    case Qt::MiterJoin:
    case Qt::SvgMiterJoin:
        out.join = EmfPen::Join::Miter;
        break;
    case Qt::BevelJoin:
        out.join = EmfPen::Join::Bevel;
        break;
    default:
        out.join = EmfPen::Join::Round;
    }
    return true;
}

bool EmfPaintEngine::brushNative(EmfBrush &out) const
{
    // Only opaque solid and the six hatch styles are native; gradients, textures and dense
    // patterns return false and are rasterised.
    if (!opaque(m_brush.color()) || m_opacity < 1.0)
        return false;
    out.colour = m_brush.color().rgb();
    switch (m_brush.style()) {
    case Qt::SolidPattern:
        out.hatch = EmfBrush::Hatch::None;
        return true;
    case Qt::HorPattern:
        out.hatch = EmfBrush::Hatch::Horizontal;
        return true;
    case Qt::VerPattern:
        out.hatch = EmfBrush::Hatch::Vertical;
        return true;
    case Qt::FDiagPattern:
        out.hatch = EmfBrush::Hatch::ForwardDiagonal;
        return true;
    case Qt::BDiagPattern:
        out.hatch = EmfBrush::Hatch::BackwardDiagonal;
        return true;
    case Qt::CrossPattern:
        out.hatch = EmfBrush::Hatch::Cross;
        return true;
    case Qt::DiagCrossPattern:
        out.hatch = EmfBrush::Hatch::DiagonalCross;
        return true;
    default:
        return false;
    }
}

void EmfPaintEngine::paintDevice(const std::vector<QPoint> &points, const std::vector<uint32_t> &counts,
                                 const std::vector<bool> &closed, bool filled, bool winding)
{
    // Nothing is recorded while an empty clip is on.
    if (points.empty() || (m_clipped && m_clip.isEmpty()))
        return;
    EmfPen pen;
    EmfBrush brush;
    const bool stroke = m_pen.style() != Qt::NoPen && penNative(pen);
    filled = filled && m_brush.style() != Qt::NoBrush && brushNative(brush);
    const bool allClosed = std::all_of(closed.begin(), closed.end(), [](bool c) { return c; });
    if (filled) {
        m_rec.SetWinding(winding);
        m_rec.SelectBrush(brush);
        // The pen draws with the fill only when every outline is closed; otherwise open outlines
        // are stroked afterwards as lines.
        if (stroke && allClosed)
            m_rec.SelectPen(pen);
        else
            m_rec.SelectNoPen();
        m_rec.PolyPolygon(points, counts);
        // Fill alone, or fill with pen on closed outlines, is complete here.
        if (!stroke || allClosed)
            return;
    }
    if (!stroke)
        return;
    m_rec.SelectPen(pen);
    // Closed outlines keep their joins all round; open ones are lines.
    std::vector<QPoint> loops, lines;
    std::vector<uint32_t> loopCounts, lineCounts;
    size_t at = 0;
    // Splits the points by outline: closed ones go to loops and open ones to lines, each with its
    // count. Example: counts {4, 2} with closed {true, false} give 4 loop points and 2 line
    // points.
    for (size_t i = 0; i < counts.size(); ++i) {
        auto &pts = closed[i] ? loops : lines;
        (closed[i] ? loopCounts : lineCounts).push_back(counts[i]);
        pts.insert(pts.end(), points.begin() + qsizetype(at), points.begin() + qsizetype(at + counts[i]));
        at += counts[i];
    }
    if (!loops.empty()) {
        // Loops are drawn as unfilled polygons so their joins close all round.
        m_rec.SelectNoBrush();
        m_rec.PolyPolygon(loops, loopCounts);
    }
    m_rec.PolyPolyline(lines, lineCounts);
}

void EmfPaintEngine::paint(const QPainterPath &path, bool filled)
{
    const bool stroke = m_pen.style() != Qt::NoPen;
    filled = filled && m_brush.style() != Qt::NoBrush;
    if ((!stroke && !filled) || path.isEmpty())
        return;
    EmfPen pen;
    EmfBrush brush;
    // If either part cannot be drawn natively, the whole path is rasterised so that fill and
    // outline stay together.
    if ((stroke && !penNative(pen)) || (filled && !brushNative(brush))) {
        rasterise(path, filled);
        return;
    }
    std::vector<QPoint> points;
    std::vector<uint32_t> counts;
    std::vector<bool> closed;
    for (const QPolygonF &poly : path.toSubpathPolygons(m_transform)) {
        if (poly.size() < 2)
            continue;
        // A subpath whose last point repeats its first is closed; the repeated point is left out,
        // so a closed square adds 4 points, not 5. Subpaths with fewer than 2 points are skipped.
        const bool isClosed = poly.size() > 2 && poly.first() == poly.last();
        const qsizetype n = isClosed ? poly.size() - 1 : poly.size();
        for (qsizetype i = 0; i < n; ++i)
            points.push_back(rounded(poly.at(i)));
        counts.push_back(uint32_t(n));
        closed.push_back(isClosed);
    }
    paintDevice(points, counts, closed, filled, path.fillRule() == Qt::WindingFill);
}

void EmfPaintEngine::rasterise(const QPainterPath &path, bool filled)
{
    // Half the device pen width, at least 0.5. Example: a 4-pixel pen at scale 1 gives 2, so the
    // bounds grow by 4 pixels on every side.
    const double halfPen =
        m_pen.style() == Qt::NoPen
            ? 0.0
            : std::max(1.0, m_pen.widthF() * (m_pen.isCosmetic() ? 1.0 : scaleOf(m_transform))) / 2;
    const QRectF bounds = m_transform.mapRect(path.controlPointRect())
                              .adjusted(-halfPen - 2, -halfPen - 2, halfPen + 2, halfPen + 2);
    if (m_clipped && m_clip.isEmpty())
        return;
    rasteriseArea(visibleArea(bounds), [&](QPainter &ip) {
        ip.setBrushOrigin(m_brushOrigin);
        ip.setPen(m_pen);
        ip.setBrush(filled ? m_brush : QBrush());
        // The path goes in logical coordinates, because rasteriseArea sets this engine's transform
        // on the picture's painter.
        ip.drawPath(path);
    });
}

void EmfPaintEngine::drawPath(const QPainterPath &path)
{
    flushText();
    paint(path, true);
}

void EmfPaintEngine::drawPolygon(const QPointF *points, int count, PolygonDrawMode mode)
{
    flushText();
    if (count < 2)
        return;
    const bool polyline = mode == PolylineMode;
    EmfPen pen;
    EmfBrush brush;
    const bool stroke = m_pen.style() != Qt::NoPen;
    const bool filled = !polyline && m_brush.style() != Qt::NoBrush;
    if ((stroke && !penNative(pen)) || (filled && !brushNative(brush))) {
        QPainterPath path;
        // Odd-even and convex modes both use the odd-even rule; only winding mode uses winding.
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        path.moveTo(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        if (!polyline)
            path.closeSubpath();
        rasterise(path, filled);
        return;
    }
    std::vector<QPoint> device;
    device.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        device.push_back(rounded(m_transform.map(points[i])));
    // One outline, closed unless the mode is polyline.
    paintDevice(device, {uint32_t(count)}, {!polyline}, filled, mode == WindingMode);
}

void EmfPaintEngine::drawLines(const QLineF *lines, int count)
{
    flushText();
    EmfPen pen;
    if (count <= 0 || m_pen.style() == Qt::NoPen)
        return;
    if (!penNative(pen)) {
        QPainterPath path;
        for (int i = 0; i < count; ++i) {
            path.moveTo(lines[i].p1());
            path.lineTo(lines[i].p2());
        }
        rasterise(path, false);
        return;
    }
    std::vector<QPoint> points;
    points.reserve(size_t(count) * 2);
    for (int i = 0; i < count; ++i) {
        points.push_back(rounded(m_transform.map(lines[i].p1())));
        points.push_back(rounded(m_transform.map(lines[i].p2())));
    }
    // Each line is an open outline of 2 points and is never filled.
    paintDevice(points, std::vector<uint32_t>(size_t(count), 2), std::vector<bool>(size_t(count), false),
                false, false);
}

void EmfPaintEngine::drawRects(const QRectF *rects, int count)
{
    for (int i = 0; i < count; ++i) {
        const QRectF &r = rects[i];
        const QPointF corners[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
        // Each rectangle goes through drawPolygon, so its pen and brush are checked and pending
        // text is flushed there.
        drawPolygon(corners, 4, ConvexMode);
    }
}

void EmfPaintEngine::drawTextItem(const QPointF &p, const QTextItem &item)
{
    const QString text = item.text();
    if (text.isEmpty() || m_pen.style() == Qt::NoPen || (m_clipped && m_clip.isEmpty()))
        return;
    // QPainter draws underlines and strike-outs itself, as shapes.
    const QFont font = item.font();
    const QTransform &t = m_transform;
    // Device lengths of the transformed x and y axes; they show whether text can keep its shape as
    // a font record.
    const double sx = std::hypot(t.m11(), t.m12()), sy = std::hypot(t.m21(), t.m22());
    // The transform is similar when both axes have the same length, lie at right angles and are
    // not mirrored; only then is a font record with a rotation angle enough.
    const bool similar = sx > 0 && std::abs(sx - sy) <= 1e-6 * sx &&
                         std::abs(t.m11() * t.m21() + t.m12() * t.m22()) <= 1e-6 * sx * sy &&
                         t.determinant() > 0;
    const bool plainColour =
        m_pen.brush().style() == Qt::SolidPattern && opaque(m_pen.color()) && m_opacity >= 1.0;
    // Right-to-left text is drawn as outlines too.
    if (!similar || !plainColour || item.renderFlags() & QTextItem::RightToLeft) {
        // Drawn as the letters' outlines in the pen's colour.
        flushText();
        QPainterPath path;
        path.addText(p, font, text);
        const QPen pen = m_pen;
        const QBrush brush = m_brush;
        // The pen's brush becomes the fill and the pen is turned off, so paint fills the outlines
        // in the text colour; both are put back afterwards.
        m_brush = pen.brush();
        m_pen = QPen(Qt::NoPen);
        paint(path, true);
        m_pen = pen;
        m_brush = brush;
        return;
    }
    const QFontMetricsF metrics(font);
    // Em height in device pixels: a 9-point font is 12 pixels at 96 dpi, so 24 at scale 2.
    const double em = (font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0) * sx;
    EmfFont f;
    f.face = FontMapping::WindowsFace(font.family());
    f.emHeight = std::max(1, int(std::lround(em)));
    const double radians = std::atan2(t.m12(), t.m11());
    // Tenths of a degree, counter-clockwise in a y-down device: a clockwise turn of 90° (m11 = 0,
    // m12 = 1) gives -90, then 270, then 2700.
    double angle = -radians * 180.0 / M_PI;
    if (angle < 0)
        angle += 360.0;
    f.escapement = int(std::lround(angle * 10)) % 3600;
    f.weight = font.weight();
    f.italic = font.italic();
    const QRgb colour = m_pen.color().rgb();
    const QPointF origin = t.map(p);

    // Continues the pending text when it starts where that one ends.
    PendingText &run = m_pending;
    double along = 0;
    const bool joins = [&] {
        if (run.text.isEmpty() || !(run.font == f) || run.colour != colour)
            return false;
        const QPointF d = origin - run.origin;
        along = d.x() * run.direction.x() + d.y() * run.direction.y();
        const double across = d.x() * run.direction.y() - d.y() * run.direction.x();
        // The new item joins when it lies within half a pixel of the run's line and starts between
        // half a pixel before the run's end and one em after it.
        return std::abs(across) <= 0.5 && along >= run.end - 0.5 && along <= run.end + em;
    }();
    if (!joins) {
        flushText();
        run.origin = origin;
        run.direction = QPointF(std::cos(radians), std::sin(radians));
        run.font = f;
        run.colour = colour;
        along = 0;
    }
    const double spacing = font.letterSpacingType() == QFont::AbsoluteSpacing ? font.letterSpacing() : 0.0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The high half of a surrogate pair gets the same start as the low half, so it has an
        // advance of 0 and the low half has the whole advance.
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        run.starts.push_back(along);
        if (pair)
            run.starts.push_back(along);
        // Each advance is measured on its own, letter spacing is added, and the sum is scaled by
        // sx into device pixels.
        along += (metrics.horizontalAdvance(text.mid(i, pair ? 2 : 1)) + spacing) * sx;
        if (pair)
            ++i;
    }
    run.text += text;
    run.end = along;
}

void EmfPaintEngine::flushText()
{
    PendingText &run = m_pending;
    if (run.text.isEmpty())
        return;
    // Whole-pixel advances with the rounding carried along; a pair of
    // surrogates gives its advance to the second unit.
    std::vector<int32_t> advances(run.starts.size(), 0);
    // Rounding the positions, not the advances, carries the rounding along: starts 0, 6.4 and 12.8
    // with end 19.2 round to 0, 6, 13 and 19, giving advances 6, 7 and 6.
    for (size_t i = 0; i < run.starts.size(); ++i) {
        const double next = i + 1 < run.starts.size() ? run.starts[i + 1] : run.end;
        advances[i] = int32_t(std::lround(next) - std::lround(run.starts[i]));
    }
    // The run is cleared after it is recorded, so a second flush writes nothing.
    m_rec.Text(rounded(run.origin), run.text, advances, run.font, run.colour);
    ++m_texts;
    run.text.clear();
    run.starts.clear();
}

void EmfPaintEngine::rasteriseImage(const QRectF &r, const QImage &image)
{
    // The mapped rectangle gets one extra pixel each way to cover edge pixels smoothed by
    // antialiasing.
    rasteriseArea(visibleArea(m_transform.mapRect(r).adjusted(-1, -1, 1, 1)),
                  [&](QPainter &ip) { ip.drawImage(r, image); });
}

void EmfPaintEngine::rasteriseArea(const QRect &area, const std::function<void(QPainter &)> &paint)
{
    if (area.isEmpty())
        return;
    const double pixels = double(area.width()) * area.height();
    // Pictures are limited to about 4M pixels. Example: a 4000×2000 area gives factor sqrt(0.5) ≈
    // 0.707, so a 2829×1415 picture that the record stretches over the area.
    const double factor = pixels > kMaxRasterPixels ? std::sqrt(kMaxRasterPixels / pixels) : 1.0;
    QImage out(std::max(1, int(std::ceil(area.width() * factor))),
               std::max(1, int(std::ceil(area.height() * factor))), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return;
    // A transparent start, so pixels that are not painted leave what lies behind visible.
    out.fill(Qt::transparent);
    {
        QPainter ip(&out);
        ip.setRenderHints(m_hints);
        QTransform base;
        // base maps device pixels of the area onto the picture, so the clip below, which is in
        // device coordinates, lines up.
        base.scale(out.width() / double(area.width()), out.height() / double(area.height()));
        base.translate(-area.left(), -area.top());
        ip.setTransform(base);
        // The clip is set under base alone, because setClipRegion uses the painter's current
        // transform.
        if (m_clipped)
            ip.setClipRegion(m_clip);
        // Drawing then uses the engine's transform followed by base.
        ip.setTransform(m_transform * base);
        ip.setOpacity(m_opacity);
        paint(ip);
    }
    m_rec.BlendedPicture(area, out);
}

void EmfPaintEngine::drawImage(const QRectF &r, const QImage &image, const QRectF &sr,
                               Qt::ImageConversionFlags)
{
    flushText();
    if (image.isNull() || r.isEmpty() || (m_clipped && m_clip.isEmpty()))
        return;
    // The source rectangle is cut to the image, and only a partial source is copied.
    const QRect source = sr.toAlignedRect().intersected(image.rect());
    if (source.isEmpty())
        return;
    const QImage part = source == image.rect() ? image : image.copy(source);
    // Rotation, shear, perspective or reduced opacity cannot be done by a stretched bitmap record,
    // so the image is rasterised instead.
    if (m_transform.type() > QTransform::TxScale || m_opacity < 1.0) {
        rasteriseImage(r, part);
        return;
    }
    const QRectF mapped = m_transform.mapRect(r);
    // A QRect built from two corners includes both, hence the minus 1: corners (10,10) and
    // (110,60) give a 100×50 target.
    const QRect target(rounded(mapped.topLeft()), rounded(mapped.bottomRight()) - QPoint(1, 1));
    if (target.isEmpty())
        return;
    bool seeThrough = false;
    // Only an image with at least one pixel whose alpha is below 255 is recorded blended; an alpha
    // channel that is fully opaque gives a plain picture.
    if (part.hasAlphaChannel()) {
        const QImage argb = part.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height() && !seeThrough; ++y) {
            const QRgb *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            seeThrough = std::any_of(row, row + argb.width(), [](QRgb c) { return qAlpha(c) < 255; });
        }
    }
    if (seeThrough)
        m_rec.BlendedPicture(target, part);
    else
        m_rec.Picture(target, part);
}

void EmfPaintEngine::drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr)
{
    // Pixmaps are converted and follow the image path, including its source-rectangle handling.
    drawImage(r, pm.toImage(), sr, Qt::AutoColor);
}
