#pragma once

#include "model/DbPoint.h"

#include <QPoint>
#include <QSize>

#include <optional>

class CEditorCommands;
class CTesmorView;
class QPainter;

// Magnification and scrolling of the drawing view: the zoom commands, the
// zoom gestures (dragging with the zoom tool or both buttons, a dragged
// range, clicks), the hand tool, the mouse wheel and the display toggles.
// The view calls the mouse hooks first and leaves the event to the tool when
// they return false.
namespace ViewZoom {

// Caps: dragging and ranges, and clicks (magnification and scroll range).
inline constexpr double kDragCap = 32.0;
inline constexpr int kDragPixelCap = 32000;
inline constexpr double kClickCap = 24.0;
inline constexpr int kClickPixelCap = 24000;
// The hand tool scrolls once the pointer has moved this far (|dx| + |dy|).
inline constexpr int kHandThreshold = 10;

// Zoom out: two thirds, never below 1.
double ZoomedOut(double zoom);
// zoom limited to cap, and to a scroll range of at most pixelCap pixels
// across baseWidth (whole magnifications then); never below 1.
double Capped(double zoom, double cap, int pixelCap, int baseWidth);
// The magnification of a drag zoom distance pixels long.
double DragZoom(double downZoom, double distance, int grip, int baseWidth);
// The magnification that fits a dragged range into the view, or nothing when
// the range is below grip on both axes.
std::optional<double> RangeZoom(QSize base, QPoint drag, double zoom, int grip, double cap, int pixelCap);
// Ctrl+wheel: a quarter more per notch (120 units), within the drag caps.
double WheelZoom(double zoom, int angleDelta, int baseWidth);

// Commands.
void ZoomOut(CTesmorView &view);
void FitAll(CTesmorView &view);
// Zooms by one step about client point at (numeric-pad +, or a click with
// zoomupold): one more (at most 24), the point to the centre; a drag from
// down larger than grip zooms to the range instead.
void ClickZoom(CTesmorView &view, QPoint down, QPoint at);

// Mouse hooks of the view; true when the event was the zoom's or hand tool's.
bool Press(CTesmorView &view, QPoint client);
bool Move(CTesmorView &view, QPoint client);
bool Release(CTesmorView &view, QPoint client);
// The dragged range while a range zoom is under way.
void PaintFeedback(const CTesmorView &view, QPainter &p);

// The zoom commands and display toggles of the view menu.
void RegisterCommands(CEditorCommands &commands, CTesmorView &view);

} // namespace ViewZoom
