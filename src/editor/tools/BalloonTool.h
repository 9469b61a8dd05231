#pragma once

#include "editor/ToolController.h"
#include "geometry/ShapeBuilders.h"

class CPaletteSlots;

// The balloon tool (mode 48): two clicks give the box (a second click on the
// first point is ignored), the third the pointer's tip; the balloon is made
// of the balloon palette's form and the shape style set 1 as one polygon,
// turned into a part at once. The tool stays.
class BalloonTool : public ToolController
{
public:
    void Press(CTesmorView &view, const ToolInput &in) override;
    void PaintFeedback(CTesmorView &view, QPainter &p) override;
    bool RightPress(CTesmorView &view, const ToolInput &in) override;

    Shapes::BalloonForm Form;

private:
    void prompt(CTesmorView &view) const;
};

// Gives the view the balloon tool and the palette slot its palette.
void RegisterBalloonTool(CTesmorView &view, CPaletteSlots &palettes);
