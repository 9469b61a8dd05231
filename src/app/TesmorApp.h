#pragma once

#include "platform/AppSettings.h"

#include <QObject>
#include <QStringList>
#include <QTranslator>

#include <memory>

class CMainFrame;
class CRecoveryKeeper;
class CTesmorDoc;
class MessageBoxPrompter;
class SettingsStore;
class UiPrompter;

// The application object: starts the single-document editor and holds the
// application-wide settings the rest of the program consults.
class CTesmorApp : public QObject
{
    Q_OBJECT
public:
    // prompter may be null: message boxes are then used.
    explicit CTesmorApp(SettingsStore &store, UiPrompter *prompter = nullptr, QObject *parent = nullptr);
    ~CTesmorApp() override;

    // Start-up: the start-up dialog, the document (new, or the file named by
    // args[1]), the main window at its remembered place, the cached settings,
    // then the offer of the recovery copies left by editors that did not end
    // (restored without asking, the newest first, when args hold
    // "--recover"). False when the named file cannot be opened (the user has
    // been told).
    bool InitInstance(const QStringList &args);
    // Removes this run's recovery copies unless the run was ended by a
    // termination signal, writes pending settings; the exit status for main().
    int ExitInstance();

    // Closes the editor as the close command does (SIGINT).
    void RequestClose();
    // A termination signal. SIGTERM and SIGHUP (the session ends) with
    // unsaved changes write the recovery copy and end the editor without
    // asking anything; otherwise, and for other signals, RequestClose().
    void OnSignal(int signalNumber);

    // Where recovery copies are kept (set before InitInstance; the
    // "recovery" folder of the program folder by default).
    void SetRecoveryFolder(const QString &folder) { m_recoveryFolder = folder; }
    CRecoveryKeeper *Recovery() const { return m_recovery.get(); }

    CMainFrame *MainFrame() const { return m_frame.get(); }
    CTesmorDoc *Document() const { return m_doc.get(); }
    const AppSettings &Settings() const { return m_settings; }
    AppSettings &Settings() { return m_settings; }

private:
    SettingsStore &m_store;
    std::unique_ptr<MessageBoxPrompter> m_ownPrompter;
    UiPrompter *m_prompter;
    std::unique_ptr<CTesmorDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    AppSettings m_settings;
    QTranslator m_qtTexts; // Qt's own dialog texts, in Japanese
    bool m_closeRequested = false;
    std::unique_ptr<CRecoveryKeeper> m_recovery;
    QString m_recoveryFolder;
    bool m_interrupted = false; // ended by SIGTERM or SIGHUP: the copy stays

    // Offers (or, with withoutAsking, restores) the copies left behind.
    void OfferRecovery(bool withoutAsking);
};
