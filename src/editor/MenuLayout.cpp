/*
 * Builds the menu bar from two constant tables: kMenus holds the top-level menus and kSubmenus the
 * nested ones. Each item is a command id, and CEditorCommands resolves it to that command's shared
 * action. fill recurses into submenus, gives each menu its object name and appends it to one list.
 * A parent is appended before its submenus, so the returned list follows creation order, and the
 * menu-bar order is the order of kMenus.
 */
#include "editor/MenuLayout.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

using namespace CommandId;

namespace
{

// M only marks the titles for translation extraction; they are translated when the menus are made,
// through QCoreApplication::translate in the same "Menu" context.
#define M(s) QT_TRANSLATE_NOOP("Menu", s)

// A menu: its title and items; 0 is a separator, a negative number opens the
// submenu at that index of kSubmenus (-1 the first).
struct MenuEntries {
    const char *object;
    const char *title;
    std::initializer_list<int> items;
};

const MenuEntries kSubmenus[] = {
    {"toolBarMenu", M("ツールバー(&T)"), {FileToolBar, DrawingToolBar, PartsToolBar}},
    {"zoomMenu", M("ズーム(&Z)"), {ZoomIn, ZoomRange, ZoomOut, FitAll, HandTool}},
    {"measureMenu", M("測定(&P)"), {DistanceSum, ArrivalTime, AngleMeasure, DrawingCentre}},
    {"layerMenu", M("レイヤー(&L)"), {LayerMoveMerge, LayerCopyMerge, LayerSelectAll}},
};

const MenuEntries kMenus[] = {
    {"fileMenu",
     M("ファイル(&F)"),
     {FileNew, FileOpen, FileSave, FileSaveAs, 0, RecentList, SampleFolder, OpenBackup, 0, ImportMapData, 0, PageSetup, Print,
      PrintPreview, 0, ExportPaper, ExportRange, 0, AppExit}},
    {"editMenu",
     M("編集(&E)"),
     {Undo,
      Redo,
      0,
      Copy,
      Delete,
      MoveBy,
      0,
      CopyRangeToClipboard,
      PasteClipboardImage,
      SaveToCopyFile,
      PasteFromCopyFile,
      0,
      BringToTop,
      SendToBottom,
      SelectionToLayer,
      0,
      EditText,
      LineColour,
      FillColour,
      NoFill,
      Opacity,
      GradientDirection,
      GradientMild,
      RemovePattern,
      HatchSelection}},
    {"viewMenu",
     M("表示(&V)"),
     {-1, StatusBar, 0, -2, 0, GridShow, GridSnap, PaleLayers, Monochrome, GradientView, Shadow, 0,
      Transparent}},
    {"drawMenu",
     M("作図(&C)"),
     {Line,
      ContinuousLine,
      DoubleLine,
      0,
      Rectangle,
      RoundedRect,
      Polygon,
      SmoothPolygon,
      DoubleLinePolygon,
      0,
      Circle,
      Ellipse,
      Arc,
      EllipticArc,
      ThreePointArc,
      0,
      Spline,
      Bezier,
      FreeCurve,
      0,
      Balloon,
      0,
      CutLinear,
      JoinLinear}},
    {"partsMenu",
     M("部品(&G)"),
     {MakePart, UnmakePart, SavePart, 0, FlipPartLeftRight, FlipPartUpDown, RotatePartLeft, RotatePartRight,
      RotatePartBy, StretchPart, 0, StretchKeepsAspect}},
    {"toolsMenu",
     M("ツール(&T)"),
     {EnclosedMove, EnclosedCopy, EnclosedFlip, EnclosedRotate, EnclosedDelete, 0, -3, -4, 0, Settings}},
    {"helpMenu", M("ヘルプ(&H)"), {Readme, 0, About}},
};

#undef M

QMenu *fill(QMenu *menu, const MenuEntries &entries, CEditorCommands &commands, QList<QMenu *> &made)
{
    menu->setObjectName(QLatin1String(entries.object));
    // The menu is added before its items, so a parent always precedes its submenus in the list.
    made.append(menu);
    for (int item : entries.items) {
        if (item == 0) {
            menu->addSeparator();
        } else if (item < 0) {
            // Item -1 selects index 0 and -4 selects index 3. In kMenus, the view menu's -1 and -2
            // open the tool-bar and zoom submenus, and the tools menu's -3 and -4 open the measure
            // and layer submenus. Negative items must stay within the size of kSubmenus.
            const MenuEntries &sub = kSubmenus[size_t(-item - 1)];
            fill(menu->addMenu(QCoreApplication::translate("Menu", sub.title)), sub, commands, made);
        } else if (QAction *a = commands.Action(item)) {
            menu->addAction(a);
        }
    }
    return menu;
}

} // namespace

QList<QMenu *> BuildMenus(QMenuBar *bar, CEditorCommands &commands)
{
    QList<QMenu *> made;
    // Each top-level title is translated here, and fill adds its items and submenus.
    for (const MenuEntries &entries : kMenus)
        fill(bar->addMenu(QCoreApplication::translate("Menu", entries.title)), entries, commands, made);
    return made;
}
