/*
 * Builds and caches, per thread, the font of a substituted face and weight whose pixel size is the
 * largest that keeps the QFontMetrics height within the clamped cell height.
 */
#include "render/CellHeightFont.h"

#include "platform/FontMapping.h"

#include <QFontMetrics>
#include <QHash>

#include <algorithm>

namespace {

constexpr int kMaxCell = 10000;

int MetricsHeight(QFont &font, int pixelSize)
{
    font.setPixelSize(pixelSize);
    return QFontMetrics(font).height();
}

} // namespace

QFont CellHeightFont(const QString &faceName, int cellHeight, int weight)
{
    const int cell = std::clamp(cellHeight, 1, kMaxCell);
    thread_local QHash<QString, QFont> cache;
    const QString key = faceName + QLatin1Char('/') + QString::number(cell) + QLatin1Char('/') + QString::number(weight);
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;

    QFont font(FontMapping::SubstituteFamily(faceName));
    font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    // The metrics height grows with the pixel size: search for the largest
    // size that still fits the cell.
    int lo = 1, hi = cell;
    while (lo < hi) {
        // Rounding mid up keeps the search moving when lo and hi differ by one: with lo 3 and hi
        // 4, mid is 4, not 3. If even size 1 is too tall for the cell, lo stays 1.
        const int mid = lo + (hi - lo + 1) / 2;
        if (MetricsHeight(font, mid) <= cell)
            lo = mid;
        else
            hi = mid - 1;
    }
    font.setPixelSize(lo);
    // Past 256 entries the whole cache is dropped rather than trimmed, which bounds its memory.
    if (cache.size() > 256)
        cache.clear();
    cache.insert(key, font);
    return font;
}
