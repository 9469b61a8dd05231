/*
 * Tests the image tool, which asks for a picture file and inserts it, and the underlay tool with
 * its dialog, on a main window from ToolFixture. picture writes real files into a fresh directory,
 * and the prompter supplies the chosen paths and records each message. The RunUnderlayDialog and
 * ClipboardImage hooks on CImageTools replace the dialog and the clipboard. onUnderlay counts the
 * images and lines on the underlay's layer pair, which is how each branch's effect on the underlay
 * is measured.
 */
#include "editor/CommandIds.h"
#include "editor/ToolCommands.h"
#include "editor/dialogs/SitaeWizDg1.h"
#include "editor/tools/ImagePlacement.h"
#include "editor/tools/UnderlayTool.h"
#include "geometry/Underlay.h"
#include "platform/SettingsKeys.h"
#include "render/DrawContext.h"

#include "ToolFixture.h"

#include <QImage>
#include <QLineEdit>
#include <QRadioButton>

namespace
{

using namespace CommandId;

class ImageToolsTest : public ToolFixture
{
protected:
    QString dir = TestEnv::freshDir("imagetools");

    // Writes a solid-colour picture in the given format. The path is returned even if the save
    // fails, and that failure is reported as a test failure.
    QString picture(const char *name, QSize size, const char *format)
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(QColor(30, 120, 200));
        const QString path = dir + "/" + name;
        EXPECT_TRUE(img.save(path, format));
        return path;
    }
    CImageTools &images() { return *frame->ImageTools(); }
    int onUnderlay()
    {
        int n = 0;
        // An item counts only when both its first and second layer match the underlay's.
        for (const CVokImage &im : doc.Unit().images)
            n += im.IMGLayer1 == Underlay::Group && im.IMGLayer2 == Underlay::Layer;
        for (const CVokLine &s : doc.Unit().lines)
            n += s.MLineLayer1 == Underlay::Group && s.MLineLayer2 == Underlay::Layer;
        return n;
    }
};

TEST_F(ImageToolsTest, ImageToolInsertsTheChosenFileAtTheConfiguredSize)
{
    const QString png = picture("photo.png", QSize(200, 100), "PNG");
    // The configured 40 x 30 size is what choice 1 expects.
    doc.PlotInfo().PlotImageWidth = 40;
    doc.PlotInfo().PlotImageHeight = 30;
    double paperW = 0, paperH = 0;
    ASSERT_TRUE(PaperSizeMm(doc.PlotInfo().PlotPaperSize, 0, 0, paperW, paperH));
    const double ppm = view().Context().pixelsPerMm;
    // fit is the largest scale that keeps a 200 x 100 picture inside the paper.
    const double fit = std::min(paperW / 200, paperH / 100);
    // Choice 0 converts pixels with the view's pixels per mm, choice 1 takes the configured size,
    // and choice 2 fits the picture to the paper.
    struct Case {
        int choice;
        int w, h;
    } cases[] = {{0, int(std::round(200 / ppm)), int(std::round(100 / ppm))},
                 {1, 40, 30},
                 {2, int(std::round(200 * fit)), int(std::round(100 * fit))}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.choice);
        store->Write(SettingsKeys::PlotMenu::config_gazouchoise, c.choice);
        prompter.paths = {png};
        run(ImageTool);
        EXPECT_EQ(prompter.pathTitles.last(), QStringLiteral("画像の選択"));
        const CVokSelection &sel = doc.Selection();
        ASSERT_EQ(sel.ImageIds.size(), 1u);
        const CVokImage &im = doc.Unit().images[doc.Unit().FindImage(sel.ImageIds.front())];
        EXPECT_EQ(im.ImageWidth, c.w);
        EXPECT_EQ(im.ImageHeight, c.h);
        EXPECT_EQ(im.IMGImagetype, CVokImage::KindPng);
        // Inserting the image also writes a companion png file beside the document's data.
        EXPECT_TRUE(QFileInfo::exists(im.CompanionPath("png")));
        EXPECT_NE(im.Bitmap, nullptr);
    }
    EXPECT_EQ(doc.Unit().images.size(), 3);
    // Cancelled, or a file that is no picture: nothing is added.
    run(ImageTool);
    prompter.paths = {dir + "/none.png"};
    run(ImageTool);
    EXPECT_EQ(doc.Unit().images.size(), 3);
    EXPECT_TRUE(prompter.asked.last().startsWith(QStringLiteral("画像ファイルを読み込めませんでした。")));
}

TEST_F(ImageToolsTest, UnderlayDialogRefusesAPictureChoiceWithoutAFile)
{
    // The dialog opens with Background chosen.
    CSitaeWizDg1 dlg(prompter);
    EXPECT_TRUE(dlg.ChoiceRadio(CSitaeWizDg1::Background)->isChecked());
    dlg.ChoiceRadio(CSitaeWizDg1::ImageFile)->setChecked(true);
    // Choosing an image file without a path is refused with a message.
    dlg.accept();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(prompter.asked.value(0),
              QStringLiteral("画像ファイルが指定されていません。下絵の画像ファイルを「参照」より指定してください。"));
    prompter.paths = {dir + "/map.jpg"};
    // Browse switches the choice to ImageFile even from Delete, and keeps the chosen path.
    dlg.ChoiceRadio(CSitaeWizDg1::Delete)->setChecked(true);
    dlg.Browse();
    EXPECT_EQ(prompter.pathTitles.value(0), QStringLiteral("下絵画像の選択"));
    EXPECT_EQ(dlg.Chosen(), CSitaeWizDg1::ImageFile);
    EXPECT_EQ(dlg.Path(), dir + "/map.jpg");
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(ImageToolsTest, UnderlayBranchesReplaceAndDeleteTheUnderlay)
{
    frame->Tools()->EditShapeStyle = [](int) { return true; };
    const QString jpg = picture("map.jpg", QSize(120, 90), "JPG");
    // The dialog's answer goes through the button's command.
    images().RunUnderlayDialog = [&](CSitaeWizDg1 &) {
        return std::optional<CImageTools::UnderlayAnswer>({CSitaeWizDg1::ImageFile, jpg});
    };
    run(UnderlayTool);
    EXPECT_EQ(onUnderlay(), 1);
    EXPECT_TRUE(prompter.asked.last().startsWith(QStringLiteral("下絵画像を取り込みました。")));
    EXPECT_EQ(doc.ToolMode, 0);
    EXPECT_TRUE(doc.Selection().IsEmpty());

    // The clipboard: empty, then a picture that replaces the underlay.
    images().ClipboardImage = [] { return QImage(); };
    EXPECT_FALSE(images().ApplyUnderlay({CSitaeWizDg1::Clipboard, {}}));
    EXPECT_TRUE(prompter.asked.last().startsWith(QStringLiteral("クリップボードに下絵はありませんでした。")));
    EXPECT_EQ(onUnderlay(), 1);
    images().ClipboardImage = [] {
        QImage img(64, 48, QImage::Format_RGB32);
        img.fill(Qt::green);
        return img;
    };
    // A clipboard picture replaces the earlier underlay, so the count stays 1, and it is stored as
    // a BMP.
    EXPECT_TRUE(images().ApplyUnderlay({CSitaeWizDg1::Clipboard, {}}));
    EXPECT_TRUE(prompter.asked.last().startsWith(QStringLiteral("下絵をクリップボードから取り込みました。")));
    ASSERT_EQ(onUnderlay(), 1);
    EXPECT_EQ(doc.Unit().images[0].IMGImagetype, CVokImage::KindBmp);

    // A background covers the paper beside the picture; a second one replaces it.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(images().ApplyUnderlay({CSitaeWizDg1::Background, {}}));
    EXPECT_EQ(onUnderlay(), 2);
    ASSERT_EQ(doc.Unit().lines.size(), 1);
    const CVokLine &bg = doc.Unit().lines[0];
    double w = 0, h = 0;
    PaperSizeMm(doc.PlotInfo().PlotPaperSize, 0, 0, w, h);
    // The third point lies at half the paper's width and height in mm, times the plot scale.
    EXPECT_DOUBLE_EQ(bg.MLinePnt[2].x, w / 2 * doc.PlotInfo().PlotScale);
    EXPECT_DOUBLE_EQ(bg.MLinePnt[2].y, h / 2 * doc.PlotInfo().PlotScale);

    // Delete removes both the picture and the background.
    EXPECT_TRUE(images().ApplyUnderlay({CSitaeWizDg1::Delete, {}}));
    EXPECT_EQ(onUnderlay(), 0);
    EXPECT_EQ(prompter.asked.last(), QStringLiteral("下絵・背景を削除しました。"));
}

TEST_F(ImageToolsTest, UnderlayIsRefusedWhileMapDrawingSitsOnItsLayer)
{
    CVokText t;
    t.MTextID = doc.Unit().NewTextId();
    t.MTextstr = "A";
    doc.Unit().texts.Append(std::move(t)); // layer pair (0, 0)
    // A text on the default layer pair blocks each choice: the refusal message is given, and
    // nothing is added or removed.
    for (auto choice : {CSitaeWizDg1::Background, CSitaeWizDg1::Clipboard, CSitaeWizDg1::Delete}) {
        prompter.asked.clear();
        EXPECT_FALSE(images().ApplyUnderlay({choice, {}}));
        EXPECT_EQ(prompter.asked.value(0), Underlay::RefusalText());
        EXPECT_EQ(doc.Unit().texts.size(), 1);
        EXPECT_TRUE(doc.Unit().lines.empty());
    }
}

} // namespace
