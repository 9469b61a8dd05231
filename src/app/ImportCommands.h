#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class CMainFrame;
class CTesmorDoc;
class SettingsStore;
class UiPrompter;
class CMapImportDlg;
class TaskRunner;

// tesmor --import IN OUT [--scale S]: a new document made of the map data
// in IN (.osm, .osm.pbf or .gpx), saved as OUT. 0 on success; 2 with a
// one-line reason on bad arguments or bad input; 1 when OUT cannot be written.
int RunImportCommand(const QStringList &args);
// Whether the arguments ask for it (it measures letters, so it needs a
// display-free GUI application rather than a core one).
bool IsImportCommand(int argc, char **argv);
// Lets only Qt's critical messages through, so that its notes (such as a
// missing runtime folder of the display-free platform) do not break the
// command's one-line report.
void QuietenQtNotes();

// "地図データの取り込み...": asks for a file (through the prompter), shows the import dialog and
// brings the data in as one undo step; the reading runs on a worker thread,
// with progress and cancel.
class CImportCommands : public QObject
{
    Q_OBJECT
public:
    CImportCommands(CMainFrame &frame, CTesmorDoc &doc, SettingsStore &store, UiPrompter &prompter);

    // Runs the dialog; false when cancelled. Tests replace it to answer it.
    std::function<bool(CMapImportDlg &)> RunDialog;
    // Runs the reading; none: on a worker thread with the window painting,
    // progress and "キャンセル" (LongTask). Tests give their own.
    TaskRunner *Runner = nullptr;

    void OnImport();
    // The import of one file with the dialog's choices. False when it failed
    // or was cancelled; the document is then as it was.
    bool Import(const QString &path, CMapImportDlg &dlg);

private:
    CMainFrame &m_frame;
    CTesmorDoc &m_doc;
    SettingsStore &m_store;
    UiPrompter &m_prompter;
};
