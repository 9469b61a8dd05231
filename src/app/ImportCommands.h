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

// tesmor --import IN OUT [--scale S]: a new document made of the map data
// in IN (.osm, .osm.pbf or .gpx), saved as OUT. 0 on success; 2 with a
// one-line reason on bad arguments or bad input; 1 when OUT cannot be written.
int RunImportCommand(const QStringList &args);

// "地図データの取り込み...": asks for a file (through the prompter), shows the import dialog and
// brings the data in as one undo step, with progress and cancel.
class CImportCommands : public QObject
{
    Q_OBJECT
public:
    CImportCommands(CMainFrame &frame, CTesmorDoc &doc, SettingsStore &store, UiPrompter &prompter);

    // Runs the dialog; false when cancelled. Tests replace it to answer it.
    std::function<bool(CMapImportDlg &)> RunDialog;
    // Called with the progress dialog at every step of reading. Tests
    // replace it to press its cancel button.
    std::function<void(class QProgressDialog &)> WhileImporting;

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
