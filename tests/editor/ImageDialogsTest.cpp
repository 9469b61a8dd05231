/*
 * Tests the image rotation and trim dialogs on their own, then the image commands that run them
 * modally, and then the main window's transparency action. The dialogs get pictures from the
 * fixture's quadrants helper and a scripted prompter whose asked list records each warning. Modal
 * runs are answered from a zero-delay timer that fires inside the dialog's loop. saveSample grabs
 * a dialog to a PNG only when TESMOR_SAMPLES_DIR is set; otherwise the tests write no sample
 * files.
 */
#include "../model/ImageFixture.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/GazouKaitenDg.h"
#include "editor/GazouTrimDg.h"
#include "editor/ImageCommands.h"
#include "editor/MainFrame.h"
#include "editor/TesmorView.h"
#include "model/TesmorDoc.h"
#include "model/VokSelection.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace
{

using namespace ImageFixture;

// The warning for an angle that is out of range or has more than one decimal.
const QString kRange = QStringLiteral("角度は-90～90度をご指定下さい（小数点第一位まで）");
// The warning given when OK is pressed for an angle that Update has not previewed.
const QString kPressUpdate = QStringLiteral("「更新」を押して角度をご確認ください。");

void saveSample(QWidget &w, const char *name)
{
    const QByteArray dir = qgetenv("TESMOR_SAMPLES_DIR");
    if (dir.isEmpty())
        return;
    w.show();
    QApplication::processEvents();
    // The widget is shown and events are processed first, so the grab captures the laid-out
    // dialog.
    w.grab().save(QString::fromLocal8Bit(dir) + "/" + name);
}

TEST(GazouKaitenDg, AnglesFromMinus90To90WithOneDecimal)
{
    // The accepted forms include spaces around the number and a trailing .0. Two decimals, values
    // just past either end, text, an empty entry, exponent notation and nan are all refused.
    const struct {
        const char *text;
        bool ok;
        double value;
    } cases[] = {{"30", true, 30},       {"-90", true, -90},  {"90.0", true, 90}, {"12.5", true, 12.5},
                 {" -0.5 ", true, -0.5}, {"12.34", false, 0}, {"90.1", false, 0}, {"-91", false, 0},
                 {"abc", false, 0},      {"", false, 0},      {"1e1", false, 0},  {"nan", false, 0}};
    for (const auto &c : cases) {
        // v starts at 123, so a success that failed to write the value would show up; v is checked
        // only on success.
        double v = 123;
        EXPECT_EQ(GazouKaitenDg::ParseAngle(QString::fromUtf8(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

TEST(GazouKaitenDg, OkTakesOnlyThePreviewedAngle)
{
    ScriptedPrompter prompter;
    GazouKaitenDg dlg(quadrants(200, 100), prompter);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("画像の回転"));
    const QSize flat = dlg.Preview().size();

    // 95 is out of range, so Update gives the range warning.
    dlg.AngleEdit()->setText("95");
    dlg.UpdateButton()->click();
    EXPECT_EQ(prompter.asked, QStringList{kRange});

    // OK without a preview is refused: the result stays Rejected and the update warning is shown.
    dlg.AngleEdit()->setText("30");
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(prompter.asked.last(), kPressUpdate);

    // Update previews 30 degrees; the turned 200 x 100 picture needs a taller box.
    dlg.UpdateButton()->click();
    EXPECT_GT(dlg.Preview().height(), flat.height()); // turned: taller box
    // 30.5 differs from the previewed 30, so OK is refused again, making a third warning.
    dlg.AngleEdit()->setText("30.5");
    dlg.accept();
    EXPECT_EQ(prompter.asked.size(), 3);
    dlg.AngleEdit()->setText("30");
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dlg.Angle(), 30);
    saveSample(dlg, "rotate-dialog.png");

    // An angle of 0 is accepted without pressing Update.
    GazouKaitenDg zero(quadrants(20, 10), prompter);
    zero.AngleEdit()->setText("0");
    zero.accept();
    EXPECT_EQ(zero.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(zero.Angle(), 0);
}

TEST(GazouTrimDg, DraggingACornerGivesTheCrop)
{
    CGazouTrimDg dlg(quadrants(400, 200));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("画像のトリミング"));
    QWidget *area = dlg.PreviewArea();
    // A 10-pixel margin on each side leaves pw = 460, so x = 10 + 115 = 125. The left fraction is
    // then (125 - 10) / 460 = 0.25.
    ASSERT_EQ(area->size(), QSize(480, 250)); // a 460 x 230 picture inside the margins
    const int pw = area->width() - 20;
    const int x = 10 + pw / 4;
    // The press at (11, 25) lands on the top-left corner, and the drag moves the left edge to x.
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, QPoint(11, 25));
    QTest::mouseMove(area, QPoint(x, 10));
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, QPoint(x, 10));
    EXPECT_EQ(dlg.Frame().Left(), x);
    EXPECT_NEAR(dlg.Fractions().left, 0.25, 0.01);
    EXPECT_DOUBLE_EQ(dlg.Fractions().right, 1.0);
    // A press away from the corners moves nothing.
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, QPoint(240, 120));
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, QPoint(300, 150));
    EXPECT_EQ(dlg.Frame().Left(), x);
    EXPECT_EQ(dlg.Frame().Bottom(), area->height() - 10);
    saveSample(dlg, "trim-dialog.png");
}

// The fixture holds a unit with one BMP image made from a 200 x 100 quadrants picture, selected.
struct ImageCommandsTest : ::testing::Test {
    Env env;
    CVokUnit unit{env.settings};
    CVokSelection selection;
    ImageEditTarget target{unit, selection, env.prompter, {}};

    ImageCommandsTest()
    {
        CVokImage &img = env.add(unit, CVokImage::KindBmp, quadrants(200, 100));
        selection.Add(selection.ImageIds, img.ImageID);
    }
    QSize selectedSize() const
    {
        // The pixel size of the selected image's bitmap, used to see whether a command changed it.
        return unit.images[unit.FindImage(selection.ImageIds[0])].Bitmap->Image().size();
    }
};

TEST_F(ImageCommandsTest, TurnDialogRunsModallyAndItsAngleIsUsed)
{
    // Inside the rotate command's modal loop: 30 is typed, Update previews it, and OK accepts.
    QTimer::singleShot(0, [] {
        auto *dlg = qobject_cast<GazouKaitenDg *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        dlg->AngleEdit()->setText("30");
        dlg->UpdateButton()->click();
        dlg->accept();
    });
    ASSERT_TRUE(ImageCommands::OnRotateImage(target, nullptr));
    // The turned bitmap grows to hold the rotated picture.
    EXPECT_EQ(selectedSize(), QSize(233, 196));

    // Rejecting the trim dialog makes the command return false and leaves the bitmap's size alone.
    QTimer::singleShot(0, [] {
        if (QWidget *dlg = QApplication::activeModalWidget())
            static_cast<QDialog *>(dlg)->reject();
    });
    EXPECT_FALSE(ImageCommands::OnTrimImage(target, nullptr));
    EXPECT_EQ(selectedSize(), QSize(233, 196));
}

TEST(MainFrameTransparency, ActionMakesTheWindowThreeQuartersOpaque)
{
    SettingsStore store(TestEnv::freshDir("frame") + "/Tesmor.ini");
    CTesmorDoc doc;
    ScriptedPrompter prompter;
    CMainFrame frame(doc, store, prompter);
    QAction *action = frame.Commands()->Action(CommandId::Transparent);
    ASSERT_TRUE(action);
    EXPECT_TRUE(action->isEnabled());
    EXPECT_EQ(action->text(), QStringLiteral("ウィンドウの透過(&A)"));
    EXPECT_TRUE(action->isCheckable());
    action->trigger();
    EXPECT_TRUE(action->isChecked());
    // 192 of 255 is about 0.75 opacity; the view's Transparent flag is set along with it.
    EXPECT_NEAR(frame.windowOpacity(), 192.0 / 255.0, 0.01);
    EXPECT_TRUE(frame.View()->Transparent);
    action->trigger();
    EXPECT_FALSE(action->isChecked());
    EXPECT_DOUBLE_EQ(frame.windowOpacity(), 1.0);
}

} // namespace
