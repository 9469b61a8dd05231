#pragma once

#include <QString>

class CVokUnit;
class UiPrompter;

// The underlay and background layer, layer 0 of layer group 0, is drawn
// before every other layer and holds only the underlay: its images and at
// most one shape (the background that the underlay tool makes).
namespace Underlay
{

constexpr int Group = 0;
constexpr int Layer = 0;

// Whether the layer holds map drawing besides the underlay: any linear
// object, part, text or more than one shape.
bool LayerHoldsMap(const CVokUnit &unit);

// Says why an underlay cannot be set and returns false when the layer holds
// map drawing; true when the underlay may be set.
bool MaySetUnderlay(const CVokUnit &unit, UiPrompter &prompter);

QString RefusalText();

} // namespace Underlay
