#pragma once

#include <QList>

class CEditorCommands;
class QMenu;
class QMenuBar;

// Fills the menu bar with the editor's menus, each item the shared action of
// its command. Returns every menu made (submenus included), so that their
// marks can be refreshed before they open.
QList<QMenu *> BuildMenus(QMenuBar *bar, CEditorCommands &commands);
