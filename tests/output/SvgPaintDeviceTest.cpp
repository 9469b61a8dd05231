#include "output/SvgPaintDevice.h"
#include "test_env.h"
#include "test_images.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>

namespace
{

const QSize kSize(400, 300);

// Shapes of the kinds the map passes draw, several of one style in a row.
void Scene(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(QPoint(0, 0), kSize), Qt::white);
    // Opaque strokes of one style: one element.
    p.setPen(QPen(QColor(20, 60, 200), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(10, 20 + 12 * i), QPointF(150, 30 + 12 * i));
    // Overlapping filled shapes of one style, odd-even and translucent: drawn
    // as one path they would leave holes or blend once.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 30, 30, 160));
    for (int i = 0; i < 3; ++i) {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        path.addRect(QRectF(180 + 30 * i, 20, 60, 60));
        p.drawPath(path);
    }
    // Separate shapes of one style.
    p.setBrush(QColor(30, 160, 60));
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QRectF(20 + 40 * i, 100, 30, 30));
    // A dashed outline, a hatched and a graded fill.
    p.setPen(QPen(Qt::black, 3, Qt::DashLine));
    p.setBrush(QBrush(QColor(200, 120, 0), Qt::DiagCrossPattern));
    p.drawRect(QRectF(200, 100, 80, 60));
    QLinearGradient g(QPointF(300, 0), QPointF(380, 0));
    g.setColorAt(0, QColor(120, 0, 200));
    g.setColorAt(1, Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(QRectF(300, 100, 80, 60));
    // A transformed, clipped shape and a picture.
    p.save();
    p.setClipRect(QRect(20, 180, 100, 50));
    p.translate(70, 205);
    p.rotate(30);
    p.setBrush(QColor(0, 120, 160));
    p.drawRect(QRectF(-60, -15, 120, 30));
    p.restore();
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(QColor(250, 200, 0));
    p.drawImage(QRectF(160, 190, 60, 60), picture);
}

QImage Rendered(const QString &svg, const QString &png)
{
    if (!TestImages::renderSvg(svg, png))
        return {};
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(SvgPaintDevice, DrawsWhatARasterDrawsAndMergesOnlyWhereThatIsSafe)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("svg-device"));
    QImage expected(kSize, QImage::Format_RGB32);
    {
        QPainter p(&expected);
        Scene(p);
    }
    QFile file(dir + QStringLiteral("/s.svg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    SvgPaintDevice device(file, kSize, 96, QStringLiteral("s & <t>"));
    {
        QPainter p(&device);
        Scene(p);
    }
    EXPECT_TRUE(device.Ok());
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 400 300\"")) << svg.left(400).constData();
    EXPECT_TRUE(svg.contains("<title>s &amp; &lt;t&gt;</title>"));
    // The five strokes and the four discs each made one element; the three
    // overlapping squares three.
    EXPECT_EQ(svg.count("stroke=\"#143cc8\""), 1);
    EXPECT_EQ(svg.count("fill=\"#1ea03c\""), 1);
    EXPECT_EQ(svg.count("fill=\"#dc1e1e\""), 3);
    EXPECT_TRUE(svg.endsWith("</svg>\n"));

    const QImage drawn = Rendered(file.fileName(), dir + QStringLiteral("/s.png"));
    if (drawn.isNull())
        GTEST_SKIP() << "librsvg's rsvg-convert is not available";
    ASSERT_EQ(drawn.size(), kSize);
    // Edges are smoothed a little differently; everything else agrees.
    EXPECT_LT(TestImages::differing(drawn, expected, 48), kSize.width() * kSize.height() / 50);
    // Where two translucent squares overlap they blend twice.
    EXPECT_EQ(TestImages::differing(drawn.copy(215, 40, 20, 20), expected.copy(215, 40, 20, 20), 4), 0);
    EXPECT_LT(qGreen(drawn.pixel(225, 50)) + 20, qGreen(drawn.pixel(195, 50)));
}

TEST(SvgPaintDevice, ReportsAFailedWrite)
{
    QBuffer closed; // never opened: every write fails
    SvgPaintDevice device(closed, kSize, 96, QString());
    {
        QPainter p(&device);
        p.drawLine(0, 0, 10, 10);
    }
    EXPECT_FALSE(device.Ok());
}
