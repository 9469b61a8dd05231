/*
 * Drives the main window's file commands against a real document and settings file in a fresh
 * directory: save as, save, new, open and the recent-file list. A scripted prompter answers each
 * question. It uses its paths and answers lists in order, and records what the window asked in
 * pathTitles and asked. Each test can therefore check both the document's state and the exact
 * questions a user would see. A zero-delay timer, queued before the command runs, answers a modal
 * dialog from inside that dialog's own event loop.
 */
#include "editor/MainFrame.h"
#include "editor/RecentListDlg.h"
#include "model/DocumentFile.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include <memory>

namespace {

class FileCommandsTest : public ::testing::Test
{
protected:
    // Each fixture gets its own directory, so the settings file and the recent-file list start out
    // blank, as the empty-list message at the start of the recent-list test relies on.
    QString dir = TestEnv::freshDir("file-commands");
    // Members are destroyed in reverse order, so frame goes first, then doc, and the store both of
    // them point at goes last.
    std::unique_ptr<SettingsStore> store = std::make_unique<SettingsStore>(dir + "/Tesmor.ini");
    ScriptedPrompter prompter;
    // The document gets the store and prompter by pointer; the frame below takes it by reference,
    // so it must be declared after it.
    CTesmorDoc doc{nullptr, store.get(), &prompter};
    CMainFrame frame{doc, *store, prompter};

    void addRoad()
    {
        // Each call adds one two-point object with a fresh id. The object counts checked in the
        // tests follow the number of calls.
        CLineObj road;
        road.MObjID = doc.Unit().NewObjId();
        road.MObjPnt = {{0.0, 0.0}, {50.0, 10.0}};
        doc.Unit().objs.Append(std::move(road));
        // Only a modified document makes New and Open ask the save question, so each call also
        // arms that question.
        doc.SetModified(true);
    }

    // Runs the recent-file list, choosing row (or cancelling when row < 0),
    // and gives back the rows it offered.
    QStringList chooseRecent(int row)
    {
        QStringList offered;
        // The timer fires only once an event loop runs, which is inside the modal list that
        // OnRecentList opens below. When no list opens, as with an empty recent list, the lambda
        // returns at once.
        QTimer::singleShot(0, [&offered, row] {
            auto *dlg = qobject_cast<CRecentListDlg *>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            // The rows are recorded in display order before any choice, so callers can check both
            // the entries and their order.
            for (int i = 0; i < dlg->List()->count(); ++i)
                offered << dlg->List()->item(i)->text();
            if (row < 0) {
                dlg->reject();
                return;
            }
            // The row is made current before accept, and the test at row 0 shows the frame opens
            // that row's file.
            dlg->List()->setCurrentRow(row);
            dlg->accept();
        });
        frame.OnRecentList();
        return offered;
    }
};

TEST_F(FileCommandsTest, SaveAsThenSaveThenOpenFromTheRecentList)
{
    addRoad();
    // The path has no extension; the checks below show the save adds .q_v.
    prompter.paths = {dir + "/駅前"};
    ASSERT_TRUE(frame.OnFileSaveAs());
    EXPECT_EQ(prompter.pathTitles, QStringList{QStringLiteral("名前を付けて保存")});
    const QString saved = dir + "/駅前.q_v";
    EXPECT_EQ(doc.PathName(), saved);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A false IsPlain on the written bytes is what marks the file as stored packed.
    EXPECT_FALSE(DocumentFile::IsPlain(file.readAll())); // packed
    // The [*] is Qt's placeholder for the modified marker, shown only while isWindowModified is
    // true.
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("駅前.q_v[*] - テスモア"));
    EXPECT_FALSE(frame.isWindowModified());

    addRoad();
    EXPECT_TRUE(frame.isWindowModified()); // the title shows the unsaved change
    ASSERT_TRUE(frame.OnFileSave()); // no question: the document has its path
    EXPECT_EQ(prompter.pathTitles.size(), 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(frame.isWindowModified());

    // The document was just saved, so New asks nothing; the empty asked list at the end confirms
    // it.
    frame.OnFileNew();
    EXPECT_TRUE(doc.PathName().isEmpty());
    EXPECT_TRUE(doc.Unit().objs.empty());
    ASSERT_EQ(chooseRecent(0), QStringList{saved});
    EXPECT_EQ(doc.PathName(), saved);
    EXPECT_EQ(doc.Unit().objs.size(), 2);

    // Open asks for a path; cancelling changes nothing.
    frame.OnFileOpen();
    EXPECT_EQ(prompter.pathTitles.last(), QStringLiteral("開く"));
    EXPECT_EQ(doc.PathName(), saved);
    EXPECT_TRUE(prompter.asked.isEmpty());
}

TEST_F(FileCommandsTest, UnsavedChangesAreAskedAboutBeforeTheyAreReplaced)
{
    addRoad();
    // Cancel on the save question abandons New, so the unsaved object survives.
    prompter.answers = {UiPrompter::Answer::Cancel};
    frame.OnFileNew();
    EXPECT_EQ(prompter.asked, QStringList{QStringLiteral("無題 への変更を保存しますか?")});
    EXPECT_EQ(doc.Unit().objs.size(), 1);

    // Yes on an untitled document asks for a name; cancelling that keeps it.
    prompter.answers = {UiPrompter::Answer::Yes};
    // Yes on an untitled document leads to the save-as question. With no path queued that is
    // cancelled, and New stops with the object still there.
    frame.OnFileNew();
    EXPECT_EQ(prompter.pathTitles, QStringList{QStringLiteral("名前を付けて保存")});
    EXPECT_EQ(doc.Unit().objs.size(), 1);

    prompter.answers = {UiPrompter::Answer::Yes};
    prompter.paths = {dir + "/kept.q_v"};
    // With a path queued, the save succeeds, and only then does New clear the drawing.
    frame.OnFileNew();
    EXPECT_TRUE(QFileInfo::exists(dir + "/kept.q_v"));
    EXPECT_TRUE(doc.Unit().objs.empty());

    addRoad();
    // No discards the unsaved second road. One question has now been asked for each of the four
    // replacement attempts, hence 4 below.
    prompter.answers = {UiPrompter::Answer::No};
    prompter.paths = {dir + "/kept.q_v"};
    frame.OnFileOpen();
    EXPECT_EQ(doc.PathName(), dir + "/kept.q_v");
    // The single object is the one saved into kept.q_v earlier, not the one added just before.
    EXPECT_EQ(doc.Unit().objs.size(), 1);
    EXPECT_EQ(prompter.asked.size(), 4);
}

TEST_F(FileCommandsTest, RecentListSaysWhenItIsEmptyOrTheFileHasGone)
{
    // No recent files gives a message instead of the list dialog.
    frame.OnRecentList();
    EXPECT_EQ(prompter.asked, QStringList{QStringLiteral("最近使ったファイルがありません。")});
    // Saving puts each path on the recent list, newest first, so b is offered before a.
    ASSERT_TRUE(doc.SaveFile(dir + "/a.q_v"));
    ASSERT_TRUE(doc.SaveFile(dir + "/b.q_v"));
    // The file in row 1 is removed so that choosing it meets a missing file.
    QFile::remove(dir + "/a.q_v");
    EXPECT_EQ(chooseRecent(1), (QStringList{dir + "/b.q_v", dir + "/a.q_v"}));
    EXPECT_EQ(prompter.asked.last(), QStringLiteral("ファイルがみつかりませんでした。"));
    EXPECT_EQ(doc.PathName(), dir + "/b.q_v");
    // Cancelling the list adds no message, so the count stays at two.
    chooseRecent(-1);
    EXPECT_EQ(prompter.asked.size(), 2);
}

TEST_F(FileCommandsTest, UnreadableFilesSaySoAndLeaveTheOpenDocument)
{
    addRoad();
    // good.q_v becomes the document's path; the second road then leaves an unsaved change.
    ASSERT_TRUE(doc.SaveFile(dir + "/good.q_v"));
    addRoad();
    ASSERT_TRUE(doc.IsModified());
    const QString title = frame.windowTitle();
    QFile bad(dir + "/bad.q_v");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a document");
    bad.close();
    prompter.paths = {dir + "/bad.q_v"};
    // asked[0] is therefore the save question and asked[1] the read failure.
    prompter.answers = {UiPrompter::Answer::No}; // do not save the changes first
    frame.OnFileOpen();
    ASSERT_EQ(prompter.asked.size(), 2);
    // The message is a heading line, the path and the loader's reason.
    EXPECT_EQ(prompter.asked[1], QStringLiteral("ファイル読み取り失敗\n") + dir +
                                     "/bad.q_v\nneither a block file nor an LHA archive");
    // A failed open leaves the path, the modified flag, the objects and the title exactly as they
    // were.
    EXPECT_EQ(doc.PathName(), dir + "/good.q_v");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.Unit().objs.size(), 2);
    EXPECT_EQ(frame.windowTitle(), title);
    // The failed open does not rewrite the unreadable file.
    QFile again(dir + "/bad.q_v");
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("not a document"));
}

} // namespace
