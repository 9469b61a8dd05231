/*
 * Builds the view's right-click menu from fixed id lists. One list is picked according to what the
 * selection holds, ids that do not fit the selection are gathered into a removal list, and the
 * remaining ids are added as the command registry's own QAction objects. A 0 in a list marks a
 * possible separator. Separators are added lazily, so none leads, trails or doubles when the items
 * around them are dropped or have no registered action. The linear-object cases read each selected
 * object's MObjType from the unit to decide which bulk change applies.
 */
#include "editor/ContextMenu.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "model/VokSelection.h"
#include "model/VokUnit.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <initializer_list>
#include <vector>

using namespace CommandId;

namespace {

constexpr int kBulkShapes = BulkShapes;
constexpr int kBulkRoads = BulkRoads;
constexpr int kBulkRailways = BulkRailways;
constexpr int kBulkRivers = BulkRivers;
constexpr int kDrawLikeSelection = DrawLikeSelection;
// The text conversions, offered once the text tools register them.
constexpr int kToPlainText = 32923;
constexpr int kToDecoratedText = ToDecoratedText;

// The lists hold command ids in menu order, with 0 wherever a separator may go. kObjects serves an
// empty selection, a single linear object and any multiple selection.
const std::initializer_list<int> kObjects = {
    SelectMode, 0, Delete, Copy, MoveBy, 0, BringToTop, SendToBottom, SelectionToLayer, 0, MakePart, 0, EditText,
    kBulkShapes, kBulkRoads, kBulkRailways, kBulkRivers, kDrawLikeSelection, SelectionProperties, 0, LineColour,
    FillColour, NoFill, Opacity, GradientDirection, GradientMild, RemovePattern, HatchSelection};
const std::initializer_list<int> kPart = {
    SelectMode, 0, Delete, Copy, MoveBy, 0, BringToTop, SendToBottom, SelectionToLayer, 0, UnmakePart, SavePart, 0,
    FlipPartLeftRight, FlipPartUpDown, RotatePartLeft, RotatePartRight, RotatePartBy, StretchPart,
    StretchKeepsAspect, 0, EditText, LineColour, FillColour, NoFill, Opacity, GradientDirection, GradientMild,
    RemovePattern, HatchSelection};
// Shared by a single text and a single shape. Each of those cases removes what its kind does not
// support.
const std::initializer_list<int> kTextOrShape = {
    SelectMode, 0, Delete, Copy, MoveBy, 0, BringToTop, SendToBottom, SelectionToLayer, MakePart, 0, EditText,
    kBulkShapes, SelectionProperties, kToPlainText, kToDecoratedText, 0, LineColour, FillColour, NoFill, Opacity,
    GradientDirection, GradientMild, RemovePattern, HatchSelection};
const std::initializer_list<int> kImage = {
    SelectMode, 0, Delete, Copy, MoveBy, SelectionToLayer, 0, ImageRotateLeft, ImageRotateRight, ImageRotate,
    ImageTrim};

// True when any selected linear object has MObjType equal to kind. Ids the unit no longer holds
// (FindObj below 0) are skipped. Only ObjIds are examined, so texts, shapes, parts and images
// never count.
bool hasLinearKind(const CVokUnit &unit, const CVokSelection &sel, int kind)
{
    return std::any_of(sel.ObjIds.begin(), sel.ObjIds.end(), [&](int id) {
        const int i = unit.FindObj(id);
        return i >= 0 && unit.objs[i].MObjType == kind;
    });
}

} // namespace

void FillContextMenu(QMenu &menu, CEditorCommands &commands, const CVokUnit &unit, const CVokSelection &sel)
{
    std::initializer_list<int> items = kObjects;
    std::vector<int> removed;
    const bool single = sel.Count == 1;
    const bool texts = !sel.TextIds.empty(), shapes = !sel.LineIds.empty();
    if (sel.IsEmpty()) {
        removed = {kDrawLikeSelection, EditText, kBulkShapes, kBulkRoads, kBulkRailways, kBulkRivers,
                   SelectionToLayer, HatchSelection};
    } else if (single && sel.GrpIds.size() == 1) {
        items = kPart;
    } else if (single && sel.TextIds.size() == 1) {
        items = kTextOrShape;
        removed = {kBulkShapes, SelectionProperties, kToPlainText, HatchSelection};
    } else if (single && sel.ImageIds.size() == 1) {
        items = kImage;
    } else if (single && sel.ObjIds.size() == 1) {
        removed = {EditText, kBulkShapes, MakePart, BringToTop, SendToBottom, HatchSelection};
        // Keeps only the bulk change for the object's kind: kind 0 keeps roads, 1 keeps railways
        // and anything else keeps rivers. For a single railway (MObjType 1), the loop removes
        // bulk[0] and bulk[2], leaving kBulkRailways.
        const int kind = hasLinearKind(unit, sel, 0) ? 0 : hasLinearKind(unit, sel, 1) ? 1 : 2;
        const int bulk[3] = {kBulkRoads, kBulkRailways, kBulkRivers};
        for (int k = 0; k < 3; ++k)
            if (k != kind)
                removed.push_back(bulk[k]);
    } else if (single && sel.LineIds.size() == 1) {
        items = kTextOrShape;
        removed = {kBulkShapes, EditText, kToDecoratedText};
    } else {
        // With several items, each bulk command stays only if some selected linear object has its
        // kind. Make-part needs texts or shapes among the items.
        removed = {kDrawLikeSelection, BringToTop, SendToBottom};
        if (!texts)
            removed.push_back(EditText);
        if (!shapes)
            removed.push_back(kBulkShapes);
        const int bulk[3] = {kBulkRoads, kBulkRailways, kBulkRivers};
        for (int k = 0; k < 3; ++k)
            if (!hasLinearKind(unit, sel, k))
                removed.push_back(bulk[k]);
        if (!texts && !shapes)
            removed.push_back(MakePart);
        if (!shapes && sel.GrpIds.empty())
            removed.push_back(HatchSelection);
    }
    bool separatorDue = false;
    for (int id : items) {
        if (id == 0) {
            // A 0 arms a separator only when the menu already has something in it. The separator
            // is then added just before the next item that is actually shown.
            separatorDue = !menu.isEmpty();
            continue;
        }
        QAction *action = commands.Action(id);
        // Ids with no registered action are skipped exactly like removed ones.
        if (!action || std::find(removed.begin(), removed.end(), id) != removed.end())
            continue;
        if (separatorDue)
            menu.addSeparator();
        separatorDue = false;
        menu.addAction(action);
    }
}
