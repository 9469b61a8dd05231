#pragma once

#include "model/DbPoint.h"

#include <QPoint>

class QPainter;
class CTesmorView;

// One mouse message as a tool sees it: the client point (after snapping and
// locking), the drawing point and the key flags (left 1, right 2, shift 4,
// control 8); for mouse moves also the pointer's own client point, before
// snapping (free-hand drawing follows it).
struct ToolInput
{
    QPoint client;
    CDbPoint paper;
    int keyFlags = 0;
    QPoint rawClient = QPoint();
};

// The behaviour of one tool family. The view turns Qt events into these
// calls for the controller of the current ToolMode; every handler may use
// the view's interaction state and the document. After a handler the view
// redraws only the selection marks (and, at the end of a drag of the
// selection, the selection's layers): a handler that changes objects says so
// itself with CTesmorView::DrawingChanged (with the layer pairs touched when
// it knows them).
class ToolController
{
public:
    virtual ~ToolController() = default;

    // Left button down, after the view's common steps.
    virtual void Press(CTesmorView &view, const ToolInput &in) = 0;
    // Mouse move (button held or not).
    virtual void Move(CTesmorView &, const ToolInput &) {}
    // Left button up.
    virtual void Release(CTesmorView &, const ToolInput &) {}
    virtual void DoubleClick(CTesmorView &, const ToolInput &) {}
    // Right button down; true when the tool stays active.
    virtual bool RightPress(CTesmorView &, const ToolInput &) { return true; }
    // Feedback drawn over the cached drawing on every paint.
    virtual void PaintFeedback(CTesmorView &, QPainter &) {}
};
