/*
 * Exercises the single-image edits (quarter turns, turns by any angle and trimming) through an
 * ImageEditTarget built from the unit, the selection, the recording prompter and a callback that
 * counts undo snapshots. Each test places a picture with place(), runs one command and then checks
 * four things: the record that replaced the old one, the bitmap written to disk, the questions the
 * prompter was asked and how many snapshots were taken. The last tests check two more things.
 * Underlay decides when layer 0 may take an underlay, and TrimFrame finds corners, drags them and
 * turns the frame into crop fractions.
 */
#include "../model/ImageFixture.h"

#include "geometry/ImageEdit.h"
#include "geometry/TrimFrame.h"
#include "geometry/Underlay.h"
#include "model/VokSelection.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace
{

using namespace ImageFixture;

// Colours compared against bitmap pixels; the tests read quadrants() pictures as red top-left,
// green top-right and blue bottom-left.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);

// Fresh fixture per test, so the unit, selection, prompter answers and snapshot count start empty
// each time.
struct ImageEdit : ::testing::Test {
    Env env;
    CVokUnit unit{env.settings};
    CVokSelection selection;
    // Each accepted edit must bump this by exactly one; refused, cancelled or failed edits must
    // leave it alone.
    int snapshots = 0;
    // The lambda captures this, so every snapshot the command requests lands in this fixture's
    // counter.
    ImageEditTarget target{unit, selection, env.prompter, [this] { ++snapshots; }};

    // A 200 x 100 picture of 60 x 40 mm at (10, -5), selected alone.
    CVokImage &place(int kind, const QImage &picture = quadrants(200, 100))
    {
        // The extra image means the edited one is never alone in the list, so the tests can check
        // where the replacement ends up in the order; calling place() again adds two more images
        // each time.
        env.add(unit, CVokImage::KindBmp, quadrants(8, 8)); // another image before it
        CVokImage &img = env.add(unit, kind, picture);
        img.OffsetX = 10;
        img.OffsetY = -5;
        img.ImageWidth = 60;
        img.ImageHeight = 40;
        // Commands act only when exactly one image is selected, so any earlier selection is
        // dropped first.
        selection.Clear();
        selection.Add(selection.ImageIds, img.ImageID);
        return img;
    }

    // Follows the first selected id, which after a successful edit is the replacement record's new
    // id, not the placed one.
    const CVokImage &selected() const { return unit.images[unit.FindImage(selection.ImageIds.at(0))]; }
    // Reads back the file the record names, so the test sees what the command actually wrote.
    QImage selectedBitmap() const { return ImageLib::Load(selected().ImageName); }
};

TEST_F(ImageEdit, QuarterTurnSwapsTheBitmapAndTheMillimetreSize)
{
    // Both directions run in one test; each pass places a fresh picture, so the second turn does
    // not start from the first result.
    for (const bool left : {true, false}) {
        const CVokImage &img = place(CVokImage::KindBmp);
        const int oldId = img.ImageID;
        const QString oldFile = img.ImageName;
        const QByteArray oldBytes = readFile(oldFile);
        ASSERT_TRUE(RotateImage90(target, left));

        const CVokImage &turned = selected();
        // A turn replaces the record with a new id instead of editing it, and the old id
        // disappears from the unit.
        EXPECT_NE(turned.ImageID, oldId);
        EXPECT_EQ(unit.FindImage(oldId), -1);
        EXPECT_EQ(unit.FindImage(turned.ImageID), unit.images.size() - 1); // same place in the order
        EXPECT_EQ(selection.Count, 1);
        // The millimetre size swaps (60 x 40 becomes 40 x 60), while the offset stays where it
        // was.
        EXPECT_EQ(turned.ImageWidth, 40);
        EXPECT_EQ(turned.ImageHeight, 60);
        EXPECT_EQ(turned.OffsetX, 10);
        EXPECT_EQ(turned.OffsetY, -5);
        const QImage bmp = selectedBitmap();
        // The 200 x 100 bitmap on disk and the one held in memory both become 100 x 200.
        ASSERT_EQ(bmp.size(), QSize(100, 200));
        ASSERT_TRUE(turned.Bitmap);
        EXPECT_EQ(turned.Bitmap->Image().size(), QSize(100, 200));
        // Left: the top-right (green) comes to the top-left; right: the bottom-left (blue).
        EXPECT_EQ(bmp.pixel(2, 2), left ? kGreen : kBlue);
        EXPECT_EQ(bmp.pixel(97, 197), left ? kBlue : kGreen);
        // Undo snapshots still have the old picture in its old file.
        EXPECT_EQ(readFile(oldFile), oldBytes);
    }
    // One snapshot per accepted turn over the two passes, and a plain bitmap never prompts.
    EXPECT_EQ(snapshots, 2);
    EXPECT_TRUE(env.prompter.asked.isEmpty());
}

TEST_F(ImageEdit, PngTurnsAreRefusedAndGifTurnsAskFirst)
{
    place(CVokImage::KindPng);
    // A PNG refuses both kinds of turn, each with its own message, and takes no snapshot.
    EXPECT_FALSE(RotateImage90(target, true));
    EXPECT_FALSE(RotateImage(
        target, [](const QImage &) { return 10.0; }, kWhite));
    EXPECT_EQ(env.prompter.asked,
              (QStringList{"PNG画像は画像回転できません", "Png形式は画像回転できません。"}));
    EXPECT_EQ(snapshots, 0);

    // Recorded questions are cleared so only the GIF's questions are counted below.
    env.prompter.asked.clear();
    const CVokImage &gif = place(CVokImage::KindGif, quadrants(40, 20));
    const int gifId = gif.ImageID;
    // Answering No to the GIF question leaves the original record in place and takes no snapshot.
    env.prompter.answers = {UiPrompter::Answer::No};
    EXPECT_FALSE(RotateImage90(target, false));
    EXPECT_NE(unit.FindImage(gifId), -1);
    EXPECT_EQ(snapshots, 0);

    env.prompter.answers = {UiPrompter::Answer::Yes};
    // The question appears twice: once for the refused attempt above and once for this accepted
    // one.
    ASSERT_TRUE(RotateImage90(target, false));
    EXPECT_EQ(env.prompter.asked,
              (QStringList{"GIF画像を回転すると、透過情報が失われる場合がありますが続けますか？",
                           "GIF画像を回転すると、透過情報が失われる場合がありますが続けますか？"}));
    // Now a bitmap keyed on the GIF's transparent colour.
    EXPECT_EQ(selected().IMGImagetype, CVokImage::KindBmp);
    EXPECT_EQ(selected().IMGImagegifflg, 1);
    // teal() is the fixture's GIF transparent colour; it becomes the key of the new bitmap.
    EXPECT_EQ(selected().IMGImagegifcol, teal());
    // The 40 x 20 GIF comes out turned as 20 x 40.
    EXPECT_EQ(selectedBitmap().size(), QSize(20, 40));
    EXPECT_EQ(snapshots, 1);
}

TEST_F(ImageEdit, TurnedJpegIsKeptAsABitmapSoItSavesTurned)
{
    place(CVokImage::KindJpeg);
    ASSERT_TRUE(RotateImage90(target, true));
    EXPECT_EQ(selected().IMGImagetype, CVokImage::KindBmp);
    // Writing the unit and reading it back shows the turned picture is stored as a bitmap; index 1
    // is the placed image, after the 8 x 8 one.
    const QByteArray bytes = written(unit);
    ASSERT_FALSE(bytes.isEmpty());
    CVokUnit back{env.settings};
    ASSERT_TRUE(readUnit(back, bytes));
    ASSERT_EQ(back.images.size(), 2);
    ASSERT_TRUE(back.images[1].Bitmap);
    EXPECT_EQ(back.images[1].Bitmap->Image().size(), QSize(100, 200));
}

TEST_F(ImageEdit, TurnByAngleMakesTheBoundingBitmapInTheOldSize)
{
    place(CVokImage::KindBmp);
    double previewWidth = 0;
    ASSERT_TRUE(RotateImage(
        target,
        [&](const QImage &picture) {
            // The angle callback is handed the current picture, here the full 200 pixels wide.
            previewWidth = picture.width();
            return 30.0;
        },
        kWhite));
    EXPECT_EQ(previewWidth, 200);
    // Corners of 200 x 100 turned by 30°: x from 0 to 223.2, y from -100 to
    // 86.6; the box truncated, plus 5 pixels all round.
    const QImage bmp = selectedBitmap();
    EXPECT_EQ(bmp.size(), QSize(233, 196));
    // The same layout helper gives the sizes directly; a quarter turn is the swapped size plus
    // ten: 100 + 10 by 200 + 10.
    EXPECT_EQ(ImageOps::LayoutTurned(QSize(200, 100), 30).size, QSize(233, 196));
    EXPECT_EQ(ImageOps::LayoutTurned(QSize(200, 100), -90).size, QSize(110, 210));
    // A corner outside the turned picture shows the fill colour.
    EXPECT_EQ(bmp.pixel(1, 1), kWhite);
    EXPECT_EQ(bmp.pixel(20, 105), kRed); // near the turned top-left corner at (5, 105)
    // The millimetre size stays 60 x 40 even though the bitmap grows.
    EXPECT_EQ(selected().ImageWidth, 60);
    EXPECT_EQ(selected().ImageHeight, 40);
    EXPECT_EQ(unit.FindImage(selection.ImageIds[0]), unit.images.size() - 1);
    // Two images remain, the 8 x 8 one and the replacement, because the old record is removed.
    EXPECT_EQ(unit.images.size(), 2);
    EXPECT_EQ(snapshots, 1);

    // A keyed picture is filled with its transparent colour, unblended.
    CVokImage &keyed = place(CVokImage::KindBmp);
    keyed.IMGImagegifflg = 1;
    keyed.IMGImagegifcol = ImageLib::ColorrefOf(kBlue);
    ASSERT_TRUE(RotateImage(
        target, [](const QImage &) { return -45.0; }, kWhite));
    // With a key set, the fill is the key colour (blue) rather than the white passed in.
    EXPECT_EQ(selectedBitmap().pixel(1, 1), kBlue);
    EXPECT_EQ(selected().IMGImagegifflg, 1);

    // Cancelled: nothing happens.
    const int before = unit.images.size();
    // An empty optional from the callback means cancel: false returned, no image added, snapshot
    // count still two.
    EXPECT_FALSE(RotateImage(
        target, [](const QImage &) { return std::optional<double>(); }, kWhite));
    EXPECT_EQ(unit.images.size(), before);
    EXPECT_EQ(snapshots, 2);
}

TEST_F(ImageEdit, TrimmingKeepsTheMillimetreScale)
{
    const CVokImage &img = place(CVokImage::KindBmp);
    const int oldId = img.ImageID;
    ASSERT_TRUE(TrimImage(target, [](const QImage &) { return ImageOps::CropFractions{0.25, 0, 1, 1}; }));
    // 150 of 200 pixels are left: 60 mm become 45.
    EXPECT_EQ(selected().ImageWidth, 45);
    EXPECT_EQ(selected().ImageHeight, 40);
    const QImage bmp = selectedBitmap();
    // Trimming the left quarter leaves 150 of 200 pixels; the red/green boundary at x 100 moves to
    // x 50.
    ASSERT_EQ(bmp.size(), QSize(150, 100));
    EXPECT_EQ(bmp.pixel(49, 10), kRed);
    EXPECT_EQ(bmp.pixel(50, 10), kGreen);
    EXPECT_EQ(unit.FindImage(oldId), -1);
    EXPECT_EQ(snapshots, 1);

    // Out-of-range fractions are held to the picture.
    EXPECT_EQ(ImageOps::CropRect(QSize(200, 100), {-0.1, 0.5, 1.2, 0.5}), QRect(0, 50, 200, 1));
}

TEST_F(ImageEdit, TrimmedPngAndGifStayInTheirFormat)
{
    QImage png(40, 20, QImage::Format_ARGB32);
    png.fill(Qt::transparent);
    // A single opaque red pixel on a transparent picture shows both alpha and position survive the
    // cut.
    png.setPixel(35, 5, qRgba(255, 0, 0, 255));
    place(CVokImage::KindPng, png);
    ASSERT_TRUE(TrimImage(target, [](const QImage &) { return ImageOps::CropFractions{0.5, 0, 1, 0.5}; }));
    EXPECT_EQ(selected().IMGImagetype, CVokImage::KindPng);
    const QImage cut = ImageLib::Load(selected().CompanionPath("png"));
    // Left half and bottom half cut away: 40 x 20 becomes 20 x 10, and the pixel at (35, 5) moves
    // to (15, 5).
    ASSERT_EQ(cut.size(), QSize(20, 10));
    EXPECT_EQ(qAlpha(cut.pixel(0, 0)), 0);
    EXPECT_EQ(cut.pixel(15, 5), qRgba(255, 0, 0, 255));
    // Trimming a PNG asks nothing, unlike turning it.
    EXPECT_TRUE(env.prompter.asked.isEmpty());

    place(CVokImage::KindGif, quadrants(40, 20));
    env.prompter.answers = {UiPrompter::Answer::Yes};
    ASSERT_TRUE(TrimImage(target, [](const QImage &) { return ImageOps::CropFractions{0.5, 0.5, 1, 1}; }));
    // A GIF trim asks once; with Yes it stays a GIF file next to the record.
    EXPECT_EQ(env.prompter.asked,
              (QStringList{"GIF画像をトリミングすると、透過情報が失われる場合がありますが続けますか？"}));
    EXPECT_EQ(selected().IMGImagetype, CVokImage::KindGif);
    ImageLib::GifTransparency t;
    const QImage gif = ImageLib::LoadGif(selected().CompanionPath("gif"), &t);
    EXPECT_EQ(gif.size(), QSize(20, 10));
    EXPECT_GE(t.indicator, 8); // the transparent colour came through
    EXPECT_EQ(t.colour, teal());
}

TEST_F(ImageEdit, NothingWithoutExactlyOneImageSelected)
{
    place(CVokImage::KindBmp);
    // A text alongside the image makes two selected items, so the turn is refused; with nothing
    // selected the trim is refused too.
    selection.Add(selection.TextIds, 3);
    EXPECT_FALSE(RotateImage90(target, true));
    selection.Clear();
    EXPECT_FALSE(TrimImage(target, [](const QImage &) { return ImageOps::CropFractions{}; }));
    EXPECT_EQ(snapshots, 0);
    EXPECT_TRUE(env.prompter.asked.isEmpty());
}

TEST_F(ImageEdit, UnwritableFolderSaysOut)
{
    place(CVokImage::KindBmp);
    const QString file = env.folder + "/not-a-folder";
    ASSERT_TRUE(writeFile(file, "x"));
    // The temp folder lies under a plain file, so it cannot be created and the turn must fail.
    env.settings->tempFolder = file + "/sub";
    const int before = unit.images.size();
    EXPECT_FALSE(RotateImage90(target, true));
    // The failure reports one message through the prompter and leaves the image list and the
    // selection untouched.
    EXPECT_EQ(env.prompter.asked, (QStringList{"out\n"}));
    EXPECT_EQ(unit.images.size(), before);
    EXPECT_EQ(selection.Count, 1);
}

TEST(Underlay, LayerZeroMayHoldTheUnderlayOnly)
{
    ImageFixture::Env env;
    CVokUnit unit{env.settings};
    CVokImage &photo = env.add(unit, CVokImage::KindBmp);
    // An image on layer 0 alone still allows an underlay.
    photo.IMGLayer1 = photo.IMGLayer2 = 0;
    EXPECT_TRUE(Underlay::MaySetUnderlay(unit, env.prompter));

    CVokLine background;
    background.MLineID = unit.NewLineId();
    background.MLineType = 1;
    unit.lines.Append(background);
    // One line on the layer is still allowed and asks nothing.
    EXPECT_TRUE(Underlay::MaySetUnderlay(unit, env.prompter));
    EXPECT_TRUE(env.prompter.asked.isEmpty());

    CVokText label;
    label.MTextID = unit.NewTextId();
    label.MTextLayer2 = 1; // elsewhere: no matter
    unit.texts.Append(label);
    // A text on another layer does not count as map drawing.
    EXPECT_FALSE(Underlay::LayerHoldsMap(unit));
    unit.texts[0].MTextLayer2 = 0;
    // Once the text is on the layer, setting the underlay is refused with a single question.
    EXPECT_FALSE(Underlay::MaySetUnderlay(unit, env.prompter));
    ASSERT_EQ(env.prompter.asked.size(), 1);
    EXPECT_TRUE(env.prompter.asked[0].startsWith("下絵・背景層に地図作図がされてあるので"));

    unit.texts[0].MTextLayer2 = 1;
    background.MLineID = unit.NewLineId();
    unit.lines.Append(background); // a second shape is map drawing
    // With the text moved off again, a second line alone is enough for LayerHoldsMap.
    EXPECT_TRUE(Underlay::LayerHoldsMap(unit));
}

TEST(TrimFrame, CornersAreGrabbedAlongTheirEdges)
{
    // Each corner's zone reaches about 22 pixels along its two edges and a little outside: (12,
    // 32) and (22, 12) grab the top-left, (10, 33) and (23, 10) do not.
    TrimFrame f(QSize(220, 120)); // rectangle (10, 10)-(210, 110)
    struct Case {
        QPoint at;
        TrimFrame::Corner corner;
    } cases[] = {
        {{10, 10}, TrimFrame::TopLeft},       {{12, 32}, TrimFrame::TopLeft},
        {{8, 8}, TrimFrame::TopLeft},         {{22, 12}, TrimFrame::TopLeft},
        {{10, 33}, TrimFrame::None},          {{23, 10}, TrimFrame::None},
        {{10, 90}, TrimFrame::BottomLeft},    {{20, 112}, TrimFrame::BottomLeft},
        {{208, 31}, TrimFrame::TopRight},     {{198, 8}, TrimFrame::TopRight},
        {{212, 109}, TrimFrame::BottomRight}, {{110, 60}, TrimFrame::None},
        {{14, 10}, TrimFrame::TopLeft},       {{110, 10}, TrimFrame::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(f.Press(c.at), c.corner) << c.at.x() << "," << c.at.y();
}

TEST(TrimFrame, DragStaysInsideAndKeepsTenPixels)
{
    TrimFrame f(QSize(220, 120));
    ASSERT_EQ(f.Press({10, 10}), TrimFrame::TopLeft);
    // Worked: dragging the top-left to (-50, -50) stops at (1, 1); to (500, 500) it stops at (200,
    // 100), ten pixels short of the right and bottom at 210 and 110.
    f.Move({-50, -50});
    EXPECT_EQ(QPoint(f.Left(), f.Top()), QPoint(1, 1));
    f.Move({500, 500});
    EXPECT_EQ(QPoint(f.Left(), f.Top()), QPoint(200, 100));
    f.Release();
    // After Release, moves are ignored until the next Press.
    f.Move({60, 60});
    EXPECT_EQ(f.Left(), 200);
    // In a 10-pixel rectangle the corners' zones overlap; the left ones win.
    EXPECT_EQ(f.Press({210, 110}), TrimFrame::BottomLeft);
    f = TrimFrame(QSize(220, 120));
    ASSERT_EQ(f.Press({210, 110}), TrimFrame::BottomRight);
    f.Move({500, 500});
    // The bottom-right is held to the 220 x 120 widget and, dragged to (0, 0), stops at (20, 20),
    // ten pixels past the top-left at 10.
    EXPECT_EQ(QPoint(f.Right(), f.Bottom()), QPoint(220, 120));
    f.Move({0, 0});
    EXPECT_EQ(QPoint(f.Right(), f.Bottom()), QPoint(20, 20));

    // A quarter off the left of a 200-pixel picture area.
    TrimFrame g(QSize(220, 120));
    ASSERT_EQ(g.Press({10, 20}), TrimFrame::TopLeft);
    g.Move({60, 10});
    // Worked: the left edge moves from 10 to 60, which is 50 of the 200-pixel area, so left is
    // 0.25 and the other edges keep their full extent.
    const ImageOps::CropFractions q = g.Fractions();
    EXPECT_DOUBLE_EQ(q.left, 0.25);
    EXPECT_DOUBLE_EQ(q.top, 0.0);
    EXPECT_DOUBLE_EQ(q.right, 1.0);
    EXPECT_DOUBLE_EQ(q.bottom, 1.0);
}

} // namespace
