// The main window's status line, the end of tools by a right click and the
// screen resolution kept for the next start, seen as a user meets them.
#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/MainFrame.h"
#include "editor/PaletteSlots.h"
#include "editor/TesmorView.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>

#include <memory>

namespace
{

using namespace CommandId;

class FrameStatusTest : public ::testing::Test
{
protected:
    QString ini = TestEnv::freshDir("frame-status") + "/Tesmor.ini";
    std::unique_ptr<SettingsStore> store = std::make_unique<SettingsStore>(ini);
    ScriptedPrompter prompter;
    CTesmorDoc doc{nullptr, store.get(), &prompter};
    std::unique_ptr<CMainFrame> frame;

    void SetUp() override { frame = makeFrame(); }

    std::unique_ptr<CMainFrame> makeFrame()
    {
        auto f = std::make_unique<CMainFrame>(doc, *store, prompter);
        f->resize(1100, 760);
        f->show();
        QApplication::processEvents();
        return f;
    }
    CEditorCommands &commands() { return *frame->Commands(); }
    QLabel *promptPane() { return frame->findChild<QLabel *>(QStringLiteral("promptPane")); }
    // What a user reads in the status line's first pane.
    QString shownPrompt()
    {
        const QString message = frame->statusBar()->currentMessage();
        return message.isEmpty() && promptPane()->isVisible() ? promptPane()->text() : message;
    }
    void rightClickOnTheView()
    {
        QWidget *area = frame->View()->viewport();
        QTest::mousePress(area, Qt::RightButton, Qt::NoModifier, area->rect().center());
        frame->View()->SuppressMenu = true; // no context menu on the release
        QTest::mouseRelease(area, Qt::RightButton, Qt::NoModifier, area->rect().center());
        QApplication::processEvents();
    }
    void showTip(const QString &tip)
    {
        QStatusTipEvent event(tip);
        QApplication::sendEvent(frame.get(), &event);
    }
};

// A right click that ends a tool goes back to the select tool as its
// command does: mode 0, palettes closed, the select prompt.
TEST_F(FrameStatusTest, RightClickEndsToolsThroughTheSelectCommand)
{
    for (int id : {Balloon, EnclosedMove, DistanceSum, AngleMeasure}) {
        commands().Run(id);
        ASSERT_NE(doc.ToolMode, 0) << id;
        ASSERT_NE(shownPrompt(), QStringLiteral("選択モード")) << id;
        rightClickOnTheView();
        EXPECT_EQ(doc.ToolMode, 0) << id;
        EXPECT_EQ(shownPrompt(), QStringLiteral("選択モード")) << id;
        for (int i = 0; i < kPaletteSlotCount; ++i)
            EXPECT_FALSE(frame->Palettes()->IsOpen(PaletteSlot(i))) << id << " slot " << i;
        EXPECT_TRUE(commands().Action(SelectTool)->isChecked()) << id;
    }
    // A tool that stays after a right click keeps its mode and prompt.
    commands().Run(Polygon);
    const QString polygon = shownPrompt();
    rightClickOnTheView();
    EXPECT_EQ(doc.ToolMode, 8);
    EXPECT_EQ(shownPrompt(), polygon);
}

TEST_F(FrameStatusTest, ThePromptComesBackAfterTipsAndFollowsTheDocument)
{
    commands().Run(Line);
    const QString line = QStringLiteral("左クリック２点指定で線作成");
    ASSERT_EQ(shownPrompt(), line);
    // A menu's tip covers the prompt while the menu is open; closing the menu
    // brings the prompt back even when no empty tip follows.
    QMenu *menu = frame->Menus().first();
    menu->popup(frame->mapToGlobal(QPoint(20, 20)));
    QApplication::processEvents();
    showTip(QStringLiteral("新しいファイルを作成"));
    EXPECT_EQ(shownPrompt(), QStringLiteral("新しいファイルを作成"));
    menu->hide();
    QApplication::processEvents();
    EXPECT_EQ(shownPrompt(), line);
    // A tool started while a button's tip shows has its prompt shown at once.
    showTip(QStringLiteral("四角形モード"));
    commands().Run(Rectangle);
    EXPECT_EQ(shownPrompt(), QStringLiteral("左クリック２点指定で四角形作成"));
    // A new or opened document starts with the select tool's prompt.
    commands().Run(Line);
    doc.NewDocument();
    EXPECT_EQ(shownPrompt(), QStringLiteral("選択モード"));
}

TEST_F(FrameStatusTest, TipsShowMenuTextsWithoutTheirKeyboardMarkers)
{
    EXPECT_EQ(PlainMenuText(QStringLiteral("範囲を決めて出力(&H)")), QStringLiteral("範囲を決めて出力"));
    EXPECT_EQ(PlainMenuText(QStringLiteral("コピー用ファイルから貼り付け（&Z）")),
              QStringLiteral("コピー用ファイルから貼り付け"));
    EXPECT_EQ(PlainMenuText(QStringLiteral("&Undo && Redo")), QStringLiteral("Undo & Redo"));
    int checked = 0;
    for (QAction *a : frame->findChildren<QAction *>()) {
        if (!a->objectName().startsWith(QStringLiteral("cmd")))
            continue;
        ++checked;
        EXPECT_FALSE(a->statusTip().contains(QLatin1Char('&'))) << qPrintable(a->statusTip());
        EXPECT_FALSE(a->toolTip().contains(QLatin1Char('&'))) << qPrintable(a->toolTip());
    }
    EXPECT_GT(checked, 100);
    // The output-range command's menu text carries "(&H)"; its tip does not.
    EXPECT_TRUE(commands().Action(ExportRange)->text().contains(QStringLiteral("(&H)")));
}

// How much a picture shows: the darkness of its pixels weighed by their cover.
double ink(const QPixmap &pixmap)
{
    const QImage img = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb v = img.pixel(x, y);
            sum += qAlpha(v) / 255.0 * (255 - qGray(v)) / 255.0;
        }
    return sum;
}

// Commands without a handler, or not allowed now, are grey in the menus and
// look unavailable on the tool bars too: the bars' pictures of an unavailable
// command are clearly fainter than of an available one.
TEST_F(FrameStatusTest, UnavailableCommandsLookUnavailableOnTheToolBars)
{
    int disabled = 0;
    for (QToolBar *bar : {frame->FileToolBar(), frame->DrawingToolBar(), frame->PartsToolBar()})
        for (QAction *a : bar->actions()) {
            if (a->isSeparator() || a->icon().isNull())
                continue;
            const QSize side = bar->iconSize();
            const double normal = ink(a->icon().pixmap(side, QIcon::Normal));
            const double grey = ink(a->icon().pixmap(side, QIcon::Disabled));
            ASSERT_GT(normal, 0) << qPrintable(a->text());
            EXPECT_LT(grey, normal * 0.5) << qPrintable(a->text()) << " " << grey << " of " << normal;
            // One state for the menu entry and the button: the same action.
            QWidget *button = bar->widgetForAction(a);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->isEnabled(), a->isEnabled()) << qPrintable(a->text());
            disabled += !a->isEnabled();
        }
    EXPECT_GT(disabled, 3); // undo and the part commands at least, with nothing selected
}

// The view's set-up for a document stores the screen's dots per inch; the
// next start takes the large pictures and the scaled tolerances from it.
TEST_F(FrameStatusTest, ScreenResolutionIsKeptForTheNextStart)
{
    const int small = CMainFrame::IconSizeFor(96);
    EXPECT_EQ(frame->FileToolBar()->iconSize().width(), small);
    frame->View()->ScreenDpiX = [] { return 192; };
    doc.NewDocument();
    EXPECT_EQ(store->Read(SettingsKeys::Utility::app_dpiaware), 192);
    EXPECT_EQ(frame->View()->Tolerances().pick, 16);
    EXPECT_EQ(frame->View()->Tolerances().grip, 26);

    frame.reset(); // a restart on the same settings
    frame = makeFrame();
    EXPECT_EQ(frame->FileToolBar()->iconSize().width(), CMainFrame::IconSizeFor(192));
    EXPECT_GT(CMainFrame::IconSizeFor(192), small);
    // On a 192-dpi screen again, the tolerances stay doubled.
    frame->View()->ScreenDpiX = [] { return 192; };
    doc.NewDocument();
    EXPECT_EQ(frame->View()->Tolerances().pick, 16);
    // And a 96-dpi screen brings them back.
    frame->View()->ScreenDpiX = [] { return 96; };
    doc.NewDocument();
    EXPECT_EQ(frame->View()->Tolerances().pick, 8);
}

} // namespace
