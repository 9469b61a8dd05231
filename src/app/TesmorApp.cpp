#include "app/TesmorApp.h"

#include "app/StartUpDg.h"
#include "app/OutputCommands.h"
#include "app/PartsCommands.h"
#include "editor/MainFrame.h"
#include "editor/MainWindowPlacement.h"
#include "editor/MessageBoxPrompter.h"
#include "geometry/TextMetrics.h"
#include "model/FontMenu.h"
#include "model/TesmorDoc.h"
#include "platform/FontMapping.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

CTesmorApp::CTesmorApp(SettingsStore &store, UiPrompter *prompter, QObject *parent)
    : QObject(parent), m_store(store), m_prompter(prompter)
{
    if (!m_prompter) {
        m_ownPrompter = std::make_unique<MessageBoxPrompter>();
        m_prompter = m_ownPrompter.get();
    }
}

CTesmorApp::~CTesmorApp() = default;

bool CTesmorApp::InitInstance(const QStringList &args)
{
    FontMapping::InstallSubstitutions();
    {
        // Texts whose face is not installed are drawn in the saved default text face.
        CFontMenu defaultFont;
        defaultFont.LoadDefaults(m_store);
        TextMetrics::SetDefaultTextFace(defaultFont.lfFaceName);
    }
    // The interface is Japanese whatever the locale, Qt's standard buttons
    // and dialogs included, with Japanese dates and names of days. The
    // dialogs are Qt's own, which speak the loaded translation, rather than
    // the desktop's, which speak the system's language.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    if (m_qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtTexts);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tesmor.svg")));

    {
        CStartUpDg startUp;
        startUp.exec();
    }

    m_doc = std::make_unique<CTesmorDoc>(nullptr, &m_store, m_prompter);
    if (args.size() > 1) {
        QString error;
        if (!m_doc->OpenFile(args.at(1), &error)) {
            m_prompter->Message(error, UiPrompter::Icon::Warning);
            return false;
        }
    }

    m_frame = std::make_unique<CMainFrame>(*m_doc, m_store, *m_prompter);
    new COutputCommands(*m_frame, *m_doc, m_store, *m_prompter); // owned by the frame
    InstallStarterParts(m_doc->PlotInfo().PlotGroupPath);
    new CPartsCommands(*m_frame, *m_doc, m_store, *m_prompter); // owned by the frame
    if (m_ownPrompter)
        m_ownPrompter->SetParent(m_frame.get());
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize screenSize = screen ? screen->geometry().size() : workArea.size();
    m_frame->setGeometry(MainWindowPlacement::Load(m_store, workArea, screenSize));
    if (m_store.Read(SettingsKeys::LayoutSize::maximize_ex) == 1)
        m_frame->showMaximized();
    else
        m_frame->show();

    m_settings.Load(m_store);

    if (m_closeRequested)
        QTimer::singleShot(0, m_frame.get(), &QWidget::close);
    return true;
}

int CTesmorApp::ExitInstance()
{
    m_frame.reset();
    return m_store.Sync() ? 0 : 1;
}

void CTesmorApp::RequestClose()
{
    if (!m_frame) {
        m_closeRequested = true;
        return;
    }
    // A dialog left open (the about box, a file dialog) is dismissed first,
    // as its Cancel would. A message box is a question being asked (such as
    // whether to save): it stays for the user to answer.
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (qobject_cast<QMessageBox *>(modal))
            return;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            return;
    }
    m_frame->close();
}
