#include "render/OutlineRaster.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

QImage Transparent(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Largest difference of any channel of any pixel.
int Worst(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

} // namespace

// The same coverage as Qt's antialiased fill, to rounding (Qt sums areas in
// fixed point): curves, slivers, self-overlaps under both fill rules, holes
// by opposite winding, edges beyond the image on every side, and
// translucent colours blended over earlier fills.
TEST(OutlineRaster, MatchesQtsAntialiasedFill)
{
    QPainterPath ring; // a hole: the inner circle runs the other way
    ring.addEllipse(QPointF(40.3, 30.7), 28.2, 21.9);
    QPainterPath inner;
    inner.addEllipse(QPointF(40.3, 30.7), 12.4, 9.1);
    ring.addPath(inner.toReversed());

    QPainterPath star; // crossing edges overlap themselves; odd-even leaves a hole
    for (int k = 0; k < 5; ++k) {
        const double a = k * 4 * M_PI / 5 - M_PI / 2;
        const QPointF p(50 + 45 * std::cos(a), 40 + 38 * std::sin(a));
        k ? star.lineTo(p) : star.moveTo(p);
    }
    star.closeSubpath();

    QPainterPath beyond; // reaches past every edge of the image
    beyond.moveTo(-30.5, 10.25);
    beyond.lineTo(120.75, -20.5);
    beyond.cubicTo(140, 40, 90, 130, 60.5, 95.5);
    beyond.lineTo(-15, 70.125);
    beyond.closeSubpath();

    QPainterPath sliver; // thinner than a pixel, nearly flat and steep
    sliver.moveTo(3.1, 5.2);
    sliver.lineTo(96.7, 7.9);
    sliver.lineTo(96.7, 8.1);
    sliver.closeSubpath();
    sliver.moveTo(70.2, 2.3);
    sliver.lineTo(70.6, 77.7);
    sliver.lineTo(70.9, 77.7);
    sliver.closeSubpath();

    const QPen wide(Qt::black, 9.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QPainterPath stroke = QPainterPathStroker(wide).createStroke(star); // nonzero

    const QColor colours[] = {QColor(200, 40, 90), QColor(20, 160, 250, 120)};
    const struct
    {
        const char *name;
        const QPainterPath &path;
    } cases[] = {{"ring", ring}, {"star", star}, {"beyond", beyond}, {"sliver", sliver}, {"stroke", stroke}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QPainterPath *path = &c.path;
        const QPointF origin(-4.0, -3.0);
        QImage expected = Transparent(QSize(100, 80));
        {
            QPainter p(&expected);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(-origin);
            for (const QColor &colour : colours)
                p.fillPath(*path, colour);
        }
        QImage image = Transparent(expected.size());
        OutlineRaster raster(image.size());
        for (const QColor &colour : colours) {
            raster.AddPath(*path, origin);
            raster.Blend(image, colour);
        }
        EXPECT_LE(Worst(image, expected), 3);
        EXPECT_GT(Worst(image, Transparent(image.size())), 100); // something was drawn
    }
}

// Huge coordinates are clipped to the image; points that are not numbers,
// and edges wholly off the image, are left out instead of written anywhere.
TEST(OutlineRaster, HugeAndNonFiniteCoordinates)
{
    QPainterPath huge;
    huge.moveTo(-1e12, -1e12);
    huge.lineTo(1e12, -1e12);
    huge.lineTo(0, 1e12);
    huge.closeSubpath();
    QPainterPath broken;
    broken.moveTo(qInf(), 5);
    broken.lineTo(std::nan(""), 3);
    broken.lineTo(5, -qInf());
    broken.closeSubpath();
    broken.moveTo(2, 1e12); // wholly below, beyond the int range of rows
    broken.lineTo(9, 3e12);
    broken.lineTo(4, 2e12);
    broken.closeSubpath();

    QImage image = Transparent(QSize(16, 8));
    OutlineRaster raster(image.size());
    raster.AddPath(broken, QPointF());
    raster.Blend(image, Qt::red);
    EXPECT_EQ(image, Transparent(image.size()));
    raster.AddPath(huge, QPointF());
    raster.Blend(image, Qt::red);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 0, 0)) << x << "," << y;

    OutlineRaster empty(QSize(0, 0)); // an empty tile takes paths and blends nothing
    empty.AddPath(huge, QPointF());
    QImage none;
    empty.Blend(none, Qt::red);
    EXPECT_TRUE(none.isNull());
}

// A flattened outline added as a grid of areas at a whole pixel gives what
// adding its edges there gives (float sums in another order: a level at
// most, and nearly all pixels the same), for outlines moved by fractions of
// a pixel; a grid reaching past the image adds nothing.
TEST(OutlineRaster, GridOfAreasMatchesTheEdges)
{
    QPainterPath glyph; // curves, a hole and a crossing, as letters have
    glyph.addEllipse(QPointF(9.3, 8.1), 7.6, 6.2);
    glyph.addEllipse(QPointF(9.3, 8.1), 3.1, 2.4);
    glyph.moveTo(1.2, 15.7);
    glyph.lineTo(17.9, 0.4);
    glyph.lineTo(16.1, 15.2);
    glyph.closeSubpath();
    const QPen pen(Qt::black, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const FlatOutline outlines[] = {FlatOutline(glyph), FlatOutline(QPainterPathStroker(pen).createStroke(glyph))};
    const QSize size(40, 30);
    for (const FlatOutline &outline : outlines) {
        for (const QPointF at : {QPointF(5, 6), QPointF(7.25, 3.5), QPointF(11.703125, 8.140625), QPointF(4.9, 5.37)}) {
            SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
            const QPoint whole(int(std::floor(at.x())), int(std::floor(at.y())));
            const QPointF fraction = at - QPointF(whole);
            // The grid's origin leaves a pixel round the outline, as the tiles of letters do.
            const QPoint origin(-3, -3);
            OutlineRaster piece(QSize(26, 24));
            piece.Add(outline, fraction, origin);

            QImage direct = Transparent(size), grid = Transparent(size);
            OutlineRaster a(size), b(size);
            a.Add(outline, at, QPointF());
            a.Blend(direct, QColor(30, 90, 200));
            ASSERT_TRUE(b.AddAreas(piece, whole + origin));
            b.UseOddEven(outline.oddEven);
            b.Blend(grid, QColor(30, 90, 200));
            EXPECT_LE(Worst(direct, grid), 1);
            EXPECT_GT(Worst(direct, Transparent(size)), 100);
            int differing = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    differing += direct.pixel(x, y) != grid.pixel(x, y);
            EXPECT_LE(differing, 3);
        }
    }
    OutlineRaster piece(QSize(26, 24)), small(QSize(30, 30));
    piece.Add(outlines[0], QPointF(), QPointF(-3, -3));
    EXPECT_FALSE(small.AddAreas(piece, QPoint(5, 0)));  // past the right side
    EXPECT_FALSE(small.AddAreas(piece, QPoint(0, -1))); // above the top
    EXPECT_TRUE(small.AddAreas(piece, QPoint(4, 6)));
}
