#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/MainFrame.h"
#include "editor/ToolPanel.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>

// The whole main window as a user first sees it. With TESMOR_SAMPLES_DIR set
// the picture is saved there as main-window.png (for the README).
TEST(MainWindowShot, WholeWindowAt1280x800)
{
    SettingsStore store(TestEnv::freshDir("shot") + "/Tesmor.ini");
    CTesmorDoc doc;
    ScriptedPrompter prompter;
    CMainFrame frame(doc, store, prompter);
    frame.setGeometry(0, 0, 1280, 800);
    frame.show();
    // The rectangle tool: its button pressed, its sample in the preview and
    // its prompt in the status bar.
    frame.Commands()->Run(CommandId::Rectangle);
    QApplication::processEvents();
    EXPECT_EQ(frame.PromptText(), QStringLiteral("左クリック２点指定で四角形作成"));
    const QPixmap shot = frame.grab();
    EXPECT_EQ(shot.deviceIndependentSize().toSize(), frame.size());
    // The panels lie beside the view: the tool panel left of it, the
    // property panel right of it.
    const QPoint toolPanel = frame.ToolPanel()->mapTo(&frame, QPoint(0, 0));
    EXPECT_LT(toolPanel.x(), frame.centralWidget()->x());
    EXPECT_GT(frame.PropertyPanelDock()->x(), frame.centralWidget()->geometry().right());
    // Every panel button shows its whole caption.
    for (QToolButton *b : frame.ToolPanel()->findChildren<QToolButton *>())
        if (b->toolButtonStyle() != Qt::ToolButtonIconOnly) {
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
        }
    const QString dir = qEnvironmentVariable("TESMOR_SAMPLES_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(shot.save(QDir(dir).filePath(QStringLiteral("main-window.png"))));
    }
}
