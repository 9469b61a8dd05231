#include "model/TesmorDoc.h"
#include "pdf_tools.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QtEndian>

#include <cmath>
#include <cstdlib>

namespace
{

struct Outcome {
    int status;
    QString err;
};

Outcome runTesmor(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the export must not need it
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TESMOR_EXE), args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

QString savedDocument(const QString &dir)
{
    CTesmorDoc doc;
    const QString path = dir + QStringLiteral("/map.q_v");
    EXPECT_TRUE(doc.SaveFile(path));
    return path;
}

// A4 landscape at 10 m a mm: a red box left of the middle, a blue band
// right of it, a wide black line above and a Japanese text below.
QString mapDocument(const QString &dir)
{
    CTesmorDoc doc;
    CVokUnit &unit = doc.Unit();
    CVokLine box;
    box.MLineType = 1;
    box.MLinePnt = {{-1000, -300}, {-400, -300}, {-400, 300}, {-1000, 300}};
    box.MLinebNakanuri = 1;
    box.MLineNakaColor = 0x0000FF; // COLORREF red
    box.MLineGradiation = 0;
    box.MLineID = unit.NewLineId();
    unit.lines.Append(CVokLine(box));
    CVokLine band = box;
    band.MLinePnt = {{200, -100}, {1000, -100}, {1000, 100}, {200, 100}};
    band.MLineNakaColor = 0xFF0000; // COLORREF blue
    band.MLineID = unit.NewLineId();
    unit.lines.Append(std::move(band));
    CVokLine line; // a black line of width class 10, 90 mm above the middle
    line.MLineType = 0;
    line.MLinePnt = {{-500, -900}, {500, -900}};
    line.MLineWide = 10;
    line.MLineColor = 0;
    line.MLineID = unit.NewLineId();
    unit.lines.Append(std::move(line));
    CVokText text;
    text.MTextstr = QStringLiteral("駅前通り");
    text.MTextpntX = 0;
    text.MTextpntY = 600;
    text.MTextFontMenu.m_size = 8;
    text.MTextID = unit.NewTextId();
    unit.texts.Append(std::move(text));
    const QString path = dir + QStringLiteral("/map.q_v");
    EXPECT_TRUE(doc.SaveFile(path));
    return path;
}

// Paper millimetres from the middle of the page to pixels of a picture.
QPoint pixelAt(QSize picture, double pxPerMm, double xMm, double yMm)
{
    return QPoint(int(std::lround(picture.width() / 2.0 + xMm * pxPerMm)),
                  int(std::lround(picture.height() / 2.0 + yMm * pxPerMm)));
}

bool near(QRgb a, QRgb b, int tolerance = 24)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

TEST(ExportCli, RasterSizesFollowThePaperOrTheGivenPixels)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("export"));
    const QString doc = savedDocument(dir);
    struct Case {
        const char *name;
        QStringList extra;
        QSize size;
    };
    // A new document is on A4 landscape paper: 297 x 210 mm at 4 pixels a mm.
    const Case cases[] = {
        {"a.png", {}, QSize(1188, 840)},
        {"b.jpg", {"--width", "594"}, QSize(594, 420)},
        {"c.bmp", {"--width", "300", "--height", "300"}, QSize(300, 300)},
        {"d.gif", {"--height", "105"}, QSize(149, 105)},
    };
    for (const Case &c : cases) {
        const QString out = dir + QLatin1Char('/') + QLatin1String(c.name);
        const Outcome r = runTesmor(QStringList{"--export", out, doc} << c.extra);
        ASSERT_EQ(r.status, 0) << c.name << qPrintable(r.err);
        const QImage img(out);
        ASSERT_FALSE(img.isNull()) << c.name;
        EXPECT_EQ(img.size(), c.size) << c.name;
        // An empty paper is white.
        EXPECT_EQ(img.pixel(img.width() / 2, img.height() / 2) & 0xFFFFFF, 0xFFFFFFu) << c.name;
    }
    const QString svg = dir + QStringLiteral("/e.svg");
    ASSERT_EQ(runTesmor({"--export", svg, doc}).status, 0);
    EXPECT_FALSE(QImage(svg).isNull());
    QFile svgFile(svg);
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svgFile.readAll().contains("viewBox=\"0 0 1188 840\""));
}

TEST(ExportCli, PdfPageIsTheDocumentsPaper)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("export-pdf"));
    const QString out = dir + QStringLiteral("/map.pdf");
    const Outcome r = runTesmor({"--export", out, savedDocument(dir)});
    ASSERT_EQ(r.status, 0) << qPrintable(r.err);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    const QRegularExpression box(QStringLiteral("/MediaBox \\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
    const auto m = box.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(m.hasMatch());
    // A4 landscape in points: 297 x 210 mm.
    EXPECT_NEAR(m.captured(1).toDouble(), 297 / 25.4 * 72, 1.0);
    EXPECT_NEAR(m.captured(2).toDouble(), 210 / 25.4 * 72, 1.0);
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
}

// A third-party reader shows the metafile's map where the PNG export has it,
// the text as text.
TEST(ExportCli, MetafileOfThePaperOpensInAThirdPartyReader)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("export-emf"));
    const QString out = dir + QStringLiteral("/map.emf");
    const Outcome r = runTesmor({"--export", out, mapDocument(dir)});
    ASSERT_EQ(r.status, 0) << qPrintable(r.err);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray emf = f.readAll();
    // The header record (type 1) with the " EMF" signature at byte 40.
    ASSERT_GT(emf.size(), 88);
    EXPECT_EQ(emf.left(4), QByteArray("\x01\0\0\0", 4));
    EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("emf2svg-conv"));
    ASSERT_FALSE(tool.isEmpty()) << "emf2svg-conv is missing (scripts/setup installs the emf2svg package)";
    ASSERT_EQ(QProcess::execute(tool, {"-i", out, "-o", dir + "/map.svg"}), 0);
    QFile svgFile(dir + "/map.svg");
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    const QByteArray svg = svgFile.readAll();
    EXPECT_TRUE(svg.contains(QStringLiteral("駅前通り").toUtf8()));
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    QImage drawn(1188, 840, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter p(&drawn);
        renderer.render(&p);
    }
    const struct {
        double x, y;
        QRgb colour;
    } probes[] = {{-70, 0, qRgb(255, 0, 0)}, {60, 0, qRgb(0, 0, 255)}, {0, -80, qRgb(255, 255, 255)}};
    for (const auto &pr : probes)
        EXPECT_TRUE(near(drawn.pixel(pixelAt(drawn.size(), 4, pr.x, pr.y)), pr.colour)) << pr.x << "," << pr.y;

    // A metafile needs no pixels in memory: a side beyond any picture's
    // limit is fine, and the header's bounds (edges included) say so.
    const QString wide = dir + QStringLiteral("/wide.emf");
    ASSERT_EQ(runTesmor({"--export", wide, mapDocument(dir), "--width", "30000"}).status, 0);
    QFile w(wide);
    ASSERT_TRUE(w.open(QIODevice::ReadOnly));
    const QByteArray head = w.read(24);
    ASSERT_EQ(head.size(), 24);
    EXPECT_EQ(qFromLittleEndian<qint32>(head.constData() + 16), 29999); // rclBounds.right
}

TEST(ExportCli, BadInputGivesAMessageAndNonZeroStatus)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("export-bad"));
    const QString doc = savedDocument(dir);
    QFile junk(dir + QStringLiteral("/junk.q_v"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a map");
    junk.close();
    const QStringList bad[] = {
        {"--export", dir + "/x.png", dir + "/missing.q_v"},
        {"--export", dir + "/x.png", junk.fileName()},
        {"--export", dir + "/x.tiff", doc},
        {"--export", dir + "/x"},
        {"--export", dir + "/x.png", doc, "--width", "abc"},
        {"--export", dir + "/x.png", doc, "--height", "-4"},
        {"--export", "/no/such/folder/x.png", doc},
        {"--export", dir + "/x.png", doc, "--width", "30000", "--height", "30000"},
    };
    for (const QStringList &args : bad) {
        const Outcome r = runTesmor(args);
        EXPECT_NE(r.status, 0) << qPrintable(args.join(' '));
        EXPECT_FALSE(r.err.trimmed().isEmpty()) << qPrintable(args.join(' '));
    }
    EXPECT_FALSE(QFile::exists(dir + "/x.png"));
    EXPECT_FALSE(QFile::exists(dir + "/x.tiff"));
}

// poppler reads the PDF export: one A4 landscape page, the Japanese text as
// real text in an embedded IPA font, the map where it belongs.
TEST(ExportCli, PdfReadByPopplerAsTrueSizeWithRealJapaneseText)
{
    for (const char *tool : {"pdfinfo", "pdffonts", "pdftoppm", "pdftotext"})
        if (!PdfTools::Has(QLatin1String(tool)))
            GTEST_SKIP() << tool << " is not installed";
    const QString dir = TestEnv::freshDir(QStringLiteral("export-poppler"));
    const QString out = dir + QStringLiteral("/map.pdf");
    const Outcome r = runTesmor({"--export", out, mapDocument(dir)});
    ASSERT_EQ(r.status, 0) << qPrintable(r.err);

    const PdfTools::Info info = PdfTools::PdfInfo(out);
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.pagePoints.width(), 841.89, 0.5);
    EXPECT_NEAR(info.pagePoints.height(), 595.28, 0.5);

    const QString fonts = PdfTools::Fonts(out);
    // Columns: name, type, encoding, emb, sub, uni, object number, generation.
    const auto ipa =
        QRegularExpression(QStringLiteral("^\\S*IPA\\S*Gothic\\S*\\s.+\\s(yes|no)\\s+(yes|no)\\s+"
                                          "(yes|no)\\s+\\d+\\s+\\d+\\s*$"),
                           QRegularExpression::MultilineOption)
            .match(fonts);
    ASSERT_TRUE(ipa.hasMatch()) << qPrintable(fonts);
    EXPECT_EQ(ipa.captured(1), QStringLiteral("yes")) << qPrintable(fonts);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("駅前通り")));

    // 72 dots per inch: a point a pixel.
    const QImage page = PdfTools::Render(out, 72);
    ASSERT_EQ(page.size(), QSize(842, 595));
    const double ppmm = 72 / 25.4;
    EXPECT_TRUE(near(page.pixel(pixelAt(page.size(), ppmm, -70, 0)), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(page.pixel(pixelAt(page.size(), ppmm, 60, 0)), qRgb(0, 0, 255)));
    EXPECT_TRUE(near(page.pixel(pixelAt(page.size(), ppmm, 0, -80)), qRgb(255, 255, 255)));
    int darkBelow = 0; // the text, 60 mm below the middle
    for (int y = page.height() / 2 + int(50 * ppmm); y < page.height() / 2 + int(70 * ppmm); ++y)
        for (int x = page.width() / 2 - int(20 * ppmm); x < page.width() / 2 + int(20 * ppmm); ++x)
            darkBelow += qGray(page.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(darkBelow, 50);

    // The page is drawn as printed: the line takes the print width of its
    // class (20 pixels at the PDF's 600 dpi, 0.85 mm), not the screen's 4.
    const QImage fine = PdfTools::Render(out, 300);
    ASSERT_FALSE(fine.isNull());
    const QPoint onLine = pixelAt(fine.size(), 300 / 25.4, 0, -90);
    int thickness = 0;
    for (int y = onLine.y() - 30; y <= onLine.y() + 30; ++y)
        thickness += qGray(fine.pixel(onLine.x(), y)) < 128 ? 1 : 0;
    EXPECT_NEAR(thickness, 10, 1);
}

// Qt's own SVG renderer shows the SVG export with the colours of the PNG
// export at the same places.
TEST(ExportCli, SvgRendersWithThePngsColours)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("export-svg"));
    const QString doc = mapDocument(dir);
    const QString png = dir + QStringLiteral("/map.png"), svg = dir + QStringLiteral("/map.svg");
    ASSERT_EQ(runTesmor({"--export", png, doc}).status, 0);
    ASSERT_EQ(runTesmor({"--export", svg, doc}).status, 0);
    const QImage raster = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(raster.size(), QSize(1188, 840));
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    QImage drawn(raster.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter p(&drawn);
        renderer.render(&p);
    }
    const struct {
        double x, y;
        QRgb colour;
    } probes[] = {{-70, 0, qRgb(255, 0, 0)}, {-45, 25, qRgb(255, 0, 0)},    {60, 0, qRgb(0, 0, 255)},
                  {95, 0, qRgb(0, 0, 255)},  {0, -80, qRgb(255, 255, 255)}, {-120, 90, qRgb(255, 255, 255)}};
    for (const auto &pr : probes) {
        const QPoint at = pixelAt(raster.size(), 4, pr.x, pr.y);
        EXPECT_TRUE(near(raster.pixel(at), pr.colour, 8)) << pr.x << "," << pr.y;
        EXPECT_TRUE(near(drawn.pixel(at), raster.pixel(at), 8)) << pr.x << "," << pr.y;
    }
}

} // namespace
