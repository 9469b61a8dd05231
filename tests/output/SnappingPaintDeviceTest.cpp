#include "output/SnappingPaintDevice.h"
#include "pdf_tools.h"
#include "test_env.h"
#include "test_images.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <utility>

namespace
{

// Shapes of the kinds the print pass draws, in coordinates off the grid: a
// scaled and a rotated transform, pens of real and device widths, dashes, a
// clip, a hatch, a gradient, a picture and text.
void Scene(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(5.1, 5.1); // a pen of 4 becomes 20.4 device units
    p.setPen(QPen(QColor(20, 60, 200), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(10.13, 20.37 + 14 * i), QPointF(150.71, 30.29 + 14 * i));
    p.setPen(QPen(Qt::black, 0, Qt::DashLine)); // cosmetic
    p.drawPolyline(QPolygonF({{10.3, 100.7}, {80.1, 140.2}, {150.9, 101.1}}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 30, 30, 160));
    p.drawEllipse(QRectF(180.3, 20.6, 60.1, 60.2));
    p.setBrush(QBrush(QColor(200, 120, 0), Qt::DiagCrossPattern));
    p.drawRect(QRectF(200.2, 100.4, 80.3, 60.1));
    QLinearGradient g(QPointF(300, 0), QPointF(380, 0));
    g.setColorAt(0, QColor(120, 0, 200));
    g.setColorAt(1, Qt::white);
    p.setBrush(g);
    p.drawRect(QRectF(300.5, 100.5, 80, 60));
    p.save();
    p.setClipRect(QRectF(20, 180, 100, 50));
    p.translate(70, 205);
    p.rotate(30);
    p.setPen(QPen(QColor(0, 90, 0), 3));
    p.setBrush(QColor(0, 120, 160));
    p.drawRect(QRectF(-60.2, -15.3, 120.1, 30.4));
    p.restore();
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(QColor(250, 200, 0));
    p.drawImage(QRectF(160, 190, 60, 60), picture);
    p.setPen(Qt::black);
    QFont font;
    font.setPixelSize(20);
    p.setFont(font);
    p.drawText(QPointF(250.3, 230.7), QStringLiteral("Tesmor"));
}

// A page of 105 x 80 mm at 600 dots per inch, drawn by scene directly or
// through the snapping device.
bool WritePdf(const QString &path, bool snapping)
{
    QPdfWriter pdf(path);
    pdf.setResolution(600);
    pdf.setPageSize(QPageSize(QSizeF(105, 80), QPageSize::Millimeter));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    SnappingPaintDevice snapped(pdf);
    QPainter p;
    if (!p.begin(snapping ? static_cast<QPaintDevice *>(&snapped) : &pdf))
        return false;
    Scene(p);
    return p.end();
}

// The page's drawing operators, uncompressed.
QByteArray PageContent(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pdf = f.readAll();
    QByteArray all;
    // The page's stream has its length in another object: it ends where
    // "endstream" begins.
    for (qsizetype at = pdf.indexOf("/FlateDecode"); at >= 0; at = pdf.indexOf("/FlateDecode", at + 1)) {
        const qsizetype start = pdf.indexOf("stream", at);
        const qsizetype end = pdf.indexOf("endstream", start);
        if (start < 0 || end < 0)
            break;
        qsizetype from = start + 6;
        while (from < end && (pdf[from] == '\r' || pdf[from] == '\n'))
            ++from;
        QByteArray deflated = pdf.mid(from, end - from);
        // qUncompress wants the length (a bound will do) in front.
        const quint32 bound = quint32(deflated.size()) * 64 + 1024;
        for (int shift = 0; shift < 32; shift += 8)
            deflated.prepend(char((bound >> shift) & 0xFF));
        all += qUncompress(deflated);
    }
    return all;
}

} // namespace

TEST(SnappingPaintDevice, WritesShortCoordinatesAndThePictureOfTheWriterItself)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("snapping"));
    const QString direct = dir + QStringLiteral("/direct.pdf"), snapped = dir + QStringLiteral("/snapped.pdf");
    ASSERT_TRUE(WritePdf(direct, false));
    ASSERT_TRUE(WritePdf(snapped, true));

    // The points of plain shapes are at whole device units; the hatched and
    // the graded box keep their own (ten numbers each). Painted directly,
    // hardly any point is whole.
    const QByteArray content = PageContent(snapped);
    ASSERT_FALSE(content.isEmpty());
    const auto points = [](const QByteArray &page) {
        int whole = 0, all = 0;
        for (const QByteArray &line : page.split('\n')) {
            if (!line.endsWith(" l") && !line.endsWith(" m") && !line.endsWith(" c"))
                continue;
            const QList<QByteArray> words = line.split(' ');
            for (qsizetype i = 0; i + 1 < words.size(); ++i, ++all)
                whole += words[i].contains('.') ? 0 : 1;
        }
        return std::pair(whole, all);
    };
    const auto [whole, all] = points(content);
    EXPECT_GT(all, 40);
    EXPECT_EQ(whole, all - 20);
    const QByteArray directContent = PageContent(direct);
    const auto [directWhole, directAll] = points(directContent);
    EXPECT_LT(directWhole, directAll / 5);
    EXPECT_GT(directContent.size(), content.size());

    if (!PdfTools::Has(QStringLiteral("pdfinfo")) || !PdfTools::Has(QStringLiteral("pdftoppm")))
        GTEST_SKIP() << "poppler's tools are not installed";
    const PdfTools::Info info = PdfTools::PdfInfo(snapped);
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.pagePoints.width(), 105 / 25.4 * 72, 0.5);
    EXPECT_NEAR(info.pagePoints.height(), 80 / 25.4 * 72, 0.5);
    const QImage want = PdfTools::Render(direct, 150), got = PdfTools::Render(snapped, 150);
    ASSERT_FALSE(want.isNull());
    ASSERT_EQ(got.size(), want.size());
    // Something was drawn: the blue strokes, the dashes and the text.
    int blue = 0, dark = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            const QRgb c = got.pixel(x, y);
            blue += qBlue(c) > 150 && qRed(c) < 60 ? 1 : 0;
            dark += qGray(c) < 60 ? 1 : 0;
        }
    EXPECT_GT(blue, 2000);
    EXPECT_GT(dark, 200);
    // At most a pixel's smoothing at some edges differs.
    EXPECT_LT(TestImages::differing(got, want, 64), got.width() * got.height() / 200);
}
