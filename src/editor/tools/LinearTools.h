#pragma once

#include "editor/ToolController.h"
#include "geometry/LineObjEdit.h"
#include "model/LineObj.h"

#include <QPoint>

#include <optional>

class CTesmorView;
class UiPrompter;

// The road, railway and river tools (modes 1, 2, 3): the centre line is
// entered as the view's RoadDrawMode says (0 straight by two clicks, 1 arc by
// start, end and touch point, 2 zigzag ended by a double-click with optional
// rounded corners, 4 free-hand by a drag, 5 closed area closed on its first
// vertex). Every finished object is one undo step, styled from the kind's
// presets, on the edit layer and selected; the tool stays.
class LinearObjectTool : public ToolController
{
public:
    explicit LinearObjectTool(int kind) : m_kind(kind) {}

    void Press(CTesmorView &view, const ToolInput &in) override;
    void Move(CTesmorView &view, const ToolInput &in) override;
    void Release(CTesmorView &view, const ToolInput &in) override;
    void DoubleClick(CTesmorView &view, const ToolInput &in) override;
    bool RightPress(CTesmorView &view, const ToolInput &in) override;
    void PaintFeedback(CTesmorView &view, QPainter &p) override;

    // The prompt of a drawing mode.
    static const char *ModePrompt(int roadDrawMode);

private:
    void FinishFreehand(CTesmorView &view, const CDbPoint &current);

    int m_kind;
    bool m_drawing = false;
    QPoint m_lastClient;
};

// Bridges and tunnels (mode 5): two clicks on one road, railway or river
// place a bridge or tunnel between them as one part.
class BridgeTool : public ToolController
{
public:
    void Press(CTesmorView &view, const ToolInput &in) override;
    bool RightPress(CTesmorView &view, const ToolInput &in) override;
    void PaintFeedback(CTesmorView &view, QPainter &p) override;

private:
    int m_objId = 0;
};

// Cutting (mode 43): every click cuts the object under it; the cut points
// are marked until a right click ends the tool.
class CutTool : public ToolController
{
public:
    void Press(CTesmorView &view, const ToolInput &in) override;
    bool RightPress(CTesmorView &view, const ToolInput &in) override;
    void PaintFeedback(CTesmorView &view, QPainter &p) override;
};

// Joining (mode 50): the first click chooses an object and its end, the
// second the object to append; success returns to the select tool.
class JoinTool : public ToolController
{
public:
    explicit JoinTool(UiPrompter &prompter) : m_prompter(prompter) {}

    void Press(CTesmorView &view, const ToolInput &in) override;
    bool RightPress(CTesmorView &view, const ToolInput &in) override;

private:
    UiPrompter &m_prompter;
    LineObjEdit::JoinStart m_first;
};

// Registers the controllers of modes 1, 2, 3, 5, 43 and 50.
void RegisterLinearTools(CTesmorView &view, UiPrompter &prompter);

// Adds a finished linear object as one undo step (snapshot, number, edit
// layer redraw, selection); returns its number, or 0 when nothing was added.
int AddLineObj(CTesmorView &view, std::optional<CLineObj> obj);
