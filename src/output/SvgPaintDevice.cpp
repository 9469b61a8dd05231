/*
 * A QPaintDevice whose engine writes an SVG document to a QIODevice. The header gives the size in
 * millimetres and a viewBox in pixels, then opens a group scaled by one tenth, so that path data
 * is whole numbers in tenths of a pixel. Shapes that SVG can style become path elements.
 * Consecutive shapes with the same style are gathered into one element when they cannot overlap or
 * are opaque unfilled strokes. The finished element is held back one step, so that an identical
 * next shape can share it through use. Anything else is painted into a PNG picture, and text
 * becomes text elements. Output gathers in m_out and goes out in pieces of about 1 MiB, and end
 * reports whether every write succeeded.
 */
#include "output/SvgPaintDevice.h"
#include "output/PathPaintEngine.h"

#include <QBuffer>
#include <QHash>
#include <QIODevice>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace
{

// Output is gathered in a buffer and handed to the device in pieces of this
// size.
constexpr qsizetype kFlushBytes = 1 << 20;
// Boxes of the shapes merged into one path element, checked for overlap.
constexpr size_t kMaxMergedBoxes = 256;
// The largest picture made for one shape SVG cannot paint alone; larger
// areas are drawn coarser and stretched.
constexpr double kMaxRasterPixels = 4.0 * 1024 * 1024;

// A number to two decimals, without trailing zeros.
void AppendNumber(QByteArray &out, double v)
{
    // Non-finite values become 0 and the range is held to plus or minus 1e9, so the fixed form (14
    // characters at most) always fits buf.
    if (!std::isfinite(v))
        v = 0;
    v = std::clamp(v, -1e9, 1e9);
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    // On a conversion error nothing is appended.
    if (ec != std::errc())
        return;
    // Trailing zeros go first, then a bare point, so 2.50 gives 2.5 and 3.00 gives 3.
    while (end > buf && end[-1] == '0')
        --end;
    if (end > buf && end[-1] == '.')
        --end;
    // -0.001 prints as -0.00 and trims to -0, so it is written as 0.
    if (end - buf == 2 && buf[0] == '-' && buf[1] == '0') {
        out.append('0'); // a tiny negative number
        return;
    }
    out.append(buf, end - buf);
}

QByteArray Number(double v)
{
    QByteArray s;
    AppendNumber(s, v);
    return s;
}

// The document's lengths are tenths of a pixel (its content is scaled by one
// tenth): path data is written in whole numbers.
constexpr double kUnitsPerPixel = 10;

QByteArray Length(double pixels)
{
    // 1.5 pixels become "15", and 0.25 pixels become "2.5".
    return Number(pixels * kUnitsPerPixel);
}

// Millimetres cut (not rounded) to thousandths, so that a reader turning
// them back into pixels does not round up to one pixel more.
QByteArray Millimetres(double mm)
{
    // At 300 dpi, 2480 pixels are 209.97333 mm, written as 209.973.
    return QByteArray::number(std::floor(mm * 1000) / 1000, 'f', 3);
}

QByteArray Colour(const QColor &c)
{
    // Only the low 24 bits are written, padded to six digits, so blue comes out #0000ff; the
    // callers write alpha separately.
    return QByteArray("#") + QByteArray::number(c.rgb() & 0xFFFFFF, 16).rightJustified(6, '0');
}

// Text for XML, without the control characters XML cannot hold.
QByteArray Escaped(QString text)
{
    // Newlines and the other codes below 0x20 are dropped, while tab stays.
    text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); });
    return text.toHtmlEscaped().toUtf8();
}

// The transform scales both axes alike (with any rotation): a pen width
// can be scaled with it.
bool Similar(const QTransform &t)
{
    if (t.type() <= QTransform::TxTranslate)
        return true;
    // The same test as the snapping device's: uniform scale and rotation, with no shear or mirror.
    return std::abs(t.m11() - t.m22()) < 1e-9 && std::abs(t.m12() + t.m21()) < 1e-9 &&
           t.type() <= QTransform::TxRotate;
}

double ScaleOf(const QTransform &t)
{
    // The geometric mean of the two axis scales, so scale(2, 8) gives 4. It is also used for
    // widths where the transform is not Similar.
    return std::sqrt(std::abs(t.determinant()));
}

// Where relative path data stands, in tenths of a pixel.
struct PathPen {
    // The position, in tenths of a pixel, that the next relative number is measured from.
    qint64 x = 0, y = 0;
    // The start of the current subpath, where the pen goes after a z.
    qint64 startX = 0, startY = 0;
    // The last command letter written, so a repeated letter can be left out.
    char last = 0;
};

bool PatternStyle(Qt::BrushStyle s)
{
    // Relies on the enum order from Dense1Pattern to DiagCrossPattern, the fixed 8-by-8 patterns.
    return s >= Qt::Dense1Pattern && s <= Qt::DiagCrossPattern;
}

} // namespace

class SvgPaintEngine : public PathPaintEngine
{
public:
    // The document is written to out through m_dev; SvgPaintDevice has already bounded size and
    // dpi.
    SvgPaintEngine(QIODevice &out, QSize size, double dpi, const QString &title)
        : PathPaintEngine(AllFeatures), m_dev(out), m_size(size), m_dpi(dpi), m_title(title)
    {
    }

    bool Ok() const { return m_ok; }

    bool begin(QPaintDevice *) override
    {
        // Drawing state starts at its defaults, and m_out gets room for one full piece plus a
        // margin.
        m_pen = QPen();
        m_brush = QBrush();
        m_transform = QTransform();
        m_opacity = 1.0;
        m_clipOn = false;
        m_clip = QPainterPath();
        m_out.reserve(kFlushBytes + 4096);
        // Millimetres per pixel, with dpi taken as 1 or more. 2480 x 3508 pixels at 300 dpi give a
        // sheet of 209.973 by 297.010 mm with viewBox 0 0 2480 3508. The group's scale(.1) brings
        // the tenths written below back to viewBox pixels.
        const double mmPerPx = 25.4 / std::max(1.0, m_dpi);
        m_out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<svg width=\"" +
                 Millimetres(m_size.width() * mmPerPx) + "mm\" height=\"" +
                 Millimetres(m_size.height() * mmPerPx) +
                 "mm\" viewBox=\"0 0 " + QByteArray::number(m_size.width()) + ' ' +
                 QByteArray::number(m_size.height()) +
                 "\" xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                 "version=\"1.1\">\n<title>" +
                 Escaped(m_title) + "</title>\n<g transform=\"scale(.1)\">\n";
        // Starting never fails; write errors show only through m_ok at end.
        setActive(true);
        return true;
    }

    bool end() override
    {
        // The order matters: gathered paths go out inside any clip group, then that group closes,
        // then the outer group and the root close.
        flushAll();
        closeClipGroup();
        m_out += "</g>\n</svg>\n";
        // All remaining output is written, whatever its size.
        write(true);
        setActive(false);
        return m_ok;
    }

    Type type() const override { return User; }

    void updateState(const QPaintEngineState &state) override
    {
        takeDrawingState(state);
        const DirtyFlags flags = state.state();
        // Opacity and hints are only stored. Opacity is folded into colours when shapes are
        // written, and hints are used for rasterised shapes.
        if (flags & DirtyOpacity)
            m_opacity = state.opacity();
        if (flags & DirtyHints)
            m_hints = state.renderHints();
        // A region clip becomes a path and is mapped with the transform in effect at that moment,
        // so m_clip stays in device pixels.
        if (flags & DirtyClipRegion) {
            QPainterPath p;
            p.addRegion(state.clipRegion());
            setClip(m_transform.map(p), state.clipOperation());
        }
        if (flags & DirtyClipPath)
            setClip(m_transform.map(state.clipPath()), state.clipOperation());
        // An enable or disable on its own counts only when it changes the state, and each change
        // restarts the clip group.
        if (flags & DirtyClipEnabled && !(flags & (DirtyClipRegion | DirtyClipPath)) &&
            state.isClipEnabled() != m_clipOn) {
            m_clipOn = state.isClipEnabled();
            clipChanged();
        }
    }

    void paintPath(const QPainterPath &path, bool fillable) override
    {
        paint(path, fillable && m_brush.style() != Qt::NoBrush);
    }

    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr, Qt::ImageConversionFlags) override
    {
        // Nothing is written for an empty picture, an empty target, or under an empty clip.
        if (image.isNull() || r.isEmpty() || hidden())
            return;
        // The source is widened to whole pixels and limited to the picture; a source wholly
        // outside the picture writes nothing.
        const QRect source = sr.toAlignedRect().intersected(image.rect());
        if (source.isEmpty())
            return;
        // Pending paths go out first, so the picture stays above what was painted before it.
        flushAll();
        QByteArray png;
        {
            // Only part of a picture is copied; a whole picture is saved as it is.
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            (source == image.rect() ? image : image.copy(source)).save(&buffer, "PNG");
        }
        // Position and size stay in painter coordinates, with the transform written as an
        // attribute; preserveAspectRatio none stretches the picture to r.
        m_out += "<image x=\"" + Length(r.x()) + "\" y=\"" + Length(r.y()) + "\" width=\"" + Length(r.width()) +
                 "\" height=\"" + Length(r.height()) + "\" preserveAspectRatio=\"none\"" + transformAttribute() +
                 opacityAttribute() + " xlink:href=\"data:image/png;base64,";
        // The buffer is checked for a flush before the base64 text, which can be large, and again
        // after it.
        write(false);
        m_out += png.toBase64();
        m_out += "\"/>\n";
        write(false);
    }

    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override
    {
        drawImage(r, pm.toImage(), sr, Qt::AutoColor);
    }

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QString text = item.text();
        // Text of only white space draws nothing and is skipped.
        if (text.trimmed().isEmpty() || hidden())
            return;
        flushAll();
        const QFont font = item.font();
        // A pixel size is used as it is, and a point size is converted at the device resolution:
        // 10 pt at 300 dpi is 41.67 pixels, written as font-size 416.67.
        const double px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * m_dpi / 72.0;
        // Text takes the pen's colour, with the painter's opacity folded in.
        QColor colour = m_pen.color();
        colour.setAlphaF(colour.alphaF() * m_opacity);
        m_out += "<text x=\"" + Length(p.x()) + "\" y=\"" + Length(p.y()) + '"' + transformAttribute() +
                 " fill=\"" + Colour(colour) + '"';
        if (colour.alpha() < 255)
            m_out += " fill-opacity=\"" + Number(colour.alphaF()) + '"';
        m_out += " font-family=\"" + Escaped(font.family()) + "\" font-size=\"" + Length(px) + '"';
        // QFont weights are numbers such as 700 for Bold and are written as they are.
        if (font.weight() != QFont::Normal)
            m_out += " font-weight=\"" + QByteArray::number(int(font.weight())) + '"';
        // Italic and oblique both come out as italic.
        if (font.style() != QFont::StyleNormal)
            m_out += " font-style=\"italic\"";
        // xml:space keeps runs of spaces that a reader would otherwise collapse.
        m_out += " xml:space=\"preserve\">" + Escaped(text) + "</text>\n";
        write(false);
    }

private:
    // The style attributes of a shape drawn now: its fill (or none) and its
    // stroke (or none). Empty when SVG cannot draw it alone.
    bool styleOf(bool filled, QByteArray &style, bool &opaqueStroke)
    {
        // Returns false when SVG cannot draw the shape by itself, and paint then rasterises it.
        style.clear();
        opaqueStroke = false;
        if (filled) {
            const Qt::BrushStyle s = m_brush.style();
            QColor c = m_brush.color();
            // The painter's opacity is multiplied in, so a colour at alpha 0.5 under opacity 0.5
            // writes fill-opacity 0.25.
            c.setAlphaF(c.alphaF() * m_opacity);
            if (s == Qt::SolidPattern) {
                style += " fill=\"" + Colour(c) + '"';
                if (c.alpha() < 255)
                    style += " fill-opacity=\"" + Number(c.alphaF()) + '"';
            } else if (s == Qt::LinearGradientPattern && m_brush.gradient()->coordinateMode() ==
                                                            QGradient::LogicalMode) {
                // Only a linear gradient in logical coordinates is written; other gradients and
                // other coordinate modes are rasterised.
                style += " fill=\"url(#" + linearGradient() + ")\"";
            } else if (PatternStyle(s) && m_brush.transform().isIdentity()) {
                // A pattern needs an untransformed brush, because the pattern tile is laid out in
                // device pixels.
                style += " fill=\"url(#" + pattern(s, c) + ")\"";
            } else {
                return false;
            }
        } else {
            style += " fill=\"none\"";
        }
        if (m_pen.style() == Qt::NoPen)
            return true;
        // A pen painted with a gradient or a pattern cannot be a plain stroke, so the shape is
        // rasterised.
        if (m_pen.brush().style() != Qt::SolidPattern)
            return false;
        QColor c = m_pen.color();
        c.setAlphaF(c.alphaF() * m_opacity);
        // A non-cosmetic pen under a uniform transform is scaled here, because the path will be
        // written in device pixels. Width 0.5 under scale(4, 4) gives 2 pixels, written as
        // stroke-width 20.
        const double scale = m_pen.isCosmetic() || !Similar(m_transform) ? 1.0 : ScaleOf(m_transform);
        // A zero width is Qt's one-pixel cosmetic line and is written as 1.
        const double width = m_pen.widthF() <= 0 ? 1.0 : m_pen.widthF() * scale;
        style += " stroke=\"" + Colour(c) + "\" stroke-width=\"" + Length(width) + '"';
        if (c.alpha() < 255)
            style += " stroke-opacity=\"" + Number(c.alphaF()) + '"';
        switch (m_pen.capStyle()) {
        case Qt::SquareCap:
            style += " stroke-linecap=\"square\"";
            break;
        case Qt::RoundCap:
            style += " stroke-linecap=\"round\"";
            break;
        default:
            break;
        }
        switch (m_pen.joinStyle()) {
        case Qt::BevelJoin:
            style += " stroke-linejoin=\"bevel\"";
            break;
        case Qt::RoundJoin:
            style += " stroke-linejoin=\"round\"";
            break;
        default:
            // Miter joins carry Qt's miter limit, at least 1, as SVG requires.
            style += " stroke-miterlimit=\"" + Number(std::max(1.0, m_pen.miterLimit())) + '"';
            break;
        }
        const bool dashed = m_pen.style() != Qt::SolidLine;
        if (dashed) {
            // Qt measures dashes in pen widths.
            const double unit = m_pen.widthF() <= 0 ? 1.0 : width;
            // DashLine's 4, 2 pattern with a 2-pixel pen gives 8 and 4 pixels, written as 80,40.
            style += " stroke-dasharray=\"";
            const QList<qreal> pattern = m_pen.dashPattern();
            for (qsizetype i = 0; i < pattern.size(); ++i) {
                if (i)
                    style += ',';
                AppendNumber(style, pattern[i] * unit * kUnitsPerPixel);
            }
            style += '"';
            if (m_pen.dashOffset() != 0)
                style += " stroke-dashoffset=\"" + Length(m_pen.dashOffset() * unit) + '"';
        }
        // Only an opaque, undashed stroke paints the same whether overlapping pieces are drawn
        // together or one at a time.
        opaqueStroke = c.alpha() == 255 && !dashed;
        return true;
    }

    void paint(const QPainterPath &path, bool filled)
    {
        // An empty path, a hidden clip, or an outline with neither pen nor fill writes nothing.
        if (path.isEmpty() || hidden() || (!filled && m_pen.style() == Qt::NoPen))
            return;
        QByteArray style;
        bool opaqueStroke = false;
        if (!styleOf(filled, style, opaqueStroke)) {
            rasterise(path, filled);
            return;
        }
        // Under a uniform transform the path is mapped to device pixels and written plain.
        // Otherwise it is written in painter coordinates with the transform as an attribute.
        const bool mapped = Similar(m_transform);
        if (!mapped)
            style += transformAttribute();
        // The fill rule is part of the style, so shapes with different rules never merge.
        if (filled && path.fillRule() == Qt::OddEvenFill)
            style += " fill-rule=\"evenodd\"";
        const QPainterPath device = mapped ? m_transform.map(path) : path;
        // The box is in device pixels either way, so the boxes of all shapes can be compared.
        QRectF box = mapped ? device.controlPointRect() : m_transform.map(path).controlPointRect();
        // The box grows by the pen's scaled width, at least one pixel, so strokes that only touch
        // count as overlapping.
        const double halfPen = m_pen.style() == Qt::NoPen ? 0.0 : std::max(1.0, m_pen.widthF() * ScaleOf(m_transform));
        box.adjust(-halfPen, -halfPen, halfPen, halfPen);

        // Another piece of the element in hand where drawing them together
        // paints the same: opaque strokes alone, or shapes apart.
        bool merge = style == m_style && !m_d.isEmpty();
        // Apart from opaque unfilled strokes, the new box must clear every gathered box, and no
        // more than 256 boxes are checked. Overlapping translucent pieces in one element would
        // paint their overlap only once, and an even-odd fill would cut holes there.
        if (merge && !(opaqueStroke && !filled)) {
            if (m_boxes.size() >= kMaxMergedBoxes)
                merge = false;
            for (size_t i = 0; merge && i < m_boxes.size(); ++i)
                merge = !m_boxes[i].intersects(box);
        }
        if (merge) {
            AppendPathData(device, m_d, m_at);
            m_boxes.push_back(box);
            ++m_shapes;
            // Data past 1 MiB ends the element, so no single path grows without bound.
            if (m_d.size() > kFlushBytes)
                flushPath();
            return;
        }
        // Starts a new element: the one in hand moves to held, and the held one before it is
        // written.
        flushPath();
        QByteArray d;
        PathPen pen;
        AppendPathData(device, d, pen);
        // The held element was a single shape and this one has the same data, as with a text's
        // halo stroke followed by its fill. The data goes into defs once and two use elements draw
        // it, the held style first to keep the painting order.
        if (m_held.shapes == 1 && m_held.d == d) {
            const QByteArray id = "u" + QByteArray::number(++m_ids);
            m_out += "<defs><path id=\"" + id + "\" d=\"" + d + "\"/></defs>\n<use xlink:href=\"#" + id + '"' +
                     m_held.style + "/>\n<use xlink:href=\"#" + id + '"' + style + "/>\n";
            m_held = Held();
            write(false);
            return;
        }
        // Starts gathering a new element with this shape.
        m_style = style;
        m_d = std::move(d);
        m_at = pen;
        m_boxes.assign(1, box);
        m_shapes = 1;
    }

    // Path data in tenths of a pixel, each point relative to the one before
    // (computed from the rounded points, so that no error adds up), curves
    // that are raised quadratics (as glyph outlines are) written as such.
    static void AppendPathData(const QPainterPath &path, QByteArray &d, PathPen &pen)
    {
        const int n = path.elementCount();
        int start = 0;
        // Rounds to tenths, so 12.34 pixels become 123.
        auto tenths = [](double v) { return qint64(std::llround(std::clamp(v, -1e9, 1e9) * 10)); };
        // A space separates numbers only after a digit, while a minus sign separates by itself: 10
        // then -5 gives 10-5, and 10 then 5 gives 10 5.
        auto number = [&d](qint64 v) {
            if (v < 0) {
                d += '-';
                v = -v;
            } else if (!d.isEmpty() && d.back() >= '0' && d.back() <= '9') {
                d += ' ';
            }
            d += QByteArray::number(v);
        };
        // A letter is written only when it differs from the last one, since SVG lets a repeated
        // command be implicit.
        auto command = [&](char c) {
            if (pen.last != c)
                d += c;
            pen.last = c;
        };
        // One point relative to the pen, which then moves there.
        auto to = [&](double x, double y) {
            const qint64 tx = tenths(x), ty = tenths(y);
            number(tx - pen.x);
            number(ty - pen.y);
            pen.x = tx;
            pen.y = ty;
        };
        // A subpath of more than two elements whose last point equals its first gets a z. The pen
        // returns to the subpath start, which is where SVG measures the next relative numbers
        // from.
        auto closeIfBack = [&](int end) {
            // A subpath that returns to its start is closed, as Qt strokes it.
            if (end - start > 2) {
                const QPainterPath::Element &a = path.elementAt(start);
                const QPainterPath::Element &b = path.elementAt(end - 1);
                if (a.x == b.x && a.y == b.y) {
                    d += 'z';
                    pen.last = 'z';
                    pen.x = pen.startX;
                    pen.y = pen.startY;
                }
            }
        };
        double px = 0, py = 0; // the exact current point
        for (int i = 0; i < n; ++i) {
            const QPainterPath::Element &e = path.elementAt(i);
            switch (e.type) {
            case QPainterPath::MoveToElement:
                if (i > 0)
                    closeIfBack(i);
                start = i;
                // A fresh PathPen starts at 0, 0, so a leading relative move equals the absolute
                // move SVG reads it as; in merged data the move continues from the previous
                // shape's end.
                d += 'm';
                pen.last = 'm';
                to(e.x, e.y);
                pen.startX = pen.x;
                pen.startY = pen.y;
                // Pairs after a move are lines.
                pen.last = 'l';
                break;
            case QPainterPath::LineToElement: {
                // The line back to the start that ends a closed subpath is
                // what the close draws.
                const bool last = i + 1 == n || path.elementAt(i + 1).type == QPainterPath::MoveToElement;
                // Take a square: moveTo(0,0) and lines to (10,0), (10,10), (0,10), (0,0). The last
                // line is dropped, and the data reads m0 0 100 0 0 100-100 0z.
                const QPainterPath::Element &first = path.elementAt(start);
                if (last && i - start >= 2 && e.x == first.x && e.y == first.y) {
                    closeIfBack(i + 1);
                    // Moving start past the end keeps the final closeIfBack from closing this
                    // subpath again.
                    start = i + 1; // closed: nothing more to close
                    break;
                }
                command('l');
                to(e.x, e.y);
                break;
            }
            case QPainterPath::CurveToElement: {
                // A curve missing its two following elements is skipped.
                if (i + 2 >= n)
                    break;
                const QPainterPath::Element &c2 = path.elementAt(i + 1);
                const QPainterPath::Element &end = path.elementAt(i + 2);
                // A cubic raised from a quadratic has its control points two thirds of the way to
                // one point Q, so each control point gives Q back. Start (0,0), controls (2,2) and
                // (4,2), end (6,0) both give Q = (3,3), written as q with their mean. Estimates
                // more than 0.02 pixels apart stay a c.
                const double q1x = (3 * e.x - px) / 2, q1y = (3 * e.y - py) / 2;
                const double q2x = (3 * c2.x - end.x) / 2, q2y = (3 * c2.y - end.y) / 2;
                // Control points are measured from the curve's start, as SVG relative curves are,
                // so the pen is read before to moves it.
                const qint64 fromX = pen.x, fromY = pen.y;
                auto control = [&](double x, double y) {
                    number(tenths(x) - fromX);
                    number(tenths(y) - fromY);
                };
                if (std::abs(q1x - q2x) < 0.02 && std::abs(q1y - q2y) < 0.02) {
                    command('q');
                    control((q1x + q2x) / 2, (q1y + q2y) / 2);
                } else {
                    command('c');
                    control(e.x, e.y);
                    control(c2.x, c2.y);
                }
                to(end.x, end.y);
                i += 2;
                px = end.x;
                py = end.y;
                // The two control elements are used up and the exact point is already set, so the
                // update below is skipped.
                continue;
            }
            default:
                break;
            }
            px = e.x;
            py = e.y;
        }
        // The last subpath is closed here when it returns to its start.
        closeIfBack(n);
    }

    // Ends the element being gathered. It is held back one step: when the
    // next one draws the same shape (a text's halo, then its letters), the
    // shape is written once and used twice.
    void flushPath()
    {
        // Writes the element held before and holds the one just gathered; nothing happens while
        // none is being gathered.
        if (m_d.isEmpty())
            return;
        writeHeld();
        m_held.style = std::move(m_style);
        m_held.d = std::move(m_d);
        m_held.shapes = m_shapes;
        m_style.clear();
        m_d.clear();
        m_boxes.clear();
        m_shapes = 0;
    }

    void writeHeld()
    {
        if (m_held.d.isEmpty())
            return;
        m_out += "<path";
        m_out += m_held.style;
        m_out += " d=\"";
        m_out += m_held.d;
        m_out += "\"/>\n";
        m_held = Held();
        write(false);
    }

    // Everything gathered goes out, before anything else is written.
    void flushAll()
    {
        // Called before any other output, so path elements keep their painting order.
        flushPath();
        writeHeld();
    }

    // Paints what SVG cannot into a picture of the area it covers.
    void rasterise(const QPainterPath &path, bool filled)
    {
        // The margin is half the scaled pen width plus 2 pixels. The area is limited to the sheet
        // and, with clipping on, to the clip's bounds.
        const double halfPen = m_pen.style() == Qt::NoPen ? 0.0 : m_pen.widthF() * ScaleOf(m_transform) / 2 + 2;
        QRect area = m_transform.map(path)
                         .controlPointRect()
                         .adjusted(-halfPen, -halfPen, halfPen, halfPen)
                         .toAlignedRect()
                         .intersected(QRect(QPoint(0, 0), m_size));
        if (m_clipOn)
            area = area.intersected(m_clip.boundingRect().toAlignedRect());
        if (area.isEmpty())
            return;
        const double pixels = double(area.width()) * area.height();
        // Areas over 4 Mi pixels are drawn smaller. 4096 x 4096 (16 Mi) gives a factor of 0.5 and
        // a 2048 x 2048 picture, which drawImage stretches back.
        const double factor = pixels > kMaxRasterPixels ? std::sqrt(kMaxRasterPixels / pixels) : 1.0;
        QImage image(std::max(1, int(std::ceil(area.width() * factor))),
                     std::max(1, int(std::ceil(area.height() * factor))), QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return;
        image.fill(Qt::transparent);
        {
            QPainter ip(&image);
            ip.setRenderHints(m_hints);
            QTransform base;
            // base takes device pixels to picture pixels: it moves the area's corner to 0, 0, then
            // applies the factor.
            base.scale(image.width() / double(area.width()), image.height() / double(area.height()));
            base.translate(-area.left(), -area.top());
            // Painter coordinates go through the current transform to device pixels, and from
            // there into the picture.
            ip.setTransform(m_transform * base);
            ip.setOpacity(m_opacity);
            ip.setPen(m_pen);
            ip.setBrush(filled ? m_brush : QBrush());
            ip.setBrushOrigin(m_brushOrigin);
            ip.drawPath(path);
        }
        // The picture is already in device pixels with the opacity painted in, so drawImage runs
        // at identity and full opacity; the state is put back afterwards.
        const QTransform keep = m_transform;
        const double opacity = m_opacity;
        m_transform = QTransform();
        m_opacity = 1.0;
        drawImage(QRectF(area), image, QRectF(image.rect()), Qt::AutoColor);
        m_transform = keep;
        m_opacity = opacity;
    }

    QByteArray transformAttribute() const
    {
        // An identity transform needs no attribute.
        if (m_transform.isIdentity())
            return {};
        QByteArray s = " transform=\"matrix(";
        // SVG's matrix order is a b c d e f. e and f go in tenths like the path data, since the
        // element sits inside the scale(.1) group.
        const double m[] = {m_transform.m11(), m_transform.m12(), m_transform.m21(),
                            m_transform.m22(), m_transform.dx(),  m_transform.dy()};
        for (int i = 0; i < 6; ++i) {
            if (i)
                s += ' ';
            // The linear part needs more than two decimals.
            s += i < 4 ? QByteArray::number(m[i], 'g', 8) : Length(m[i]);
        }
        return s + ")\"";
    }

    QByteArray opacityAttribute() const
    {
        // Used for pictures only; shapes fold opacity into their colours.
        return m_opacity < 1.0 ? " opacity=\"" + Number(m_opacity) + '"' : QByteArray();
    }

    // A linear gradient of the brush in device pixels, written now.
    QByteArray linearGradient()
    {
        // Pending paths go out first, so the definition comes before the element that uses it and
        // painting order holds.
        flushAll();
        const auto *g = static_cast<const QLinearGradient *>(m_brush.gradient());
        // When the path is written in device pixels the gradient is mapped with it; otherwise the
        // element's transform attribute carries the painter transform.
        const QTransform t = Similar(m_transform) ? m_brush.transform() * m_transform : m_brush.transform();
        const QPointF a = t.map(g->start()), b = t.map(g->finalStop());
        // Each use writes a new gradient, so gradients are not shared.
        const QByteArray id = "g" + QByteArray::number(++m_ids);
        m_out += "<defs><linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" + Length(a.x()) +
                 "\" y1=\"" + Length(a.y()) + "\" x2=\"" + Length(b.x()) + "\" y2=\"" + Length(b.y()) + '"';
        if (g->spread() == QGradient::RepeatSpread)
            m_out += " spreadMethod=\"repeat\"";
        else if (g->spread() == QGradient::ReflectSpread)
            m_out += " spreadMethod=\"reflect\"";
        m_out += '>';
        for (const QGradientStop &stop : g->stops()) {
            QColor c = stop.second;
            m_out += "<stop offset=\"" + QByteArray::number(stop.first, 'g', 6) + "\" stop-color=\"" + Colour(c) + '"';
            // The painter's opacity is folded into each stop.
            if (c.alpha() < 255 || m_opacity < 1.0)
                m_out += " stop-opacity=\"" + Number(c.alphaF() * m_opacity) + '"';
            m_out += "/>";
        }
        m_out += "</linearGradient></defs>\n";
        return id;
    }

    // One of Qt's 8-by-8 brush patterns in a colour, written once.
    QByteArray pattern(Qt::BrushStyle style, const QColor &colour)
    {
        // The key combines style, colour with alpha, and brush origin, so each combination is
        // written once and then reused by its id.
        const QString key = QString::number(int(style)) + QLatin1Char('/') + QString::number(colour.rgba(), 16) +
                            QLatin1Char('/') + QString::number(m_brushOrigin.x()) + QLatin1Char(',') +
                            QString::number(m_brushOrigin.y());
        if (const auto it = m_patterns.constFind(key); it != m_patterns.constEnd())
            return *it;
        // Only a new definition flushes the pending paths.
        flushAll();
        // The pattern's cells as Qt paints them.
        QImage cells(8, 8, QImage::Format_ARGB32_Premultiplied);
        cells.fill(Qt::transparent);
        {
            QPainter cp(&cells);
            cp.fillRect(cells.rect(), QBrush(Qt::black, style));
        }
        const QByteArray id = "p" + QByteArray::number(++m_ids);
        // The tile is 80 units (eight pixels), anchored at the brush origin.
        m_out += "<defs><pattern id=\"" + id + "\" x=\"" + Length(m_brushOrigin.x()) + "\" y=\"" +
                 Length(m_brushOrigin.y()) +
                 "\" width=\"80\" height=\"80\" patternUnits=\"userSpaceOnUse\"><path fill=\"" + Colour(colour) + '"';
        if (colour.alpha() < 255)
            m_out += " fill-opacity=\"" + Number(colour.alphaF()) + '"';
        m_out += " d=\"";
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8;) {
                // Cells with alpha of 128 or more count as set. Each run of set cells in a row
                // becomes one rectangle, 10 units (one pixel) per cell, so cells 2 to 4 of row 0
                // give M20 0h30v10h-30Z.
                if (qAlpha(cells.pixel(x, y)) < 128) {
                    ++x;
                    continue;
                }
                int run = 1;
                while (x + run < 8 && qAlpha(cells.pixel(x + run, y)) >= 128)
                    ++run;
                m_out += 'M' + QByteArray::number(x * 10) + ' ' + QByteArray::number(y * 10) + 'h' +
                         QByteArray::number(run * 10) + "v10h-" + QByteArray::number(run * 10) + 'Z';
                x += run;
            }
        m_out += "\"/></pattern></defs>\n";
        m_patterns.insert(key, id);
        return id;
    }

    // With clipping on and an empty clip nothing can show, so the drawing calls return early.
    bool hidden() const { return m_clipOn && m_clip.isEmpty(); }

    void setClip(const QPainterPath &path, Qt::ClipOperation op)
    {
        // NoClip turns clipping off. IntersectClip intersects with a clip already in place, and
        // any other operation replaces it.
        if (op == Qt::NoClip) {
            m_clipOn = false;
            m_clip = QPainterPath();
        } else {
            m_clip = op == Qt::IntersectClip && m_clipOn ? m_clip.intersected(path) : path;
            m_clipOn = true;
        }
        clipChanged();
    }

    void clipChanged()
    {
        // An open clip group cannot change, so pending paths go out and the group closes before a
        // new one opens.
        flushAll();
        closeClipGroup();
        // When clipping is off or the clip is empty, no group opens; for the empty case, hidden
        // then stops the drawing.
        if (!m_clipOn || m_clip.isEmpty())
            return;
        const QByteArray id = "c" + QByteArray::number(++m_ids);
        m_out += "<clipPath id=\"" + id + "\"><path";
        if (m_clip.fillRule() == Qt::OddEvenFill)
            m_out += " clip-rule=\"evenodd\"";
        m_out += " d=\"";
        QByteArray d;
        PathPen pen;
        // The clip is in device pixels and is written in tenths like the shapes.
        AppendPathData(m_clip, d, pen);
        m_out += d;
        m_out += "\"/></clipPath>\n<g clip-path=\"url(#" + id + ")\">\n";
        m_inClipGroup = true;
    }

    void closeClipGroup()
    {
        if (m_inClipGroup)
            m_out += "</g>\n";
        m_inClipGroup = false;
    }

    void write(bool all)
    {
        // Output waits until a 1 MiB piece has gathered, unless everything is asked for.
        if (!all && m_out.size() < kFlushBytes)
            return;
        // After the first failed write m_ok stays false, and later output is dropped without being
        // written.
        if (m_ok && m_dev.write(m_out) != m_out.size())
            m_ok = false;
        m_out.clear();
    }

    QIODevice &m_dev;
    QSize m_size;
    double m_dpi;
    QString m_title;
    bool m_ok = true;
    QByteArray m_out;

    double m_opacity = 1.0;
    QPainter::RenderHints m_hints;
    bool m_clipOn = false;
    QPainterPath m_clip; // device pixels
    bool m_inClipGroup = false;

    // The path element being gathered, and the one before it.
    QByteArray m_style;
    QByteArray m_d;
    PathPen m_at;
    std::vector<QRectF> m_boxes;
    int m_shapes = 0;
    struct Held {
        QByteArray style;
        QByteArray d;
        int shapes = 0;
    } m_held;

    int m_ids = 0;
    QHash<QString, QByteArray> m_patterns;
};

// A size below 1 x 1 is raised and a dpi of zero or less becomes 96 before the engine receives
// them.
SvgPaintDevice::SvgPaintDevice(QIODevice &out, QSize size, double dpi, const QString &title)
    : m_size(size.expandedTo(QSize(1, 1))), m_dpi(dpi > 0 ? dpi : 96),
      m_engine(std::make_unique<SvgPaintEngine>(out, m_size, m_dpi, title))
{
}

SvgPaintDevice::~SvgPaintDevice() = default;

QPaintEngine *SvgPaintDevice::paintEngine() const
{
    return m_engine.get();
}

bool SvgPaintDevice::Ok() const
{
    return m_engine->Ok();
}

int SvgPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        // 2480 pixels at 300 dpi give 210 mm.
        return int(std::lround(m_size.width() * 25.4 / m_dpi));
    case PdmHeightMM:
        return int(std::lround(m_size.height() * 25.4 / m_dpi));
    case PdmNumColors:
        return 0xFFFFFF;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        // All four resolutions report the same rounded dpi.
        return int(std::lround(m_dpi));
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return 0;
    }
}
