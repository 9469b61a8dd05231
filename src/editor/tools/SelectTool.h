#pragma once

#include "editor/ToolController.h"

// Tool mode 0: click, additive click, double-click through stacks, rubber
// band, and dragging the selection or a grabbed handle of the one selected
// object. A press on a selection takes the undo snapshot; every mouse move of
// the drag rebuilds the dragged objects from it, so a drag is one undo step.
// While a drag is under way the drawing without the selection is cached and
// only the selection is drawn per move.
class SelectTool : public ToolController
{
public:
    void Press(CTesmorView &view, const ToolInput &in) override;
    void Move(CTesmorView &view, const ToolInput &in) override;
    void Release(CTesmorView &view, const ToolInput &in) override;
    void DoubleClick(CTesmorView &view, const ToolInput &in) override;
    bool RightPress(CTesmorView &view, const ToolInput &in) override;
    void PaintFeedback(CTesmorView &view, QPainter &p) override;

private:
    // Rebuilds the dragged objects for the cursor's offset from the press.
    void ApplyDrag(CTesmorView &view);

    bool m_pressedOnSelection = false;
};
