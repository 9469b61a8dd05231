/*
 * Tests the store of recovery copies. Write saves a packed copy and a JSON index for a document
 * id. Entries lists the indexes newest first and flags damaged ones, and ReadPlain unpacks a copy
 * back to the document's plain bytes. MarkDeclined, Remove and SetAside mark an entry, delete it,
 * or move its files aside. WriterRunning decides whether the process recorded in an entry is a
 * live editor.
 */
#include "model/DocumentFile.h"
#include "model/RecoveryStore.h"
#include "model/TesmorDoc.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace
{

// Builds a document with one line whose first point's x is the argument and returns its plain
// bytes. Copies written with different x values can then be told apart by content.
QByteArray plainWithLine(double x)
{
    CTesmorDoc doc;
    CVokLine s;
    s.MLineID = doc.Unit().NewLineId();
    s.MLinePnt = {{x, 2.0}, {30.0, 40.0}};
    doc.Unit().lines.Append(std::move(s));
    QByteArray plain;
    EXPECT_TRUE(doc.WriteDocument(plain));
    return plain;
}

// Builds an entry stamped secondsAgo seconds before now with this process's pid. An empty path
// makes an untitled entry with the fixed untitled title; otherwise the title is the file name.
RecoveryStore::Entry entryFor(const QString &id, const QString &path, int secondsAgo)
{
    RecoveryStore::Entry e;
    e.id = id;
    e.originalPath = path;
    e.title = path.isEmpty() ? QStringLiteral("無題") : QFileInfo(path).fileName();
    e.written = QDateTime::currentDateTimeUtc().addSecs(-secondsAgo);
    e.pid = QCoreApplication::applicationPid();
    return e;
}

TEST(RecoveryStore, CopiesRoundTripPackedWithTheirIndexNewestFirst)
{
    const QString dir = TestEnv::freshDir("recovery");
    // The copies subfolder does not exist yet, so the first Write must create it.
    RecoveryStore store(dir + "/copies"); // made on the first write
    // b's path goes through sub/.., so IdForPath must work from the cleaned path for the check
    // below to hold.
    const QString a = dir + "/a.q_v", b = dir + "/sub/../b.q_v";
    const QString idA = RecoveryStore::IdForPath(a), idB = RecoveryStore::IdForPath(b);
    const QString idU = RecoveryStore::NewUntitledId();
    EXPECT_NE(idA, idB);
    EXPECT_EQ(idB, RecoveryStore::IdForPath(dir + "/b.q_v")); // the same file, however named
    EXPECT_NE(idU, RecoveryStore::NewUntitledId());

    ASSERT_TRUE(store.Write(entryFor(idA, a, 60), plainWithLine(1)));
    ASSERT_TRUE(store.Write(entryFor(idB, b, 0), plainWithLine(2)));
    ASSERT_TRUE(store.Write(entryFor(idU, QString(), 120), plainWithLine(3)));

    QByteArray bytes;
    ASSERT_TRUE(DocumentFile::ReadWhole(store.CopyPath(idA), bytes, nullptr));
    // The copy on disk is the packed form, so it can only be read back as a document through
    // ReadPlain.
    EXPECT_FALSE(DocumentFile::IsPlain(bytes)); // the packed form
    QByteArray plain;
    ASSERT_TRUE(store.ReadPlain(idA, plain));
    EXPECT_EQ(plain, plainWithLine(1));

    // Entries are sorted by write time, newest first: idB at 0 s ago, then idA at 60 s, then idU
    // at 120 s.
    const QList<RecoveryStore::Entry> list = store.Entries();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].id, idB);
    EXPECT_EQ(list[1].id, idA);
    EXPECT_EQ(list[2].id, idU);
    EXPECT_EQ(list[1].originalPath, a);
    EXPECT_EQ(list[1].title, QStringLiteral("a.q_v"));
    EXPECT_EQ(list[2].title, QStringLiteral("無題"));
    EXPECT_EQ(list[1].pid, QCoreApplication::applicationPid());
    for (const auto &e : list) {
        EXPECT_FALSE(e.damaged);
        EXPECT_FALSE(e.declined);
    }

    // A newer copy replaces the older one of the same document.
    ASSERT_TRUE(store.Write(entryFor(idA, a, 0), plainWithLine(4)));
    ASSERT_TRUE(store.ReadPlain(idA, plain));
    EXPECT_EQ(plain, plainWithLine(4));
    EXPECT_EQ(store.Entries().size(), 3);

    EXPECT_TRUE(store.MarkDeclined(idA));
    for (const auto &e : store.Entries())
        EXPECT_EQ(e.declined, e.id == idA);

    store.Remove(idA);
    EXPECT_FALSE(QFile::exists(store.CopyPath(idA)));
    EXPECT_FALSE(QFile::exists(store.IndexPath(idA)));
    EXPECT_EQ(store.Entries().size(), 2);
}

TEST(RecoveryStore, DamagedCopiesAreFoundAndSetAsideNotDeleted)
{
    const QString dir = TestEnv::freshDir("recovery");
    RecoveryStore store(dir);
    const QString good = RecoveryStore::IdForPath(dir + "/good.q_v");
    ASSERT_TRUE(store.Write(entryFor(good, dir + "/good.q_v", 0), plainWithLine(1)));

    // A copy cut short, an index without its copy, an index that is no JSON.
    const QString cut = RecoveryStore::IdForPath(dir + "/cut.q_v");
    ASSERT_TRUE(store.Write(entryFor(cut, dir + "/cut.q_v", 0), plainWithLine(2)));
    QFile f(store.CopyPath(cut));
    // Halving the file leaves its index intact but the packed copy unreadable.
    ASSERT_TRUE(f.resize(f.size() / 2));
    const QString orphan = RecoveryStore::IdForPath(dir + "/orphan.q_v");
    ASSERT_TRUE(store.Write(entryFor(orphan, dir + "/orphan.q_v", 0), plainWithLine(3)));
    QFile::remove(store.CopyPath(orphan));
    const QString junk = RecoveryStore::IdForPath(dir + "/junk.q_v");
    ASSERT_TRUE(store.Write(entryFor(junk, dir + "/junk.q_v", 0), plainWithLine(4)));
    // The index is replaced with text that does not parse as JSON.
    ASSERT_TRUE(DocumentFile::WriteAtomically(store.IndexPath(junk), "{ not json", nullptr));

    // A copy whose index is not there: its writer may be about to add it;
    // after a minute it is damaged.
    QFile lone(dir + "/lone.q_v");
    ASSERT_TRUE(lone.open(QIODevice::WriteOnly));
    lone.write("junk");
    lone.flush();
    // The lone copy was just modified, so it is not listed yet because its index may still be on
    // the way. Only the four indexed ids count.
    EXPECT_EQ(store.Entries().size(), 4);
    // Backdating it by 90 seconds passes the one-minute wait, so it is listed as a fifth, damaged
    // entry whose id is its file name without the extension.
    ASSERT_TRUE(lone.setFileTime(QDateTime::currentDateTime().addSecs(-90), QFileDevice::FileModificationTime));
    lone.close();
    ASSERT_EQ(store.Entries().size(), 5);
    const QString loneId = "lone";

    QByteArray plain;
    // The cut copy is listed and not flagged damaged, because its index is fine; only unpacking it
    // fails.
    EXPECT_FALSE(store.ReadPlain(cut, plain));
    for (const auto &e : store.Entries())
        EXPECT_EQ(e.damaged, e.id == orphan || e.id == junk || e.id == loneId) << qPrintable(e.id);

    // SetAside must work for every kind of damage, moving the entry's files into a folder under
    // names starting with the id instead of deleting them.
    for (const QString &id : {cut, orphan, junk, loneId}) {
        const QString aside = store.SetAside(id);
        ASSERT_FALSE(aside.isEmpty());
        EXPECT_FALSE(QFile::exists(store.IndexPath(id)));
        EXPECT_FALSE(QFile::exists(store.CopyPath(id)));
        EXPECT_FALSE(QDir(aside).entryList({id + "-*"}, QDir::Files).isEmpty());
    }
    // cut has a copy and an index, orphan only an index, junk both, lone only a copy: 2 + 1 + 2 +
    // 1 = 6.
    EXPECT_EQ(QDir(dir + "/damaged").entryList(QDir::Files).size(), 6); // 2 + 1 + 2 + 1 files kept
    const auto left = store.Entries();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].id, good);
}

TEST(RecoveryStore, OnlyARunningEditorCountsAsWriter)
{
    // Pid 0 never counts as a writer, and neither does this process's own pid.
    EXPECT_FALSE(RecoveryStore::WriterRunning(0));
    EXPECT_FALSE(RecoveryStore::WriterRunning(QCoreApplication::applicationPid())); // a copy of our own past
    // The sleep process is alive but is not an editor, so being alive is not enough to count as a
    // writer.
    QProcess other; // another program that took a writer's number
    other.start("sleep", {"30"});
    ASSERT_TRUE(other.waitForStarted());
    EXPECT_FALSE(RecoveryStore::WriterRunning(other.processId()));
    other.kill();
    other.waitForFinished();
}

} // namespace
