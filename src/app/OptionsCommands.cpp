/*
 * Wires two entries of the main window's command table: the options sheet and the sample-map
 * chooser. On OK the sheet's values are read back from the store into the application's copy, and
 * the undo depth, drawing, tool panel and command marks are refreshed before the store is synced.
 * The sample chooser lists the sample folders, merges their "*.q_v" files by name, and opens the
 * chosen one as an untitled copy after the save question. Both modal dialogs run through
 * ExecDialog, the one hook tests replace.
 */
#include "app/OptionsCommands.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/MainFrame.h"
#include "editor/TesmorView.h"
#include "editor/ToolCommands.h"
#include "editor/dialogs/FileListDlg.h"
#include "editor/dialogs/OptionsSheet.h"
#include "model/TesmorDoc.h"
#include "platform/AppPaths.h"
#include "platform/AppSettings.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

COptionsCommands::COptionsCommands(CMainFrame &frame, CTesmorDoc &doc, SettingsStore &store, UiPrompter &prompter,
                                   AppSettings &cache)
    : QObject(&frame), m_frame(frame), m_doc(doc), m_store(store), m_prompter(prompter), m_cache(cache)
{
    // Default: a plain modal run. ExecDialog is a public member, so a test can swap it after
    // construction and before any command runs.
    ExecDialog = [](QDialog &dlg) { return dlg.exec(); };
    CEditorCommands &c = *frame.Commands();
    c.SetHandler(CommandId::Settings, [this] { OnSettings(); });
    c.SetHandler(CommandId::SampleFolder, [this] { OnSampleFolder(); });
}

void COptionsCommands::OnSettings()
{
    COptionsSheet sheet(m_doc, m_store, m_prompter, &m_frame);
    if (ExecDialog(sheet) != QDialog::Accepted)
        return;
    // The sheet's OK leaves its values in the store, so the application's copy is read back from
    // it before anything below uses the new options.
    m_cache.Load(m_store);
    CTesmorView &view = *m_frame.View();
    // The undo history takes its new depth from the app_undonum setting.
    view.History().SetLimit(m_store.Read(SettingsKeys::Utility::app_undonum));
    view.RefreshDrawing();
    m_frame.Tools()->RefreshPropertyDisplay();
    m_frame.RefreshCommandMarks();
    m_store.Sync();
}

QStringList COptionsCommands::SampleFolders()
{
    // The user's own "sample" folder, then the maps shipped with the program.
    QStringList folders{AppPaths::MixPath(AppPaths::ProgramFolder(), QStringLiteral("sample"))};
    const QString shared = AppPaths::SharedResourceFolder();
    if (!shared.isEmpty())
        folders.append(AppPaths::MixPath(shared, QStringLiteral("samples")));
    return folders;
}

QStringList COptionsCommands::SampleFiles(const QStringList &folders)
{
    // QMap keeps its keys sorted, so values() returns the paths in file-name order whichever
    // folder they came from.
    QMap<QString, QString> byName; // sorted by name
    for (const QString &folder : folders) {
        const QFileInfoList files =
            QDir(folder).entryInfoList({QStringLiteral("*.q_v")}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo &file : files)
            if (!byName.contains(file.fileName()))
                byName.insert(file.fileName(), file.absoluteFilePath());
    }
    return byName.values();
}

void COptionsCommands::OnSampleFolder()
{
    const QStringList samples = SampleFiles(SampleFolders());
    if (samples.isEmpty()) {
        m_prompter.Message(tr("sampleファイルがみつかりませんでした。"), UiPrompter::Icon::Information);
        return;
    }
    CFileListDlg dlg(tr("サンプルファイル取り込み"), samples, &m_frame);
    // An OK with nothing chosen is treated like a cancel.
    if (ExecDialog(dlg) != QDialog::Accepted || dlg.Chosen().isEmpty())
        return;
    // The save question comes only after a file is chosen, so cancelling the list never asks it; a
    // cancelled save question leaves the current document open.
    if (!m_frame.SaveModified())
        return;
    QString error;
    // On failure the document fills in the reason, which is shown as a warning.
    if (!m_doc.OpenUntitledCopy(dlg.Chosen(), &error))
        m_prompter.Message(error, UiPrompter::Icon::Warning);
}
