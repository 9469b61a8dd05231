#pragma once

#include <QRect>
#include <QSize>

class SettingsStore;

// Where the main window opens and how its rectangle is remembered
// (section QV_T_LAYOUTSIZE: left, right, top, bottom, right and bottom
// exclusive).
namespace MainWindowPlacement
{

// The rectangle to open the window at. Missing values fall back to the work
// area less a twentieth on each side; a window wider or taller than the work
// area spans its full width or height. A stored rectangle that is empty or
// lies wholly outside the work area is replaced by the first-run one.
QRect Load(const SettingsStore &store, const QRect &workArea, const QSize &screenSize);

// Writes the normal (not maximized) window rectangle.
void Save(SettingsStore &store, const QRect &rect);

} // namespace MainWindowPlacement
