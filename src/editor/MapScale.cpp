/*
 * Provides the map-size list and its helpers. MapSizeIndexOf finds the list entry for a PlotScale,
 * ParseScale checks a typed scale, and RescaleTexts multiplies each text's font measures by one
 * factor.
 */
#include "editor/MapScale.h"

#include "model/VokUnit.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

const MapSizeEntry kEntries[] = {
    {QT_TRANSLATE_NOOP("MapSize", "最小"), 100},       {QT_TRANSLATE_NOOP("MapSize", "かなり小さめ"), 50},
    {QT_TRANSLATE_NOOP("MapSize", "小さめ"), 30},      {QT_TRANSLATE_NOOP("MapSize", "やや小さめ"), 15},
    {QT_TRANSLATE_NOOP("MapSize", "標準"), 10},        {QT_TRANSLATE_NOOP("MapSize", "やや大きめ"), 8},
    {QT_TRANSLATE_NOOP("MapSize", "大きめ"), 5},       {QT_TRANSLATE_NOOP("MapSize", "かなり大きめ"), 3},
    {QT_TRANSLATE_NOOP("MapSize", "最大の大きさ"), 1}, {QT_TRANSLATE_NOOP("MapSize", "縮尺設定..."), 0},
};

// Non-finite values give 0. Others are clamped to the int32 range before truncation toward zero,
// so the cast cannot overflow; 12.9 gives 12 and -12.9 gives -12.
int32_t truncHeight(double v)
{
    if (!std::isfinite(v))
        return 0;
    const double lim = double(std::numeric_limits<int32_t>::max());
    return int32_t(std::trunc(std::clamp(v, -lim, lim)));
}

} // namespace

std::span<const MapSizeEntry> MapSizeEntries()
{
    return kEntries;
}

int MapSizeIndexOf(int plotScale)
{
    // Only the nine fixed entries are searched, so a scale of 7, or 0, maps to kCustomScaleEntry.
    for (int i = 0; i < kCustomScaleEntry; ++i)
        if (kEntries[i].scale == plotScale)
            return i;
    return kCustomScaleEntry;
}

std::optional<int> ParseScale(const QString &text)
{
    bool ok = false;
    // Surrounding spaces are trimmed first, so " 25 " is accepted as 25.
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < 1 || v > 9999)
        return std::nullopt;
    return v;
}

void RescaleTexts(CVokUnit &unit, double factor)
{
    for (CVokText &t : unit.texts) {
        CFontMenu &f = t.MTextFontMenu;
        f.lfHeight = truncHeight(f.lfHeight * factor);
        f.m_size *= factor;
        f.m_kankaku *= factor;
        f.m_gyoukan *= factor;
    }
}
