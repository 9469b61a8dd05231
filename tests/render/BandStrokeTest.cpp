// Band strokes outline only the stretches of a polyline that can reach the
// part of the picture drawing changes. Limited to a strip, by the painter's
// clip or by a picture no bigger than the strip, a stroke leaves in the
// strip the pixels of the whole stroke, sharp corners just outside and
// polylines that leave and re-enter the strip included.

#include "render/BandStroke.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <vector>

namespace {

constexpr QSize kSize(1400, 1000);
const QColor kInk(40, 90, 200);

QImage StrokeOn(QSize size, const std::vector<QPoint> &pts, int width, bool antialiased, QRect clip = QRect(),
                QPoint origin = QPoint())
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, antialiased);
    if (!clip.isNull())
        p.setClipRect(clip);
    std::vector<QPoint> moved;
    for (const QPoint &q : pts)
        moved.push_back(q - origin);
    std::vector<QPointF> buffer;
    BandStroke::Draw(p, moved, width, kInk, buffer);
    return img;
}

// Pixels of a at rect moved by offset that differ from b at rect.
int Differing(const QImage &a, QPoint offset, const QImage &b, const QRect &rect)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += a.pixel(x + offset.x(), y + offset.y()) != b.pixel(x, y);
    return n;
}

int Inked(const QImage &img, const QRect &rect)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += img.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

} // namespace

TEST(BandStroke, AStrokeLimitedToAStripDrawsThereWhatTheWholeStrokeDraws)
{
    const QRect rows(200, 400, 1000, 100), columns(600, 100, 100, 800);
    std::vector<QPoint> wave; // in and out of the rows, dipping far below between
    for (int k = 0; k < 12; ++k)
        wave.push_back(QPoint(100 + 100 * k, k % 4 == 1 ? 450 : k % 4 == 3 ? 950 : 700));
    std::vector<QPoint> zigzag; // into the columns and back, a stretch far to their left between
    for (int k = 0; k < 10; ++k)
        zigzag.push_back(QPoint(k % 3 == 0 ? 660 : k % 3 == 1 ? 200 : 150, 150 + 80 * k));
    const struct {
        const char *name;
        std::vector<QPoint> pts;
        int width;
        QRect strip;
    } cases[] = {
        // The corner vertex lies 20 pixels below the rows; its miter reaches
        // some 75 pixels into them.
        {"mitred corner below", {{300, 900}, {340, 520}, {380, 900}}, 20, rows},
        // Sharper than the miter limit: bevelled.
        {"bevelled corner", {{600, 980}, {610, 496}, {620, 980}}, 12, rows},
        {"mitred corner beside", {{1000, 300}, {716, 330}, {1000, 360}}, 16, columns},
        {"wave", wave, 10, rows},
        {"zigzag", zigzag, 14, columns},
        {"loop over itself in the rows",
         {{150, 900}, {500, 420}, {700, 480}, {400, 460}, {900, 950}},
         30,
         rows},
        {"far outside", {{100, 900}, {1300, 900}}, 10, rows},
    };
    for (const auto &c : cases) {
        for (const bool antialiased : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (antialiased ? ", antialiased" : ""));
            // Every segment within the picture: nothing is left out.
            const QImage whole = StrokeOn(kSize, c.pts, c.width, antialiased);
            const QImage clipped = StrokeOn(kSize, c.pts, c.width, antialiased, c.strip);
            EXPECT_EQ(Differing(clipped, {}, whole, c.strip), 0);
            EXPECT_EQ(Inked(clipped, clipped.rect()), Inked(clipped, c.strip));
            // A picture of the strip alone, the points moved onto it.
            const QImage part =
                StrokeOn(c.strip.size(), c.pts, c.width, antialiased, QRect(), c.strip.topLeft());
            EXPECT_EQ(Differing(part, -c.strip.topLeft(), whole, c.strip), 0);
            if (std::string(c.name) != "far outside") {
                EXPECT_GT(Inked(whole, c.strip), 0); // the case does reach into the strip
            }
        }
    }
}
