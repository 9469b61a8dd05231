#include "app/OutputCommands.h"
#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/MainFrame.h"
#include "editor/TesmorView.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>

#include <memory>

namespace
{

class OutputCommandsTest : public ::testing::Test
{
protected:
    QString dir = TestEnv::freshDir("output-commands");
    std::unique_ptr<SettingsStore> store = std::make_unique<SettingsStore>(dir + "/Tesmor.ini");
    ScriptedPrompter prompter;
    CTesmorDoc doc{nullptr, store.get(), &prompter};
    CMainFrame frame{doc, *store, prompter};
    COutputCommands *out = new COutputCommands(frame, doc, *store, prompter);

    void SetUp() override
    {
        frame.resize(900, 700);
        frame.show();
        QApplication::processEvents();
    }
};

TEST_F(OutputCommandsTest, PaperExportWritesTheChosenTypeAndRemembersIt)
{
    QStringList offered;
    const QString file = dir + "/map.png";
    out->AskSaveName = [&](const QStringList &filters) {
        offered = filters;
        return file;
    };
    EXPECT_TRUE(frame.Commands()->Action(CommandId::ExportPaper)->isEnabled());
    frame.Commands()->Run(CommandId::ExportPaper);
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_TRUE(offered.first().contains("*.jpg")); // the first run: JPEG first
    const QImage img(file);
    ASSERT_FALSE(img.isNull());
    // At zoom 1 the picture doubles the paper on screen.
    EXPECT_EQ(img.size(), frame.View()->PaperRect().toQRect().size() * 2);
    EXPECT_EQ(store->Read(SettingsKeys::Utility::gazououtput_type), 3);
    EXPECT_TRUE(prompter.asked.isEmpty());
    EXPECT_EQ(QDir(dir).entryList({"*.bmp", "*tmp*"}, QDir::Files).size(), 0);

    // Cancelling writes nothing.
    out->AskSaveName = [](const QStringList &) { return QString(); };
    frame.Commands()->Run(CommandId::ExportPaper);
    EXPECT_EQ(QDir(dir).entryList({"*.png"}, QDir::Files).size(), 1);
}

TEST_F(OutputCommandsTest, EmptyRangesAreRefusedWithTheMessage)
{
    bool asked = false;
    out->AskSaveName = [&](const QStringList &) {
        asked = true;
        return dir + "/x.png";
    };
    out->ExportRange(QRect(10, 10, 0, 40));
    out->CopyRange(QRect(10, 10, 40, 0));
    EXPECT_FALSE(asked);
    ASSERT_EQ(prompter.asked.size(), 2);
    EXPECT_EQ(prompter.asked.at(0),
              QStringLiteral("画像範囲取得に失敗しました。\nもう一度初めからやり直してください"));
}

TEST_F(OutputCommandsTest, CopiedRangeComesBackAsAnImageOfTheSameScreenSize)
{
    out->CopyRange(QRect(50, 60, 120, 80));
    const QImage copied = QApplication::clipboard()->image();
    if (copied.isNull())
        GTEST_SKIP() << "no clipboard on this platform";
    EXPECT_EQ(copied.size(), QSize(120, 80));
    frame.Commands()->Run(CommandId::PasteClipboardImage);
    ASSERT_EQ(doc.Unit().images.size(), 1);
    const CVokImage &img = doc.Unit().images[0];
    const DrawContext ctx = frame.View()->Mapping();
    const double pxPerMm = ctx.unitsX * doc.PlotInfo().PlotScale;
    EXPECT_NEAR(img.ImageWidth * pxPerMm, 120, pxPerMm + 1);
    EXPECT_NEAR(img.ImageHeight * pxPerMm, 80, pxPerMm + 1);
    EXPECT_EQ(doc.Selection().ImageIds, std::vector<int>{img.ImageID});
    EXPECT_TRUE(doc.IsModified());
}

} // namespace
