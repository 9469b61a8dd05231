/*
 * Decides from an EditorState snapshot whether each command may run and whether it shows a check
 * mark. Both decisions are plain switches on the command number. Commands with no rule are
 * allowed. A command absent from the check switch falls back to its entry in the command table,
 * and gets a mark only when that entry names a tool mode.
 */
#include "editor/CommandRules.h"

#include "editor/CommandIds.h"
#include "editor/CommandTable.h"

using namespace CommandId;

namespace
{

// True when the whole selection is exactly one object and that object is a group.
bool oneGroupOnly(const EditorState &s)
{
    return s.selected == 1 && s.selectedGroups == 1;
}

} // namespace

bool CommandAllowed(int id, const EditorState &s)
{
    const bool any = s.selected > 0;
    switch (id) {
    case CutLinear:
    case JoinLinear:
        return s.hasLinearObject;
    case Undo:
        return s.canUndo && !s.placingPart;
    case Redo:
        return s.canRedo && !s.placingPart;
    case Delete:
    case DeleteTool:
    case Copy:
    case MoveBy:
    case MakePart:
    case SelectionToLayer:
    case NoFill:
    case Opacity:
    case RemovePattern:
    case SaveToCopyFile:
        return any;
    case SelectionProperties:
        return s.selected == 1;
    case HatchSelection:
        return s.selectedShapes > 0 || s.selectedGroups > 0;
    case ImageRotateLeft:
    case ImageRotateRight:
    case ImageRotate:
    case ImageTrim:
        return s.selected == 1 && s.selectedImages == 1;
    case BringToTop:
    case SendToBottom:
        return s.selected == 1 && (s.selectedShapes == 1 || s.selectedGroups == 1);
    case UnmakePart:
        return s.selectedGroups > 0;
    case SavePart:
    case FlipPartLeftRight:
    case FlipPartUpDown:
    case RotatePartLeft:
    case RotatePartRight:
    case RotatePartBy:
    case StretchPart:
    case StretchKeepsAspect:
        return oneGroupOnly(s) && !s.placingPart;
    case LineColour:
    case FillColour:
        return any && s.selectedLinear == 0;
    case GradientDirection:
    case GradientMild:
        return s.selectedShapes > 0 || s.selectedGroups > 0;
    case ToDecoratedText:
        return s.selected == 1 && s.selectedTexts == 1;
    case EditText:
        // Example: one selected text, or one selected group, is allowed; three objects with one
        // text among them are also allowed; a lone shape is not.
        return (s.selected == 1 && (s.selectedTexts == 1 || s.selectedGroups == 1)) ||
               (s.selected > 1 && s.selectedTexts > 0);
    case ZoomIn:
    case ZoomRange:
        // The limit is inclusive: a zoom of 18.0 still allows zooming in, while 18.5 does not.
        return s.zoom <= 18.0;
    case ZoomOut:
        return s.zoom != 1.0;
    case HandTool:
        // Disabled at zoom 1 and while zoomDrag is non-zero.
        return s.zoom != 1.0 && s.zoomDrag == 0;
    default:
        // Any command not listed is always allowed, including every tool-panel button except
        // DeleteTool.
        return true;
    }
}

std::optional<bool> CommandChecked(int id, const EditorState &s)
{
    switch (id) {
    case SelectTool:
        return s.toolMode == 0;
    case RoadTool:
        return s.toolMode == 1;
    case RailwayTool:
        return s.toolMode == 2;
    case RiverTool:
        return s.toolMode == 3;
    case TextTool:
        return s.toolMode == 11;
    case DecoratedTextTool:
        return s.toolMode == 49;
    case MouseFree:
        return s.axisLock != 3;
    case MouseAxisLock:
        return s.axisLock == 3;
    case StretchKeepsAspect:
        return s.stretchKeepsAspect;
    case HandTool:
        return s.handTool;
    case GridShow:
        return s.gridVisible;
    case GridSnap:
        return s.gridSnap;
    case PaleLayers:
        return s.paleLayers;
    case Monochrome:
        return s.monochrome;
    case GradientView:
        return s.gradientView;
    case Shadow:
        return s.shadow;
    case Transparent:
        return s.transparent;
    case FileToolBar:
        return s.fileToolBar;
    case DrawingToolBar:
        return s.drawingToolBar;
    case PartsToolBar:
        return s.partsToolBar;
    case StatusBar:
        return s.statusBar;
    default:
        break;
    }
    // Reached only for ids the switch did not handle; a table entry with a negative toolMode, or
    // no entry at all, gives no mark.
    if (const CommandInfo *info = FindCommand(id); info && info->toolMode >= 0)
        return s.toolMode == info->toolMode;
    return std::nullopt;
}
