/*
 * Tests the options commands: the settings sheet and the sample-map list. The fixture puts a
 * settings store in a fresh folder and builds a document, a main frame and a COptionsCommands that
 * shares a settings cache. Each test replaces ExecDialog, so the dialog is driven from inside that
 * hook instead of waiting as a modal window. SetUp starts a new document and then loads the cache
 * from the store.
 */
#include "app/OptionsCommands.h"
#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/MainFrame.h"
#include "editor/TesmorView.h"
#include "editor/dialogs/FileListDlg.h"
#include "editor/dialogs/OptionsSheet.h"
#include "editor/dialogs/ProCon2Dlg.h"
#include "model/TesmorDoc.h"
#include "platform/AppPaths.h"
#include "platform/AppSettings.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>

#include <memory>

namespace
{

class OptionsCommandsTest : public ::testing::Test
{
protected:
    QString dir = TestEnv::freshDir("options-commands");
    std::unique_ptr<SettingsStore> store = std::make_unique<SettingsStore>(dir + "/Tesmor.ini");
    ScriptedPrompter prompter;
    CTesmorDoc doc{nullptr, store.get(), &prompter};
    CMainFrame frame{doc, *store, prompter};
    AppSettings cache;
    COptionsCommands *options = new COptionsCommands(frame, doc, *store, prompter, cache);

    void SetUp() override
    {
        doc.NewDocument();
        cache.Load(*store);
    }

    // A saved drawing with one shape.
    void saveDrawing(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).path());
        // A second document on the same store and prompter, so saving the sample leaves the
        // fixture's document untouched.
        CTesmorDoc other(nullptr, store.get(), &prompter);
        other.NewDocument();
        CVokLine s;
        s.MLinePnt = {{0, 0}, {100, 0}};
        s.MLineID = other.Unit().NewLineId();
        other.Unit().lines.Append(std::move(s));
        ASSERT_TRUE(other.SaveFile(path));
    }
};

TEST_F(OptionsCommandsTest, SheetOkUpdatesTheCachedOptionsAndTheUndoDepthCancelKeepsThem)
{
    // Changes the undo box but returns Rejected, so the cache and the view's history must keep
    // their depth of 20.
    options->ExecDialog = [](QDialog &dlg) {
        auto &sheet = static_cast<COptionsSheet &>(dlg);
        sheet.BehaviourPage()->UndoBox()->setCurrentText("5");
        return int(QDialog::Rejected);
    };
    frame.Commands()->Run(CommandId::Settings);
    EXPECT_EQ(cache.app_undonum, 20);
    EXPECT_EQ(frame.View()->History().Limit(), 20);

    options->ExecDialog = [](QDialog &dlg) {
        auto &sheet = static_cast<COptionsSheet &>(dlg);
        sheet.BehaviourPage()->UndoBox()->setCurrentText("5");
        // accept() sets the result to Accepted, so returning result() acts like pressing OK, and
        // the depth of 5 reaches both the cache and the history limit.
        sheet.accept();
        return sheet.result();
    };
    frame.Commands()->Run(CommandId::Settings);
    EXPECT_EQ(cache.app_undonum, 5);
    EXPECT_EQ(frame.View()->History().Limit(), 5);
}

TEST_F(OptionsCommandsTest, SampleListOffersTheSampleMapsAndReadsOneIntoAnUntitledDocument)
{
    const QString samples = TestEnv::freshDir("samples-a");
    const QString later = TestEnv::freshDir("samples-b");
    saveDrawing(samples + "/town.q_v");
    saveDrawing(later + "/town.q_v"); // hidden by the first folder's
    saveDrawing(later + "/coast.q_v");
    // A folder whose name ends like a drawing must not be listed.
    QDir(samples).mkdir("folder.q_v");
    // Each name is offered once, from the first folder that has it, and the list is ordered by
    // name: coast before town.
    EXPECT_EQ(COptionsCommands::SampleFiles({samples, later}),
              (QStringList{later + "/coast.q_v", samples + "/town.q_v"}));

    // The program's own sample folder is cleared first, so zz-sample is the only entry found
    // there, and it is removed again at the end.
    const QString ours = AppPaths::MixPath(AppPaths::ProgramFolder(), "sample");
    QDir(ours).removeRecursively();
    saveDrawing(ours + "/zz-sample.q_v");
    QString offered;
    options->ExecDialog = [&](QDialog &dlg) {
        auto &list = static_cast<CFileListDlg &>(dlg);
        EXPECT_EQ(list.windowTitle(), QStringLiteral("サンプルファイル取り込み"));
        const QList<QListWidgetItem *> items = list.List()->findItems("zz-sample", Qt::MatchExactly);
        EXPECT_EQ(items.size(), 1);
        if (!items.isEmpty())
            list.List()->setCurrentItem(items.first());
        // Chosen is read after the current item is set, so it gives that item's full path.
        offered = list.Chosen();
        return int(QDialog::Accepted);
    };
    frame.Commands()->Run(CommandId::SampleFolder);
    EXPECT_EQ(offered, QDir(ours).absoluteFilePath("zz-sample.q_v"));
    EXPECT_EQ(int(doc.Unit().lines.size()), 1);
    EXPECT_TRUE(doc.PathName().isEmpty()); // saving asks for a new name
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(prompter.asked.isEmpty());
    QDir(ours).removeRecursively();
}

} // namespace
