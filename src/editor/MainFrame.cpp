#include "editor/MainFrame.h"

#include "editor/AboutDlg.h"
#include "editor/MainWindowPlacement.h"
#include "editor/TesmorView.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{

constexpr int kPositionPaneWidth = 200;

QString documentFilter()
{
    return QObject::tr("テスモアファイル (*.q_v)");
}

// A tool-bar button whose command a later part of the editor connects.
void addPlaceholders(QToolBar *bar, std::initializer_list<const char *> tips)
{
    for (const char *tip : tips) {
        if (!*tip) {
            bar->addSeparator();
            continue;
        }
        QAction *a = bar->addAction(QObject::tr(tip));
        a->setToolTip(QObject::tr(tip));
        a->setEnabled(false);
    }
}

} // namespace

CMainFrame::CMainFrame(CTesmorDoc &doc, SettingsStore &store, UiPrompter &prompter, QWidget *parent)
    : QMainWindow(parent), m_doc(doc), m_store(store), m_prompter(prompter)
{
    setObjectName(QStringLiteral("MainFrame"));
    m_view = new CTesmorView(doc, this);
    setCentralWidget(m_view);
    CreateMenus();
    CreateToolBars();
    CreatePanels();
    CreateStatusBar();

    using namespace SettingsKeys::Utility;
    m_drawBar->setVisible(store.Read(zutool) != 0);
    m_partsBar->setVisible(store.Read(grptool) != 0);
    m_linetool = store.Read(linetool) != 0;
    LoadBarLayout();

    connect(&m_doc, &CTesmorDoc::changed, this, &CMainFrame::UpdateTitle);
    UpdateTitle();
}

void CMainFrame::CreateMenus()
{
    QMenu *file = menuBar()->addMenu(tr("ファイル(&F)"));
    file->addAction(tr("新規作成(&N)"), QKeySequence::New, this, &CMainFrame::OnFileNew);
    file->addAction(tr("開く(&O)..."), QKeySequence::Open, this, &CMainFrame::OnFileOpen);
    file->addAction(tr("上書き保存(&S)"), QKeySequence::Save, this, &CMainFrame::OnFileSave);
    file->addAction(tr("名前を付けて保存(&A)..."), this, &CMainFrame::OnFileSaveAs);
    file->addSeparator();
    file->addAction(tr("アプリケーションの終了(&X)"), this, &QWidget::close);

    // The view menu is filled once the bars exist (CreateStatusBar).
    menuBar()->addMenu(tr("表示(&V)"))->setObjectName(QStringLiteral("viewMenu"));

    QMenu *help = menuBar()->addMenu(tr("ヘルプ(&H)"));
    help->addAction(tr("バージョン情報 (&A)..."), this, &CMainFrame::OnAppAbout);
}

void CMainFrame::CreateToolBars()
{
    m_fileBar = new QToolBar(tr("ファイル"), this);
    m_fileBar->setObjectName(QStringLiteral("FileToolBar"));
    m_fileBar->addAction(tr("新規ﾌｧｲﾙ"), this, &CMainFrame::OnFileNew);
    m_fileBar->addAction(tr("開く"), this, &CMainFrame::OnFileOpen);
    m_fileBar->addAction(tr("保存"), this, &CMainFrame::OnFileSave);
    addPlaceholders(m_fileBar, {"範囲を決めて出力",
                                "",
                                "印刷",
                                "印刷プレビュー",
                                "",
                                "元に戻す",
                                "やり直し",
                                "",
                                "手のひらツール",
                                "拡大表示",
                                "範囲拡大",
                                "縮小表示",
                                "全体表示",
                                "",
                                "グラデーション表示",
                                "白黒表示",
                                "影付",
                                "",
                                "ウィンドウの透過",
                                "グリッドの表示",
                                "",
                                "テスモアの設定"});

    m_drawBar = new QToolBar(tr("作図"), this);
    m_drawBar->setObjectName(QStringLiteral("DrawingToolBar"));
    addPlaceholders(m_drawBar, {"直線・矢印", "二重線", "連続線", "四角形", "多角形", "二重線多角形", "円",
                                "円弧", "三点円弧作成", "スプライン曲線", "ベジェ曲線", "フリー曲線",
                                "楕円作成", "円弧楕円作成", "滑らか多角形", "角丸四角形", "吹き出し"});

    m_partsBar = new QToolBar(tr("部品"), this);
    m_partsBar->setObjectName(QStringLiteral("PartsToolBar"));
    addPlaceholders(m_partsBar, {"左右反転", "上下反転", "左に90度回転", "右に90度回転", "他の角度の回転",
                                 "部品の伸縮", "", "引伸縦横比固定"});

    for (QToolBar *bar : {m_fileBar, m_drawBar, m_partsBar})
        bar->setAllowedAreas(Qt::AllToolBarAreas);
    addToolBar(Qt::TopToolBarArea, m_fileBar);
    addToolBar(Qt::LeftToolBarArea, m_drawBar);
    addToolBar(Qt::RightToolBarArea, m_partsBar);
}

void CMainFrame::CreatePanels()
{
    // Fixed, caption-less panels beside the view; their contents come from
    // the tool panel and the palettes.
    auto makePanel = [this](const QString &name, Qt::DockWidgetArea area) {
        auto *dock = new QDockWidget(this);
        dock->setObjectName(name);
        dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
        dock->setTitleBarWidget(new QWidget(dock));
        auto *contents = new QWidget(dock);
        (new QVBoxLayout(contents))->addStretch();
        dock->setWidget(contents);
        addDockWidget(area, dock);
        return dock;
    };
    m_toolPanel = makePanel(QStringLiteral("ToolPanel"), Qt::LeftDockWidgetArea);
    m_toolPanel->widget()->setMinimumWidth(96);
    m_propertyPanel = makePanel(QStringLiteral("PropertyPanel"), Qt::RightDockWidgetArea);
    m_propertyPanel->widget()->setMinimumWidth(180);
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
    m_absPane = makePane(QStringLiteral("absolutePane"));
    m_relPane = makePane(QStringLiteral("relativePane"));
    SetCursorPositions(0, 0, 0, 0);
    SetPrompt(tr("レディ"));

    QMenu *view = menuBar()->findChild<QMenu *>(QStringLiteral("viewMenu"));
    for (QToolBar *bar : {m_fileBar, m_drawBar, m_partsBar})
        view->addAction(bar->toggleViewAction());
    QAction *status = view->addAction(tr("ステータス バー(&S)"));
    status->setCheckable(true);
    status->setChecked(true);
    connect(status, &QAction::toggled, statusBar(), &QWidget::setVisible);
}

void CMainFrame::LoadBarLayout()
{
    using namespace SettingsKeys;
    if (m_store.Read(Utility::barstate) == 1) {
        m_store.Write(Utility::barstate, 0);
        restoreState(QByteArray::fromBase64(m_store.Read(BarState::layout).toLatin1()));
    }
    m_store.Write(Utility::barstate, 0);
    // On disk now, so that a run that never closes normally leaves 0 behind.
    m_store.Sync();
}

void CMainFrame::SetPrompt(const QString &text)
{
    statusBar()->showMessage(text);
}

void CMainFrame::SetCursorPositions(double absX, double absY, double relX, double relY)
{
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
    if (!SaveModified())
        return;
    m_doc.NewDocument();
}

void CMainFrame::OnFileOpen()
{
    if (!SaveModified())
        return;
    const QString path = QFileDialog::getOpenFileName(this, tr("開く"), QString(), documentFilter());
    if (path.isEmpty())
        return;
    QString error;
    if (!m_doc.OpenFile(path, &error))
        m_prompter.Message(error, UiPrompter::Icon::Warning);
}

bool CMainFrame::OnFileSave()
{
    if (m_doc.PathName().isEmpty())
        return OnFileSaveAs();
    QString error;
    if (!m_doc.SaveFile(m_doc.PathName(), &error)) {
        m_prompter.Message(error, UiPrompter::Icon::Warning);
        return false;
    }
    return true;
}

bool CMainFrame::OnFileSaveAs()
{
    QFileDialog dialog(this, tr("名前を付けて保存"), m_doc.PathName(), documentFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("q_v"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    QString error;
    if (!m_doc.SaveFile(dialog.selectedFiles().constFirst(), &error)) {
        m_prompter.Message(error, UiPrompter::Icon::Warning);
        return false;
    }
    return true;
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg dlg(this);
    dlg.exec();
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    OnClose();
    if (!SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CMainFrame::OnClose()
{
    using namespace SettingsKeys;
    m_store.Write(BarState::layout, QString::fromLatin1(saveState().toBase64()));
    m_store.Write(Utility::barstate, 1);

    // Palettes and panels are children of the window and close with it.

    if (!isMinimized()) {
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
    m_store.Write(Utility::zutool, m_drawBar->isHidden() ? 0 : 1);
    m_store.Write(Utility::grptool, m_partsBar->isHidden() ? 0 : 1);
    m_store.Write(Utility::linetool, m_linetool ? 1 : 0);
    if (!m_store.Sync())
        m_prompter.Message(tr("設定を保存できませんでした。\n%1").arg(m_store.FileName()),
                           UiPrompter::Icon::Warning);
}

bool CMainFrame::SaveModified()
{
    if (!m_doc.IsModified())
        return true;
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
    setWindowTitle(tr("%1 - テスモア").arg(m_doc.Title()));
}
