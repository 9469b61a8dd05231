#pragma once

#include "editor/ToolController.h"

#include <functional>
#include <optional>

class UiPrompter;

// The enclosed-contents tools (modes 30 move, 31 copy, 32 flip, 33 rotate,
// 34 delete): two clicks span a rectangle, then the move and copy tools take
// a base and a destination point, flip and delete ask first, rotate asks for
// the angle. Each change is one undo step. The copy tool keeps its range and
// base, so every further click makes one more copy.
class RegionTool : public ToolController
{
public:
    RegionTool(int mode, UiPrompter &prompter);

    void Press(CTesmorView &view, const ToolInput &in) override;
    bool RightPress(CTesmorView &view, const ToolInput &in) override;
    void PaintFeedback(CTesmorView &view, QPainter &p) override;

    // The rotate dialog; nothing when cancelled. Replaced by tests.
    std::function<std::optional<int>()> AskAngle;

private:
    void SecondCorner(CTesmorView &view);
    void Finish(CTesmorView &view, bool backToSelect);
    void Prompt(CTesmorView &view) const;

    int m_mode;
    UiPrompter &m_prompter;
};
