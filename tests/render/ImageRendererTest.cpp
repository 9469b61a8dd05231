/*
 * Tests how a placed picture record becomes device pixels. ImageDeviceRect turns its millimetre
 * offset and size into a rectangle around the context centre, and DrawImageRecord stretches a
 * bitmap or letter-boxes a PNG or GIF into it, keeping transparency and keyed GIF colours. Screen
 * passes store the drawn rectangle on the record, while print and image export leave it alone.
 * Missing, broken or empty pictures draw nothing, picture files are decoded once until they
 * change, and DrawAll leaves out images on hidden layers.
 */
#include "../model/ImageFixture.h"

#include "model/PlotInfo.h"
#include "render/DrawAll.h"
#include "render/ImageCache.h"
#include "render/ImageRenderer.h"
#include "render/ObjectRenderers.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace
{

using namespace ImageFixture;

const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kTeal = qRgb(0, 128, 128);

// Units per metre are pixels per mm over 10, i.e. map size 10, whatever pixels per mm is asked
// for.
DrawContext context(double pixelsPerMm = 4, QPoint centre = {500, 350}, double zoom = 1.0)
{
    DrawContext c;
    c.centreX = centre.x();
    c.centreY = centre.y();
    c.pixelsPerMm = pixelsPerMm;
    c.unitsX = c.unitsY = pixelsPerMm / 10;
    c.zoom = zoom;
    return c;
}

// The printer flag follows the mode, so only a Print config targets a printer.
RenderConfig config(OutputMode mode = OutputMode::Screen)
{
    RenderConfig cfg;
    cfg.mode = mode;
    cfg.printer = mode == OutputMode::Print;
    return cfg;
}

// A canvas filled with what lies below the image.
QImage canvas(QRgb below = kYellow, QSize size = {1000, 700})
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(below);
    return img;
}

// Draws with a default plot and colour modes, so only the record, context and config vary between
// tests.
void draw(QImage &target, const CVokImage &image, const DrawContext &ctx = context(),
          const RenderConfig &cfg = config())
{
    QPainter p(&target);
    DrawImageRecord(p, ctx, image, CPlotInfo(), cfg, ColourModes());
}

// The colour at a fraction of the device rectangle.
QRgb at(const QImage &img, const DeviceRect &r, double fx, double fy)
{
    return img.pixel(r.left + int(fx * r.width()), r.top + int(fy * r.height()));
}

struct ImageRender : ::testing::Test {
    Env env;
    CVokUnit unit{env.settings};

    // At 4 pixels per mm this 60 × 40 mm picture is 240 × 160 pixels, centred 40 pixels right of
    // and 20 above the context centre, at (540, 330).
    CVokImage &place(int kind, const QImage &picture = quadrants(40, 20))
    {
        CVokImage &img = env.add(unit, kind, picture);
        img.OffsetX = 10;
        img.OffsetY = -5;
        img.ImageWidth = 60;
        img.ImageHeight = 40;
        return img;
    }
};

TEST_F(ImageRender, RectangleIsTheMillimetreSizeAroundTheCentre)
{
    CVokImage &img = place(CVokImage::KindBmp);
    // That is (540 − 120, 330 − 80, 540 + 120, 330 + 80).
    EXPECT_EQ(ImageDeviceRect(context(), img), (DeviceRect{420, 250, 660, 410}));

    // Odd pixel sizes lose the same pixel on both sides.
    img.ImageWidth = 61;
    const DeviceRect odd = ImageDeviceRect(context(), img);
    // 61 mm is 244 pixels, so each side lies 122 pixels from 540.
    EXPECT_EQ(odd.left, 540 - 122);
    EXPECT_EQ(odd.right, 540 + 122);

    // True size in print: 60 x 40 mm at 600 dots per inch, less the pixel
    // each truncation may lose.
    img.ImageWidth = 60;
    const DrawContext print = PrintContext(QSize(4800, 6600), 600, 600, 25);
    const DeviceRect r = ImageDeviceRect(print, img);
    EXPECT_NEAR(r.width() / print.pixelsPerMm, 60.0, 2.0 / print.pixelsPerMm);
    EXPECT_NEAR(r.height() / print.pixelsPerMm, 40.0, 2.0 / print.pixelsPerMm);
    // The centre is 4800 / 2 plus the 10 mm offset converted to print pixels.
    EXPECT_EQ((r.left + r.right) / 2, 2400 + print.MmToPixels(10));
}

TEST_F(ImageRender, OnlyTheScreenPassRecordsTheRectangle)
{
    const CVokImage &img = place(CVokImage::KindBmp);
    QImage target = canvas();
    draw(target, img, context(), config(OutputMode::Print));
    // The print pass leaves the stored rectangle at zero.
    EXPECT_EQ(img.DrawLeft, 0);
    EXPECT_EQ(img.DrawBottom, 0);
    draw(target, img);
    EXPECT_EQ((DeviceRect{img.DrawLeft, img.DrawTop, img.DrawRight, img.DrawBottom}),
              (DeviceRect{420, 250, 660, 410}));
    // An export pass with a different context keeps the rectangle the screen pass stored.
    draw(target, img, context(2, {100, 100}), config(OutputMode::ImageAsDisplayed));
    EXPECT_EQ(img.DrawLeft, 420);
}

TEST_F(ImageRender, BitmapIsStretchedIntoItsRectangle)
{
    const CVokImage &img = place(CVokImage::KindBmp);
    QImage target = canvas();
    draw(target, img);
    const DeviceRect r = ImageDeviceRect(context(), img);
    EXPECT_EQ(at(target, r, 0.1, 0.1), kRed);
    EXPECT_EQ(at(target, r, 0.9, 0.1), kGreen);
    EXPECT_EQ(at(target, r, 0.1, 0.9), kBlue);
    EXPECT_EQ(at(target, r, 0.9, 0.9), kTeal);
    EXPECT_EQ(target.pixel(r.left - 1, r.top + 5), kYellow);
    // The bottom row stays untouched, while the pixel just inside the bottom-right corner is
    // painted.
    EXPECT_EQ(target.pixel(r.left + 5, r.bottom), kYellow);
    EXPECT_NE(target.pixel(r.right - 1, r.bottom - 1), kYellow);

    // Printers and other devices that cannot stretch bitmaps get nothing.
    QImage none = canvas();
    RenderConfig cfg = config(OutputMode::Print);
    cfg.canStretchBitmaps = false;
    draw(none, img, context(), cfg);
    EXPECT_EQ(none, canvas());
}

TEST_F(ImageRender, TransparentPngIsLetterBoxedOverWhatLiesBeneath)
{
    // 40 x 10: opaque red left half, fully transparent right half.
    QImage png(40, 10, QImage::Format_ARGB32);
    png.fill(Qt::transparent);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            png.setPixel(x, y, qRgba(255, 0, 0, 255));
    const CVokImage &img = place(CVokImage::KindPng, png);
    QImage target = canvas(kBlue);
    draw(target, img);
    // 240 x 160 pixels: the picture fills the width, 60 pixels high, centred.
    const DeviceRect r = ImageDeviceRect(context(), img);
    EXPECT_EQ(at(target, r, 0.25, 0.5), kRed);
    EXPECT_EQ(at(target, r, 0.75, 0.5), kBlue);
    // 240 / 40 = 6 scales the 10-pixel height to 60, and (160 − 60) / 2 puts the picture on rows
    // 50 to 109, so rows 49 and 111 show the blue below.
    EXPECT_EQ(target.pixel(r.left + 60, r.top + 49), kBlue); // band above
    EXPECT_EQ(target.pixel(r.left + 60, r.top + 51), kRed);
    EXPECT_EQ(target.pixel(r.left + 60, r.top + 108), kRed);
    EXPECT_EQ(target.pixel(r.left + 60, r.top + 111), kBlue); // band below
}

TEST_F(ImageRender, GifFileShowsThroughItsTransparentColour)
{
    const CVokImage &img = place(CVokImage::KindGif);
    QImage target = canvas();
    draw(target, img);
    // 40 x 20 fills 240 x 120 of the 240 x 160 rectangle.
    const DeviceRect r = ImageDeviceRect(context(), img);
    // Scaled six times, the picture covers rows 20 to 139: 0.3 × 160 = 48 falls in its top half,
    // 0.7 × 160 = 112 in its bottom half, and 0.05 × 160 = 8 lies in the empty band.
    EXPECT_EQ(at(target, r, 0.1, 0.3), kRed);
    EXPECT_EQ(at(target, r, 0.1, 0.7), kBlue);
    EXPECT_EQ(at(target, r, 0.9, 0.7), kYellow); // teal is the GIF's transparent colour
    EXPECT_EQ(at(target, r, 0.5, 0.05), kYellow);
}

TEST_F(ImageRender, KeyedGifIsSeeThroughAtZoomOneAndInPrintButPlainZoomedIn)
{
    // A GIF kept in the previous version's form: a bitmap and its key.
    CVokImage &img = place(CVokImage::KindBmp);
    const QString gif = env.folder + "/keyed.gif";
    ASSERT_TRUE(ImageLib::SaveGif(gif, quadrants(40, 20), ImageLib::GifKey::ByColour(teal())));
    ImageLib::GifTransparency t;
    // The GIF is decoded, reduced to 24 bits and stored as the record's bitmap, and its
    // transparency colour goes to IMGImagegifcol below.
    ASSERT_TRUE(ImageLib::SaveBmp(img.ImageName, ImageLib::To24Bits(ImageLib::LoadGif(gif, &t))));
    ASSERT_GE(t.indicator, 8);
    ASSERT_TRUE(img.LoadBitmap());
    img.IMGImagegifflg = 1;
    img.IMGImagegifcol = t.colour;

    struct Case {
        OutputMode mode;
        double zoom;
        QRgb seenAtTeal;
    } cases[] = {
        {OutputMode::Screen, 1.0, kYellow},
        {OutputMode::Print, 1.0, kYellow},
        {OutputMode::ImageAsDisplayed, 1.0, kYellow},
        {OutputMode::Screen, 2.0, kTeal},
    };
    for (const Case &c : cases) {
        QImage target = canvas();
        const DrawContext ctx = context(4, {500, 350}, c.zoom);
        draw(target, img, ctx, config(c.mode));
        const DeviceRect r = ImageDeviceRect(ctx, img);
        // Teal shows only in the zoomed-in screen case; every other case lets the yellow beneath
        // appear.
        EXPECT_EQ(at(target, r, 0.9, 0.9), c.seenAtTeal) << int(c.mode) << " " << c.zoom;
        EXPECT_EQ(at(target, r, 0.1, 0.1), kRed) << int(c.mode);
        // The key is exact to the edge of the teal block: no blended rim.
        if (c.seenAtTeal == kYellow) {
            // These sample the teal quadrant at three-quarters height, from just past the middle
            // to near the right edge.
            for (double f : {0.51, 0.53, 0.97})
                EXPECT_EQ(at(target, r, f, 0.75), kYellow) << f;
        }
    }
}

TEST_F(ImageRender, MissingOrBrokenPictureDrawsNothing)
{
    CVokImage &png = place(CVokImage::KindPng);
    CVokImage &bmp = place(CVokImage::KindBmp);
    ASSERT_TRUE(QFile::remove(png.CompanionPath("png")));
    // Removing the PNG's companion file and the BMP's loaded bitmap must each leave the canvas
    // untouched.
    bmp.Bitmap.reset();
    QImage target = canvas();
    draw(target, png);
    draw(target, bmp);
    EXPECT_EQ(target, canvas());

    // A file that starts like a PNG but does not decode also draws nothing.
    ASSERT_TRUE(writeFile(png.CompanionPath("png"), "\x89PNG but not really"));
    draw(target, png);
    EXPECT_EQ(target, canvas());

    CVokImage empty = bmp; // no files at all, zero size
    empty.ImageName.clear();
    empty.ImageWidth = 0;
    draw(target, empty);
    EXPECT_EQ(target, canvas());
}

TEST_F(ImageRender, PictureFilesAreDecodedOnceUntilTheyChange)
{
    const CVokImage &img = place(CVokImage::KindPng);
    // The cache is shared, so decodes are counted from the value before this test rather than from
    // zero.
    const int before = ImageCache::Instance().FileDecodes();
    for (int i = 0; i < 3; ++i) {
        QImage target = canvas();
        draw(target, img);
    }
    EXPECT_EQ(ImageCache::Instance().FileDecodes(), before + 1);

    // A changed file is read again and drawn as it now is.
    QImage green(30, 20, QImage::Format_RGB32);
    green.fill(kGreen);
    // Rewriting the companion file makes the next draw decode once more and show green.
    ASSERT_TRUE(ImageLib::SavePng(img.CompanionPath("png"), green));
    QImage target = canvas();
    draw(target, img);
    EXPECT_EQ(ImageCache::Instance().FileDecodes(), before + 2);
    EXPECT_EQ(at(target, ImageDeviceRect(context(), img), 0.1, 0.5), kGreen);
}

TEST_F(ImageRender, DrawAllDrawsImagesOnTheirLayerAndLeavesHiddenOnesOut)
{
    CVokImage &img = place(CVokImage::KindBmp);
    img.IMGLayer1 = 0;
    img.IMGLayer2 = 0;
    CPlotInfo plot;
    QImage target = canvas();
    {
        QPainter p(&target);
        // Layer (0, 0) is visible in a fresh plot, so the image appears.
        DrawAll(p, context(), unit, plot, nullptr, config());
    }
    EXPECT_EQ(at(target, ImageDeviceRect(context(), img), 0.1, 0.1), kRed);

    // Hiding layer (0, 0) leaves the canvas exactly as it was filled.
    plot.Layers.Layer(0, 0)->DATA_LayerType = CLayerInfo::Hidden;
    QImage hidden = canvas();
    {
        QPainter p(&hidden);
        DrawAll(p, context(), unit, plot, nullptr, config());
    }
    EXPECT_EQ(hidden, canvas());
}

} // namespace
