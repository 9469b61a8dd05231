#pragma once

#include <QString>

#include <optional>
#include <span>

class CVokUnit;

// An entry of the map-size list: its label and the PlotScale it sets
// (0 for the last entry, which asks for any scale).
struct MapSizeEntry {
    const char *label; // translated in context "MapSize"
    int scale;
};

// The ten entries of the map-size list, "最小" (100) to "最大の大きさ" (1),
// then "縮尺設定...".
std::span<const MapSizeEntry> MapSizeEntries();
inline constexpr int kCustomScaleEntry = 9;
// The entry that shows a scale: the one with that value, else the last one.
int MapSizeIndexOf(int plotScale);
// A typed scale: a whole number 1 to 9999, else nothing.
std::optional<int> ParseScale(const QString &text);
// Rescales every text of the unit by factor: font height (truncated to a
// whole number), character height, letter and line spacing.
void RescaleTexts(CVokUnit &unit, double factor);
