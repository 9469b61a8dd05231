#include "app/TesmorApp.h"

#include "app/RecoveryKeeper.h"
#include "app/StartUpDg.h"
#include "app/ImportCommands.h"
#include "app/OptionsCommands.h"
#include "app/OutputCommands.h"
#include "app/PartsCommands.h"
#include "editor/LongTask.h"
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
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <csignal>

CTesmorApp::CTesmorApp(SettingsStore &store, UiPrompter *prompter, QObject *parent)
    : QObject(parent), m_store(store), m_prompter(prompter)
{
    if (!m_prompter) {
        m_ownPrompter = std::make_unique<MessageBoxPrompter>();
        m_prompter = m_ownPrompter.get();
    }
}

CTesmorApp::~CTesmorApp() = default;

bool CTesmorApp::InitInstance(const QStringList &arguments)
{
    QStringList args = arguments;
    const bool recoverWithoutAsking = args.removeAll(QStringLiteral("--recover")) > 0;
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
        // A big file shows its progress; when the user cancels the reading
        // the editor starts on an empty document.
        QString error;
        LongTask reading(nullptr);
        if (!m_doc->OpenFile(args.at(1), &error, &reading) && !error.isEmpty()) {
            m_prompter->Message(error, UiPrompter::Icon::Warning);
            return false;
        }
    }

    m_frame = std::make_unique<CMainFrame>(*m_doc, m_store, *m_prompter);
    new COutputCommands(*m_frame, *m_doc, m_store, *m_prompter); // owned by the frame
    new CImportCommands(*m_frame, *m_doc, m_store, *m_prompter); // owned by the frame
    InstallStarterParts(m_doc->PlotInfo().PlotGroupPath);
    new CPartsCommands(*m_frame, *m_doc, m_store, *m_prompter); // owned by the frame
    new COptionsCommands(*m_frame, *m_doc, m_store, *m_prompter, m_settings); // owned by the frame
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

    m_recovery = std::make_unique<CRecoveryKeeper>(
        *m_doc, RecoveryStore(m_recoveryFolder.isEmpty() ? RecoveryStore::DefaultFolder() : m_recoveryFolder));
    m_recovery->SetIntervalMinutes(m_store.Read(SettingsKeys::Utility::app_recoverymin).toDouble());
    if (!m_closeRequested)
        OfferRecovery(recoverWithoutAsking);

    if (m_closeRequested)
        QTimer::singleShot(0, m_frame.get(), &QWidget::close);
    return true;
}

int CTesmorApp::ExitInstance()
{
    if (m_recovery) {
        if (m_interrupted)
            m_recovery->Wait();
        else
            m_recovery->DiscardOwn();
        m_recovery.reset();
    }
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

void CTesmorApp::OnSignal(int signalNumber)
{
    if ((signalNumber != SIGTERM && signalNumber != SIGHUP) || !m_frame || !m_recovery || !m_doc->IsModified()) {
        RequestClose();
        return;
    }
    QString error;
    if (!m_recovery->WriteNow(&error)) {
        // Without a copy the work would be lost: ask as a close does.
        QTextStream(stderr) << "tesmor: " << error << "\n";
        RequestClose();
        return;
    }
    m_interrupted = true;
    // Nothing is asked: open dialogs and questions are dismissed, the
    // window keeps its settings and the editor ends.
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            break;
    }
    m_frame->CloseWithoutQuestions();
    // The last window closed ends the main loop; this also ends the loops
    // of questions that were being asked further down the stack.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

void CTesmorApp::OfferRecovery(bool withoutAsking)
{
    const RecoveryStore &store = m_recovery->Store();
    for (const RecoveryStore::Entry &e : store.Entries()) {
        QByteArray plain;
        if (e.damaged || !store.ReadPlain(e.id, plain)) {
            const QString aside = store.SetAside(e.id);
            m_prompter->Message(tr("復元用コピー %1 は壊れているため読み込めませんでした。\n%2 に移しました。")
                                    .arg(store.CopyPath(e.id), aside.isEmpty() ? store.Folder() : aside),
                                UiPrompter::Icon::Warning);
            continue;
        }
        // Declined copies wait for their document's save, unless the user
        // asks for them by name (--recover).
        if ((e.declined && !withoutAsking) || RecoveryStore::WriterRunning(e.pid))
            continue;
        const QString name = e.originalPath.isEmpty() ? e.title : e.originalPath;
        const QString when = e.written.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
        if (!withoutAsking &&
            m_prompter->Question(tr("%1 の復元用コピーがあります（%2 に作成）。\n"
                                    "前回保存されずに終わった変更です。復元しますか?")
                                     .arg(name, when),
                                 UiPrompter::Buttons::YesNo) != UiPrompter::Answer::Yes) {
            store.MarkDeclined(e.id);
            continue;
        }
        QString error;
        if (!m_doc->OpenRecoveryCopy(store.CopyPath(e.id), e.originalPath, &error)) {
            const QString aside = store.SetAside(e.id);
            m_prompter->Message(error + QLatin1Char('\n') + tr("%1 に移しました。").arg(aside), UiPrompter::Icon::Warning);
            continue;
        }
        m_recovery->Adopt(e.id);
        // One drawing at a time: the other copies are offered at the next start.
        return;
    }
}
