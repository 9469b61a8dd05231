#include "geometry/TextMetrics.h"

#include "geometry/GeomHelpers.h"
#include "model/VokText.h"
#include "platform/FontMapping.h"
#include "platform/TextCodec.h"

#include <QFontMetrics>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace TextMetrics {

namespace {

struct FontKey
{
    QString family;
    int weight;
    bool italic;
    int cell;
    bool operator==(const FontKey &) const = default;
};

size_t qHash(const FontKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.family, k.weight, k.italic, k.cell);
}

QFont baseFont(const CFontMenu &font)
{
    QString face = font.lfFaceName;
    if (face.startsWith(QLatin1Char('@')))
        face.remove(0, 1); // vertical faces use the same glyphs
    QFont f(FontMapping::SubstituteFamily(face));
    f.setWeight(QFont::Weight(std::clamp(int(font.lfWeight == 0 ? 400 : font.lfWeight), 1, 1000)));
    f.setItalic(font.lfItalic != 0);
    f.setUnderline(font.lfUnderline != 0);
    f.setStrikeOut(font.lfStrikeOut != 0);
    f.setKerning(false);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// The pixel size whose QFontMetrics::height() is the cell height.
int pixelSizeFor(const QFont &base, int cell)
{
    thread_local QHash<FontKey, int> cache;
    const FontKey key{base.family(), base.weight(), base.italic(), cell};
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    QFont f = base;
    f.setPixelSize(std::max(1, cell));
    const int h = QFontMetrics(f).height();
    int size = h > 0 ? std::max(1, int(std::lround(double(cell) * cell / h))) : cell;
    // Step to the largest size whose line height does not pass the cell.
    for (int guard = 0; guard < 64; ++guard) {
        f.setPixelSize(size);
        const int height = QFontMetrics(f).height();
        if (height > cell && size > 1) {
            --size;
            continue;
        }
        f.setPixelSize(size + 1);
        if (QFontMetrics(f).height() <= cell) {
            ++size;
            continue;
        }
        break;
    }
    cache.insert(key, size);
    return size;
}

} // namespace

int CellHeightPx(double sizeMm, double pixelsPerMm)
{
    const double v = sizeMm * pixelsPerMm;
    if (!(v == v) || v < 2.0)
        return 2;
    return v > 100000.0 ? 100000 : int(std::trunc(v));
}

QFont FontFor(const CFontMenu &font, int cellHeightPx)
{
    QFont f = baseFont(font);
    f.setPixelSize(pixelSizeFor(f, std::max(2, cellHeightPx)));
    return f;
}

int LetterSpacingPx(const CFontMenu &font, double pixelsPerMm)
{
    const double v = pixelsPerMm * font.m_kankaku;
    return (v == v && std::fabs(v) < 100000.0) ? int(std::trunc(v)) : 0;
}

QStringList Lines(const QString &text)
{
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    return plain.split(QLatin1Char('\n'));
}

QSize TextBox(const CVokText &text, double pixelsPerMm)
{
    const CFontMenu &fm = text.MTextFontMenu;
    const QFont font = FontFor(fm, CellHeightPx(fm.m_size, pixelsPerMm));
    const QFontMetrics metrics(font);
    const QStringList lines = Lines(text.MTextstr);
    const int spacing = LetterSpacingPx(fm, pixelsPerMm);
    // The longest line is the one with the most bytes.
    qsizetype longest = 0, bytes = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype b = TextCodec::cp932Length(lines[i]);
        if (b > bytes) {
            bytes = b;
            longest = i;
        }
    }
    const QString &line = lines[longest];
    int width = metrics.horizontalAdvance(line) + spacing * int(line.size());
    if (width <= 0)
        width = 1;
    const double gap = fm.m_gyoukan * pixelsPerMm;
    const int lineHeight = metrics.height() + ((gap == gap && std::fabs(gap) < 100000.0) ? int(std::trunc(gap)) : 0);
    return QSize(width, int(lines.size()) * lineHeight);
}

void TextCorners(const CVokText &text, QPoint anchor, double pixelsPerMm, QPoint corners[4])
{
    const QSize box = TextBox(text, pixelsPerMm);
    const int esc = text.MTextFontMenu.lfEscapement;
    const double a = esc / 10.0;
    double b = a + 270.0;
    if (b >= 360.0)
        b = a - 90.0;
    const double ra = a * Geom::kPi / 180.0, rb = b * Geom::kPi / 180.0;
    const double ux = std::cos(ra), uy = -std::sin(ra);
    const double nx = std::cos(rb), ny = -std::sin(rb);
    const double w = box.width();
    double h = box.height();
    if (text.MTextHuchiFlg != 0 && esc == 2700)
        h = -h;
    auto at = [&](double x, double y) { return QPoint(int(std::trunc(x)), int(std::trunc(y))); };
    corners[0] = anchor;
    corners[1] = at(anchor.x() + h * nx, anchor.y() + h * ny);
    corners[2] = at(corners[1].x() + w * ux, corners[1].y() + w * uy);
    corners[3] = at(anchor.x() + w * ux, anchor.y() + w * uy);
}

} // namespace TextMetrics
