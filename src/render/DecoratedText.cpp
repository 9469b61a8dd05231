#include "render/DecoratedText.h"

#include "geometry/TextMetrics.h"
#include "model/FontMenu.h"
#include "render/ColourModes.h"
#include "render/DrawContext.h"
#include "render/LruCache.h"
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
#include <QSemaphore>
#include <QSet>
#include <QTextLayout>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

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

// Appends the bits of a number as UTF-16 units: the key only has to tell
// apart what paints differently, and this is far quicker than digits.
template <class T> void AppendBits(QString &key, T value)
{
    static_assert(sizeof(T) % sizeof(char16_t) == 0);
    char16_t units[sizeof(T) / sizeof(char16_t)];
    std::memcpy(units, &value, sizeof(T));
    key.append(reinterpret_cast<const QChar *>(units), qsizetype(std::size(units)));
}

// Letters and the area their outline pen covers, in the same coordinates,
// flattened; and the bounds of the letters.
struct FlatLetters
{
    FlatOutline letters;
    FlatOutline stroke;
    QRectF bounds;
    QRectF pointBounds; // of the points of both
    QString key;        // of a kept glyph; empty for letters used once
};

// Letters as pieces (single glyphs, or all letters at once) moved into place.
struct Outlines
{
    std::vector<std::pair<std::shared_ptr<const FlatLetters>, QPointF>> pieces;
    // Of all the letters; the glyphs' own fill rule is not what fills them.
    bool lettersOddEven = true;
    QRectF bounds;
};

std::shared_ptr<FlatLetters> Flattened(const QPainterPath &letters, const QPainterPath &stroke)
{
    auto f = std::make_shared<FlatLetters>();
    f->letters = FlatOutline(letters);
    f->stroke = FlatOutline(stroke);
    f->bounds = letters.boundingRect();
    double left = qInf(), top = qInf(), right = -qInf(), bottom = -qInf();
    for (const FlatOutline *outline : {&f->letters, &f->stroke})
        for (const QPointF &p : outline->points) {
            left = std::min(left, p.x()), right = std::max(right, p.x());
            top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
        }
    if (left <= right && top <= bottom)
        f->pointBounds = QRectF(QPointF(left, top), QPointF(right, bottom));
    return f;
}

// The areas a kept glyph's outlines leave on a small grid, for one
// fraction of a pixel of its position: labels repeat glyphs at the same
// fractions, and adding the grid is far quicker than adding the edges.
struct GlyphAreas
{
    GlyphAreas(QSize size, QPoint origin) : stroke(size), letters(size), origin(origin) {}
    OutlineRaster stroke;
    OutlineRaster letters;
    QPoint origin; // of the grid, from the whole pixel of the position
};

constexpr qint64 kMaxAreaPixels = 256 * 256;

using GlyphAreaCache = LruCache<QString, std::shared_ptr<const GlyphAreas>>;

GlyphAreaCache &Areas()
{
    constexpr qint64 kMaxBytes = qint64(32) << 20;
    thread_local GlyphAreaCache areas(kMaxBytes);
    return areas;
}

// The grid of glyph at position at, whose whole pixel is whole; none for
// letters that are not a kept glyph.
std::shared_ptr<const GlyphAreas> AreasOf(const FlatLetters &glyph, QPointF at, QPoint &whole)
{
    if (glyph.key.isEmpty() || !(std::abs(at.x()) < 1e6 && std::abs(at.y()) < 1e6) || glyph.pointBounds.isNull())
        return nullptr;
    whole = QPoint(int(std::floor(at.x())), int(std::floor(at.y())));
    const QPointF fraction = at - QPointF(whole);
    QString key = glyph.key;
    AppendBits(key, fraction.x());
    AppendBits(key, fraction.y());
    GlyphAreaCache &cache = Areas();
    if (const auto *found = cache.Find(key))
        return *found;
    const QRectF b = glyph.pointBounds.translated(fraction);
    const QPoint origin(int(std::floor(b.left())) - 1, int(std::floor(b.top())) - 1);
    const QSize size(int(std::ceil(b.right())) - origin.x() + 1, int(std::ceil(b.bottom())) - origin.y() + 1);
    if (qint64(size.width()) * size.height() > kMaxAreaPixels)
        return nullptr; // big letters are not repeated enough to keep
    auto areas = std::make_shared<GlyphAreas>(size, origin);
    areas->stroke.Add(glyph.stroke, fraction, origin);
    areas->letters.Add(glyph.letters, fraction, origin);
    const qint64 bytes = 2 * qint64(size.width() + 2) * size.height() * qint64(sizeof(float)) + 256;
    cache.Insert(key, areas, bytes); // more than the whole cache: used once
    return areas;
}

// Adds the pen's outlines (or the letters) of every piece to raster, whose
// top-left is at area's.
void AddPieces(OutlineRaster &raster, const Outlines &o, const QRect &area, bool stroke)
{
    for (const auto &[piece, at] : o.pieces) {
        QPoint whole;
        if (const auto areas = AreasOf(*piece, at, whole))
            if (raster.AddAreas(stroke ? areas->stroke : areas->letters, whole + areas->origin - area.topLeft()))
                continue;
        raster.Add(stroke ? piece->stroke : piece->letters, at, area.topLeft());
    }
}

// The outlined letters on a transparent premultiplied image covering area
// (in path coordinates): what Paint draws, to a level or two at the edges.
QImage PaintedTile(const Outlines &o, const QRect &area, const QColor &outline, const QColor *fill)
{
    QImage tile(area.size(), QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    OutlineRaster raster(area.size());
    AddPieces(raster, o, area, true);
    raster.UseOddEven(false); // the pen's outlines are nonzero
    raster.Blend(tile, outline);
    if (fill) {
        AddPieces(raster, o, area, false);
        raster.UseOddEven(o.lettersOddEven);
        raster.Blend(tile, *fill);
    }
    return tile;
}

// The letter and pen outline of single glyphs at the origin. A stroke goes
// round each closed figure of a path on its own, so the outline of a line
// of text is its glyphs' outlines moved into place, and labels share most
// of their glyphs: the pen's joins, costly to work out, are kept.
// The glyphs are kept flattened, as filling them flattens them, so that
// each label only moves their points into place.
class GlyphOutlineCache
{
public:
    // The part of the key that the glyphs of one run share.
    static QString RunKey(const QRawFont &font, const QString &fontKey, const QPen &pen)
    {
        QString key = fontKey + QChar(0x1F) + font.familyName() + QChar(0x1F) + font.styleName() + QChar(0x1F);
        AppendBits(key, font.pixelSize());
        AppendBits(key, pen.widthF());
        return key;
    }

    std::shared_ptr<const FlatLetters> Get(const QRawFont &font, const QString &runKey, quint32 glyph,
                                           const QPen &pen)
    {
        QString key = runKey;
        AppendBits(key, glyph);
        if (const auto *found = m_glyphs.Find(key))
            return *found;
        const QPainterPath letters = font.pathForGlyph(glyph);
        auto made = Flattened(letters, QPainterPathStroker(pen).createStroke(letters));
        made->key = key;
        std::shared_ptr<const FlatLetters> flat = std::move(made);
        const qint64 points = qint64(flat->letters.points.size() + flat->stroke.points.size()) + 1;
        m_glyphs.Insert(key, flat, points); // more than the whole cache: used once
        return flat;
    }

    void Clear() { m_glyphs.Clear(); }

private:
    static constexpr qint64 kMaxPoints = 1 << 21; // of 16 bytes each
    LruCache<QString, std::shared_ptr<const FlatLetters>> m_glyphs{kMaxPoints};
};

GlyphOutlineCache &Glyphs()
{
    thread_local GlyphOutlineCache glyphs;
    return glyphs;
}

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
    QRectF bounds;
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
            const QString runKey = GlyphOutlineCache::RunKey(raw, fontKey, pen);
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype k = 0; k < glyphs.size() && k < positions.size(); ++k) {
                auto glyph = cache.Get(raw, runKey, glyphs[k], pen);
                const QPointF at = positions[k] + shift;
                if (glyph->letters.points.empty() && glyph->stroke.points.empty())
                    continue;
                bounds |= glyph->bounds.translated(at);
                out.pieces.emplace_back(std::move(glyph), at);
            }
        }
    }
    // The letters fill as one path of the default rule, odd-even.
    out.lettersOddEven = true;
    out.bounds = bounds;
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
    // Letters bigger than one tile are kept in square chunks, painted as
    // the device shows them: this entry only gives the area they cover, and
    // each chunk is an entry of its own.
    QRect chunkedArea;
};

constexpr int kMaxTileSide = 1024;
constexpr int kChunkSide = 256;
// Enough for the letters of a screen full of labels several times over, so
// that scrolling and redrawing at one scale paints each label once.
constexpr qint64 kMaxTileBytes = qint64(256) << 20;
// The key and the entry count too, so that empty tiles (texts of spaces)
// cannot pile up without bound.
constexpr qint64 kEntryBytes = 64;

using TileCache = LruCache<QString, Tile>;

TileCache &Tiles()
{
    thread_local TileCache tiles(kMaxTileBytes);
    return tiles;
}

qint64 CostOf(const QString &key, const Tile &tile)
{
    return tile.image.sizeInBytes() + key.size() * qint64(sizeof(QChar)) + kEntryBytes;
}

bool CanUseTiles(const QPainter &p)
{
    const QTransform &t = p.transform();
    return p.device() && p.device()->devType() == QInternal::Image && t.type() <= QTransform::TxTranslate &&
           t.dx() == std::trunc(t.dx()) && t.dy() == std::trunc(t.dy()) &&
           p.compositionMode() == QPainter::CompositionMode_SourceOver;
}

// The part of the device (within the clip) that letters anchored at anchor
// can reach, relative to the anchor; on a painter CanUseTiles accepts.
QRect WindowOf(const QPainter &p, QPoint anchor)
{
    const QPoint shift = anchor + QPoint(int(p.transform().dx()), int(p.transform().dy()));
    QRect window(-shift, QSize(p.device()->width(), p.device()->height()));
    if (p.hasClipping())
        window &= p.clipBoundingRect().toAlignedRect().translated(-anchor);
    return window;
}

// What the letters of one text are drawn with, worked out once.
struct Letters
{
    CFontMenu font;
    QString text; // at most kMaxCharacters
    DecoratedStyle style;
    double pixelsPerMm = 1;
    bool vertical = false;
    double penWidth = 1;
    QPen pen;
    QColor fillColour;

    const QColor *Fill() const { return style.fillFlag == 1 ? &fillColour : nullptr; }
    bool Plain() const { return !vertical && (style.warpShape < 1 || style.warpShape > 6); }
};

Letters LettersOf(double pixelsPerMm, const CFontMenu &font, const QString &text, const DecoratedStyle &style,
                  const TextFont &tf)
{
    Letters l;
    l.font = font;
    l.text = Clipped(text);
    l.style = style;
    l.pixelsPerMm = pixelsPerMm;
    l.vertical = tf.vertical && font.lfEscapement == 2700;
    l.penWidth = style.outlineMm < 0 ? 1.0 : std::min(1e5, style.outlineMm * pixelsPerMm);
    const int alpha = std::clamp(int(std::trunc(style.opacity * 255.0 / 100.0)), 0, 255);
    l.pen = QPen(FromColorRef(style.outlineColour, alpha), l.penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    l.fillColour = FromColorRef(style.fillColour, alpha);
    return l;
}

QString TileKey(const Letters &l, const TextFont &tf)
{
    const CFontMenu &f = l.font;
    const QColor *fill = l.Fill();
    const QString family = tf.glyphFont.family();
    QString key;
    key.reserve(family.size() + l.text.size() + 24);
    key.append(family);
    key.append(QChar(0x1F));
    AppendBits(key, qint32(tf.font.weight()));
    AppendBits(key, qint32(tf.cellHeight));
    AppendBits(key, qint32(int(f.lfItalic != 0) | int(f.lfUnderline != 0) << 1 | int(f.lfStrikeOut != 0) << 2 |
                           int(l.vertical) << 3 | int(fill != nullptr) << 4));
    AppendBits(key, l.penWidth);
    AppendBits(key, qint32(l.style.warpShape));
    AppendBits(key, qint32(l.style.warpStrength));
    AppendBits(key, quint32(l.pen.color().rgba()));
    AppendBits(key, quint32(fill ? fill->rgba() : 0));
    key.append(l.text);
    return key;
}

// The outlines of the letters, relative to the anchor.
Outlines LetterOutlines(const Letters &l, const TextFont &tf)
{
    // Upright unwarped letters are the glyphs' kept outlines, else the
    // stroke of the whole path.
    Outlines o;
    if (!l.Plain() || !GlyphLineOutlines(tf, l.text, l.pen, Glyphs(), o)) {
        o = Outlines();
        const QPainterPath letters = Outline(tf, l.text, l.vertical, l.penWidth, l.style);
        auto flat = Flattened(letters, QPainterPathStroker(l.pen).createStroke(letters));
        o.lettersOddEven = flat->letters.oddEven;
        o.bounds = flat->bounds;
        if (!letters.isEmpty())
            o.pieces.emplace_back(std::move(flat), QPointF());
    }
    return o;
}

QRect ChunkRect(QPoint chunk)
{
    return QRect(chunk * kChunkSide, QSize(kChunkSide, kChunkSide));
}

int ChunkOf(int coordinate)
{
    return int(std::floor(double(coordinate) / kChunkSide));
}

// The chunks of letters covering area that window shows.
std::vector<QPoint> ChunksIn(const QRect &area, const QRect &window)
{
    std::vector<QPoint> chunks;
    const QRect shown = area & window;
    if (shown.isEmpty())
        return chunks;
    for (int y = ChunkOf(shown.top()); y <= ChunkOf(shown.bottom()); ++y)
        for (int x = ChunkOf(shown.left()); x <= ChunkOf(shown.right()); ++x)
            chunks.emplace_back(x, y);
    return chunks;
}

QString ChunkKey(const QString &key, QPoint chunk)
{
    QString k = key;
    k.append(QChar(0x1E));
    AppendBits(k, qint32(chunk.x()));
    AppendBits(k, qint32(chunk.y()));
    return k;
}

// Chunks of letters covering area, painted in one pass over their bounding
// rectangle; none when that rectangle is too big to paint on an image.
std::vector<Tile> PaintChunks(const Letters &l, const Outlines &o, const QRect &area, const std::vector<QPoint> &chunks)
{
    QRect bounds;
    for (const QPoint &c : chunks)
        bounds |= ChunkRect(c) & area;
    std::vector<Tile> out;
    if (bounds.isEmpty() || qint64(bounds.width()) * bounds.height() > kMaxUnkeptPixels)
        return out;
    const QImage all = PaintedTile(o, bounds, l.pen.color(), l.Fill());
    for (const QPoint &c : chunks) {
        const QRect r = ChunkRect(c) & area;
        out.push_back(Tile{r.isEmpty() ? QImage() : all.copy(r.translated(-bounds.topLeft())), r.topLeft(), {}});
    }
    return out;
}

// The letters painted on images: all of them as one tile, or, when they are
// bigger than a tile, the chunks of them that window (device coordinates
// relative to the anchor) shows, or, when area is valid (the letters' area,
// known from an earlier paint), just the chunks listed. Not done when the
// chunks are too big to paint: the painter then strokes the letters itself.
struct Painted
{
    Tile tile; // the tile, or the entry of chunked letters
    std::vector<QPoint> chunkAt;
    std::vector<Tile> chunks;
    bool done = false;
};

Painted PaintLetters(const Letters &l, const TextFont &tf, const QRect &window, const QRect &area = QRect(),
                     const std::vector<QPoint> &chunks = {})
{
    const Outlines o = LetterOutlines(l, tf);
    Painted out;
    if (area.isValid()) {
        out.tile.chunkedArea = area;
        out.chunkAt = chunks;
    } else {
        const double half = l.penWidth / 2;
        const QRect whole = o.pieces.empty() ? QRect()
                                             : o.bounds
                                                      .adjusted(-half, -half, half, half)
                                                      .toAlignedRect()
                                                      .adjusted(-1, -1, 1, 1);
        if (whole.width() <= kMaxTileSide && whole.height() <= kMaxTileSide) {
            out.tile.offset = whole.topLeft();
            if (!whole.isEmpty())
                out.tile.image = PaintedTile(o, whole, l.pen.color(), l.Fill());
            out.done = true;
            return out;
        }
        out.tile.chunkedArea = whole;
        out.chunkAt = ChunksIn(whole, window);
    }
    out.chunks = PaintChunks(l, o, out.tile.chunkedArea, out.chunkAt);
    out.done = out.chunks.size() == out.chunkAt.size();
    return out;
}

// Keeps what was painted; the tile (or the entry of chunked letters).
Tile KeepPainted(TileCache &tiles, const QString &key, Painted &&painted)
{
    if (painted.tile.chunkedArea.isValid()) {
        for (size_t i = 0; i < painted.chunks.size(); ++i) {
            const QString chunkKey = ChunkKey(key, painted.chunkAt[i]);
            tiles.Insert(chunkKey, painted.chunks[i], CostOf(chunkKey, painted.chunks[i]));
        }
    }
    const Tile tile = painted.tile;
    tiles.Insert(key, std::move(painted.tile), CostOf(key, tile));
    return tile;
}

// Draws letters kept in chunks, painting the chunks window shows that are
// not kept yet; false when those are too big to paint.
bool DrawChunks(QPainter &p, TileCache &tiles, const QString &key, const QRect &area, const Letters &l,
                const TextFont &tf, QPoint anchor, const QRect &window)
{
    const std::vector<QPoint> shown = ChunksIn(area, window);
    std::vector<Tile> draw;
    std::vector<QPoint> missing;
    for (const QPoint &c : shown) {
        if (const Tile *kept = tiles.Find(ChunkKey(key, c)))
            draw.push_back(*kept);
        else
            missing.push_back(c);
    }
    if (!missing.empty()) {
        std::vector<Tile> painted = PaintChunks(l, LetterOutlines(l, tf), area, missing);
        if (painted.size() != missing.size())
            return false;
        for (size_t i = 0; i < painted.size(); ++i) {
            const QString chunkKey = ChunkKey(key, missing[i]);
            tiles.Insert(chunkKey, painted[i], CostOf(chunkKey, painted[i]));
            draw.push_back(std::move(painted[i]));
        }
    }
    for (const Tile &t : draw)
        if (!t.image.isNull())
            p.drawImage(anchor + t.offset, t.image);
    return true;
}

// Letters painted ahead on other threads for the DrawDecoratedText calls
// of this thread that come next.
QHash<QString, Painted> &Ahead()
{
    thread_local QHash<QString, Painted> ahead;
    return ahead;
}

std::atomic<int> g_threads{0};

int Threads()
{
    const int n = g_threads.load(std::memory_order_relaxed);
    return n > 0 ? n : std::max(1, QThread::idealThreadCount());
}

QThreadPool &Helpers()
{
    // Never destroyed: its idle threads end on their own, and at exit they
    // must not outlive the fonts they used.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setObjectName(QStringLiteral("DecoratedTextHelpers"));
        return p;
    }();
    return *pool;
}

} // namespace

struct DecoratedTextPrefetch::Batch
{
    struct Job
    {
        Letters letters;
        QRect window;
        QString key;
        // Letters kept in chunks: their area and the chunks to paint.
        QRect area;
        std::vector<QPoint> chunks;
        Painted painted;
    };
    std::vector<Job> jobs;
    std::atomic<size_t> next{0};
    QSemaphore helpersDone;
    int helpers = 0;

    void Work()
    {
        for (size_t i = next.fetch_add(1); i < jobs.size(); i = next.fetch_add(1)) {
            Job &job = jobs[i];
            const TextFont &tf = TextMetrics::TextFontFor(job.letters.font, job.letters.pixelsPerMm);
            job.painted = PaintLetters(job.letters, tf, job.window, job.area, job.chunks);
        }
    }
};

DecoratedTextPrefetch::DecoratedTextPrefetch() = default;

DecoratedTextPrefetch::~DecoratedTextPrefetch()
{
    Finish();
    Ahead().clear();
}

bool DecoratedTextPrefetch::Helps(const QPainter &p)
{
    return Threads() > 1 && CanUseTiles(p);
}

void DecoratedTextPrefetch::Start(QPainter &p, const DrawContext &ctx, const std::vector<DecoratedTextJob> &texts)
{
    Finish();
    const int threads = Threads();
    if (threads < 2 || texts.empty() || !CanUseTiles(p))
        return;
    auto batch = std::make_shared<Batch>();
    TileCache &tiles = Tiles();
    QSet<QString> keys;
    for (const DecoratedTextJob &t : texts) {
        if (t.text.isEmpty() || !t.font)
            continue;
        const TextFont &tf = TextMetrics::TextFontFor(*t.font, ctx.pixelsPerMm);
        Batch::Job job;
        job.letters = LettersOf(ctx.pixelsPerMm, *t.font, t.text, t.style, tf);
        job.key = TileKey(job.letters, tf);
        if (keys.contains(job.key))
            continue;
        job.window = WindowOf(p, t.anchor);
        if (const Tile *kept = tiles.Find(job.key)) {
            if (!kept->chunkedArea.isValid())
                continue;
            job.area = kept->chunkedArea;
            for (const QPoint &c : ChunksIn(job.area, job.window))
                if (!tiles.Find(ChunkKey(job.key, c)))
                    job.chunks.push_back(c);
            if (job.chunks.empty())
                continue;
        }
        keys.insert(job.key);
        batch->jobs.push_back(std::move(job));
    }
    if (batch->jobs.empty())
        return;
    batch->helpers = int(std::min<size_t>(size_t(threads - 1), batch->jobs.size()));
    for (int i = 0; i < batch->helpers; ++i)
        Helpers().start([batch] {
            batch->Work();
            batch->helpersDone.release();
        });
    m_batch = std::move(batch);
}

void DecoratedTextPrefetch::Finish()
{
    if (!m_batch)
        return;
    m_batch->Work();
    m_batch->helpersDone.acquire(m_batch->helpers);
    QHash<QString, Painted> &ahead = Ahead();
    ahead.clear();
    for (Batch::Job &job : m_batch->jobs)
        if (job.painted.done)
            ahead.insert(job.key, std::move(job.painted));
    m_batch.reset();
}

void SetDecoratedTextThreads(int threads)
{
    g_threads.store(std::max(0, threads), std::memory_order_relaxed);
}

void ForgetDecoratedTextTiles()
{
    Tiles().Clear();
    Glyphs().Clear();
    Areas().Clear();
    Ahead().clear();
}

void DrawDecoratedText(QPainter &p, const DrawContext &ctx, const CFontMenu &font, const QString &text,
                       QPoint anchor, const DecoratedStyle &style)
{
    if (text.isEmpty())
        return;
    const TextFont &tf = TextMetrics::TextFontFor(font, ctx.pixelsPerMm);
    const Letters letters = LettersOf(ctx.pixelsPerMm, font, text, style, tf);
    if (CanUseTiles(p)) {
        TileCache &tiles = Tiles();
        const QString key = TileKey(letters, tf);
        const QRect window = WindowOf(p, anchor);
        // Painted ahead (all of them, or chunks), else now.
        QHash<QString, Painted> &ahead = Ahead();
        const auto found = ahead.find(key);
        std::optional<Tile> tile;
        if (found != ahead.end()) {
            if (found->done)
                tile = KeepPainted(tiles, key, std::move(*found));
            ahead.erase(found);
        }
        if (!tile)
            if (const Tile *kept = tiles.Find(key))
                tile = *kept;
        if (!tile) {
            Painted painted = PaintLetters(letters, tf, window);
            if (painted.done)
                tile = KeepPainted(tiles, key, std::move(painted));
        }
        if (tile && !tile->chunkedArea.isValid()) {
            if (!tile->image.isNull())
                p.drawImage(anchor + tile->offset, tile->image);
            return;
        }
        if (tile && DrawChunks(p, tiles, key, tile->chunkedArea, letters, tf, anchor, window))
            return;
    }
    const QPainterPath path = Outline(tf, letters.text, letters.vertical, letters.penWidth, style);
    if (path.isEmpty())
        return;
    p.save();
    p.translate(anchor);
    Paint(p, path, letters.pen, letters.Fill());
    p.restore();
}
