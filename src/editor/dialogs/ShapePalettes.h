#pragma once

#include <functional>

class CPaletteSlots;
class CTesmorDoc;
class CTesmorView;
class SettingsStore;
class UiPrompter;

// Registers the shape palette (slot Shape, parameter: the style set) and the
// double-line palette (slot DoubleLine, parameter: its mode). styleChanged
// runs after every change of a style set (the property panel and the tool's
// preview follow).
class QWidget;

void RegisterShapePalettes(CPaletteSlots &palettes, CTesmorDoc &doc, CTesmorView &view, SettingsStore &store,
                           UiPrompter &prompter, std::function<void()> styleChanged);

// The shape palette as a modal dialog on one shape: it shows the shape's own
// style; OK applies the edited style to the shape (one undo step). True on OK.
bool EditShapeStyleModal(CTesmorDoc &doc, CTesmorView &view, SettingsStore &store, int lineId, QWidget *parent);

// The bulk line change of the selected shapes: the shape palette as a modal
// dialog on the first style set; OK gives every selected shape its line
// colour, line type and width (straight lines also the end form), one undo
// step. True on OK.
bool BulkChangeShapes(CTesmorDoc &doc, CTesmorView &view, SettingsStore &store, QWidget *parent);
