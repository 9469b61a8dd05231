#pragma once

#include <functional>

class CPaletteSlots;
class CTesmorDoc;
class CTesmorView;
class QWidget;
class SettingsStore;

// The palettes of the road, railway and river tools and of the bridge tool:
// their changes go at once into the presets of the plot settings (and the
// user's settings); styleChanged refreshes the property display.
void RegisterLinearPalettes(CPaletteSlots &palettes, CTesmorDoc &doc, CTesmorView &view, SettingsStore &store,
                            std::function<void()> styleChanged);

// The property dialog of one linear object; on OK its fields change as one
// undo step. True on OK.
bool EditLinearObjectModal(CTesmorDoc &doc, CTesmorView &view, int objId, QWidget *parent);

// The bulk change of the selected objects of a kind (0 road, 1 railway,
// 2 river): with one object selected its own dialog opens instead. True on OK.
bool BulkChangeLinear(CTesmorDoc &doc, CTesmorView &view, int kind, QWidget *parent);

// Drawing with the selected object's properties: the one selected road,
// railway or river gives its style to the presets of its kind, and that
// kind's tool starts in the object's drawing mode. False when the selection
// is not one linear object.
bool DrawLikeSelectedLinear(CTesmorDoc &doc, CTesmorView &view, SettingsStore &store, CPaletteSlots &palettes);
