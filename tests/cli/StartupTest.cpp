/*
 * Starts the built editor as a child process on the offscreen platform and checks what it does at
 * startup and when a signal ends it. Editor points XDG_CONFIG_HOME and TESMOR_HOME at given
 * folders, so the settings file is config/Tesmor/Tesmor.ini. WaitUntilRunning polls that file for
 * barstate=0, which the tests treat as the sign that the main window is up. The tests then send
 * SIGTERM, SIGINT or SIGKILL and read the file back through SettingsStore, or they check the exit
 * code and stderr when a file cannot be opened.
 */
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QThread>

#include <csignal>

namespace
{

using namespace SettingsKeys;

// Runs the editor offscreen with its own settings and program folders.
class Editor
{
public:
    // Each Editor gets a fresh home folder unless one is passed in; the default argument is
    // evaluated again on every construction.
    explicit Editor(const QString &config, const QString &home = TestEnv::freshDir("home"))
        : m_ini(config + "/Tesmor/Tesmor.ini")
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", config);
        env.insert("TESMOR_HOME", home);
        m_process.setProcessEnvironment(env);
    }
    // Kills a child that is still running, so a failed assertion does not leave the editor behind.
    ~Editor()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    void Start(const QStringList &args = {}) { m_process.start(QStringLiteral(TESMOR_EXE), args); }

    // Waits until the main window has written barstate=0 to the settings file.
    bool WaitUntilRunning()
    {
        const QDeadlineTimer deadline(60000);
        // The loop also stops once the child has exited, so a crash at startup fails at once
        // instead of waiting out the full minute.
        while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
            QFile f(m_ini);
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains("barstate=0"))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    // ::kill lets the test send any signal, SIGINT included, to the child's pid.
    void Signal(int sig) { ::kill(static_cast<pid_t>(m_process.processId()), sig); }

    int Finish()
    {
        EXPECT_TRUE(m_process.waitForFinished(60000));
        // -1 stands for a run ended by a signal (CrashExit), so a test that expects 0 can tell a
        // clean close from a kill.
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    QString Errors() { return QString::fromUtf8(m_process.readAllStandardError()); }
    QString Ini() const { return m_ini; }
    QProcess &Process() { return m_process; }

private:
    QString m_ini;
    QProcess m_process;
};

TEST(Startup, TermSignalClosesLikeTheCloseCommand)
{
    const QString config = TestEnv::freshDir("config");
    // Both runs use the same config folder, so the second run starts with the settings that the
    // first one wrote on close.
    for (int sig : {SIGTERM, SIGINT}) {
        Editor editor(config);
        editor.Start();
        ASSERT_TRUE(editor.WaitUntilRunning()) << qPrintable(editor.Errors());
        editor.Signal(sig);
        EXPECT_EQ(editor.Finish(), 0) << qPrintable(editor.Errors());

        SettingsStore s(editor.Ini());
        // barstate goes back to 1 on a clean close; the other tool and layout keys are written by
        // that same close.
        EXPECT_EQ(s.Read(Utility::barstate), 1);
        EXPECT_EQ(s.Read(Utility::registset), 1);
        EXPECT_EQ(s.Read(Utility::zutool), 1);
        EXPECT_EQ(s.Read(Utility::grptool), 1);
        EXPECT_EQ(s.Read(Utility::linetool), 1);
        // The expected window is the primary screen's available area inset by a twentieth on each
        // side; for example, an area 1000 wide at x 0 gives left 50 and right 950.
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_EQ(s.Read(LayoutSize::left), work.x() + work.width() / 20);
        EXPECT_EQ(s.Read(LayoutSize::right), work.x() + work.width() - work.width() / 20);
        EXPECT_EQ(s.Read(LayoutSize::top), work.y() + work.height() / 20);
        EXPECT_EQ(s.Read(LayoutSize::bottom), work.y() + work.height() - work.height() / 20);
        EXPECT_EQ(s.Read(LayoutSize::maximize_ex), 0);
        // maximize_ex must actually be written to the file, not only read back as its default of
        // 0.
        EXPECT_TRUE(s.Contains(LayoutSize::kSection, "maximize_ex"));
    }
}

TEST(Startup, KilledRunLeavesBarstateZero)
{
    const QString config = TestEnv::freshDir("config");
    {
        Editor first(config);
        first.Start();
        ASSERT_TRUE(first.WaitUntilRunning());
        first.Signal(SIGTERM);
        EXPECT_EQ(first.Finish(), 0);
        EXPECT_EQ(SettingsStore(first.Ini()).Read(Utility::barstate), 1);
    }
    Editor second(config);
    second.Start();
    ASSERT_TRUE(second.WaitUntilRunning());
    // SIGKILL leaves no chance to write on close, so barstate stays at the 0 written at start,
    // while registset keeps the 1 from the first run's close.
    second.Signal(SIGKILL);
    // The exit status is ignored, because a killed run reports -1.
    second.Finish();
    SettingsStore s(second.Ini());
    EXPECT_EQ(s.Read(Utility::barstate), 0);
    EXPECT_EQ(s.Read(Utility::registset), 1);
}

TEST(Startup, FileThatCannotBeOpenedExitsOne)
{
    const QString dir = TestEnv::freshDir("files");
    QFile junk(dir + "/junk.q_v");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The content is not a drawing, and the second path does not exist at all.
    junk.write("GIF89a not a drawing");
    junk.close();
    for (const QString &path : {junk.fileName(), dir + "/missing.q_v"}) {
        const QString config = TestEnv::freshDir("config");
        Editor editor(config);
        editor.Start({path});
        // Both an unreadable file and a missing file give exit code 1, with the path named on
        // stderr.
        EXPECT_EQ(editor.Finish(), 1);
        const QString err = editor.Errors();
        EXPECT_TRUE(err.contains(path)) << qPrintable(err);
        EXPECT_FALSE(QFile::exists(editor.Ini())); // no window, nothing written
    }
}

TEST(Startup, OpensTheFileNamedOnTheCommandLine)
{
    const QString path = TestEnv::freshDir("files") + "/map.q_v";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A minimal document: an empty VOKDATA element is enough for it to open.
    f.write("<VOKDATA>\n</VOKDATA>\n");
    f.close();
    Editor editor(TestEnv::freshDir("config"));
    editor.Start({path});
    ASSERT_TRUE(editor.WaitUntilRunning()) << qPrintable(editor.Errors());
    editor.Signal(SIGTERM);
    EXPECT_EQ(editor.Finish(), 0);
}

} // namespace
