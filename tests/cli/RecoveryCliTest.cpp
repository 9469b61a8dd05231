// Recovery copies across runs of the real program: a copy written while
// editing survives SIGKILL and is restored at the next start, and SIGTERM
// with unsaved changes writes one and ends without asking.
#include "model/DocumentFile.h"
#include "model/RecoveryStore.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>

namespace
{

class EditorRun
{
public:
    EditorRun(const QString &config, const QString &home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", config);
        env.insert("TESMOR_HOME", home);
        m_process.setProcessEnvironment(env);
    }
    ~EditorRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    void Start(const QStringList &args)
    {
        m_process.start(QStringLiteral(TESMOR_EXE), args);
        ASSERT_TRUE(m_process.waitForStarted(60000));
        m_pid = m_process.processId();
    }
    qint64 Pid() const { return m_pid; }
    void Signal(int sig)
    {
        if (m_process.state() == QProcess::Running)
            ::kill(static_cast<pid_t>(m_pid), sig);
    }
    bool Finished() { return m_process.waitForFinished(60000); }
    int ExitCode() const { return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1; }
    QString Errors() { return QString::fromUtf8(m_process.readAllStandardError()); }
    // What the program has printed on stderr once it holds needle (or after a minute).
    QString WaitForErrors(const QString &needle)
    {
        QString errors;
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired() && !errors.contains(needle) && m_process.state() == QProcess::Running) {
            m_process.waitForReadyRead(100);
            errors += Errors();
        }
        return errors;
    }

private:
    QProcess m_process;
    qint64 m_pid = 0;
};

// The pid recorded in a copy's index (0 when there is none).
qint64 writerOf(const RecoveryStore &store, const QString &id)
{
    QFile f(store.IndexPath(id));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return QJsonDocument::fromJson(f.readAll()).object().value("pid").toInteger();
}

// Waits until the running editor pid has written the copy id.
bool waitForCopyBy(const RecoveryStore &store, const QString &id, qint64 pid)
{
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        if (writerOf(store, id) == pid)
            return true;
        QThread::msleep(50);
    }
    return false;
}

TEST(RecoveryCli, CopyWrittenWhileEditingSurvivesAKillAndIsRestored)
{
    const QString config = TestEnv::freshDir("config");
    const QString home = TestEnv::freshDir("home");
    const QString path = TestEnv::freshDir("files") + "/map.q_v";
    SettingsStore(config + "/Tesmor/Tesmor.ini").Write(SettingsKeys::Utility::app_recoverymin, "0.02");

    // The saved map, and the edit of it: five more shapes.
    QByteArray edited;
    {
        CTesmorDoc doc;
        CVokLine s;
        s.MLineID = doc.Unit().NewLineId();
        s.MLinePnt = {{0, 0}, {10, 10}};
        doc.Unit().lines.Append(std::move(s));
        // As the editor fills it in for a new document.
        doc.PlotInfo().PlotGroupPath = home + "/data";
        ASSERT_TRUE(doc.SaveFile(path));
        for (int i = 0; i < 5; ++i) {
            CVokLine t;
            t.MLineID = doc.Unit().NewLineId();
            t.MLineType = 1;
            t.MLinePnt = {{1.0 * i, 2.0}, {30.0, 40.0 + i}};
            doc.Unit().lines.Append(std::move(t));
        }
        ASSERT_TRUE(doc.WriteDocument(edited));
    }
    // The editor is handed the edit as an interrupted session of its own
    // would leave it, and restores it with --recover: it then holds the map
    // with unsaved changes, as after the user's edit.
    const RecoveryStore store(home + "/recovery");
    const QString id = RecoveryStore::IdForPath(path);
    RecoveryStore::Entry entry;
    entry.id = id;
    entry.originalPath = path;
    entry.title = "map.q_v";
    entry.written = QDateTime::currentDateTimeUtc().addDays(-1);
    ASSERT_TRUE(store.Write(entry, edited));

    {
        EditorRun first(config, home);
        first.Start({"--recover"});
        ASSERT_TRUE(waitForCopyBy(store, id, first.Pid())) << qPrintable(first.Errors());
        first.Signal(SIGKILL);
        ASSERT_TRUE(first.Finished());
    }
    QByteArray copy;
    ASSERT_TRUE(store.ReadPlain(id, copy));
    EXPECT_EQ(copy, edited);

    {
        // A start that cannot be answered (offscreen) names the copy and
        // keeps it.
        EditorRun second(config, home);
        second.Start({});
        const QString errors = second.WaitForErrors("map.q_v");
        EXPECT_TRUE(errors.contains(path)) << qPrintable(errors);
        second.Signal(SIGTERM);
        ASSERT_TRUE(second.Finished());
        EXPECT_EQ(second.ExitCode(), 0);
        EXPECT_TRUE(QFile::exists(store.CopyPath(id)));
    }

    // Restored, then ended by SIGTERM with its changes unsaved: the copy
    // written at the end is the edited map, under its own path.
    EditorRun third(config, home);
    third.Start({"--recover"});
    // The timer's copy proves the restored document is modified and titled.
    ASSERT_TRUE(waitForCopyBy(store, id, third.Pid())) << qPrintable(third.Errors());
    third.Signal(SIGTERM);
    ASSERT_TRUE(third.Finished());
    EXPECT_EQ(third.ExitCode(), 0) << qPrintable(third.Errors());
    ASSERT_TRUE(store.ReadPlain(id, copy));
    EXPECT_EQ(copy, edited);
    const auto entries = store.Entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].originalPath, path);
    EXPECT_EQ(entries[0].pid, third.Pid());
    EXPECT_FALSE(entries[0].declined);
    // The saved file itself was not touched.
    QByteArray saved, plain;
    ASSERT_TRUE(DocumentFile::ReadWhole(path, saved, nullptr));
    DocumentFile::Unpack(saved, plain);
    EXPECT_NE(plain, edited);
}

} // namespace
