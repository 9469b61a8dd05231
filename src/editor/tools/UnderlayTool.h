#pragma once

#include "editor/dialogs/SitaeWizDg1.h"

#include <QString>

#include <functional>
#include <optional>

class CTesmorDoc;
class CTesmorView;
class CToolCommands;
class SettingsStore;
class UiPrompter;
class QImage;
class QWidget;

// The image tool ("画像の選択", sized by config_gazouchoise) and the
// underlay tool with its dialog CSitaeWizDg1.
class CImageTools
{
public:
    CImageTools(CTesmorDoc &doc, CTesmorView &view, SettingsStore &store, UiPrompter &prompter, CToolCommands &tools,
                QWidget *parent);

    // Asks for a picture file and inserts it; true when an image was added.
    bool InsertImage();

    struct UnderlayAnswer
    {
        CSitaeWizDg1::Choice choice = CSitaeWizDg1::Background;
        QString path;
    };
    // Runs the underlay dialog and carries out its answer.
    void Underlay();
    // Carries out one underlay choice; true when the drawing changed.
    bool ApplyUnderlay(const UnderlayAnswer &answer);

    // Runs the dialog (exec unless replaced); nothing when cancelled.
    std::function<std::optional<UnderlayAnswer>(CSitaeWizDg1 &)> RunUnderlayDialog;
    // The clipboard's picture (the system clipboard unless replaced).
    std::function<QImage()> ClipboardImage;

private:
    bool replaceWithFile(const QString &path, bool fromClipboard);
    void deleteUnderlay();

    CTesmorDoc &m_doc;
    CTesmorView &m_view;
    SettingsStore &m_store;
    UiPrompter &m_prompter;
    CToolCommands &m_tools;
    QWidget *m_parent;
};
