/*
 * Checks crash-recovery copies end to end. CRecoveryKeeper writes packed copies of a CTesmorDoc
 * into a RecoveryStore folder on request, on a timer or at session end, and CTesmorApp's start-up
 * offers left-over copies through the scripted prompter. Helpers build documents with many lines,
 * read their plain serialised form for comparison, and plant stale entries with a process id of 0.
 * The tests follow a copy through its life: taken as a snapshot at StartCopy, replaced by the next
 * copy, removed when its document is saved or closed normally, and kept when declined, while
 * damaged files are moved aside.
 */
#include "app/RecoveryKeeper.h"
#include "app/TesmorApp.h"
#include "editor/MainFrame.h"
#include "model/DocumentFile.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <csignal>

namespace
{

// Each line gets distinct points from x and i. Marking the document modified matters because the
// keeper copies only unsaved changes: StartCopy returns false on a clean document.
void addLines(CTesmorDoc &doc, int count, double x)
{
    for (int i = 0; i < count; ++i) {
        CVokLine s;
        s.MLineID = doc.Unit().NewLineId();
        s.MLinePnt = {{x + i, 2.0}, {30.0, 40.0 + i}};
        doc.Unit().lines.Append(std::move(s));
    }
    doc.SetModified(true);
}

// The plain serialised text of a document, used as the reference every copy and saved file is
// compared with.
QByteArray plainOf(const CTesmorDoc &doc)
{
    QByteArray plain;
    EXPECT_TRUE(doc.WriteDocument(plain));
    return plain;
}

// Reads a file from disk and requires it to be a packed archive, returning its unpacked plain
// text.
QByteArray plainOfFile(const QString &path)
{
    QByteArray bytes, plain;
    EXPECT_TRUE(DocumentFile::ReadWhole(path, bytes, nullptr));
    EXPECT_EQ(DocumentFile::Unpack(bytes, plain), DocumentFile::UnpackResult::Packed);
    return plain;
}

// A left-over copy of a run that ended without closing (its process is gone).
void plantCopy(const QString &folder, const QString &originalPath, const QByteArray &plain)
{
    RecoveryStore::Entry e;
    // An untitled copy gets a fresh id, a titled one the id IdForPath gives, which is the id the
    // first test expects for a titled document's copy.
    e.id = originalPath.isEmpty() ? RecoveryStore::NewUntitledId() : RecoveryStore::IdForPath(originalPath);
    e.originalPath = originalPath;
    e.title = originalPath.isEmpty() ? QStringLiteral("無題") : QFileInfo(originalPath).fileName();
    // The current time, so the start-up question shows today's date, which the restore test looks
    // for.
    e.written = QDateTime::currentDateTimeUtc();
    e.pid = 0;
    ASSERT_TRUE(RecoveryStore(folder).Write(e, plain));
}

// A fresh folder per test, with the copies folder and the settings file inside it.
struct Fixture
{
    QString dir = TestEnv::freshDir("recovery");
    QString copies = dir + "/copies";
    SettingsStore store{dir + "/Tesmor.ini"};
    ScriptedPrompter prompter;
};

TEST(Recovery, CopyHoldsTheDrawingOfItsStartAndGoesAfterASave)
{
    Fixture f;
    CTesmorDoc doc(nullptr, &f.store, &f.prompter);
    CRecoveryKeeper keeper(doc, RecoveryStore(f.copies));
    EXPECT_FALSE(keeper.StartCopy()); // nothing unsaved
    // A large document, so the edits below can fall while the copy is still being written.
    addLines(doc, 3000, 1);
    const QByteArray before = plainOf(doc);
    ASSERT_TRUE(keeper.StartCopy());
    // Editing goes on while the copy is written: a record changed in place,
    // one added, one removed.
    doc.Unit().lines[0].MLinePnt[0].x = 999;
    addLines(doc, 1, 5);
    doc.Unit().RemoveLine(doc.Unit().lines[10].MLineID);
    // Blocks until the background write has finished, before the copy is read.
    keeper.Wait();
    QByteArray copy;
    ASSERT_TRUE(keeper.Store().ReadPlain(keeper.CurrentId(), copy));
    // The copy equals the document as it was at StartCopy; the edits made after it are not in it.
    EXPECT_EQ(copy, before);
    EXPECT_NE(plainOf(doc), before);

    // The next copy replaces it; the save removes it (it was untitled).
    ASSERT_TRUE(keeper.StartCopy());
    keeper.Wait();
    ASSERT_TRUE(keeper.Store().ReadPlain(keeper.CurrentId(), copy));
    EXPECT_EQ(copy, plainOf(doc));
    // Still one entry: the second copy replaced the first under the same id.
    ASSERT_EQ(keeper.Store().Entries().size(), 1);
    const QString cwd = QDir::currentPath();
    // The working folder is changed so the relative name below resolves inside the test folder; it
    // is set back at the end.
    ASSERT_TRUE(QDir::setCurrent(f.dir));
    ASSERT_TRUE(doc.SaveFile("map.q_v")); // a name relative to the working folder
    // Saving removes the untitled copy, even though its id was not made from the path.
    EXPECT_TRUE(keeper.Store().Entries().isEmpty());

    // Titled now: the copy carries the path (absolute) and title, and goes
    // with the next save.
    addLines(doc, 1, 7);
    ASSERT_TRUE(keeper.StartCopy());
    keeper.Wait();
    auto entries = keeper.Store().Entries();
    ASSERT_EQ(entries.size(), 1);
    // After the save, the copy's id is derived from the absolute path, not from the relative name
    // that was given.
    EXPECT_EQ(entries[0].id, RecoveryStore::IdForPath(f.dir + "/map.q_v"));
    EXPECT_EQ(entries[0].originalPath, f.dir + "/map.q_v");
    EXPECT_EQ(entries[0].title, QStringLiteral("map.q_v"));
    ASSERT_TRUE(doc.SaveFile(f.dir + "/map.q_v"));
    EXPECT_TRUE(keeper.Store().Entries().isEmpty());
    QDir::setCurrent(cwd);
}

TEST(Recovery, TimerWritesOnlyWhileThereAreUnsavedChanges)
{
    Fixture f;
    CTesmorDoc doc(nullptr, &f.store, &f.prompter);
    CRecoveryKeeper keeper(doc, RecoveryStore(f.copies));
    // An interval of 0 gives IntervalMs 0.
    keeper.SetIntervalMinutes(0);
    EXPECT_EQ(keeper.IntervalMs(), 0);
    // 0.001 minutes is 60 ms; it is raised to the 1000 ms floor.
    keeper.SetIntervalMinutes(0.001); // at least a second
    EXPECT_EQ(keeper.IntervalMs(), 1000);
    QSignalSpy written(&keeper, &CRecoveryKeeper::copyWritten);
    // With no unsaved changes, nothing is written within 1.5 s, longer than one interval.
    EXPECT_FALSE(written.wait(1500));
    addLines(doc, 2, 1);
    ASSERT_TRUE(written.wait(5000));
    // The signal's first argument is true when the write succeeded.
    EXPECT_TRUE(written.at(0).at(0).toBool());
    keeper.Wait();
    QByteArray copy;
    ASSERT_TRUE(keeper.Store().ReadPlain(keeper.CurrentId(), copy));
    EXPECT_EQ(copy, plainOf(doc));
}

TEST(Recovery, StartUpRestoresUnderTheOriginalPathAndTheSaveGoesThere)
{
    Fixture f;
    const QString path = f.dir + "/map.q_v";
    QByteArray edited;
    {
        CTesmorDoc doc(nullptr, &f.store, &f.prompter);
        // The file on disk holds the older, saved version; the edits below are never saved, and
        // this doc is gone before the app starts.
        ASSERT_TRUE(doc.SaveFile(path)); // the saved, older version
        addLines(doc, 5, 3);
        edited = plainOf(doc);
    }
    plantCopy(f.copies, path, edited);
    // The one scripted answer accepts the offered copy.
    f.prompter.answers = {UiPrompter::Answer::Yes};
    CTesmorApp app(f.store, &f.prompter);
    app.SetRecoveryFolder(f.copies);
    ASSERT_TRUE(app.InitInstance({"tesmor"}));
    // Exactly one question, naming the original path and today's date.
    ASSERT_EQ(f.prompter.asked.size(), 1);
    EXPECT_TRUE(f.prompter.asked[0].contains(path)) << qPrintable(f.prompter.asked[0]);
    EXPECT_TRUE(f.prompter.asked[0].contains(QDateTime::currentDateTime().toString("yyyy/MM/dd")));
    CTesmorDoc &doc = *app.Document();
    // The restored document is unsaved, carries the original path and title, and holds the edited
    // content while the file on disk is still the old one.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.PathName(), path);
    EXPECT_EQ(doc.Title(), QStringLiteral("map.q_v"));
    EXPECT_EQ(plainOf(doc), edited);
    EXPECT_NE(plainOfFile(path), edited);

    // Save writes to the original path and removes the copy.
    ASSERT_TRUE(app.MainFrame()->OnFileSave()); // "上書き保存"
    EXPECT_EQ(plainOfFile(path), edited);
    EXPECT_TRUE(RecoveryStore(f.copies).Entries().isEmpty());
    app.RequestClose();
    app.ExitInstance();
}

TEST(Recovery, DeclinedCopiesStayUntilSavedAndDamagedOnesAreSetAside)
{
    Fixture f;
    const QString path = f.dir + "/map.q_v";
    // A titled copy and an untitled one, both readable.
    plantCopy(f.copies, path, "<VOKDATA>\n</VOKDATA>\n");
    plantCopy(f.copies, QString(), "<VOKDATA>\n<VokUnit>\n</VOKDATA>\n"); // an untitled one
    // A file in the copies folder that is not a packed archive. Its modification time is set two
    // minutes back.
    QFile damaged(f.copies + "/broken.q_v");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("-lh5- cut short");
    damaged.flush();
    ASSERT_TRUE(damaged.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
    damaged.close();

    // Two scripted answers decline the two readable copies.
    f.prompter.answers = {UiPrompter::Answer::No, UiPrompter::Answer::No};
    {
        CTesmorApp app(f.store, &f.prompter);
        app.SetRecoveryFolder(f.copies);
        ASSERT_TRUE(app.InitInstance({"tesmor"}));
        // Three questions: one per readable copy and one naming the damaged file.
        ASSERT_EQ(f.prompter.asked.size(), 3) << qPrintable(f.prompter.asked.join("|"));
        EXPECT_EQ(f.prompter.asked.filter("broken.q_v").size(), 1);
        EXPECT_EQ(f.prompter.asked.filter(path).size(), 1);
        EXPECT_EQ(f.prompter.asked.filter("無題").size(), 1);
        // Both copies were declined, so the document is a new, unmodified one.
        EXPECT_FALSE(app.Document()->IsModified());
        app.RequestClose();
        app.ExitInstance();
    }
    EXPECT_FALSE(QFile::exists(f.copies + "/broken.q_v"));
    // The damaged file was moved into the damaged folder under a broken- prefix.
    EXPECT_EQ(QDir(f.copies + "/damaged").entryList({"broken-*"}, QDir::Files).size(), 1);
    // Both declined copies are still in the store.
    ASSERT_EQ(RecoveryStore(f.copies).Entries().size(), 2);

    // Declined copies are not offered again; a save of their document removes its copy.
    f.prompter.asked.clear();
    CTesmorApp app(f.store, &f.prompter);
    app.SetRecoveryFolder(f.copies);
    ASSERT_TRUE(app.InitInstance({"tesmor"}));
    // A second start asks nothing, so declined copies are not offered again.
    EXPECT_TRUE(f.prompter.asked.isEmpty()) << qPrintable(f.prompter.asked.join("|"));
    ASSERT_TRUE(app.Document()->SaveFile(path));
    const auto left = RecoveryStore(f.copies).Entries();
    ASSERT_EQ(left.size(), 1);
    // Saving the titled document's path removed its copy; the untitled one stays.
    EXPECT_TRUE(left[0].originalPath.isEmpty());
    app.RequestClose();
    app.ExitInstance();
}

TEST(Recovery, SessionEndWritesTheCopyWithoutAskingAndANormalCloseLeavesNone)
{
    // SIGTERM and SIGHUP end the session without a question: the window hides, its settings are
    // written, and a copy holding the edits is left behind.
    for (int sig : {SIGTERM, SIGHUP}) {
        Fixture f;
        CTesmorApp app(f.store, &f.prompter);
        app.SetRecoveryFolder(f.copies);
        ASSERT_TRUE(app.InitInstance({"tesmor"}));
        addLines(*app.Document(), 4, 2);
        const QByteArray edited = plainOf(*app.Document());
        app.OnSignal(sig);
        EXPECT_FALSE(app.MainFrame()->isVisible());
        EXPECT_TRUE(f.prompter.asked.isEmpty()) << qPrintable(f.prompter.asked.join("|"));
        EXPECT_EQ(f.store.Read(SettingsKeys::Utility::barstate), 1); // the window's settings were kept
        app.ExitInstance();
        const auto entries = RecoveryStore(f.copies).Entries();
        ASSERT_EQ(entries.size(), 1);
        QByteArray copy;
        ASSERT_TRUE(RecoveryStore(f.copies).ReadPlain(entries[0].id, copy));
        EXPECT_EQ(copy, edited);
    }
    {
        // A copy written while editing goes when the document is saved and
        // the editor closed.
        Fixture f;
        CTesmorApp app(f.store, &f.prompter);
        app.SetRecoveryFolder(f.copies);
        ASSERT_TRUE(app.InitInstance({"tesmor"}));
        addLines(*app.Document(), 4, 2);
        // A copy made during editing, then a save, then SIGTERM: no copy remains.
        ASSERT_TRUE(app.Recovery()->StartCopy());
        app.Recovery()->Wait();
        ASSERT_EQ(RecoveryStore(f.copies).Entries().size(), 1);
        ASSERT_TRUE(app.Document()->SaveFile(f.dir + "/saved.q_v"));
        app.OnSignal(SIGTERM);
        app.ExitInstance();
        EXPECT_TRUE(RecoveryStore(f.copies).Entries().isEmpty());
    }
    {
        // Changes the user chose not to save (SIGINT asks as a close does).
        Fixture f;
        // SIGINT asks as a close does; answering No drops the changes and their copy.
        f.prompter.answers = {UiPrompter::Answer::No};
        CTesmorApp app(f.store, &f.prompter);
        app.SetRecoveryFolder(f.copies);
        ASSERT_TRUE(app.InitInstance({"tesmor"}));
        addLines(*app.Document(), 4, 2);
        ASSERT_TRUE(app.Recovery()->StartCopy());
        app.Recovery()->Wait();
        app.OnSignal(SIGINT);
        EXPECT_EQ(f.prompter.asked.size(), 1);
        app.ExitInstance();
        EXPECT_TRUE(RecoveryStore(f.copies).Entries().isEmpty());
    }
}

} // namespace
