#pragma once

class CEditorCommands;
class CVokSelection;
class CVokUnit;
class QMenu;

// The view's context menu: the sub-menu of the editor's menu for what is
// selected ("オブジェクト" for linear objects, several objects or nothing;
// "部品" for one part; the text-and-shape "オブジェクト" for one text or
// shape; "画像" for one image), less the items that do not apply. The items
// are the command registry's actions, so they run and enable as in the
// menus.
void FillContextMenu(QMenu &menu, CEditorCommands &commands, const CVokUnit &unit, const CVokSelection &sel);
