// A sheet of every hatch pattern kind on a rectangle, a concave polygon and
// a ring, drawn through the drawing pass. With TESMOR_SAMPLES_DIR set the
// picture is saved there as hatch.png.

#include "ShapeCanvas.h"

#include "geometry/Hatch.h"
#include "model/VokSelection.h"
#include "render/DrawAll.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// Each hatch kind gets a 190-pixel column starting at x = 20 + kind × 190, and each of the three
// shapes gets a row starting at y = 20 + row × 200.
constexpr int kW = 1000, kH = 620, kCell = 190;

TEST(HatchSampleSheet, EveryKindOnARectangleAConcavePolygonAndARing)
{
    ShapeCanvas c{kW, kH};
    // Turns sheet pixel positions into map coordinates around the canvas centre; the probes below
    // read Dev at the same sheet positions.
    const auto P = [](double x, double y) { return CDbPoint{x - kW / 2, y - kH / 2}; };
    std::vector<CDbPoint> holes; // middles of the ring holes
    std::vector<CDbPoint> insides; // points inside an outline, near lines
    for (int kind = 0; kind <= Hatch::Brick; ++kind) {
        for (int row = 0; row < 3; ++row) {
            const double x = 20 + kind * kCell, y = 20 + row * 200;
            // Collects only this cell's outline IDs, so the edges handed to MakePattern bound this
            // cell alone.
            CVokSelection outline;
            const auto add = [&](int type, std::vector<CDbPoint> pts) {
                CVokLine s;
                s.MLineID = c.unit.NewLineId();
                s.MLineType = type;
                s.MLinePnt = std::move(pts);
                s.MLineLayer2 = 1;
                outline.Add(outline.LineIds, s.MLineID);
                c.unit.lines.Append(std::move(s));
            };
            if (row == 0) {
                add(1, {P(x, y), P(x, y + 150), P(x + 160, y + 150), P(x + 160, y)});
            } else if (row == 1) {
                // The concave outline has a notch rising from the bottom edge up to (x + 80, y +
                // 50).
                add(2, {P(x, y), P(x + 160, y), P(x + 160, y + 150), P(x + 110, y + 150), P(x + 80, y + 50),
                        P(x + 50, y + 150), P(x, y + 150)});
            } else {
                add(2, {P(x, y), P(x + 160, y), P(x + 160, y + 150), P(x, y + 150)});
                // The ring is a 70 × 70 inner square centred at (x + 80, y + 75) inside the 160 ×
                // 150 outer one; the 41 × 41 probe around that centre stays 15 pixels clear of the
                // inner edges.
                add(2, {P(x + 45, y + 40), P(x + 115, y + 40), P(x + 115, y + 110), P(x + 45, y + 110)});
                holes.push_back(P(x + 80, y + 75));
            }
            Hatch::Settings set;
            set.kind = kind;
            set.angle = 30;
            CVokSelection made;
            ASSERT_GT(Hatch::MakePattern(c.unit, made, {0, 0, 0, 1}, Hatch::CollectEdges(c.unit, outline), set,
                                         c.plot.PlotScale),
                      0)
                << kind << " " << row;
        }
    }
    QPainter p(&c.img);
    DrawAll(p, c.ctx, c.unit, c.plot, nullptr, c.cfg);
    // Ends painting before the image is probed and saved.
    p.end();

    // The holes stay white; every cell has ink inside its outline.
    for (const CDbPoint &h : holes)
        for (int dy = -20; dy <= 20; ++dy)
            for (int dx = -20; dx <= 20; ++dx)
                ASSERT_EQ(c.At(h.x, h.y, dx, dy), kRgbWhite) << h.x << "," << h.y;
    for (int kind = 0; kind <= Hatch::Brick; ++kind)
        for (int row = 0; row < 3; ++row) {
            int ink = 0;
            // A 30 × 30 block starting 5 pixels inside each cell's top-left corner lies inside all
            // three outlines and clear of the notch and the hole; more than 30 of its 900 pixels
            // must be inked.
            const int x0 = 20 + kind * kCell + 5, y0 = 20 + row * 200 + 5;
            for (int y = y0; y < y0 + 30; ++y)
                for (int x = x0; x < x0 + 30; ++x)
                    ink += c.Dev(x, y) != kRgbWhite;
            EXPECT_GT(ink, 30) << kind << " " << row;
        }
    const QString dir = qEnvironmentVariable("TESMOR_SAMPLES_DIR");
    // The sheet is written only when the directory variable is set; mkpath creates the directory
    // first.
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        EXPECT_TRUE(c.img.save(dir + QStringLiteral("/hatch.png")));
    }
}

} // namespace
