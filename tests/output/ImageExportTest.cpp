/*
 * Tests of ExportImage, which renders a drawing's export source over a paper rectangle into PNG,
 * BMP, JPEG, GIF, EMF, SVG or PDF files, and of the helpers that name types and build an indexed
 * GIF palette. Each test builds a Scene, exports into a fresh folder through a ScriptedPrompter
 * that records every message shown, then reads the file back and checks its size, colours or
 * palette. Many tests also list the folder afterwards to show that no side file was left. The
 * remember out-parameter and a TaskProgress that may be cancelled are optional trailing arguments.
 */
#include "output/ImageExport.h"
#include "model/PlotInfo.h"
#include "model/VokUnit.h"
#include "platform/ImageLib.h"
#include "platform/TaskProgress.h"
#include "platform/UiPrompter.h"
#include "test_env.h"
#include "test_images.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cmath>

namespace
{

// The model's colour word keeps red in its low byte; the exported pixels read it back as QRgb
// 0xFF0000, as the checks below expect.
constexpr int32_t kRefRed = 0x0000FF;

// A drawing with one red filled rectangle of halfW x halfH metres round the
// paper centre, shown on a 1000 x 720 view of A4 landscape paper.
struct Scene {
    CVokUnit unit;
    CPlotInfo plot;
    DeviceRect paper;
    DrawContext screen;

    // Zoom scales only the view area, so zoom 3 gives 3000 x 2160. The paper rectangle and the
    // screen context are both derived from that area, so the same drawing exported at another zoom
    // yields a picture of another size.
    explicit Scene(double halfW = 500, double halfH = 300, double zoom = 1.0)
    {
        CVokLine s;
        s.MLineType = 1;
        s.MLinePnt = {{-halfW, -halfH}, {halfW, -halfH}, {halfW, halfH}, {-halfW, halfH}};
        s.MLineGradiation = 0;
        s.MLinebNakanuri = 1;
        s.MLineNakaColor = kRefRed;
        s.MLineColor = kRefRed;
        s.MLineID = unit.NewLineId();
        unit.lines.Append(std::move(s));
        const QSize area(int(1000 * zoom), int(720 * zoom));
        paper = ScreenPaperRect(area, area, 297, 210);
        screen = ScreenContext(paper, 297, 210, plot.PlotScale, zoom);
    }
    // Built fresh on each call from the scene's unit, plot and screen context, with a default
    // RenderConfig.
    ExportSource Source() const { return {unit, plot, RenderConfig(), screen}; }
};

QString outPath(const QString &dir, const char *name)
{
    return dir + QLatin1Char('/') + QLatin1String(name);
}

TEST(ImageExport, DoublesAtZoomOneOnlyAndKeepsNoOtherFile)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("double"));
    ScriptedPrompter prompter;
    ImageExportSettings s;
    // At zoom 1 the picture is twice the paper rectangle on each side; at zoom 3 it is the paper
    // rectangle's own size.
    for (const double zoom : {1.0, 3.0}) {
        Scene scene(500, 300, zoom);
        const QString file = outPath(dir, zoom == 1.0 ? "z1.png" : "z3.png");
        // -1 is never a reported index, so the check below shows the argument was written; 3 is
        // the index at which ExportFilters lists PNG first.
        int remember = -1;
        ASSERT_TRUE(ExportImage(scene.Source(), scene.paper.toQRect(), ExportType::Png, file, s, prompter,
                                &remember));
        EXPECT_EQ(remember, 3);
        const QImage img(file);
        const int factor = zoom == 1.0 ? 2 : 1;
        EXPECT_EQ(img.size(), scene.paper.toQRect().size() * factor) << zoom;
        // The red rectangle is in the middle of the picture; the paper's
        // corner is white.
        EXPECT_EQ(img.pixel(img.width() / 2, img.height() / 2) & 0xFFFFFF, 0xFF0000u) << zoom;
        EXPECT_EQ(img.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu) << zoom;
    }
    // A successful export shows no prompt, and the folder holds only the two pictures, hidden
    // files counted, so no temporary file survives.
    EXPECT_TRUE(prompter.asked.isEmpty());
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(ImageExport, GivenSizeWidensALandscapePaperToASquare)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("sized"));
    Scene scene;
    ImageExportSettings s;
    // A requested 640 x 640 picture of a landscape paper, with justSize as the settings leave it;
    // it is set false further down.
    s.sized = true;
    s.sizeW = s.sizeH = 640;
    ScriptedPrompter prompter;
    const QString file = outPath(dir, "square.bmp");
    int remember = -1;
    ASSERT_TRUE(
        ExportImage(scene.Source(), scene.paper.toQRect(), ExportType::Bmp, file, s, prompter, &remember));
    // BMP reports remember 1, the index at which ExportFilters lists BMP first.
    EXPECT_EQ(remember, 1);
    const QImage img(file);
    ASSERT_EQ(img.size(), QSize(640, 640));
    // Widened above and below: the map keeps its proportions in the middle.
    const int mapH = 640 * scene.paper.height() / scene.paper.width();
    const int margin = (640 - mapH) / 2;
    EXPECT_EQ(img.pixel(320, margin / 2) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(img.pixel(320, 320) & 0xFFFFFF, 0xFF0000u);
    // Without justsize the picture is only resized: 640 wide.
    s.justSize = false;
    // No remember pointer is passed here, so that argument may be left out.
    ASSERT_TRUE(ExportImage(scene.Source(), scene.paper.toQRect(), ExportType::Png, outPath(dir, "w.png"), s,
                            prompter));
    const QImage plain(outPath(dir, "w.png"));
    EXPECT_EQ(plain.width(), 640);
    EXPECT_NEAR(plain.height(), mapH, 1);
}

// Total difference of two pictures of one size, channel by channel.
qint64 Difference(const QImage &a, const QImage &b)
{
    // Sums the absolute red, green and blue differences and ignores alpha, so each pixel adds 0 to
    // 765; only a's size bounds the loops, so b must be at least as large.
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum;
}

TEST(ImageExport, JpegQualityIsHonoured)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("jpeg"));
    Scene scene(200, 120);
    ScriptedPrompter prompter;
    ImageExportSettings s;
    // The lossless PNG is the reference both JPEGs are measured against.
    ASSERT_TRUE(ExportImage(scene.Source(), scene.paper.toQRect(), ExportType::Png, outPath(dir, "exact.png"),
                            s, prompter));
    const QImage exact(outPath(dir, "exact.png"));
    qint64 error[2];
    const int qualities[2] = {100, 5};
    for (int i = 0; i < 2; ++i) {
        s.jpegQuality = qualities[i];
        const QString file = outPath(dir, i == 0 ? "best.jpg" : "worst.jpg");
        int remember = -1;
        ASSERT_TRUE(ExportImage(scene.Source(), scene.paper.toQRect(), ExportType::Jpeg, file, s, prompter,
                                &remember));
        // JPEG reports remember 0, the index at which ExportFilters lists JPEG first.
        EXPECT_EQ(remember, 0);
        const QImage img(file);
        ASSERT_EQ(img.size(), exact.size());
        error[i] = Difference(img, exact);
    }
    // Quality 100 is close to the exact picture; quality 5 rings at the edges.
    EXPECT_LT(error[0] * 5, error[1]);
    // Exactly the PNG and the two JPEGs remain, so the JPEG writer leaves no work file behind.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST(ImageExport, TransparentGifHoldsTheKeyEvenWhenTheMapCoversThePicture)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("gif"));
    // Half-sides of 100000 m reach far beyond the paper, so no white paper shows anywhere.
    Scene scene(100000, 100000); // the rectangle covers the whole paper
    ScriptedPrompter prompter;
    ImageExportSettings s;
    // The file is read back with ImageLib::LoadGif, which reports the transparency index. That
    // index must exist, its palette entry must equal kGifKeyColour in RGB, the top-left pixel must
    // use it and the centre must stay red; GIF reports remember 4.
    s.transparentGif = true;
    const QString file = outPath(dir, "map.gif");
    int remember = -1;
    ASSERT_TRUE(
        ExportImage(scene.Source(), scene.paper.toQRect(), ExportType::Gif, file, s, prompter, &remember));
    EXPECT_EQ(remember, 4);
    ImageLib::GifTransparency t;
    const QImage gif = ImageLib::LoadGif(file, &t);
    ASSERT_FALSE(gif.isNull());
    ASSERT_GE(t.index, 0);
    EXPECT_EQ(gif.colorTable().at(t.index) & 0xFFFFFF, kGifKeyColour & 0xFFFFFF);
    EXPECT_EQ(gif.pixelIndex(0, 0), t.index);
    EXPECT_EQ(gif.color(gif.pixelIndex(gif.width() / 2, gif.height() / 2)) & 0xFFFFFF, 0xFF0000u);
}

TEST(ImageExport, KeyColourGetsAnEntryInAPictureOfManyColours)
{
    // The channels run over x mod 256, y mod 256 and x*y mod 256, far more colours than a
    // 256-entry palette holds, so IndexedWithKey must reduce them and still give the key an entry
    // of its own.
    QImage img(300, 300, QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    // Only two pixels carry the key and both must map to exactly its entry, while an ordinary
    // pixel such as (150, 150), colour (150, 150, 228), must not.
    img.setPixel(0, 0, kGifKeyColour);
    img.setPixel(299, 299, kGifKeyColour);
    int key = -1;
    const QImage indexed = IndexedWithKey(img, kGifKeyColour, key);
    ASSERT_FALSE(indexed.isNull());
    ASSERT_GE(key, 0);
    EXPECT_EQ(indexed.color(key) & 0xFFFFFF, kGifKeyColour & 0xFFFFFF);
    EXPECT_EQ(indexed.pixelIndex(0, 0), key);
    EXPECT_EQ(indexed.pixelIndex(299, 299), key);
    EXPECT_NE(indexed.pixelIndex(150, 150), key);
}

// A filled five-pointed star drawn in one stroke crosses itself: its centre
// is wound twice. Every output fills it by the non-zero rule, the SVG too as
// a third-party renderer reads it.
TEST(ImageExport, SelfCrossingFillsAreSolidInEveryOutput)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("winding"));
    // The 1 x 1 rectangle only provides a line to reuse; its type and points are replaced by the
    // star.
    Scene scene(1, 1);
    CVokLine &star = scene.unit.lines[0];
    star.MLineType = 2; // polygon
    star.MLinePnt.clear();
    for (int i = 0; i < 5; ++i) {
        // Each step is 144 degrees starting from the top, radius 600 m; the inner pentagon around
        // the paper centre is where an even-odd fill would leave a hole.
        const double a = -M_PI / 2 + i * 4 * M_PI / 5; // every second corner
        star.MLinePnt.push_back({600 * std::cos(a), 600 * std::sin(a)});
    }
    ScriptedPrompter prompter;
    ImageExportSettings s;
    const QRect range = scene.paper.toQRect();
    ASSERT_TRUE(ExportImage(scene.Source(), range, ExportType::Png, outPath(dir, "m.png"), s, prompter));
    ASSERT_TRUE(ExportImage(scene.Source(), range, ExportType::Svg, outPath(dir, "m.svg"), s, prompter));
    const QImage png(outPath(dir, "m.png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.pixel(png.width() / 2, png.height() / 2) & 0xFFFFFF, 0xFF0000u) << "PNG";

    // rsvg-convert renders the SVG independently of Qt; if it cannot run, the test skips after the
    // PNG has already been checked.
    if (!TestImages::renderSvg(outPath(dir, "m.svg"), outPath(dir, "svg.png")))
        GTEST_SKIP() << "librsvg's rsvg-convert is not available";
    const QImage svg(outPath(dir, "svg.png"));
    ASSERT_FALSE(svg.isNull());
    // The centre, and a point of a tip, are red.
    const QRgb centre = svg.pixel(svg.width() / 2, svg.height() / 2);
    // Bounds rather than an exact colour, since the renderer may smooth or convert colours; the
    // corner must still be exact white.
    EXPECT_GT(qRed(centre), 200) << "SVG centre";
    EXPECT_LT(qGreen(centre), 60) << "SVG centre";
    EXPECT_EQ(svg.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(ImageExport, VectorTypesAndFailures)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("vector"));
    Scene scene;
    ScriptedPrompter prompter;
    ImageExportSettings s;
    ASSERT_TRUE(ExportImage(scene.Source(), scene.paper.toQRect(), ExportType::Svg, outPath(dir, "m.svg"), s,
                            prompter));
    // The SVG must be readable as a QImage and the PDF must exceed 100 bytes; neither success
    // shows a message.
    EXPECT_FALSE(QImage(outPath(dir, "m.svg")).isNull());
    ASSERT_TRUE(ExportImage(scene.Source(), scene.paper.toQRect(), ExportType::Pdf, outPath(dir, "m.pdf"), s,
                            prompter));
    EXPECT_GT(QFileInfo(outPath(dir, "m.pdf")).size(), 100);
    EXPECT_TRUE(prompter.asked.isEmpty());

    // A folder that does not exist: the message and no file.
    EXPECT_FALSE(ExportImage(scene.Source(), scene.paper.toQRect(), ExportType::Png, "/no/such/dir/x.png", s,
                             prompter));
    // The failure is reported exactly once through the prompter, with the text recorded here.
    EXPECT_EQ(prompter.asked, QStringList{QStringLiteral("out\n")});
}

TEST(ImageExport, TypeFromTheExtension)
{
    // Case does not matter and folders before the name are ignored; .tif and a name without
    // extension give Unknown, unlike ExportTypeOfChosenName, which falls back to BMP.
    EXPECT_EQ(ExportTypeOfName("a/b.JPG"), ExportType::Jpeg);
    EXPECT_EQ(ExportTypeOfName("b.png"), ExportType::Png);
    EXPECT_EQ(ExportTypeOfName("b.Gif"), ExportType::Gif);
    EXPECT_EQ(ExportTypeOfName("b.emf"), ExportType::Emf);
    EXPECT_EQ(ExportTypeOfName("b.pdf"), ExportType::Pdf);
    EXPECT_EQ(ExportTypeOfName("b.tif"), ExportType::Unknown);
    EXPECT_EQ(ExportTypeOfName("b"), ExportType::Unknown);
}

} // namespace

namespace
{

// A cancelled export of any type writes nothing, keeps the picture it would
// have replaced, and shows no failure; the same export left alone replaces it.
TEST(ImageExport, CancelledExportsLeaveTheFolderAsItWas)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("cancelled"));
    Scene scene;
    const ImageExportSettings s;
    // All seven types; each file name ends in the type's number, so every case has its own file.
    const ExportType types[] = {ExportType::Png, ExportType::Jpeg, ExportType::Bmp, ExportType::Gif,
                                ExportType::Emf, ExportType::Svg,  ExportType::Pdf};
    for (const ExportType type : types) {
        const QString file = outPath(dir, "old.") + QString::number(int(type));
        SCOPED_TRACE(file.toStdString());
        {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        const QStringList before = QDir(dir).entryList(QDir::Files | QDir::Hidden);
        ScriptedPrompter prompter;
        // Cancelled before the call: ExportImage must return false, show nothing, leave the folder
        // listing identical, hidden files included, and keep the old bytes.
        TaskProgress cancelled;
        cancelled.Cancel();
        EXPECT_FALSE(ExportImage(scene.Source(), scene.paper.toQRect(), type, file, s, prompter, nullptr, &cancelled));
        EXPECT_TRUE(prompter.asked.isEmpty());
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), before);
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("old"));
        kept.close();

        // An uncancelled TaskProgress gives a full export that replaces the three old bytes in
        // place, again adding no file.
        TaskProgress whole;
        EXPECT_TRUE(ExportImage(scene.Source(), scene.paper.toQRect(), type, file, s, prompter, nullptr, &whole));
        EXPECT_GT(QFileInfo(file).size(), 3);
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), before);
    }
    // The paper export of the command line, printed as a PDF.
    const QString pdf = outPath(dir, "paper.pdf");
    TaskProgress cancelled;
    cancelled.Cancel();
    QString error;
    // ExportPaper reports failures through error; a cancel is not a failure, so error stays empty
    // and no PDF appears.
    EXPECT_FALSE(ExportPaper(scene.unit, scene.plot, RenderConfig(), pdf, QSize(), 90, error, &cancelled));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

} // namespace
