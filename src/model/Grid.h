#pragma once

#include "platform/DefFile.h"

class SettingsStore;

// The document's grid: spacing in metres of the map, snapping and ruler marks.
// Visibility and snapping come from the user's settings only; a document
// stores the spacings and the marks (block "Grid").
class CGrid : public CDefFile
{
public:
    static constexpr int DefaultSpacing = 100;

    int GridVisible = 0;
    int GridW = DefaultSpacing; // horizontal spacing, metres; always > 0
    int GridD = DefaultSpacing; // vertical spacing, metres; always > 0
    int GridKyutyaku = 0;       // snap to the grid; never on while the grid is hidden
    int GridMemori = 1;         // ruler marks
    int GridMemoriType = 0;     // 0 labelled with the real distance, 1 with the count of marks

    // A new document's grid: the saved settings once they have been written
    // (registset), else the first-run values.
    void LoadDefaults(const SettingsStore &store);
    void SaveToRegistry(SettingsStore &store) const;

    int Write(Archive &ar, const char *name) const;
    int OnReadData(QByteArrayView key, QByteArrayView value) override;

    bool operator==(const CGrid &) const = default;

    // A spacing that the grid can be drawn with: a stored 0 or negative
    // spacing becomes the default.
    static int ValidSpacing(int spacing) { return spacing > 0 ? spacing : DefaultSpacing; }
};
