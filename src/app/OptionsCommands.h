#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class CMainFrame;
class CTesmorDoc;
class QDialog;
class SettingsStore;
class UiPrompter;
struct AppSettings;

// The options sheet "設定(&K)..." and the sample list "サンプルフォルダを開く(&P)...",
// registered on the main window's command table.
class COptionsCommands : public QObject
{
    Q_OBJECT
public:
    // cache: the application's copy of its options, reloaded after OK.
    COptionsCommands(CMainFrame &frame, CTesmorDoc &doc, SettingsStore &store, UiPrompter &prompter,
                     AppSettings &cache);

    // Runs a modal dialog; tests replace it to fill in and close the dialog.
    std::function<int(QDialog &)> ExecDialog;

    // The sheet; on OK the view takes the new undo depth and redraws, and the
    // tool panel shows the new presets.
    void OnSettings();
    // The sample maps to choose from; the chosen one is read into a new
    // untitled document.
    void OnSampleFolder();

    // The folders searched for sample maps: "sample" in the program folder,
    // then the one installed with the program.
    static QStringList SampleFolders();
    // Every "*.q_v" file of those folders (a name found in an earlier folder
    // hides the same name in a later one), sorted by name.
    static QStringList SampleFiles(const QStringList &folders);

private:
    CMainFrame &m_frame;
    CTesmorDoc &m_doc;
    SettingsStore &m_store;
    UiPrompter &m_prompter;
    AppSettings &m_cache;
};
