/*
 * Exercises the main window built on a document, a settings store and a scripted prompter: where
 * its tool bars and docks start, how the status panes format coordinates, and what closing writes
 * to the ini file. Each fixture gets a fresh settings folder, and onDisk() rereads that file as a
 * new process would, so checks see only what actually reached disk. Several tests depend on the
 * barstate flag: a new frame writes 0 at once, a normal close writes 1, and only a frame that
 * finds 1 restores the saved layout. Unsaved-document prompting and the About command are covered
 * last.
 */
#include "editor/MainFrame.h"
#include "editor/AboutDlg.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "tesmor_version.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <memory>

namespace
{

using namespace SettingsKeys;

class MainFrameTest : public ::testing::Test
{
protected:
    // Members are initialised in declaration order, so ini must stay above store, whose
    // initialiser reads it.
    QString ini = TestEnv::freshDir("frame") + "/Tesmor.ini";
    std::unique_ptr<SettingsStore> store = std::make_unique<SettingsStore>(ini);
    CTesmorDoc doc;
    // Answers questions from its answers list in order and records each question in asked.
    ScriptedPrompter prompter;

    // Every call builds a new frame on the same document, store and prompter, so a later frame
    // sees what an earlier one wrote.
    std::unique_ptr<CMainFrame> makeFrame() { return std::make_unique<CMainFrame>(doc, *store, prompter); }
    // The store as a fresh process would read it from disk.
    SettingsStore onDisk() { return SettingsStore(ini); }
};

TEST_F(MainFrameTest, CreatesBarsPanelsAndStatusPanes)
{
    auto frame = makeFrame();
    EXPECT_EQ(frame->toolBarArea(frame->FileToolBar()), Qt::TopToolBarArea);
    EXPECT_EQ(frame->toolBarArea(frame->DrawingToolBar()), Qt::LeftToolBarArea);
    EXPECT_EQ(frame->toolBarArea(frame->PartsToolBar()), Qt::RightToolBarArea);
    for (QToolBar *bar : {frame->FileToolBar(), frame->DrawingToolBar(), frame->PartsToolBar()})
        EXPECT_EQ(bar->allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_EQ(frame->dockWidgetArea(frame->ToolPanelDock()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(frame->dockWidgetArea(frame->PropertyPanelDock()), Qt::RightDockWidgetArea);
    // The absolute pane starts at the origin, with two decimals on each coordinate.
    EXPECT_EQ(frame->AbsolutePaneText(), QStringLiteral("絶(0.00,0.00)"));
    // 12.345 shows as 12.35, -3 as -3.00 and 1e3 as 1000.00, so both panes use fixed two-decimal
    // formatting.
    frame->SetCursorPositions(12.345, -3, 0.5, 1e3);
    EXPECT_EQ(frame->AbsolutePaneText(), QStringLiteral("絶(12.35,-3.00)"));
    EXPECT_EQ(frame->RelativePaneText(), QStringLiteral("相(0.50,1000.00)"));
    // "[*]" is Qt's placeholder for the modified mark, so the marker only appears once the window
    // is flagged modified.
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("無題[*] - テスモア"));
    // The start wrote barstate 0 to disk at once.
    EXPECT_EQ(onDisk().ReadInt(Utility::kSection, "barstate", -1), 0);
}

TEST_F(MainFrameTest, ClosingWritesLayoutRectangleAndFlags)
{
    {
        auto frame = makeFrame();
        // Right and bottom are stored exclusive: 120 + 700 = 820 and 90 + 500 = 590, as read back
        // below.
        frame->setGeometry(120, 90, 700, 500);
        frame->show();
        // Hiding the parts bar is what turns grptool to 0 below, while the other bar flags stay 1.
        frame->PartsToolBar()->hide();
        // The document is unmodified, so the close goes through without asking, as the empty asked
        // list confirms.
        EXPECT_TRUE(frame->close());
    }
    SettingsStore s = onDisk();
    EXPECT_EQ(s.Read(Utility::barstate), 1);
    EXPECT_EQ(s.Read(Utility::registset), 1);
    EXPECT_EQ(s.Read(Utility::zutool), 1);
    EXPECT_EQ(s.Read(Utility::grptool), 0);
    EXPECT_EQ(s.Read(Utility::linetool), 1);
    EXPECT_EQ(s.Read(LayoutSize::left), 120);
    EXPECT_EQ(s.Read(LayoutSize::top), 90);
    EXPECT_EQ(s.Read(LayoutSize::right), 820);
    EXPECT_EQ(s.Read(LayoutSize::bottom), 590);
    EXPECT_EQ(s.Read(LayoutSize::maximize_ex), 0);
    EXPECT_TRUE(prompter.asked.isEmpty());

    // The next window takes the hidden bar from the flags.
    auto again = makeFrame();
    EXPECT_TRUE(again->PartsToolBar()->isHidden());
    EXPECT_FALSE(again->DrawingToolBar()->isHidden());
}

TEST_F(MainFrameTest, MaximizedCloseKeepsTheNormalRectangle)
{
    // A known rectangle is stored first so the test can tell whether the maximized close overwrote
    // it.
    store->Write(LayoutSize::left, 30);
    store->Write(LayoutSize::top, 40);
    store->Write(LayoutSize::right, 530);
    store->Write(LayoutSize::bottom, 440);
    {
        auto frame = makeFrame();
        frame->setGeometry(60, 70, 300, 200);
        frame->showMaximized();
        // Lets the maximize take effect before the check; the ASSERT stops the test where the
        // platform cannot maximize.
        QApplication::processEvents();
        ASSERT_TRUE(frame->isMaximized());
        EXPECT_TRUE(frame->close());
    }
    SettingsStore s = onDisk();
    EXPECT_EQ(s.Read(LayoutSize::maximize_ex), 1);
    EXPECT_EQ(s.Read(LayoutSize::left), 30);
    EXPECT_EQ(s.Read(LayoutSize::right), 530);
    EXPECT_EQ(s.Read(LayoutSize::bottom), 440);
}

TEST_F(MainFrameTest, SavedLayoutIsRestoredOnlyAfterANormalClose)
{
    {
        auto frame = makeFrame();
        // The drawing bar moves away from its default left area, and the normal close then saves
        // that layout with barstate 1.
        frame->addToolBar(Qt::BottomToolBarArea, frame->DrawingToolBar());
        EXPECT_TRUE(frame->close());
    }
    {
        auto frame = makeFrame(); // barstate 1: the layout comes back
        EXPECT_EQ(frame->toolBarArea(frame->DrawingToolBar()), Qt::BottomToolBarArea);
        // The restoring frame has already set barstate back to 0 on disk.
        EXPECT_EQ(onDisk().Read(Utility::barstate), 0);
        // No close: as if the program were killed here.
    }
    auto frame = makeFrame();
    // The second frame was never closed, so barstate stayed 0 and this frame ignores the saved
    // layout, returning the bar to its default.
    EXPECT_EQ(frame->toolBarArea(frame->DrawingToolBar()), Qt::LeftToolBarArea);
}

TEST_F(MainFrameTest, ModifiedDocumentAsksBeforeClosing)
{
    auto frame = makeFrame();
    frame->show();
    doc.SetModified(true);
    // Answers are used in order: Cancel for the first close and No for the second.
    prompter.answers = {UiPrompter::Answer::Cancel, UiPrompter::Answer::No};
    // Cancel refuses the close, so close() returns false and the window stays visible.
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked.at(0), QStringLiteral("無題 への変更を保存しますか?"));
    // No closes the window without saving.
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(MainFrameTest, AboutCommandNamesTheProgramAndVersion)
{
    auto frame = makeFrame();
    bool found = false;
    // Walks every top-level menu of the menu bar looking for the About entry.
    for (QAction *menu : frame->menuBar()->actions())
        for (QAction *a : menu->menu()->actions())
            found |= a->text() == QStringLiteral("バージョン情報 (&A)...");
    EXPECT_TRUE(found);
    // The dialog is only constructed, never executed, which is enough to show it builds with the
    // frame as parent.
    CAboutDlg dlg(frame.get());
    EXPECT_TRUE(CAboutDlg::NameAndVersion().startsWith(QStringLiteral("テスモア Version ")));
    EXPECT_TRUE(CAboutDlg::NameAndVersion().contains(QStringLiteral(TESMOR_VERSION)));
}

} // namespace
