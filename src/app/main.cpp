/*
 * Chooses how the program runs. Export and import commands run on a windowless GUI application and
 * return their own status. Other headless commands are tried on a core application. Otherwise the
 * editor starts, and termination signals are routed to the application object.
 */
#include "app/CommandLine.h"
#include "app/ImportCommands.h"
#include "app/TesmorApp.h"
#include "app/UnixSignalWatcher.h"
#include "platform/SettingsStore.h"
#include "platform/WorkThreads.h"
#include "render/DecoratedText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

int main(int argc, char *argv[])
{
    // TESMOR_THREADS=N caps the threads of long work; 1 keeps it on one.
    if (const int threads = qEnvironmentVariableIntValue("TESMOR_THREADS"); threads > 0) {
        SetWorkThreads(threads);
        SetDecoratedTextThreads(threads);
    }
    if (IsExportCommand(argc, argv) || IsImportCommand(argc, argv)) {
        // The platform is set to offscreen unless the caller chose one, so these commands run
        // without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (IsImportCommand(argc, argv))
            QuietenQtNotes();
        QGuiApplication gui(argc, argv);
        QGuiApplication::setOrganizationName(QStringLiteral("Tesmor"));
        QGuiApplication::setApplicationName(QStringLiteral("Tesmor"));
        return IsImportCommand(argc, argv) ? RunImportCommand(QGuiApplication::arguments())
                                           : RunExportCommand(QGuiApplication::arguments());
    }
    {
        // The probe is destroyed before the QApplication is made, because only one application
        // object may exist at a time; a negative status means no headless command matched.
        QCoreApplication probe(argc, argv);
        const int status = RunHeadlessCommand(QCoreApplication::arguments());
        if (status >= 0)
            return status;
    }
    Q_INIT_RESOURCE(resources);
    QApplication qapp(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tesmor"));
    QApplication::setApplicationName(QStringLiteral("Tesmor"));
    QApplication::setDesktopFileName(QStringLiteral("tesmor"));

    SettingsStore store;
    CTesmorApp app(store);
    UnixSignalWatcher watcher;
    // SIGINT arrives here as well, and OnSignal passes it on to RequestClose.
    QObject::connect(&watcher, &UnixSignalWatcher::received, &app, &CTesmorApp::OnSignal);
    if (!app.InitInstance(QApplication::arguments()))
        return 1;
    const int status = qapp.exec();
    const int exitStatus = app.ExitInstance();
    // A non-zero event-loop status wins; otherwise the result is 1 when the settings could not be
    // written.
    return status != 0 ? status : exitStatus;
}
