#pragma once

#include "editor/ToolController.h"
#include "model/VokLine.h"

#include <QString>

#include <optional>
#include <vector>

class CTesmorView;
class QPainter;

// What the shape tools share: adding what they made, prompts, the quick
// hit test of the closing click and the rubber-band previews.
namespace ShapeTool {

// Adds finished shapes as one undoable step: the undo snapshot, new numbers,
// the selection made of them, the redraw of their layers and the tool
// display. Nothing (and no snapshot) when the list is empty; returns the new
// numbers.
std::vector<int> AddShapes(CTesmorView &view, std::vector<CVokLine> shapes);
std::vector<int> AddShape(CTesmorView &view, std::optional<CVokLine> shape);

// A prompt of the shape tools in the status bar.
void Prompt(CTesmorView &view, const char *text);
// A prompt with the count of collected points ("... %d/35").
void CountPrompt(CTesmorView &view, const char *text, int count);

// Starts a tool's shape: the previous selection is dropped at its first point.
void FirstPoint(CTesmorView &view, const ToolInput &in);
// Appends a point and makes it the anchor and the cursor point.
void AppendPoint(CTesmorView &view, const ToolInput &in);

// The client point of the first collected point lies strictly within the
// pick tolerance of the click on both axes.
bool NearFirstPoint(const CTesmorView &view, QPoint client);

// Draws the preview of a shape with its own style; only rectangles and
// circles keep their fill.
void PaintShapePreview(CTesmorView &view, QPainter &p, const std::optional<CVokLine> &shape);
// The straight polyline through the points in a one-pixel red pen.
void PaintGuide(CTesmorView &view, QPainter &p, const std::vector<CDbPoint> &pts);

// The collected points and the cursor.
std::vector<CDbPoint> PointsToCursor(const CTesmorView &view);

// One mouse move of a free-hand drag (left button held): the unsnapped
// pointer becomes a new point once it is the grip size away from the last
// one on an axis. Full: the points reached their limit, the stroke ends.
enum class FreehandStep { Ignored, Added, Full };
FreehandStep SampleFreehand(CTesmorView &view, const ToolInput &in, QPoint &lastClient);

} // namespace ShapeTool
