#pragma once

#include "model/DbPoint.h"

struct DrawContext;
class CVokGroup;
class CVokUnit;
class CVokSelection;

// Moving, stretching, rotating and flipping what is selected.
//
// Drags and commands work from a snapshot of the unit taken before the
// change (the newest undo snapshot): each call first restores the objects
// it changes from the snapshot, found there by number, and applies the whole
// change again, so repeated mouse moves never accumulate rounding. Numbers
// that are missing from the unit or the snapshot are skipped.
namespace Transforms {

// Restores every selected linear object, shape, text and group (with its
// members and box) from the snapshot and moves it by (dx, dy) metres.
// Images are left alone (DragImages).
void MoveSelection(CVokUnit &unit, const CVokSelection &sel, double dx, double dy, const CVokUnit &snapshot);

// Restores the selected images and moves them by (dxMm, dyMm) paper
// millimetres (whole millimetres); with stretch on and an image corner
// grabbed (DragMode 2) the image is instead resized about its centre.
void DragImages(CVokUnit &unit, const CVokSelection &sel, int dxMm, int dyMm, const CVokUnit &snapshot,
                bool stretch);

// What a drag may do beyond moving.
struct DragOptions
{
    bool stretch = true;    // handles of a single object can be dragged
    bool keepAspect = true; // a stretched part keeps its proportions
};

// One mouse move of a drag in the select tool: (dx, dy) is the offset in
// metres from the button-down point, deviceDx the horizontal offset in
// device pixels. Dispatches on the grabbed handle, or moves the selection.
// (A rotary's vertex drag may change the snapshot and the handle, see
// DragLineObjVertex.)
void DragSelection(CVokUnit &unit, CVokSelection &sel, double dx, double dy, CVokUnit &snapshot,
                   const DrawContext &ctx, int deviceDx, const DragOptions &options);

// The handle operations (the grabbed handle is sel.DragMode / DragIndex).
// Each returns false when it refused the move (nothing changed then).
bool ResizeGroupByCorner(CVokUnit &unit, const CVokSelection &sel, double dx, double dy, const CVokUnit &snapshot,
                         bool keepAspect);
bool RotateGroupByHandle(CVokUnit &unit, const CVokSelection &sel, double dx, double dy, const CVokUnit &snapshot);
bool DragShapeVertex(CVokUnit &unit, const CVokSelection &sel, double dx, double dy, const CVokUnit &snapshot);
// May exchange the grabbed arc ends of a rotary: then the snapshot's copy
// is exchanged too and sel.DragIndex follows the point under the mouse.
bool DragLineObjVertex(CVokUnit &unit, CVokSelection &sel, double dx, double dy, CVokUnit &snapshot);
bool ResizeTextByCorner(CVokUnit &unit, const CVokSelection &sel, const CVokUnit &snapshot, const DrawContext &ctx,
                        int deviceDx);
bool RotateTextByHandle(CVokUnit &unit, const CVokSelection &sel, double dx, double dy, const CVokUnit &snapshot,
                        const DrawContext &ctx);

// Parts (groups).

// Restores the whole unit from the snapshot, then turns the part
// counterclockwise by angle degrees about the drawing origin and moves it so
// that its box starts at (0, 0).
void RotateGroup(CVokUnit &unit, const CVokUnit &snapshot, double angle, int groupId);
// The same turn on the part as it stands, without restoring anything.
void RotateGroupInPlace(CVokUnit &unit, double angle, int groupId);
// Turns the part by 90 degrees (left) or -90 (right) keeping its min corner.
void RotateGroupQuarter(CVokUnit &unit, int groupId, bool left);
// Restores the part from the snapshot and gives it exactly this angle
// (degrees; below 0 or above 360 counts as 0), keeping its min corner.
void SetGroupAngle(CVokUnit &unit, const CVokUnit &snapshot, double angle, int groupId);
void FlipGroupLeftRight(CVokUnit &unit, int groupId);
void FlipGroupUpDown(CVokUnit &unit, int groupId);
// Restores the members from the snapshot and scales them about anchor.
void ScaleGroupMembers(CVokUnit &unit, const CVokGroup &group, const CVokUnit &snapshot, double fx, double fy,
                       const CDbPoint &anchor);
// Restores the part and scales it by percentages about its min corner
// (0 or less counts as 100).
void ResizeGroupByPercent(CVokUnit &unit, const CVokUnit &snapshot, int groupId, double percentX,
                          double percentY);
// The box from the members: shape points, circles with their radius, text
// anchors; (0, 0, 0, 0) for an empty part.
void UpdateGroupBounds(CVokUnit &unit, int groupId);
// Moves the members, not the box.
void OffsetGroupMembers(CVokUnit &unit, int groupId, double dx, double dy);

} // namespace Transforms
