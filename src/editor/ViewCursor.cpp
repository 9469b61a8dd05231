/*
 * Chooses the view's mouse cursor from a ViewCursorState by testing conditions in a fixed
 * priority: zoom drags first, then the hand tool, then the tool mode, where the select mode looks
 * at part placement, stretch mode and the selection's drag state.
 */
#include "editor/ViewCursor.h"

#include "model/VokSelection.h"

namespace {

// The one selected object is of this kind.
bool onlyOne(const CVokSelection &sel, const std::vector<int> &ids)
{
    // True only when the selection holds exactly one object and that one is in ids.
    return sel.Count == 1 && ids.size() == 1;
}

Qt::CursorShape selectCursor(const ViewCursorState &s)
{
    if (s.placingPart)
        return Qt::SizeAllCursor;
    if (!s.stretchMode || !s.selection)
        return Qt::ArrowCursor;
    const CVokSelection &sel = *s.selection;
    if (s.axisLock == 3 && s.buttonDown && !sel.IsEmpty())
        return Qt::SizeAllCursor;
    if ((onlyOne(sel, sel.ImageIds) && sel.DragMode == 2) || (onlyOne(sel, sel.GrpIds) && sel.DragMode == 1))
        return sel.DragIndex == 1 || sel.DragIndex == 3 ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    if ((onlyOne(sel, sel.LineIds) && sel.DragMode == 4) || (onlyOne(sel, sel.ObjIds) && sel.DragMode == 5) ||
        (onlyOne(sel, sel.TextIds) && sel.DragMode == 6))
        return Qt::PointingHandCursor;
    return Qt::ArrowCursor;
}

} // namespace

Qt::CursorShape ViewCursorShape(const ViewCursorState &s)
{
    if (s.zoomDrag == 3)
        return Qt::CrossCursor;
    if (s.zoomDrag == 1 || s.zoomDrag == 2)
        return Qt::SizeVerCursor;
    if (s.handTool)
        return s.buttonDown ? Qt::ClosedHandCursor : Qt::OpenHandCursor;
    switch (s.toolMode) {
    // Modes 11 and 49 take the text cursor; any mode not listed gets the cross.
    case 0:
        return selectCursor(s);
    case 11:
    case 49:
        return Qt::IBeamCursor;
    default:
        return Qt::CrossCursor;
    }
}
