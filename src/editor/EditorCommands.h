#pragma once

#include "editor/CommandRules.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QAction;

// A menu text as a tip shows it: without the keyboard marker ("(&H)",
// "（&Z）" or a lone "&").
QString PlainMenuText(const QString &text);

// One QAction per command of the editor, shared by the menus, the tool bars
// and the tool panel. A command runs the handler its part of the editor
// registers; a command without a handler stays disabled. Enabled and checked
// states are set in one place, Apply, from the editor's state.
class CEditorCommands : public QObject
{
    Q_OBJECT
public:
    explicit CEditorCommands(QObject *parent = nullptr);

    // The command's action (made for every command of the command table).
    QAction *Action(int id) const;
    // Connects the handler; the command becomes available.
    void SetHandler(int id, std::function<void()> handler);
    bool HasHandler(int id) const { return m_handlers.contains(id); }
    // Runs the command as if chosen by the user (nothing when unavailable).
    void Run(int id);

    // Where the editor's state comes from (document, view and main window).
    void SetStateSource(std::function<EditorState()> source);
    // Sets every action's enabled and checked state from the state source.
    void Refresh();
    // Sets every action's enabled and checked state.
    void Apply(const EditorState &state);
    const EditorState &LastState() const { return m_state; }

signals:
    // A command ran; the editor's marks are due for a refresh.
    void commandRun(int id);

private:
    QHash<int, QAction *> m_actions;
    QHash<int, std::function<void()>> m_handlers;
    std::function<EditorState()> m_source;
    EditorState m_state;
};
