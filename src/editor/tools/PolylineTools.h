#pragma once

#include "editor/ToolController.h"

#include "model/DbPoint.h"

#include <vector>

// Tools that collect vertices click by click: polygons (mode 8, closed by a
// click on the first vertex once three are set), continuous lines (44),
// double lines (45) and double-line polygons (42), ended by a double-click.
// With "アール作成" on and two points set, a click bends the last leg into
// the arc through it instead of adding a vertex. A right click steps back
// one point and switches the rounding off.
class PolylineTool : public ToolController
{
public:
    explicit PolylineTool(int mode) : m_mode(mode) {}

    void Press(CTesmorView &view, const ToolInput &in) override;
    void DoubleClick(CTesmorView &view, const ToolInput &in) override;
    bool RightPress(CTesmorView &view, const ToolInput &in) override;
    void PaintFeedback(CTesmorView &view, QPainter &p) override;

    // The collected points with the last leg bent through third (as the
    // rounding click would make it); false when no arc runs through them.
    static bool BendLastLeg(std::vector<CDbPoint> &pts, const CDbPoint &third, int divisions);

private:
    void Finish(CTesmorView &view);

    int m_mode;
};

// Smooth polygons (mode 40): a closed smooth loop through the clicked
// points, closed by a click on the first point once four are set, or by any
// click once 35 are set. The prompt counts the points.
class SmoothPolygonTool : public ToolController
{
public:
    void Press(CTesmorView &view, const ToolInput &in) override;
    bool RightPress(CTesmorView &view, const ToolInput &in) override;
    void PaintFeedback(CTesmorView &view, QPainter &p) override;
};
