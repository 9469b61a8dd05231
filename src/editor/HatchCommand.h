#pragma once

#include "geometry/Hatch.h"

#include <QObject>

#include <functional>
#include <optional>

class CEditorCommands;
class CTesmorDoc;
class CTesmorView;
class QWidget;
class SettingsStore;
class UiPrompter;

// "選択図形に模様作成...": fills the outlines of the selected shapes and of
// the shapes of selected parts with a pattern of straight lines, which
// become one new part on the edit layer. One undo step, taken before the
// dialog opens.
class CHatchCommand : public QObject
{
    Q_OBJECT
public:
    CHatchCommand(CTesmorDoc &doc, CTesmorView &view, SettingsStore &store, UiPrompter &prompter,
                  CEditorCommands &commands, QWidget *dialogParent);

    // "模様の作成", opened with the last settings; nothing when cancelled.
    std::function<std::optional<Hatch::Settings>(const Hatch::Settings &initial)> AskPattern;

    void Run();

private:
    CTesmorDoc &m_doc;
    CTesmorView &m_view;
    SettingsStore &m_store;
    UiPrompter &m_prompter;
    QWidget *m_parent;
};
