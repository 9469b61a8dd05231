/*
 * Connects the parts library to the main window: the tool panel gets show and hide callbacks for
 * the placement palette, and the save-part command is registered. Both palettes are built with
 * hostFor, which passes the document, store and prompter and wraps the view's undo snapshot and
 * placement calls. The placement palette is made on its first show, held in a QPointer that reads
 * null once it is destroyed, and filled from the library root only once. The save palette is made
 * fresh for each save and, when done, refreshes the placement palette's current folder.
 * InstallStarterParts stands apart and seeds an empty library.
 */
#include "app/PartsCommands.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/MainFrame.h"
#include "editor/TesmorView.h"
#include "editor/ToolCommands.h"
#include "model/TesmorDoc.h"
#include "parts/BuhinDlg.h"
#include "parts/PartsLibrary.h"
#include "platform/AppPaths.h"

#include <QDockWidget>

CPartsCommands::CPartsCommands(CMainFrame &frame, CTesmorDoc &doc, SettingsStore &store, UiPrompter &prompter)
    : QObject(&frame), m_frame(frame), m_doc(doc), m_store(store), m_prompter(prompter)
{
    // Default: a plain modal run; tests replace this public member to answer the palette.
    RunSaveDialog = [](CBuhinDlg &dlg) { return dlg.exec(); };
    m_frame.Tools()->SetPartsPalette([this] { ShowPalette(); }, [this] { HidePalette(); });
    m_frame.Commands()->SetHandler(CommandId::SavePart, [this] { SavePart(); });
}

QString CPartsCommands::libraryRoot() const
{
    // The library root comes from the document's plot info, so it follows whichever document is
    // open.
    return m_doc.PlotInfo().PlotGroupPath;
}

static PartsPaletteHost hostFor(CTesmorView *view, CTesmorDoc &doc, SettingsStore &store, UiPrompter &prompter)
{
    PartsPaletteHost host;
    host.doc = &doc;
    host.store = &store;
    host.prompter = &prompter;
    // Each callback calls the view it was given when the palette was made.
    host.pushUndoSnapshot = [view] { view->PushUndoSnapshot(); };
    host.beginPlacement = [view] { view->BeginPlacement(); };
    host.cancelPlacement = [view] { view->CancelPlacement(); };
    return host;
}

void CPartsCommands::ShowPalette()
{
    // The QPointer is null before the first show and again once the palette is destroyed; a new
    // palette is then made and filled again.
    if (!m_palette) {
        m_palette = new CBuhinDlg(hostFor(m_frame.View(), m_doc, m_store, m_prompter), CBuhinDlg::Placement, &m_frame);
        m_palette->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        m_palette->setStyleSheet(QStringLiteral("CBuhinDlg { border: 1px solid palette(mid); }"));
        m_filled = false;
    }
    if (!m_filled) {
        // Set before the fill: if FillPalette returns false the palette is not shown, and later
        // shows skip the fill.
        m_filled = true;
        if (!m_palette->FillPalette(libraryRoot()))
            return;
    }
    // Over the tool panel, as wide as it.
    if (QDockWidget *dock = m_frame.ToolPanelDock()) {
        // The dock's inner widget is used when it has one, else the dock itself.
        QWidget *panel = dock->widget() ? dock->widget() : dock;
        const QPoint topLeft = panel->mapToGlobal(QPoint(0, 0));
        m_palette->move(topLeft);
        // Never narrower than the palette's own minimum size hint.
        m_palette->setFixedWidth(std::max(panel->width(), m_palette->minimumSizeHint().width()));
    }
    m_palette->show();
    m_palette->raise();
}

void CPartsCommands::HidePalette()
{
    if (m_palette && m_palette->isVisible())
        m_palette->hide();
}

void CPartsCommands::SavePart()
{
    CBuhinDlg dlg(hostFor(m_frame.View(), m_doc, m_store, m_prompter), CBuhinDlg::Save, &m_frame);
    // If the library cannot be listed, no save palette is shown.
    if (!dlg.FillPalette(libraryRoot()))
        return;
    RunSaveDialog(dlg);
    // A part saved into the folder the placement palette shows appears there.
    if (m_palette && m_filled && m_palette->FolderIndex() >= 0)
        m_palette->ChooseFolder(m_palette->FolderIndex(), m_palette->SubFolderIndex());
}

void InstallStarterParts(const QString &libraryRoot)
{
    // An empty root or a library that already holds a category folder is left alone.
    if (libraryRoot.isEmpty() || !PartsLibrary::ListCategoryFolders(libraryRoot).empty())
        return;
    const QString shared = AppPaths::SharedResourceFolder();
    if (shared.isEmpty())
        return;
    // The starter parts come from the "parts" folder of the shared resources; with no shared
    // folder nothing is copied.
    PartsLibrary::InstallStarterLibrary(AppPaths::MixPath(shared, QStringLiteral("parts")), libraryRoot);
}
