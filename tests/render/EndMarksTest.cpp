#include "ShapeCanvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr QRgb kBlueRgb = 0x0000FF;

// A blue line from device (50, 150) to (350, 150) with an end mark.
CVokLine Marked(int mark, int sizeClass)
{
    CVokLine s = MakeShape(0, {{-150, 0}, {150, 0}});
    s.MLineColor = kRefBlue;
    s.MLineTanten = mark;
    s.MLineYaWide = sizeClass;
    return s;
}

} // namespace

// Mark sizes are the size class's diameter in device pixels: at 4 px/mm the
// table's 1.8, 3, 4.5, 7.5 and 11 mm give 7, 12, 18, 30 and 44 px.
TEST(EndMarks, FilledArrowOfEachSizeClass)
{
    const int sizes[] = {7, 12, 18, 30, 44};
    for (int k = 0; k < 5; ++k) {
        const int s = sizes[k];
        ShapeCanvas c;
        c.Draw(Marked(5, k)); // filled head at the end
        // Inside the head, a little off the line; and just behind its base.
        const int inX = 350 - int(0.52 * s), offY = std::max(1, int(0.2 * s));
        EXPECT_EQ(c.Dev(inX, 150 + offY), kBlueRgb) << k;
        EXPECT_EQ(c.Dev(inX, 150 - offY), kBlueRgb) << k;
        EXPECT_EQ(c.Dev(350 - int(0.866 * s) - 3, 150 + offY), kRgbWhite) << k;
        // Nothing at the start.
        EXPECT_EQ(c.Dev(50 + int(0.52 * s), 150 + offY), kRgbWhite) << k;
    }
}

TEST(EndMarks, FormsAndEnds)
{
    // Size class 4: 44 px. The open head's upper stroke runs from the tip to
    // (312, 172); its middle is (331, 161).
    auto inkNear = [](const ShapeCanvas &c, int x, int y) {
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                n += c.Dev(x + dx, y + dy) == kBlueRgb;
        return n > 0;
    };
    ShapeCanvas open;
    open.Draw(Marked(2, 4));
    EXPECT_TRUE(inkNear(open, 331, 161));
    EXPECT_TRUE(inkNear(open, 331, 139));
    EXPECT_EQ(open.Dev(335, 154), kRgbWhite); // not filled

    ShapeCanvas disc;
    disc.Draw(Marked(8, 4));
    EXPECT_EQ(disc.Dev(350, 165), kBlueRgb);
    EXPECT_EQ(disc.Dev(365, 150 - 10), kBlueRgb);
    EXPECT_EQ(disc.Dev(367, 167), kRgbWhite); // outside the circle, inside its box

    ShapeCanvas square;
    square.Draw(Marked(11, 4));
    EXPECT_EQ(square.Dev(367, 167), kBlueRgb);
    EXPECT_EQ(square.Dev(333, 133), kBlueRgb);
    EXPECT_EQ(square.Dev(376, 150), kRgbWhite);

    // Start and both: the start head points left, away from the line.
    ShapeCanvas start;
    start.Draw(Marked(4, 4));
    EXPECT_EQ(start.Dev(72, 158), kBlueRgb);
    EXPECT_EQ(start.Dev(328, 158), kRgbWhite);
    ShapeCanvas both;
    both.Draw(Marked(12, 4));
    EXPECT_EQ(both.Dev(40, 140), kBlueRgb);
    EXPECT_EQ(both.Dev(360, 160), kBlueRgb);
}

// Both-ends arrows on a polyline: one head at vertex 0 pointing away from
// vertex 1, one at the last vertex pointing away from the one before; none
// at the corner.
TEST(EndMarks, PolylineMarksSitOnItsFirstAndLastSegments)
{
    ShapeCanvas c;
    CVokLine s = MakeShape(5, {{-100, 0}, {0, -60}, {100, 0}});
    s.MLineColor = kRefBlue;
    s.MLineTanten = 6;
    s.MLineYaWide = 3; // 30 px
    c.Draw(s);
    const double len = std::hypot(100.0, 60.0);
    const double ux = 100 / len, uy = -60 / len; // along the first segment
    const double nx = -uy, ny = ux;                // its normal
    const QPoint head0 = c.ctx.Map({-100 + 15 * ux + 5 * nx, 15 * uy + 5 * ny});
    EXPECT_EQ(c.Dev(head0.x(), head0.y()), kBlueRgb);
    // The last segment mirrors the first.
    const QPoint head2 = c.ctx.Map({100 - 15 * ux - 5 * nx, 15 * uy + 5 * ny});
    EXPECT_EQ(c.Dev(head2.x(), head2.y()), kBlueRgb);
    // The same distance from the corner along the segments stays bare.
    const QPoint corner = c.ctx.Map({-15 * ux + 5 * nx, -60 - 15 * uy + 5 * ny});
    EXPECT_EQ(c.Dev(corner.x(), corner.y()), kRgbWhite);

    // An end-only mark leaves the start bare.
    ShapeCanvas endOnly;
    s.MLineTanten = 5;
    endOnly.Draw(s);
    EXPECT_EQ(endOnly.Dev(head0.x(), head0.y()), kRgbWhite);
    EXPECT_EQ(endOnly.Dev(head2.x(), head2.y()), kBlueRgb);
}
