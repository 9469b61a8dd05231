#include "render/DecoratedText.h"

#include "geometry/TextMetrics.h"
#include "model/FontMenu.h"
#include "render/ColourModes.h"
#include "render/DrawContext.h"
#include "render/OutlineRaster.h"
#include "render/TextLayout.h"

#include <QPainter>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr qsizetype kMaxCharacters = 512;
// The largest letters painted on an image of their own and not kept.
constexpr qint64 kMaxUnkeptPixels = 4 << 20;

QString Clipped(const QString &text)
{
    if (text.size() <= kMaxCharacters)
        return text;
    // Never keep half of a surrogate pair.
    const qsizetype n = text.at(kMaxCharacters - 1).isHighSurrogate() ? kMaxCharacters - 1 : kMaxCharacters;
    return text.left(n);
}

// The outline of every letter, lines at line feeds, top-left at anchor.
QPainterPath LetterPath(const TextFont &tf, const QString &text, QPoint anchor, bool vertical)
{
    QPainterPath path;
    const QFontMetricsF fm(tf.glyphFont);
    const double lineAdvance = fm.lineSpacing();
    const QStringList lines = TextMetrics::Lines(text);
    std::vector<TextRun> runs;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        if (!vertical) {
            path.addText(QPointF(anchor.x(), anchor.y() + double(i) * lineAdvance + fm.ascent()), tf.glyphFont,
                         lines[i]);
            continue;
        }
        // Downward columns; the first one right of the anchor, the next further right.
        QTransform frame;
        frame.translate(anchor.x(), anchor.y());
        frame.rotate(90);
        frame.translate(0, -double(i + 1) * lineAdvance);
        runs.clear();
        LayoutVerticalLine(tf, lines[i], 0, runs);
        for (const TextRun &run : runs) {
            QPainterPath letter;
            letter.addText(run.baseline, tf.glyphFont, run.text);
            path.addPath((run.toLine * frame).map(letter));
        }
    }
    return path;
}

// The corners a warp shape maps the bounds' top-left, top-right,
// bottom-left and bottom-right onto.
bool WarpTarget(int shape, int strength, const QRectF &b, QPointF quad[4])
{
    const double x = b.x(), y = b.y(), w = b.width(), h = b.height();
    const double n = h / 20.0 * strength, q = w / 20.0 * strength / 2.0;
    switch (shape) {
    case 1: quad[0] = {x, y + n}, quad[1] = {x + w, y}, quad[2] = {x, y + h}, quad[3] = {x + w, y + h - n}; break;
    case 2: quad[0] = {x + q, y}, quad[1] = {x + w - q, y}, quad[2] = {x, y + h}, quad[3] = {x + w, y + h}; break;
    case 3: quad[0] = {x, y}, quad[1] = {x + w, y}, quad[2] = {x + q, y + h}, quad[3] = {x + w - q, y + h}; break;
    case 4:
        quad[0] = {x, y}, quad[1] = {x + w, y + n / 2}, quad[2] = {x, y + h}, quad[3] = {x + w, y + h - n / 2};
        break;
    case 5: quad[0] = {x, y}, quad[1] = {x + w, y + n}, quad[2] = {x, y + h - n}, quad[3] = {x + w, y + h}; break;
    case 6:
        quad[0] = {x, y + n / 2}, quad[1] = {x + w, y}, quad[2] = {x, y + h - n / 2}, quad[3] = {x + w, y + h};
        break;
    default: return false;
    }
    return true;
}

// The path warped from bounds onto the shape's quadrilateral. A projective
// map bends curves differently from their control points, so the path is
// flattened first and its points are mapped one by one.
QPainterPath Warped(const QPainterPath &path, const QRectF &bounds, int shape, int strength)
{
    QPointF to[4];
    if (!WarpTarget(shape, strength, bounds, to))
        return path;
    const QPolygonF from{bounds.topLeft(), bounds.topRight(), bounds.bottomRight(), bounds.bottomLeft()};
    QTransform warp;
    if (!QTransform::quadToQuad(from, QPolygonF{to[0], to[1], to[3], to[2]}, warp))
        return path;
    QPainterPath out;
    out.setFillRule(path.fillRule());
    for (const QPolygonF &polygon : path.toSubpathPolygons()) {
        QPolygonF mapped;
        mapped.reserve(polygon.size());
        for (const QPointF &pt : polygon)
            mapped.append(warp.map(pt));
        out.addPolygon(mapped);
        out.closeSubpath();
    }
    return out;
}

// The outline of the letters with the warp, relative to the anchor.
QPainterPath Outline(const TextFont &tf, const QString &text, bool vertical, double penWidth, const DecoratedStyle &style)
{
    QPainterPath path = LetterPath(tf, text, QPoint(0, 0), vertical);
    if (path.isEmpty() || style.warpShape < 1 || style.warpShape > 6)
        return path;
    const QRectF bounds = path.boundingRect().adjusted(-penWidth / 2, -penWidth / 2, penWidth / 2, penWidth / 2);
    return Warped(path, bounds, style.warpShape, std::clamp(style.warpStrength, 1, 9));
}

void Paint(QPainter &p, const QPainterPath &path, const QPen &pen, const QColor *fill)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.strokePath(path, pen);
    if (fill)
        p.fillPath(path, *fill);
}

// Letters and the area their outline pen covers, in the same coordinates.
struct Outlines
{
    QPainterPath letters;
    QPainterPath stroke;
};

// The outlined letters on a transparent premultiplied image covering area
// (in path coordinates): what Paint draws, to a level or two at the edges.
QImage PaintedTile(const Outlines &o, const QRect &area, const QColor &outline, const QColor *fill)
{
    QImage tile(area.size(), QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    OutlineRaster raster(area.size());
    raster.AddPath(o.stroke, area.topLeft());
    raster.Blend(tile, outline);
    if (fill) {
        raster.AddPath(o.letters, area.topLeft());
        raster.Blend(tile, *fill);
    }
    return tile;
}

// The letter and pen outline of single glyphs at the origin. A stroke goes
// round each closed figure of a path on its own, so the outline of a line
// of text is its glyphs' outlines moved into place, and labels share most
// of their glyphs: the pen's joins, costly to work out, are kept.
class GlyphOutlineCache
{
public:
    const Outlines &Get(const QRawFont &font, const QString &fontKey, quint32 glyph, const QPen &pen)
    {
        const QString key = fontKey + QChar(0x1F) + font.familyName() + QChar(0x1F) + font.styleName() +
                            QChar(0x1F) + QString::number(font.pixelSize(), 'g', 17) + QChar(0x1F) +
                            QString::number(glyph) + QChar(0x1F) + QString::number(pen.widthF(), 'g', 17);
        const auto found = m_glyphs.constFind(key);
        if (found != m_glyphs.constEnd())
            return *found;
        Outlines o;
        o.letters = font.pathForGlyph(glyph);
        o.stroke = QPainterPathStroker(pen).createStroke(o.letters);
        const qint64 elements = o.letters.elementCount() + o.stroke.elementCount();
        if (m_elements + elements > kMaxElements) {
            m_glyphs.clear();
            m_elements = 0;
        }
        m_elements += elements;
        return *m_glyphs.insert(key, std::move(o));
    }

private:
    static constexpr qint64 kMaxElements = 1 << 20; // of 24 bytes each
    QHash<QString, Outlines> m_glyphs;
    qint64 m_elements = 0;
};

// Outlines of upright lines of text from glyphs kept in cache, laid out as
// LetterPath lays them out; false when the font draws lines of its own
// (underline, strike-out), which only whole lines of text carry, or a line
// holds tabs or objects, which whole lines of text space their own way.
bool GlyphLineOutlines(const TextFont &tf, const QString &text, const QPen &pen, GlyphOutlineCache &cache,
                       Outlines &out)
{
    const QFont &font = tf.glyphFont;
    if (font.underline() || font.strikeOut() || font.overline() || text.contains(QLatin1Char('\t')) ||
        text.contains(QChar::ObjectReplacementCharacter))
        return false;
    const QString fontKey = font.key();
    const QFontMetricsF fm(font);
    const QStringList lines = TextMetrics::Lines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        QTextLayout layout(lines[i], font);
        QTextOption option = layout.textOption();
        option.setUseDesignMetrics(true); // as QPainterPath::addText lays letters out
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const QPointF shift(0, double(i) * fm.lineSpacing() + fm.ascent() - line.y() - line.ascent());
        for (const QGlyphRun &run : layout.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype k = 0; k < glyphs.size() && k < positions.size(); ++k) {
                const Outlines &glyph = cache.Get(raw, fontKey, glyphs[k], pen);
                const QPointF at = positions[k] + shift;
                out.letters.addPath(glyph.letters.translated(at));
                out.stroke.addPath(glyph.stroke.translated(at));
            }
        }
    }
    out.stroke.setFillRule(Qt::WindingFill);
    return true;
}

// Outlined letters are costly to rasterise (a wide round-joined stroke over
// every curve of every glyph), and a map redraws the same labels at the same
// scale again and again. On raster images the finished letters are kept as
// small premultiplied tiles and blended in: the same pixels, to rounding.
struct Tile
{
    QImage image;
    QPoint offset; // of the tile's top-left from the anchor
};

class TileCache
{
public:
    const Tile *Find(const QString &key) const
    {
        const auto found = m_tiles.constFind(key);
        return found == m_tiles.constEnd() ? nullptr : &*found;
    }
    const Tile *Insert(const QString &key, Tile tile)
    {
        // The key and the entry count too, so that empty tiles (texts of
        // spaces) cannot pile up without bound.
        const qint64 bytes = tile.image.sizeInBytes() + key.size() * qint64(sizeof(QChar)) + kEntryBytes;
        if (m_bytes + bytes > kMaxBytes) {
            m_tiles.clear();
            m_bytes = 0;
        }
        m_bytes += bytes;
        return &*m_tiles.insert(key, std::move(tile));
    }

    static constexpr qint64 kMaxBytes = 64 << 20;
    static constexpr int kMaxTileSide = 1024;

private:
    static constexpr qint64 kEntryBytes = 64;
    QHash<QString, Tile> m_tiles;
    qint64 m_bytes = 0;
};

bool CanUseTiles(const QPainter &p)
{
    const QTransform &t = p.transform();
    return p.device() && p.device()->devType() == QInternal::Image && t.type() <= QTransform::TxTranslate &&
           t.dx() == std::trunc(t.dx()) && t.dy() == std::trunc(t.dy()) &&
           p.compositionMode() == QPainter::CompositionMode_SourceOver;
}

QString TileKey(const CFontMenu &f, const TextFont &tf, const QString &text, bool vertical, double penWidth,
                const DecoratedStyle &style, const QColor &outline, const QColor *fill)
{
    const QChar sep(0x1F);
    return tf.glyphFont.family() + sep + QString::number(tf.font.weight()) + sep + QString::number(tf.cellHeight) + sep +
           QString::number(int(f.lfItalic != 0) | int(f.lfUnderline != 0) << 1 | int(f.lfStrikeOut != 0) << 2 |
                           int(vertical) << 3) +
           sep + QString::number(penWidth, 'g', 17) + sep + QString::number(style.warpShape) + sep +
           QString::number(style.warpStrength) + sep + QString::number(outline.rgba(), 16) + sep +
           (fill ? QString::number(fill->rgba(), 16) : QString()) + sep + text;
}

} // namespace

void DrawDecoratedText(QPainter &p, const DrawContext &ctx, const CFontMenu &font, const QString &text,
                       QPoint anchor, const DecoratedStyle &style)
{
    if (text.isEmpty())
        return;
    const TextFont &tf = TextMetrics::TextFontFor(font, ctx.pixelsPerMm);
    const bool vertical = tf.vertical && font.lfEscapement == 2700;
    const QString letters = Clipped(text);
    const double penWidth = style.outlineMm < 0 ? 1.0 : std::min(1e5, style.outlineMm * ctx.pixelsPerMm);
    const int alpha = std::clamp(int(std::trunc(style.opacity * 255.0 / 100.0)), 0, 255);
    const QPen pen(FromColorRef(style.outlineColour, alpha), penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QColor fillColour = FromColorRef(style.fillColour, alpha);
    const QColor *fill = style.fillFlag == 1 ? &fillColour : nullptr;

    thread_local TileCache tiles;
    const bool tiled = CanUseTiles(p);
    QString key;
    if (tiled) {
        key = TileKey(font, tf, letters, vertical, penWidth, style, pen.color(), fill);
        if (const Tile *tile = tiles.Find(key)) {
            if (!tile->image.isNull())
                p.drawImage(anchor + tile->offset, tile->image);
            return;
        }
    }

    const QPainterPath path = Outline(tf, letters, vertical, penWidth, style);
    const QRect area = path.isEmpty() ? QRect()
                                      : path.boundingRect()
                                            .adjusted(-penWidth / 2, -penWidth / 2, penWidth / 2, penWidth / 2)
                                            .toAlignedRect()
                                            .adjusted(-1, -1, 1, 1);
    // What a tile paints: the glyphs' kept outlines for upright unwarped
    // text, else the stroke of the whole path.
    thread_local GlyphOutlineCache glyphs;
    auto outlines = [&] {
        Outlines o;
        const bool plain = !vertical && (style.warpShape < 1 || style.warpShape > 6);
        if (!plain || !GlyphLineOutlines(tf, letters, pen, glyphs, o)) {
            o.letters = path;
            o.stroke = QPainterPathStroker(pen).createStroke(path);
        }
        return o;
    };
    if (tiled && area.width() <= TileCache::kMaxTileSide && area.height() <= TileCache::kMaxTileSide) {
        Tile tile;
        tile.offset = area.topLeft();
        if (!area.isEmpty())
            tile.image = PaintedTile(outlines(), area, pen.color(), fill);
        const Tile *kept = tiles.Insert(key, std::move(tile));
        if (!kept->image.isNull())
            p.drawImage(anchor + kept->offset, kept->image);
        return;
    }
    if (path.isEmpty())
        return;
    if (tiled) {
        // Too big to keep: the part on the device, painted once.
        const QPoint shift = anchor + QPoint(int(p.transform().dx()), int(p.transform().dy()));
        const QRect part = area & QRect(-shift, QSize(p.device()->width(), p.device()->height()));
        if (qint64(part.width()) * part.height() <= kMaxUnkeptPixels) {
            if (!part.isEmpty())
                p.drawImage(anchor + part.topLeft(), PaintedTile(outlines(), part, pen.color(), fill));
            return;
        }
    }
    p.save();
    p.translate(anchor);
    Paint(p, path, pen, fill);
    p.restore();
}
