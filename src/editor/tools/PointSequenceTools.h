#pragma once

#include "editor/ToolController.h"

// Shapes made of a fixed sequence of clicks, each with its own prompt, where
// clicks that would make the shape degenerate are ignored and a right click
// takes back the last point: three-point arcs (mode 23), ellipses (24),
// elliptic arcs (25) and rounded rectangles (47, made into a part at once).
class PointSequenceTool : public ToolController
{
public:
    explicit PointSequenceTool(int mode) : m_mode(mode) {}

    void Press(CTesmorView &view, const ToolInput &in) override;
    bool RightPress(CTesmorView &view, const ToolInput &in) override;
    void PaintFeedback(CTesmorView &view, QPainter &p) override;

private:
    int ClicksNeeded() const;
    // The click is ignored at this stage.
    bool Ignored(const CTesmorView &view, const CDbPoint &p) const;
    void ShowPrompt(CTesmorView &view) const;
    void Finish(CTesmorView &view, const CDbPoint &last);

    int m_mode;
};
