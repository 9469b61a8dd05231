#pragma once

#include "editor/ToolController.h"

// Straight lines and arrows (mode 6), rectangles (7), circles (9) and arcs,
// sectors and chords (10): shapes of a fixed number of clicks that go
// through the view's common click path. The click that completes the shape
// empties the points whether or not a shape could be made of them (two equal
// points make nothing); a right click drops every point.
class ClickShapeTool : public ToolController
{
public:
    explicit ClickShapeTool(int mode) : m_mode(mode) {}

    void Press(CTesmorView &view, const ToolInput &in) override;
    void PaintFeedback(CTesmorView &view, QPainter &p) override;

private:
    // The clicks the shape takes.
    int ClicksNeeded() const { return m_mode == 10 ? 3 : 2; }

    int m_mode;
};
