/*
 * Checks that PngEncoder::Encode produces PNG data that Qt's own reader decodes back to the same
 * RGB32 pixels and the same dots-per-metre values, for several image sizes and thread counts. It
 * also checks that unsupported formats and a null image give an empty array. Picture builds the
 * same image on every run, because its noise comes from a generator with a fixed seed.
 */
#include "platform/PngEncoder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

namespace {

// Flat areas, gradients, antialiased shapes and noise, over pieces that
// start anywhere in them.
QImage Picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(250, 248, 240));
    QPainter p(&image);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, Qt::darkBlue);
    g.setColorAt(1, Qt::yellow);
    p.fillRect(0, 0, w / 2, h / 3, g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::red, 7));
    p.drawEllipse(QRectF(w * 0.3, h * 0.2, w * 0.5, h * 0.6));
    p.end();
    // The fixed seed keeps the noise identical between runs, so a failing size and thread count
    // can be reproduced.
    QRandomGenerator rng(3);
    // Noise covers the left quarter of the bottom third. For the 1x1 and 3x700 sizes, w / 4 is 0,
    // so no noisy pixel is set and only the drawn content is tested there.
    for (int y = h * 2 / 3; y < h; ++y)
        for (int x = 0; x < w / 4; ++x)
            image.setPixel(x, y, 0xFF000000u | rng.bounded(1u << 24));
    return image;
}

TEST(PngEncoder, DecodesToTheSamePixelsWhateverTheThreads)
{
    for (const QSize size : {QSize(1, 1), QSize(3, 700), QSize(641, 1203)}) {
        QImage image = Picture(size.width(), size.height());
        // X and Y get different values, so a swap of the two axes would fail the checks below.
        image.setDotsPerMeterX(4724);
        image.setDotsPerMeterY(2362);
        for (const int threads : {1, 2, 5}) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " threads " << threads);
            const QByteArray png = PngEncoder::Encode(image, threads);
            ASSERT_FALSE(png.isEmpty());
            const QImage back = QImage::fromData(png, "PNG");
            ASSERT_FALSE(back.isNull());
            // The decoded image is converted to the source's format before operator== compares it.
            EXPECT_TRUE(back.convertToFormat(QImage::Format_RGB32) == image);
            EXPECT_EQ(back.dotsPerMeterX(), 4724);
            EXPECT_EQ(back.dotsPerMeterY(), 2362);
        }
    }
}

TEST(PngEncoder, TakesOnlyOpaqueThirtyTwoBitPictures)
{
    EXPECT_TRUE(PngEncoder::Supports(QImage::Format_RGB32));
    EXPECT_FALSE(PngEncoder::Supports(QImage::Format_ARGB32));
    EXPECT_TRUE(PngEncoder::Encode(QImage(4, 4, QImage::Format_ARGB32)).isEmpty());
    EXPECT_TRUE(PngEncoder::Encode(QImage()).isEmpty());
}

} // namespace
