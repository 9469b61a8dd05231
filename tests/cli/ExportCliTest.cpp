#include "model/TesmorDoc.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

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
    };
    for (const QStringList &args : bad) {
        const Outcome r = runTesmor(args);
        EXPECT_NE(r.status, 0) << qPrintable(args.join(' '));
        EXPECT_FALSE(r.err.trimmed().isEmpty()) << qPrintable(args.join(' '));
    }
    EXPECT_FALSE(QFile::exists(dir + "/x.png"));
    EXPECT_FALSE(QFile::exists(dir + "/x.tiff"));
}

} // namespace
