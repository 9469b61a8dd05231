#pragma once

#include "editor/ToolController.h"

// Tool mode 0: click, additive click, double-click through stacks, rubber
// band, and dragging the selection. While a drag is under way the drawing
// without the selection is cached and only the selection is drawn per move;
// the document changes once, on release.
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
    bool m_pressedOnSelection = false;
};
