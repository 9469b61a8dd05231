#pragma once

#include "render/DrawContext.h"
#include "render/RenderConfig.h"

#include <QString>

#include <vector>

class QPainter;
class CGrid;

// Where grid lines or scale marks fall along one axis: device offsets from
// the paper centre (0 to half) with the index of the line each belongs to.
// Lines closer than a pixel share their pixel, which keeps the last line
// drawn there (the first one of five on it, if any), so a dense grid costs
// no more than one line per pixel.
struct GridStep {
    int offset;
    long long index;
};
std::vector<GridStep> GridSteps(double spacingPx, int half);

// The text of the scale mark at line index: the distance in metres (label
// type 0) or the count of lines (type 1).
QString GridLabel(const CGrid &grid, long long index, bool rows);

// The grid of the screen, drawn before the drawing: lines at the grid's
// spacing in map metres across the paper rectangle, the two axes through the
// paper centre and, when the grid has scale marks, ticks and labels along
// the paper's left and top edges. Only the screen pass of a visible grid
// draws anything: a grid is never printed or exported.
void DrawGrid(QPainter &p, const DrawContext &ctx, const CGrid &grid, const DeviceRect &paper,
              const RenderConfig &cfg);
