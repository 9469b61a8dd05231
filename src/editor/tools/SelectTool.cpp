/*
 * Handles selection for tool mode 0: a press picks or grabs, a move drags the selection, and a
 * release either ends the drag or applies a rubber-band selection. State is split between
 * m_pressedOnSelection, which records whether the press hit something, and view flags such as
 * ButtonDown and DraggingSelection. Each drag step rebuilds the objects from the view's drag
 * snapshot with the total offset since the press, so the moves never accumulate.
 */
#include "editor/tools/SelectTool.h"

#include "editor/TesmorView.h"
#include "geometry/HitTest.h"
#include "geometry/Transforms.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

#include <QPainter>

#include <cmath>

void SelectTool::Press(CTesmorView &view, const ToolInput &in)
{
    CTesmorDoc &doc = view.Document();
    view.ClickPoints.clear();
    const DrawContext &ctx = view.Context();
    const HitTest::Tolerances tol = view.Tolerances();
    // Hitting the current selection first lets a press on it or its handles keep it; otherwise the
    // point selects anew, and the same call with true serves the double-click.
    if (!HitTest::HitTestSelection(doc.Unit(), doc.Selection(), in.paper, ctx, in.keyFlags, tol))
        HitTest::SelectAtPoint(doc.Unit(), doc.Selection(), doc.PlotInfo(), in.paper, ctx, in.keyFlags, false, tol);
    // Handles are dragged only with stretching and rotating switched on.
    if (!view.StretchMode())
        doc.Selection().DragMode = doc.Selection().DragIndex = 0;
    // Taken after the hit test, so it records whether anything is selected now, not before the
    // press.
    m_pressedOnSelection = !doc.Selection().IsEmpty();
    if (m_pressedOnSelection)
        view.PushUndoSnapshot(); // the state before a possible drag
}

void SelectTool::Move(CTesmorView &view, const ToolInput &)
{
    if (!view.ButtonDown || !m_pressedOnSelection)
        return;
    if (!view.DraggingSelection) {
        // A press without movement starts no drag, so a plain click changes nothing.
        if (view.CursorClient == view.AnchorClient)
            return;
        view.DraggingSelection = true;
        // The drawing without the selection, once per drag: only the layers
        // of the selection are drawn again.
        view.RefreshLayers(SpanOfSelection(view.Document().Unit(), view.Document().Selection()));
    }
    ApplyDrag(view);
}

void SelectTool::ApplyDrag(CTesmorView &view)
{
    // Without a snapshot there is nothing to rebuild from, and the drag does nothing.
    CVokUnit *snapshot = view.DragSnapshot();
    if (!snapshot)
        return;
    CTesmorDoc &doc = view.Document();
    const DrawContext &ctx = view.Context();
    // The client-pixel shift is passed alongside the paper offset; its x part and the full shift
    // feed the object and image drags.
    const QPoint shift = ctx.Map(view.CursorPoint) - ctx.Map(view.AnchorPoint);
    Transforms::DragOptions options;
    options.stretch = view.StretchMode();
    // With no settings store, aspect keeping defaults to on.
    options.keepAspect = !view.Settings() || view.Settings()->Read(SettingsKeys::Utility::app_strecheven) != 0;
    Transforms::DragSelection(doc.Unit(), doc.Selection(), view.CursorPoint.x - view.AnchorPoint.x,
                              view.CursorPoint.y - view.AnchorPoint.y, *snapshot, ctx, shift.x(), options);
    // The fallback of 1 avoids dividing by zero; images move by the pixel shift divided by
    // pixelsPerMm, truncated toward zero: 25 px at 4 gives 6, -25 gives -6.
    const double ppm = ctx.pixelsPerMm > 0 ? ctx.pixelsPerMm : 1.0;
    Transforms::DragImages(doc.Unit(), doc.Selection(), int(std::trunc(shift.x() / ppm)),
                           int(std::trunc(shift.y() / ppm)), *snapshot, options.stretch);
}

void SelectTool::Release(CTesmorView &view, const ToolInput &)
{
    CTesmorDoc &doc = view.Document();
    if (view.DraggingSelection) {
        // The last step uses the release position, so the result matches where the button was let
        // go.
        ApplyDrag(view);
        view.DraggingSelection = false;
        // A drag that ends where it started leaves the document unmodified.
        if (view.CursorPoint != view.AnchorPoint)
            doc.SetModified(true);
    } else if (!view.PlacingPart && doc.Selection().IsEmpty()) {
        // Rubber-band selection happens only when the press selected nothing, the same condition
        // PaintFeedback uses to draw the band.
        HitTest::SelectInRect(doc.Unit(), doc.Selection(), doc.PlotInfo(), view.AnchorPoint, view.CursorPoint);
    }
    m_pressedOnSelection = false;
}

void SelectTool::DoubleClick(CTesmorView &view, const ToolInput &in)
{
    CTesmorDoc &doc = view.Document();
    view.ClickPoints.clear();
    HitTest::SelectAtPoint(doc.Unit(), doc.Selection(), doc.PlotInfo(), in.paper, view.Context(), in.keyFlags, true,
                           view.Tolerances());
}

bool SelectTool::RightPress(CTesmorView &view, const ToolInput &)
{
    view.ClickPoints.clear();
    return true;
}

void SelectTool::PaintFeedback(CTesmorView &view, QPainter &p)
{
    // Mirrors Release: the band shows only while the button is held over empty space.
    if (!view.ButtonDown || view.PlacingPart || !view.Document().Selection().IsEmpty())
        return;
    // The rubber band.
    QPen pen(Qt::black, 1, Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(view.AnchorClient, view.CursorClient).normalized());
}
