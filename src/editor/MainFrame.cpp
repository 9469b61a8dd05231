/*
 * Builds the main window around the drawing view: menus, three tool bars, two fixed side panels,
 * and a status bar with a prompt and two position panes. It then registers command handlers with
 * CEditorCommands and wires document and view signals to title, prompt and check-mark updates.
 * Construction order matters: the panels must exist before CreateStatusBar builds the tool
 * commands from them, and those tool commands must exist before RegisterFrameCommands and the
 * signal connections use them. File commands pass through SaveModified and hand a LongTask to the
 * document. Closing writes the bar layout, window placement and bar flags to the settings store.
 */
#include "editor/MainFrame.h"

#include "editor/AboutDlg.h"
#include "editor/CommandIds.h"
#include "editor/EditCommands.h"
#include "editor/HatchCommand.h"
#include "editor/LongTask.h"
#include "editor/LayerCommands.h"
#include "editor/tools/RegionTool.h"
#include "editor/EditorCommands.h"
#include "editor/MainWindowPlacement.h"
#include "editor/MenuLayout.h"
#include "editor/PaletteSlots.h"
#include "editor/PropertyPanel.h"
#include "editor/RecentListDlg.h"
#include "editor/TesmorView.h"
#include "editor/ToolCommands.h"
#include "editor/ToolPanel.h"
#include "editor/dialogs/LinearPalettes.h"
#include "editor/dialogs/ShapePalettes.h"
#include "editor/ViewZoom.h"
#include "editor/tools/LinearTools.h"
#include "editor/tools/MeasureTool.h"
#include "editor/tools/TextTools.h"
#include "editor/tools/BalloonTool.h"
#include "editor/tools/NameBox.h"
#include "editor/tools/UnderlayTool.h"
#include "model/TesmorDoc.h"
#include "platform/AppPaths.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

// The pictures are linked in from the resources library.
static void initResources()
{
    // Q_INIT_RESOURCE can't be used inside a namespace, so the call sits in a file-scope function.
    Q_INIT_RESOURCE(resources);
}

namespace
{

// Fixed pixel width of each of the two position panes.
constexpr int kPositionPaneWidth = 200;

QString documentFilter()
{
    return QObject::tr("テスモアファイル (*.q_v)");
}

// Tool-bar contents by command; 0 is a separator, -1 a separator shown only
// with the large pictures.
void addCommands(QToolBar *bar, CEditorCommands &commands, std::initializer_list<int> ids, bool large)
{
    // With small pictures, -1 adds nothing, and any other negative id is skipped: {Line, -1, Arc}
    // gives Line, separator, Arc when large, and Line, Arc otherwise.
    for (int id : ids) {
        if (id == 0 || (id == -1 && large))
            bar->addSeparator();
        else if (id > 0)
            bar->addAction(commands.Action(id));
    }
}

} // namespace

CMainFrame::CMainFrame(CTesmorDoc &doc, SettingsStore &store, UiPrompter &prompter, QWidget *parent)
    : QMainWindow(parent), m_doc(doc), m_store(store), m_prompter(prompter)
{
    initResources();
    setObjectName(QStringLiteral("MainFrame"));
    using namespace SettingsKeys::Utility;
    // The icon size follows the dpi stored by an earlier StoreScreenDpi, so a change of screen
    // shows only from a later start.
    m_iconSize = IconSizeFor(store.Read(app_dpiaware));
    m_commands = new CEditorCommands(this);
    m_view = new CTesmorView(doc, this);
    m_view->SetCommands(m_commands);
    setCentralWidget(m_view);
    // Panels come before the status bar: CreateStatusBar builds m_tools from the panels and
    // palettes, and RegisterFrameCommands then hooks into m_tools.
    CreateMenus();
    CreateToolBars();
    CreatePanels();
    CreateStatusBar();
    RegisterFrameCommands();
    m_view->SetSettingsStore(&store);
    connect(m_view, &CTesmorView::cursorPositionsChanged, this, &CMainFrame::SetCursorPositions);
    connect(m_view, &CTesmorView::promptChanged, this, &CMainFrame::SetPrompt);

    // A nonzero stored flag shows the bar; ApplyToolBarFlags applies the flags to the bars just
    // built.
    m_zutool = store.Read(zutool) != 0;
    m_grptool = store.Read(grptool) != 0;
    m_linetool = store.Read(linetool) != 0;
    ApplyToolBarFlags();
    LoadBarLayout();

    connect(&m_doc, &CTesmorDoc::changed, this, &CMainFrame::UpdateTitle);
    // A new or reopened document rebuilds the tool panel and records the screen dpi again.
    connect(&m_doc, &CTesmorDoc::documentReset, m_tools, &CToolCommands::InitToolPanel);
    connect(&m_doc, &CTesmorDoc::documentReset, this, &CMainFrame::StoreScreenDpi);
    connect(m_tools, &CToolCommands::changed, this, &CMainFrame::RefreshCommandMarks);
    connect(m_commands, &CEditorCommands::commandRun, this, &CMainFrame::RefreshCommandMarks);
    connect(m_view, &CTesmorView::toolDisplayChanged, this, [this] {
        m_tools->RefreshPropertyDisplay();
        m_tools->syncMapSizeList(); // undo may bring back another scale
        RefreshCommandMarks();
    });
    for (QMenu *menu : m_menus) {
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::RefreshCommandMarks);
        // The tip of the item last pointed at goes with the menu: the prompt shows again.
        connect(menu, &QMenu::aboutToHide, statusBar(), &QStatusBar::clearMessage);
    }
    connect(&m_doc, &CTesmorDoc::documentReset, this, [this] { SetPrompt(tr("選択モード")); });
    // The state is built when the callback is called, so bar visibility comes from the bars at
    // that moment, not from the stored flags.
    m_commands->SetStateSource([this] {
        EditorState s = m_tools->CaptureState();
        s.fileToolBar = !m_fileBar->isHidden();
        s.drawingToolBar = !m_drawBar->isHidden();
        s.partsToolBar = !m_partsBar->isHidden();
        s.statusBar = !statusBar()->isHidden();
        return s;
    });
    // Runs the documentReset and changed work once for the document as it is at construction.
    m_tools->InitToolPanel();
    StoreScreenDpi();
    UpdateTitle();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::StoreScreenDpi()
{
    // ScreenDpiX is a callable that may be unset; an unset callable, or a reading outside 1–1999,
    // stores nothing.
    const int dpi = m_view->ScreenDpiX ? m_view->ScreenDpiX() : 0;
    if (dpi > 0 && dpi < 2000)
        m_store.Write(SettingsKeys::Utility::app_dpiaware, dpi);
}

int CMainFrame::IconSizeFor(int dpiAware)
{
    constexpr int kSmall = 22;
    // Below 145 the size stays 22; from there it scales with dpi using integer division, so 145
    // gives 33 and 192 gives 44.
    return dpiAware >= 145 ? kSmall * dpiAware / 96 : kSmall;
}

void CMainFrame::RefreshCommandMarks()
{
    m_commands->Refresh();
}

void CMainFrame::RegisterFrameCommands()
{
    namespace Id = CommandId;
    using namespace CommandId;
    CEditorCommands &c = *m_commands;
    c.SetHandler(FileNew, [this] { OnFileNew(); });
    c.SetHandler(FileOpen, [this] { OnFileOpen(); });
    c.SetHandler(FileSave, [this] { OnFileSave(); });
    c.SetHandler(FileSaveAs, [this] { OnFileSaveAs(); });
    c.SetHandler(RecentList, [this] { OnRecentList(); });
    c.SetHandler(OpenBackup, [this] { OnFileOpenBackup(); });
    c.SetHandler(AppExit, [this] { close(); });
    c.SetHandler(About, [this] { OnAppAbout(); });
    c.SetHandler(Id::DrawingToolBar, [this] { OnDrawingToolBar(); });
    c.SetHandler(Id::PartsToolBar, [this] { OnPartsToolBar(); });
    // Both toggles set visibility to the current hidden state, which flips it.
    c.SetHandler(Id::FileToolBar, [this] { m_fileBar->setVisible(m_fileBar->isHidden()); });
    c.SetHandler(Id::StatusBar, [this] { statusBar()->setVisible(statusBar()->isHidden()); });
    // The edit commands; the tool panel's delete tool deletes as the menu's
    // command does and also empties the prompt.
    m_edits = new CEditCommands(m_doc, *m_view, m_store, m_prompter, *m_commands, this);
    m_hatch = new CHatchCommand(m_doc, *m_view, m_store, m_prompter, *m_commands, this);
    m_layers = new CLayerCommands(m_doc, *m_view, m_prompter, *m_commands, this);
    // The tool panel shows the edit layer's name again after a layer command changes it.
    m_layers->EditLayerChanged = [this] { m_tools->ShowLayerName(); };
    // Each mode from 30 to 34 gets its own RegionTool controller.
    for (int mode = 30; mode <= 34; ++mode)
        m_view->SetController(mode, std::make_unique<RegionTool>(mode, m_prompter));
    RegisterLinearTools(*m_view, m_prompter);
    c.SetHandler(DeleteTool, [this] {
        m_view->DeleteSelection();
        SetPrompt(QString());
    });
    // Requests from the view run through the same command table as menus and buttons.
    connect(m_view, &CTesmorView::commandRequested, m_commands, &CEditorCommands::Run);
    m_tools->PushUndoSnapshot = [this] { m_view->PushUndoSnapshot(); };
    // The toggle reads the view's flag, which OnWindowTransparent then sets.
    c.SetHandler(Id::Transparent, [this] { OnWindowTransparent(!m_view->Transparent); });
    ViewZoom::RegisterCommands(c, *m_view);
    InstallMeasureTools(*m_view, m_store, m_prompter);
}

void CMainFrame::OnWindowTransparent(bool on)
{
    m_view->Transparent = on;
    // Transparent mode sets the opacity to 192/255, about 0.75; turning it off also repaints the
    // window.
    setWindowOpacity(on ? 192.0 / 255.0 : 1.0);
    if (!on)
        update();
    RefreshCommandMarks();
}

// For example, with the drawing bar shown, m_zutool becomes false and the bar is hidden, while the
// parts bar keeps whatever state it has.
void CMainFrame::OnDrawingToolBar()
{
    // The flags follow the bars, which a floating bar's close button hides too.
    m_zutool = m_drawBar->isHidden();
    m_grptool = !m_partsBar->isHidden();
    ApplyToolBarFlags();
}

void CMainFrame::OnPartsToolBar()
{
    m_zutool = !m_drawBar->isHidden();
    m_grptool = m_partsBar->isHidden();
    ApplyToolBarFlags();
}

void CMainFrame::ApplyToolBarFlags()
{
    m_drawBar->setVisible(m_zutool);
    m_partsBar->setVisible(m_grptool);
}

void CMainFrame::CreateMenus()
{
    m_menus = BuildMenus(menuBar(), *m_commands);
}

void CMainFrame::CreateToolBars()
{
    using namespace CommandId;
    // The bars count as large when the icon size exceeds the 96-dpi size of 22, which means a
    // stored dpi of 145 or more.
    const bool large = m_iconSize > IconSizeFor(96);
    m_fileBar = new QToolBar(tr("ファイル"), this);
    m_fileBar->setObjectName(QStringLiteral("FileToolBar"));
    addCommands(m_fileBar, *m_commands,
                {FileNew, FileOpen,     FileSave,   ExportRange, 0,      Print,       PrintPreview, 0,
                 Undo,    Redo,         0,          HandTool,    ZoomIn, ZoomRange,   ZoomOut,      FitAll,
                 0,       GradientView, Monochrome, Shadow,      0,      Transparent, GridShow,     0,
                 Settings},
                large);

    m_drawBar = new QToolBar(tr("作図"), this);
    m_drawBar->setObjectName(QStringLiteral("DrawingToolBar"));
    addCommands(m_drawBar, *m_commands,
                {Line, DoubleLine, ContinuousLine, Rectangle, Polygon, DoubleLinePolygon, Circle, Arc, -1,
                 ThreePointArc, Spline, Bezier, FreeCurve, Ellipse, EllipticArc, SmoothPolygon, RoundedRect,
                 Balloon},
                large);

    m_partsBar = new QToolBar(tr("部品"), this);
    m_partsBar->setObjectName(QStringLiteral("PartsToolBar"));
    addCommands(m_partsBar, *m_commands,
                {FlipPartLeftRight, FlipPartUpDown, RotatePartLeft, RotatePartRight, RotatePartBy,
                 StretchPart, 0, StretchKeepsAspect},
                large);

    for (QToolBar *bar : {m_fileBar, m_drawBar, m_partsBar}) {
        bar->setAllowedAreas(Qt::AllToolBarAreas);
        bar->setIconSize(QSize(m_iconSize, m_iconSize));
        // Shown and hidden through the view menu's commands only.
        bar->toggleViewAction()->setVisible(false);
    }
    addToolBar(Qt::TopToolBarArea, m_fileBar);
    addToolBar(Qt::LeftToolBarArea, m_drawBar);
    addToolBar(Qt::RightToolBarArea, m_partsBar);
    // Turns off QMainWindow's own context menu, which would list the bars and panels for toggling.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void CMainFrame::CreatePanels()
{
    // Fixed, caption-less panels beside the view.
    auto makePanel = [this](const QString &name, Qt::DockWidgetArea area, QWidget *contents) {
        auto *dock = new QDockWidget(this);
        dock->setObjectName(name);
        // The panels can't be moved, floated or closed, and an empty title widget removes the
        // caption.
        dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
        dock->setTitleBarWidget(new QWidget(dock));
        dock->setWidget(contents);
        addDockWidget(area, dock);
        return dock;
    };
    m_toolPanelContents = new CToolPanel(*m_commands, m_iconSize, this);
    // On a low window the tool panel scrolls instead of forcing the height.
    auto *scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("ToolPanelScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidgetResizable(true);
    scroller->setWidget(m_toolPanelContents);
    // The minimum width reserves room for the vertical scroll bar, so the bar appearing on a low
    // window doesn't squeeze the tool panel's contents.
    scroller->setMinimumWidth(m_toolPanelContents->sizeHint().width() +
                              scroller->verticalScrollBar()->sizeHint().width());
    m_toolPanel = makePanel(QStringLiteral("ToolPanel"), Qt::LeftDockWidgetArea, scroller);
    m_propertyContents = new CPropertyPanel(*m_commands, this);
    m_propertyPanel = makePanel(QStringLiteral("PropertyPanel"), Qt::RightDockWidgetArea, m_propertyContents);

    CPaletteSlots::Hosts hosts;
    hosts.propertyPanel = m_propertyContents;
    // These are called later, so they report the panels' geometry at that time rather than now.
    hosts.propertyGroupBottom = [this] { return m_propertyContents->GroupBottom(); };
    hosts.toolPanel = m_toolPanelContents;
    hosts.selectButton = [this] { return m_toolPanelContents->SelectButtonRect(); };
    hosts.layerButton = [this] { return m_toolPanelContents->LayerButtonRect(); };
    m_palettes = new CPaletteSlots(std::move(hosts), this);
}

void CMainFrame::CreateStatusBar()
{
    auto makePane = [this](const QString &name) {
        auto *pane = new QLabel(this);
        pane->setObjectName(name);
        pane->setFixedWidth(kPositionPaneWidth);
        statusBar()->addPermanentWidget(pane);
        return pane;
    };
    // Pane 0 holds the tool prompt; the status texts of menus and buttons
    // cover it only while the pointer rests on them.
    m_promptPane = new QLabel(this);
    m_promptPane->setObjectName(QStringLiteral("promptPane"));
    m_promptPane->setMinimumWidth(0);
    // An ignored horizontal size hint lets a long prompt be cut off instead of widening the status
    // bar.
    m_promptPane->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(m_promptPane, 1);
    m_absPane = makePane(QStringLiteral("absolutePane"));
    m_relPane = makePane(QStringLiteral("relativePane"));
    SetCursorPositions(0, 0, 0, 0);
    SetPrompt(tr("レディ"));

    // The tool commands need the panels and palettes from CreatePanels; prompt changes come back
    // through SetPrompt.
    CToolCommands::Parts parts{m_doc,
                               *m_view,
                               m_store,
                               m_prompter,
                               *m_commands,
                               *m_toolPanelContents,
                               *m_propertyContents,
                               *m_palettes,
                               [this](const QString &text) { SetPrompt(text); }};
    m_tools = new CToolCommands(parts, this);
    // Shape palette edits refresh the property display and repaint the view.
    RegisterShapePalettes(*m_palettes, m_doc, *m_view, m_store, m_prompter, [this] {
        m_tools->RefreshPropertyDisplay();
        m_view->viewport()->update();
    });
    m_tools->EditShapeStyle = [this](int lineId) { return EditShapeStyleModal(m_doc, *m_view, m_store, lineId, this); };
    RegisterLinearPalettes(*m_palettes, m_doc, *m_view, m_store, [this] { m_tools->RefreshPropertyDisplay(); });
    m_tools->EditLinearObject = [this](int objId) { return EditLinearObjectModal(m_doc, *m_view, objId, this); };
    m_texts = std::make_unique<CTextCommands>(m_doc, *m_view, m_store, m_prompter, *m_commands, *m_palettes, this,
                                              [this] { m_tools->RefreshPropertyDisplay(); });
    RegisterBalloonTool(*m_view, *m_palettes);
    NameBox::RegisterPalette(*m_view, *m_palettes, m_store, m_prompter);
    m_images = std::make_unique<CImageTools>(m_doc, *m_view, m_store, m_prompter, *m_tools, this);
    // Kinds 0, 1 and 2 go to BulkRoads and the two ids after it.
    for (int kind = 0; kind < 3; ++kind)
        m_commands->SetHandler(CommandId::BulkRoads + kind, [this, kind] { BulkChangeLinear(m_doc, *m_view, kind, this); });
    m_commands->SetHandler(CommandId::BulkShapes, [this] { BulkChangeShapes(m_doc, *m_view, m_store, this); });
    m_commands->SetHandler(CommandId::DrawLikeSelection,
                           [this] { DrawLikeSelectedLinear(m_doc, *m_view, m_store, *m_palettes); });
}

void CMainFrame::LoadBarLayout()
{
    using namespace SettingsKeys;
    // The saved layout is restored only when barstate is 1, which OnClose writes together with the
    // layout; barstate is reset to 0 at every start.
    if (m_store.Read(Utility::barstate) == 1) {
        m_store.Write(Utility::barstate, 0);
        // The layout is kept as Base64 text of saveState's bytes.
        restoreState(QByteArray::fromBase64(m_store.Read(BarState::layout).toLatin1()));
    }
    m_store.Write(Utility::barstate, 0);
    // On disk now, so that a run that never closes normally leaves 0 behind.
    m_store.Sync();
}

void CMainFrame::SetPrompt(const QString &text)
{
    m_promptPane->setText(text);
    // A new prompt is read at once, even under a menu's or button's tip.
    statusBar()->clearMessage();
}

QString CMainFrame::PromptText() const
{
    return m_promptPane->text();
}

void CMainFrame::SetCursorPositions(double absX, double absY, double relX, double relY)
{
    // Two decimals each, so 12.5 and -3 show as 絶(12.50,-3.00).
    m_absPane->setText(tr("絶(%1,%2)").arg(absX, 0, 'f', 2).arg(absY, 0, 'f', 2));
    m_relPane->setText(tr("相(%1,%2)").arg(relX, 0, 'f', 2).arg(relY, 0, 'f', 2));
}

QString CMainFrame::AbsolutePaneText() const
{
    return m_absPane->text();
}

QString CMainFrame::RelativePaneText() const
{
    return m_relPane->text();
}

void CMainFrame::OnFileNew()
{
    // SaveModified returns false when the user cancelled or saving failed, and the document then
    // stays as it is.
    if (!SaveModified())
        return;
    m_doc.NewDocument();
}

void CMainFrame::OnFileOpen()
{
    if (!SaveModified())
        return;
    // The dialog starts in the current document's folder; an empty answer opens nothing.
    const QString path = m_prompter.AskPath(tr("開く"), UiPrompter::PathMode::Open,
                                            AppPaths::FolderOf(m_doc.PathName()), documentFilter());
    if (!path.isEmpty())
        OpenDocument(path);
}

void CMainFrame::OnFileOpenRecent(const QString &path)
{
    if (path.isEmpty() || !SaveModified())
        return;
    OpenDocument(path);
}

void CMainFrame::OnFileOpenBackup()
{
    if (!SaveModified())
        return;
    QString error;
    // A failure shows the document's error text as a warning.
    if (!m_doc.OpenBackupFile(&error))
        m_prompter.Message(error, UiPrompter::Icon::Warning);
}

bool CMainFrame::OpenDocument(const QString &path)
{
    QString error;
    // Passes a LongTask bound to this window as the runner for the document's work.
    LongTask task(this);
    if (m_doc.OpenFile(path, &error, &task))
        return true;
    if (!error.isEmpty()) // empty when cancelled
        m_prompter.Message(error, UiPrompter::Icon::Warning);
    return false;
}

void CMainFrame::OnRecentList()
{
    const QStringList recent = m_doc.RecentFiles();
    if (recent.isEmpty()) {
        m_prompter.Message(tr("最近使ったファイルがありません。"), UiPrompter::Icon::Information);
        return;
    }
    CRecentListDlg dlg(recent, this);
    // A cancelled dialog or an empty choice does nothing.
    if (dlg.exec() != QDialog::Accepted || dlg.Chosen().isEmpty())
        return;
    // A vanished file is reported before the save question, so no changes are saved for an open
    // that can't happen.
    if (!QFileInfo::exists(dlg.Chosen())) {
        m_prompter.Message(tr("ファイルがみつかりませんでした。"), UiPrompter::Icon::Warning);
        return;
    }
    OnFileOpenRecent(dlg.Chosen());
}

bool CMainFrame::OnFileSave()
{
    // An untitled document goes through Save As.
    if (m_doc.PathName().isEmpty())
        return OnFileSaveAs();
    return SaveDocument(m_doc.PathName());
}

bool CMainFrame::OnFileSaveAs()
{
    QString path = m_prompter.AskPath(tr("名前を付けて保存"), UiPrompter::PathMode::Save, m_doc.PathName(),
                                      documentFilter());
    if (path.isEmpty())
        return false;
    // Adds .q_v only when the name has no suffix: plan becomes plan.q_v, and plan.txt stays as it
    // is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".q_v");
    return SaveDocument(path);
}

bool CMainFrame::SaveDocument(const QString &path)
{
    QString error;
    LongTask task(this);
    // Saves in the Packed form.
    if (m_doc.SaveFile(path, &error, DocumentFile::Form::Packed, &task))
        return true;
    if (!error.isEmpty()) // empty when cancelled
        m_prompter.Message(error, UiPrompter::Icon::Warning);
    return false;
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg dlg(this);
    dlg.exec();
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    // Settings and layout are written before the save question, so they are stored even when the
    // close is then refused.
    OnClose();
    if (!m_noQuestions && !SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CMainFrame::CloseWithoutQuestions()
{
    // Skips the save question; closeEvent still writes the settings.
    m_noQuestions = true;
    close();
}

void CMainFrame::OnClose()
{
    using namespace SettingsKeys;
    m_store.Write(BarState::layout, QString::fromLatin1(saveState().toBase64()));
    // barstate 1 marks the layout just written as the one LoadBarLayout may restore.
    m_store.Write(Utility::barstate, 1);

    // Palettes and panels are children of the window and close with it.

    if (!isMinimized()) {
        // A minimized window stores nothing; a maximized one stores only the flag, which keeps the
        // last normal geometry on file.
        if (isMaximized()) {
            m_store.Write(LayoutSize::maximize_ex, 1);
        } else {
            MainWindowPlacement::Save(m_store, geometry());
            m_store.Write(LayoutSize::maximize_ex, 0);
        }
    }

    // The document's plot, grid and default font sections.
    m_doc.SaveDefaults(m_store);

    m_store.Write(Utility::registset, 1);
    // The bar flags come from the bars' actual visibility; m_linetool is written back as it was
    // read at start.
    m_store.Write(Utility::zutool, m_drawBar->isHidden() ? 0 : 1);
    m_store.Write(Utility::grptool, m_partsBar->isHidden() ? 0 : 1);
    m_store.Write(Utility::linetool, m_linetool ? 1 : 0);
    // A failed write is reported with the settings file's name.
    if (!m_store.Sync())
        m_prompter.Message(tr("設定を保存できませんでした。\n%1").arg(m_store.FileName()),
                           UiPrompter::Icon::Warning);
}

bool CMainFrame::SaveModified()
{
    if (!m_doc.IsModified())
        return true;
    // Yes returns the save's result, so a cancelled Save As or a failed save stops the caller; No
    // goes on without saving; Cancel or any other answer stops.
    switch (m_prompter.Question(tr("%1 への変更を保存しますか?").arg(m_doc.Title()),
                                UiPrompter::Buttons::YesNoCancel)) {
    case UiPrompter::Answer::Yes:
        return OnFileSave();
    case UiPrompter::Answer::No:
        return true;
    default:
        return false;
    }
}

void CMainFrame::UpdateTitle()
{
    // The desktop's mark of unsaved changes stands where "[*]" is.
    setWindowTitle(tr("%1 - テスモア").arg(m_doc.Title() + QStringLiteral("[*]")));
    setWindowModified(m_doc.IsModified());
}
