#include "model/PlotInfo.h"
#include "model/VokUnit.h"
#include "output/EmfContents.h"
#include "output/EmfPaintDevice.h"
#include "output/ImageExport.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>

namespace
{

constexpr int32_t kShapeRed = 0x0000FF;  // COLORREF
constexpr int32_t kRoadGreen = 0x00C000; // COLORREF
constexpr QRgb kShapeRgb = 0xFFFF0000;
constexpr QRgb kRoadRgb = 0xFF00C000;

// A4 landscape paper on a 1000 x 720 view at zoom 1: a red rectangle on the
// left, a green road down the right and, unless left out, a text.
struct MapScene {
    CVokUnit unit;
    CPlotInfo plot;
    DeviceRect paper;
    DrawContext screen;

    explicit MapScene(bool withText)
    {
        CVokLine s;
        s.MLineType = 1;
        s.MLinePnt = {{-900, -300}, {-300, -300}, {-300, 300}, {-900, 300}};
        s.MLineGradiation = 0;
        s.MLinebNakanuri = 1;
        s.MLineNakaColor = kShapeRed;
        s.MLineColor = kShapeRed;
        s.MLineID = unit.NewLineId();
        unit.lines.Append(std::move(s));

        CLineObj road;
        road.MObjID = unit.NewObjId();
        road.MObjType = CLineObj::Road;
        road.MObjWide = 4;
        road.MObjColor = kRoadGreen;
        road.MObjHuchi = 1;
        road.MObjHuchiColor = 0;
        road.MObjPnt = {{300, -600}, {300, 600}};
        unit.objs.Append(std::move(road));

        if (withText) {
            CVokText t;
            t.MTextID = 1;
            t.MTextstr = QStringLiteral("地図ABC");
            t.MTextpntX = 600;
            t.MTextpntY = 0;
            t.MTextFontMenu.m_size = 6;
            t.MTextFontMenu.lfFaceName = QStringLiteral("ＭＳ ゴシック");
            unit.texts.Append(std::move(t));
        }
        const QSize area(1000, 720);
        paper = ScreenPaperRect(area, area, 297, 210);
        screen = ScreenContext(paper, 297, 210, plot.PlotScale, 1.0);
    }
    ExportSource Source() const { return {unit, plot, RenderConfig(), screen}; }
    QRect Range() const { return paper.toQRect(); }
};

ImageExportSettings plainSettings()
{
    ImageExportSettings s;
    s.doubleAtZoom1 = false;
    return s;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The metafile converted to SVG by a third-party reader; empty on failure.
QByteArray thirdPartySvg(const QString &emf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("emf2svg-conv"));
    if (tool.isEmpty()) {
        ADD_FAILURE() << "emf2svg-conv is missing (scripts/setup installs the emf2svg package)";
        return {};
    }
    const QString svg = emf + QStringLiteral(".svg");
    QProcess p;
    p.start(tool, {QStringLiteral("-i"), emf, QStringLiteral("-o"), svg});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "emf2svg-conv failed: " << p.readAllStandardError().constData();
        return {};
    }
    return readAll(svg);
}

QImage rendered(const QByteArray &svg, QSize size)
{
    QSvgRenderer renderer(svg);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    renderer.render(&p);
    return image;
}

bool near(QRgb a, QRgb b, int tolerance = 24)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Pixels of the colour whose whole 5 x 5 neighbourhood has it too.
std::vector<QPoint> interior(const QImage &image, QRgb colour)
{
    std::vector<QPoint> out;
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x) {
            bool all = true;
            for (int dy = -2; dy <= 2 && all; ++dy)
                for (int dx = -2; dx <= 2 && all; ++dx)
                    all = (image.pixel(x + dx, y + dy) | 0xFF000000) == colour;
            if (all)
                out.emplace_back(x, y);
        }
    return out;
}

TEST(EmfExport, AThirdPartyReaderShowsTheMapWhereTheBitmapExportHasIt)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("emf"));
    const MapScene scene(true);
    ScriptedPrompter prompter;
    const QString file = dir + QStringLiteral("/map.emf");
    int remember = -1;
    ASSERT_TRUE(ExportImage(scene.Source(), scene.Range(), ExportType::Emf, file, plainSettings(), prompter,
                            &remember));
    EXPECT_EQ(remember, 2);
    EXPECT_TRUE(prompter.asked.isEmpty());

    EmfContents emf;
    ASSERT_TRUE(ReadEmf(readAll(file), emf));
    EXPECT_EQ(emf.texts, QStringList{QStringLiteral("地図ABC")});
    EXPECT_GT(emf.shapes, 0);
    EXPECT_EQ(emf.objectsMade, emf.objectsDeleted);
    // The frame: the picture's pixels at the reference screen's millimetres,
    // a 96-dpi screen on the headless test platform.
    const EmfReference ref = EmfReferenceScreen();
    EXPECT_EQ(ref.pixels, QSize(1920, 1080));
    EXPECT_DOUBLE_EQ(ref.millimetres.width(), 508.0);
    const QSize picture = scene.Range().size();
    EXPECT_EQ(emf.bounds, QRect(QPoint(0, 0), picture));
    EXPECT_EQ(emf.frame, QRect(0, 0, picture.width() * 50800 / 1920, picture.height() * 28575 / 1080));

    const QByteArray svg = thirdPartySvg(file);
    ASSERT_FALSE(svg.isEmpty());
    EXPECT_TRUE(svg.contains(QStringLiteral("地図ABC").toUtf8()));
    EXPECT_TRUE(svg.contains(QStringLiteral("ＭＳ ゴシック").toUtf8()));

    // The road and the shape come out in their colours where the bitmap
    // export (the same drawing pass, output mode 1) paints them.
    const QImage bitmap = RenderRange(scene.Source(), scene.Range(), OutputMode::Print, kExportBackground);
    const QImage fromSvg = rendered(svg, bitmap.size());
    for (const QRgb colour : {kShapeRgb, kRoadRgb}) {
        const std::vector<QPoint> probes = interior(bitmap, colour);
        ASSERT_GT(probes.size(), 50u) << std::hex << colour;
        size_t same = 0;
        for (const QPoint &p : probes)
            same += near(fromSvg.pixel(p), colour);
        EXPECT_GT(same, probes.size() * 95 / 100) << std::hex << colour;
    }
}

TEST(EmfExport, ADrawingWithoutTextsHoldsOneSpaceAndStillConverts)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("emf-notext"));
    const MapScene scene(false);
    ScriptedPrompter prompter;
    const QString file = dir + QStringLiteral("/plain.emf");
    ASSERT_TRUE(ExportImage(scene.Source(), scene.Range(), ExportType::Emf, file, plainSettings(), prompter));
    EmfContents emf;
    ASSERT_TRUE(ReadEmf(readAll(file), emf));
    EXPECT_EQ(emf.texts, QStringList{QStringLiteral(" ")});
    EXPECT_FALSE(thirdPartySvg(file).isEmpty());
}

// A half-transparent fill travels as a blended bitmap: the
// reader shows it mixed with what lies under it.
TEST(EmfExport, TranslucentFillsArriveBlended)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("emf-blend"));
    MapScene scene(false);
    CVokLine veil = *scene.unit.lines.begin();
    veil.MLinePnt = {{-600, -100}, {100, -100}, {100, 100}, {-600, 100}};
    veil.MLineNakaColor = 0xFF0000; // COLORREF blue
    veil.MLineColor = 0xFF0000;
    veil.MLineAlpha = 50;
    veil.MLineID = scene.unit.NewLineId();
    scene.unit.lines.Append(std::move(veil));
    ScriptedPrompter prompter;
    const QString file = dir + QStringLiteral("/veil.emf");
    ASSERT_TRUE(ExportImage(scene.Source(), scene.Range(), ExportType::Emf, file, plainSettings(), prompter));
    EmfContents emf;
    ASSERT_TRUE(ReadEmf(readAll(file), emf));
    EXPECT_GE(emf.pictures, 1);

    const QByteArray svg = thirdPartySvg(file);
    ASSERT_FALSE(svg.isEmpty());
    const QImage bitmap = RenderRange(scene.Source(), scene.Range(), OutputMode::Print, kExportBackground);
    const QImage fromSvg = rendered(svg, bitmap.size());
    // Over the red shape (-60 mm .. -30 mm) and over white (0 .. 10 mm).
    const double ppm = scene.screen.pixelsPerMm;
    const QPoint centre = scene.paper.toQRect().center() - scene.Range().topLeft();
    // The blended bitmap holds premultiplied colours, as AlphaBlend wants;
    // this reader weights them by alpha once more, so only the channels the
    // blue veil does not bring are compared exactly, and its blue must show.
    for (const double xMm : {-45.0, 5.0}) {
        const QPoint at = centre + QPoint(int(xMm * ppm), 0);
        const QRgb want = bitmap.pixel(at), got = fromSvg.pixel(at);
        EXPECT_NE(want | 0xFF000000, kShapeRgb) << xMm; // really mixed
        EXPECT_NEAR(qRed(got), qRed(want), 8) << xMm;
        EXPECT_NEAR(qGreen(got), qGreen(want), 8) << xMm;
        EXPECT_GT(qBlue(got), 48) << xMm;
    }
}

TEST(EmfExport, AWidenedPictureClipsTheMapToTheRange)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("emf-clip"));
    const MapScene scene(false);
    ImageExportSettings s = plainSettings();
    s.sized = true;
    s.sizeW = s.sizeH = 640; // a landscape paper widened to a square
    ScriptedPrompter prompter;
    const QString file = dir + QStringLiteral("/square.emf");
    ASSERT_TRUE(ExportImage(scene.Source(), scene.Range(), ExportType::Emf, file, s, prompter));
    EmfContents emf;
    ASSERT_TRUE(ReadEmf(readAll(file), emf));
    const QSize range = scene.Range().size();
    EXPECT_EQ(emf.bounds.size(), QSize(range.width(), range.width()));
    // The reader clips the drawing to the range in the middle.
    const QByteArray svg = thirdPartySvg(file);
    const int top = (range.width() - range.height()) / 2;
    EXPECT_TRUE(svg.contains("clip-path="));
    EXPECT_TRUE(svg.contains(
        QStringLiteral("M 0.0000,%1.0000 L %2.0000,%1.0000").arg(top).arg(range.width()).toLatin1()))
        << svg.left(600).constData();
}

TEST(EmfExport, AFileThatCannotBeWrittenGivesTheMessageAndNoFile)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("emf-fail"));
    const MapScene scene(true);
    ScriptedPrompter prompter;
    int remember = -1;
    EXPECT_FALSE(ExportImage(scene.Source(), scene.Range(), ExportType::Emf, dir + "/missing/x.emf",
                             plainSettings(), prompter, &remember));
    EXPECT_EQ(prompter.asked, QStringList{QStringLiteral("out\n")});
    EXPECT_EQ(remember, -1);
    EXPECT_TRUE(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// Many distinct colours, fonts and translucent, patterned and gradient
// fills: the handles stay few, every object is deleted, every record is
// sound.
TEST(EmfPaintDevice, ManyObjectsKeepFewHandlesAndSoundRecords)
{
    EmfPaintDevice device(QSize(400, 300), QSize(1920, 1080), QSizeF(508, 285.75));
    {
        QPainter p(&device);
        for (int i = 0; i < 3000; ++i) {
            p.setPen(QPen(QColor::fromRgb(QRgb(0xFF000000u | uint32_t(i * 2654435761u >> 8))), 1 + i % 7));
            p.setBrush(QColor::fromRgb(QRgb(0xFF000000u | uint32_t(i * 40503u))));
            p.drawRect(i % 380, i % 280, 20, 20);
            if (i % 100 == 0) {
                p.setFont(QFont(QStringLiteral("IPAGothic"), 6 + i / 100));
                p.drawText(QPointF(10, 50), QStringLiteral("文字%1").arg(i));
            }
        }
        p.setBrush(QColor(0, 0, 255, 100));
        p.drawEllipse(QRectF(50, 50, 100, 60));
        p.setBrush(QBrush(Qt::red, Qt::Dense4Pattern));
        p.drawRect(200, 50, 50, 50);
        QLinearGradient g(0, 0, 100, 0);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, Qt::black);
        p.setBrush(g);
        p.rotate(20);
        p.drawRect(100, 100, 80, 40);
    }
    EmfContents emf;
    ASSERT_TRUE(ReadEmf(device.Finish(), emf));
    EXPECT_EQ(emf.texts.size(), 30);
    EXPECT_EQ(emf.pictures, 3); // translucent, patterned and gradient fills
    EXPECT_LE(emf.handles, 200);
    EXPECT_GT(emf.objectsMade, 3000);
    EXPECT_EQ(emf.objectsMade, emf.objectsDeleted);
}

// An empty clip hides everything, also after clipping is switched off and
// on again; a clip switched back on takes effect once more.
TEST(EmfPaintDevice, ClippingSwitchedBackOnKeepsAnEmptyClipHiding)
{
    EmfPaintDevice device(QSize(40, 30), QSize(1920, 1080), QSizeF(508, 285.75));
    {
        QPainter p(&device);
        p.setBrush(Qt::red);
        p.drawRect(1, 1, 10, 10); // shape 1
        p.setClipRect(QRect(50, 50, 0, 0));
        p.drawRect(1, 1, 10, 10);
        p.setClipping(false);
        p.drawRect(1, 1, 10, 10); // shape 2
        p.setClipping(true);
        p.drawRect(1, 1, 10, 10);
        p.setClipRect(QRect(0, 0, 20, 20));
        p.drawRect(1, 1, 10, 10); // shape 3
    }
    EmfContents emf;
    ASSERT_TRUE(ReadEmf(device.Finish(), emf));
    EXPECT_EQ(emf.shapes, 3);
}

} // namespace
