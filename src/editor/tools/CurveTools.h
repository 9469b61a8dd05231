#pragma once

#include "editor/ToolController.h"

#include <QPoint>

// Spline (mode 26) and Bezier (27) curves: click points, double-click to end
// once more than two are set; the click that arrives with 35 points ends the
// curve too. The prompt counts the points set before each click.
class ClickedCurveTool : public ToolController
{
public:
    explicit ClickedCurveTool(int mode) : m_mode(mode) {}

    void Press(CTesmorView &view, const ToolInput &in) override;
    void DoubleClick(CTesmorView &view, const ToolInput &in) override;
    void PaintFeedback(CTesmorView &view, QPainter &p) override;

private:
    void Finish(CTesmorView &view, const ToolInput &in, bool appendClick);

    int m_mode;
};

// Free-hand curves (mode 46): press, drag, release. A point is taken when
// the pointer has moved the grip tolerance on either axis since the last
// one; the release (or passing 200 points) makes the curve of more than two
// points. A right click drops the points and ends the tool.
class FreeCurveTool : public ToolController
{
public:
    void Press(CTesmorView &view, const ToolInput &in) override;
    void Move(CTesmorView &view, const ToolInput &in) override;
    void Release(CTesmorView &view, const ToolInput &in) override;
    bool RightPress(CTesmorView &view, const ToolInput &in) override;
    void PaintFeedback(CTesmorView &view, QPainter &p) override;

private:
    void Finish(CTesmorView &view, const ToolInput &in);

    QPoint m_lastClient;
    bool m_drawing = false;
};
