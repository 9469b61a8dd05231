#include "geometry/TextMetrics.h"

#include "geometry/GeomHelpers.h"
#include "model/FontMenu.h"
#include "model/VokText.h"
#include "platform/FontMapping.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace TextMetrics {

namespace {

// Heights beyond this are not letters any more; they would only make the
// font engine render huge glyph caches.
constexpr int kMaxCell = 20000;
constexpr int kMaxSpacing = 100000;
// Caches are dropped when they grow past this (zooming through many sizes).
constexpr int kMaxCached = 4096;

int Clamped(double v, int lo, int hi)
{
    if (!(v == v))
        return lo;
    return int(std::trunc(std::clamp(v, double(lo), double(hi))));
}

QString &DefaultFace()
{
    static QString face = QStringLiteral("ＭＳ ゴシック");
    return face;
}

// Counts changes of the default face: fonts chosen before are stale.
int &FaceGeneration()
{
    static int generation = 0;
    return generation;
}

// Installed family for a face name, or an empty string when neither the
// name nor its mapping is installed.
QString InstalledFamily(const QString &faceName)
{
    thread_local QHash<QString, QString> cache;
    const auto found = cache.constFind(faceName);
    if (found != cache.constEnd())
        return *found;
    QString family = FontMapping::SubstituteFamily(faceName);
    if (family.isEmpty() || !QFontDatabase::hasFamily(family))
        family.clear();
    cache.insert(faceName, family);
    return family;
}

// The family a text's face name is drawn with, along the fallback chain.
QString ResolveFamily(const QString &faceName)
{
    for (const QString &candidate : {faceName, DefaultFace(), QStringLiteral("ＭＳ ゴシック")}) {
        const QString family = InstalledFamily(candidate);
        if (!family.isEmpty())
            return family;
    }
    return QString(); // Qt's default family
}

struct FontKey
{
    QString face;
    int weight, cell, spacing;
    bool italic, underline, strikeOut;
    bool operator==(const FontKey &) const = default;
};

struct FontKeyHash
{
    size_t operator()(const FontKey &k) const
    {
        return qHashMulti(0, k.face, k.weight, k.cell, k.spacing, k.italic, k.underline, k.strikeOut);
    }
};

// The Qt pixel size whose metrics height is the largest not above cell
// (the smallest size when even that is taller).
int PixelSizeFor(QFont font, int cell)
{
    auto heightAt = [&font](int px) {
        font.setPixelSize(px);
        return QFontMetrics(font).height();
    };
    // First guess from the font's proportions at a large size, then step.
    const double ratio = std::max(0.5, heightAt(100) / 100.0);
    int px = std::clamp(int(cell / ratio), 1, kMaxCell);
    while (px > 1 && heightAt(px) > cell)
        --px;
    while (px < kMaxCell && heightAt(px + 1) <= cell)
        ++px;
    return px;
}

const TextFont &Cached(const CFontMenu &f, int cell, int spacing)
{
    thread_local std::unordered_map<FontKey, std::unique_ptr<TextFont>, FontKeyHash> cache;
    thread_local int generation = 0;
    if (generation != FaceGeneration()) {
        cache.clear();
        generation = FaceGeneration();
    }
    const int weight = f.lfWeight <= 0 ? 400 : std::clamp(int(f.lfWeight), 1, 1000);
    const FontKey key{f.lfFaceName,   weight, std::clamp(cell, 2, kMaxCell), spacing,
                      f.lfItalic != 0, f.lfUnderline != 0, f.lfStrikeOut != 0};
    const auto found = cache.find(key);
    if (found != cache.end())
        return *found->second;
    if (cache.size() >= size_t(kMaxCached))
        cache.clear();

    const bool vertical = key.face.startsWith(QLatin1Char('@'));
    QFont font;
    const QString family = ResolveFamily(vertical ? key.face.mid(1) : key.face);
    if (!family.isEmpty())
        font.setFamily(family);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(key.italic);
    font.setUnderline(key.underline);
    font.setStrikeOut(key.strikeOut);
    font.setKerning(false); // the device writes letters at their own advances
    // Letter positions are set by whole pixels, as on the device.
    font.setHintingPreference(QFont::PreferFullHinting);

    // The pixel size depends only on the face, style and cell height.
    thread_local QHash<QString, int> sizes;
    const QString sizeKey = family + QLatin1Char('/') + QString::number(weight) + (key.italic ? u'i' : u'r') +
                            QString::number(key.cell);
    auto size = sizes.constFind(sizeKey);
    if (size == sizes.constEnd()) {
        if (sizes.size() >= kMaxCached)
            sizes.clear();
        size = sizes.insert(sizeKey, PixelSizeFor(font, key.cell));
    }
    font.setPixelSize(*size);
    QFont glyphFont = font;
    font.setLetterSpacing(QFont::AbsoluteSpacing, key.spacing);

    auto made = std::make_unique<TextFont>(TextFont{font, QFontMetrics(font), glyphFont, key.cell, key.spacing, vertical});
    return *cache.emplace(key, std::move(made)).first->second;
}

} // namespace

int CellHeightPx(double sizeMm, double pixelsPerMm)
{
    return std::max(2, Clamped(sizeMm * pixelsPerMm, 0, kMaxCell));
}

int MmPixels(double mm, double pixelsPerMm)
{
    return Clamped(mm * pixelsPerMm, -kMaxSpacing, kMaxSpacing);
}

int LetterSpacingPx(const CFontMenu &font, double pixelsPerMm)
{
    return MmPixels(font.m_kankaku, pixelsPerMm);
}

void SetDefaultTextFace(const QString &faceName)
{
    if (DefaultFace() == faceName)
        return;
    DefaultFace() = faceName;
    ++FaceGeneration();
}

const TextFont &TextFontFor(const CFontMenu &font, double pixelsPerMm)
{
    return Cached(font, CellHeightPx(font.m_size, pixelsPerMm), LetterSpacingPx(font, pixelsPerMm));
}

QFont FontFor(const CFontMenu &font, int cellHeightPx)
{
    QFont f = Cached(font, cellHeightPx, 0).glyphFont;
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

QStringList Lines(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text.split(QLatin1Char('\n'));
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    return plain.split(QLatin1Char('\n'));
}

int Cp932Bytes(QStringView line)
{
    // CP932 holds ASCII and the half-width katakana in one byte and every
    // other character it has in two; characters it lacks count two as well.
    int bytes = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t c = line.at(i).unicode();
        if (QChar::isLowSurrogate(c) && i > 0 && QChar::isHighSurrogate(line.at(i - 1).unicode()))
            continue;
        bytes += (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F)) ? 1 : 2;
    }
    return bytes;
}

int CharacterCount(QStringView line)
{
    int count = 0;
    for (qsizetype i = 0; i < line.size(); ++i)
        if (!(line.at(i).isLowSurrogate() && i > 0 && line.at(i - 1).isHighSurrogate()))
            ++count;
    return count;
}

double PrintExtentLength(QStringView line, int spacing, double textHeight)
{
    return std::max(1.0, (CharacterCount(line) - 1) * double(spacing) + Cp932Bytes(line) * textHeight * 0.5);
}

QSize TextBox(const CVokText &text, double pixelsPerMm)
{
    const TextFont &tf = TextFontFor(text.MTextFontMenu, pixelsPerMm);
    const QStringList lines = Lines(text.MTextstr);
    const QString *longest = &lines.first();
    int mostBytes = -1;
    for (const QString &line : lines) {
        const int bytes = Cp932Bytes(line);
        if (bytes > mostBytes) {
            mostBytes = bytes;
            longest = &line;
        }
    }
    const int width = std::max(1, tf.metrics.horizontalAdvance(*longest));
    const int lineHeight = tf.metrics.height() + MmPixels(text.MTextFontMenu.m_gyoukan, pixelsPerMm);
    const qint64 height = qint64(lineHeight) * qint64(lines.size());
    return QSize(width, int(std::clamp<qint64>(height, -(1 << 30), 1 << 30)));
}

void BoxCorners(QPoint anchor, int escapement, int w, int h, bool negateHeight, QPoint corners[4])
{
    const double a = escapement / 10.0;
    const double b = a + 270.0 < 360.0 ? a + 270.0 : a - 90.0;
    const double ra = a * Geom::kPi / 180.0, rb = b * Geom::kPi / 180.0;
    const double hh = negateHeight ? -double(h) : double(h);
    // Sums in doubles, so that far-off anchors cannot overflow.
    auto point = [](double x, double y) {
        return QPoint(Clamped(x, -2147483647, 2147483647), Clamped(y, -2147483647, 2147483647));
    };
    const double ax = anchor.x(), ay = anchor.y();
    const double c2x = ax + std::trunc(hh * std::cos(rb)), c2y = ay + std::trunc(-hh * std::sin(rb));
    const double ux = std::trunc(w * std::cos(ra)), uy = std::trunc(-w * std::sin(ra));
    corners[0] = anchor;
    corners[1] = point(c2x, c2y);
    corners[2] = point(c2x + ux, c2y + uy);
    corners[3] = point(ax + ux, ay + uy);
}

void TextCorners(const CVokText &text, QPoint anchor, double pixelsPerMm, QPoint corners[4])
{
    const QSize box = TextBox(text, pixelsPerMm);
    const int escapement = text.MTextFontMenu.lfEscapement;
    BoxCorners(anchor, escapement, box.width(), box.height(), text.MTextHuchiFlg != 0 && escapement == 2700, corners);
}

} // namespace TextMetrics
