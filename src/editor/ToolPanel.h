#pragma once

#include <QWidget>

class CEditorCommands;
class QComboBox;
class QToolButton;

// The tool panel on the left of the view: the map-size list, the tool
// buttons, the two mouse-lock radio buttons, the stretch-and-rotate switch and
// the layer button. Every button shows a command of CEditorCommands, which
// decides what it does and whether it is enabled and pressed.
class CToolPanel : public QWidget
{
    Q_OBJECT
public:
    CToolPanel(CEditorCommands &commands, int iconSize, QWidget *parent = nullptr);

    // List 1549: the nine map sizes and "縮尺設定...".
    QComboBox *MapSizeList() const { return m_mapSize; }
    // The button of a tool-panel command (CommandId), or nullptr.
    QToolButton *Button(int commandId) const;
    // Geometry of the select and layer buttons in this panel's coordinates
    // (the double-line and balloon palettes open under the layer button).
    QRect SelectButtonRect() const;
    QRect LayerButtonRect() const;

signals:
    // The user chose an entry of the map-size list.
    void mapSizeChosen(int index);

private:
    QRect rectInPanel(const QWidget *w) const;

    QComboBox *m_mapSize = nullptr;
    QList<QToolButton *> m_buttons;
};
