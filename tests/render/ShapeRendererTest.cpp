#include "ShapeCanvas.h"

#include "render/DimensionLine.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <cmath>
#include <limits>

namespace {

// How many pixels of a device row from x0 to x1 (inclusive) are not background.
int InkInRow(const ShapeCanvas &c, int y, int x0, int x1)
{
    int n = 0;
    for (int x = x0; x <= x1; ++x)
        n += c.Dev(x, y) != (c.background & 0xFFFFFF);
    return n;
}
int InkInColumn(const ShapeCanvas &c, int x, int y0, int y1)
{
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        n += c.Dev(x, y) != (c.background & 0xFFFFFF);
    return n;
}

} // namespace

// 4 px/mm: the dash table's 3.75 mm and 1.25 mm are 15 on, 5 off. The top
// edge is 110 px long, so it ends 10 px into a dash; the right edge must
// finish that dash (5 px) before its first gap instead of starting afresh.
TEST(ShapeRenderer, DashedRectangleRunsThePatternOnAroundCorners)
{
    ShapeCanvas c;
    CVokLine s = MakeShape(1, {{-55, -30}, {55, -30}, {55, 30}, {-55, 30}});
    s.MLineLineT = 1;
    c.Draw(s);
    // Top edge from device x 145: on 145-160, off 160-165, on 165-180.
    EXPECT_EQ(c.Dev(152, 120), kRgbBlack);
    EXPECT_EQ(c.Dev(162, 120), kRgbWhite);
    EXPECT_EQ(c.Dev(172, 120), kRgbBlack);
    // Right edge from y 120: on 120-125, off 125-130, on 130-145, off 145-150.
    EXPECT_EQ(c.Dev(255, 122), kRgbBlack);
    EXPECT_EQ(c.Dev(255, 127), kRgbWhite);
    EXPECT_EQ(c.Dev(255, 137), kRgbBlack);
    EXPECT_EQ(c.Dev(255, 147), kRgbWhite);

    // The table is read from the plot settings: a longer dash fills the first gap.
    ShapeCanvas longer;
    longer.plot.DashPattern = {5.0f, 1.25f};
    longer.Draw(s);
    EXPECT_EQ(longer.Dev(162, 120), kRgbBlack);
}

TEST(ShapeRenderer, SolidWidthsComeFromTheScreenOrPrintTable)
{
    for (const bool printer : {false, true}) {
        ShapeCanvas c;
        c.cfg.printer = printer;
        CVokLine s = MakeShape(0, {{-100, 0}, {100, 0}});
        s.MLineWide = 9; // screen 4, print 19
        c.Draw(s);
        EXPECT_NEAR(InkInColumn(c, 200, 100, 200), printer ? 19 : 4, 1) << printer;
    }
}

// Dashed circles keep the thin screen width in print; solid ones take the
// print width.
TEST(ShapeRenderer, DashedCirclesKeepTheScreenWidthInPrint)
{
    for (const int style : {0, 1}) {
        ShapeCanvas c;
        c.cfg.printer = true;
        c.cfg.mode = OutputMode::Print;
        CVokLine s = MakeShape(3, {{0, 0}}, {100});
        s.MLineWide = 9; // screen 4, print 19
        s.MLineLineT = style;
        c.Draw(s);
        // Across the outline just above the start point at the right, where
        // the first dash runs.
        EXPECT_NEAR(InkInRow(c, 147, 260, 340), style == 0 ? 19 : 4, 1) << style;
    }
}

TEST(ShapeRenderer, ChordAndSectorFillTheirOwnAreas)
{
    // Circle of radius 50 round the origin, from the ray to the right
    // counterclockwise to the ray upwards: the upper right quarter.
    const struct
    {
        int fillShape;
        bool innerFilled; // a point near the centre, inside the sector only
    } cases[] = {{0, true}, {1, false}, {2, false}};
    for (const auto &k : cases) {
        ShapeCanvas c;
        CVokLine s = MakeShape(4, {{0, 0}, {100, 0}, {0, -100}}, {50});
        s.MLineTanten = k.fillShape;
        s.MLinebNakanuri = 1;
        s.MLineNakaColor = kRefGreen;
        c.Draw(s);
        EXPECT_EQ(c.At(30, -30), 0x00FF00u) << k.fillShape;            // in the segment by the arc
        EXPECT_EQ(c.At(12, -12) == 0x00FF00u, k.innerFilled) << k.fillShape; // between chord and centre
        EXPECT_EQ(c.At(-20, 20), kRgbWhite) << k.fillShape;
        EXPECT_EQ(c.At(-20, -20), kRgbWhite) << k.fillShape;
        // The sector's radial edges are outlined in the line colour; a
        // borderless chord shows no black at all.
        if (k.fillShape == 0) {
            EXPECT_EQ(c.At(25, 0), kRgbBlack);
        }
        int black = 0;
        for (int y = 90; y < 160; ++y)
            for (int x = 190; x < 260; ++x)
                black += c.Dev(x, y) == kRgbBlack;
        EXPECT_EQ(black == 0, k.fillShape == 2) << k.fillShape;
    }
}

TEST(ShapeRenderer, AuxiliaryLinesShowOnScreenOnly)
{
    const CVokLine line = [] {
        CVokLine s = MakeShape(0, {{-100, 0}, {100, 0}});
        s.MLineLineT = 5;
        return s;
    }();
    ShapeCanvas screen;
    screen.Draw(line);
    // A one-pixel dotted line: some but not all of the row is inked.
    const int ink = InkInRow(screen, 150, 110, 290);
    EXPECT_GT(ink, 40);
    EXPECT_LT(ink, 140);
    EXPECT_EQ(InkInRow(screen, 151, 110, 290), 0);

    for (const OutputMode mode : {OutputMode::Print, OutputMode::ImageAsDisplayed}) {
        ShapeCanvas out;
        out.cfg.mode = mode;
        out.Draw(line);
        EXPECT_TRUE(out.IsBlank());
    }

    // A filled auxiliary polygon prints, fill and outline, while the setting is on.
    CVokLine poly = MakeShape(2, {{-40, -40}, {40, -40}, {0, 40}});
    poly.MLineLineT = 5;
    poly.MLinebNakanuri = 1;
    poly.MLineNakaColor = kRefBlue;
    for (const bool printFilled : {true, false}) {
        ShapeCanvas out;
        out.cfg.mode = OutputMode::Print;
        out.cfg.printAuxFilled = printFilled;
        out.Draw(poly);
        EXPECT_EQ(out.At(0, 0) == 0x0000FFu, printFilled);
        EXPECT_EQ(out.IsBlank(), !printFilled);
    }
}

TEST(ShapeRenderer, MonochromeAndPaleDisplay)
{
    CVokLine s = MakeShape(5, {{-100, 0}, {0, 0}, {100, 0}});
    s.MLineColor = kRefRed;
    const struct
    {
        int32_t colour;
        bool mono, whiteStays, pale;
        QRgb expected;
    } cases[] = {
        {kRefRed, false, false, false, 0xFF0000},
        {kRefRed, true, false, false, 0x000000},
        {0xFFFFFF, true, false, false, 0x000000},
        {0xFFFFFF, true, true, false, 0xFFFFFF},
        {0xFFFFFF, false, false, true, 0xC8C8C8},
        {kRefRed, false, false, true, 0xC8C8C8},
    };
    for (const auto &k : cases) {
        ShapeCanvas c(400, 300, qRgb(0, 0, 255));
        c.colours.monochrome = k.mono;
        c.colours.whiteStaysWhite = k.whiteStays;
        c.colours.pale = k.pale;
        s.MLineColor = k.colour;
        c.Draw(s);
        EXPECT_EQ(c.At(50, 0), k.expected) << std::hex << k.colour << k.mono << k.whiteStays << k.pale;
    }

    // Fills: white when not black in monochrome, white off the edited layer.
    CVokLine box = MakeShape(1, {{-30, -30}, {30, -30}, {30, 30}, {-30, 30}});
    box.MLinebNakanuri = 1;
    box.MLineNakaColor = kRefRed;
    box.MLineGradiation = 1;
    box.MLineAlpha = 50;
    for (const bool mono : {true, false}) {
        ShapeCanvas c(400, 300, qRgb(0, 0, 255));
        c.colours.monochrome = mono;
        c.colours.pale = !mono;
        c.Draw(box);
        // Monochrome is opaque; pale keeps its translucency but turns white.
        const QRgb px = c.At(0, 0);
        if (mono) {
            EXPECT_EQ(px, kRgbWhite);
        } else {
            EXPECT_NEAR(qRed(px), 127, 2);
            EXPECT_NEAR(qGreen(px), 127, 2);
            EXPECT_EQ(qBlue(px), 255);
        }
    }
}

TEST(ShapeRenderer, EllipseUsesTheAxisRatio)
{
    ShapeCanvas c;
    CVokLine s = MakeShape(3, {{0, 0}}, {80, 0.5});
    s.MLinebNakanuri = 1;
    s.MLineNakaColor = kRefBlue;
    c.Draw(s);
    EXPECT_EQ(c.At(70, 0), 0x0000FFu);
    EXPECT_EQ(c.At(0, 35), 0x0000FFu);
    EXPECT_EQ(c.At(0, 45), kRgbWhite);
    EXPECT_EQ(c.At(0, -40), kRgbBlack); // the outline at the top
}

TEST(ShapeRenderer, DashedArcRunsCounterclockwiseFromStartToEnd)
{
    ShapeCanvas c;
    CVokLine s = MakeShape(4, {{0, 0}, {100, 0}, {0, -100}}, {100});
    s.MLineLineT = 1;
    c.Draw(s);
    // Only the upper right quarter is drawn, beginning with a dash at the start.
    int upperRight = 0, elsewhere = 0;
    for (int y = 40; y <= 260; ++y)
        for (int x = 90; x <= 310; ++x) {
            if (c.Dev(x, y) != kRgbBlack)
                continue;
            (x >= 199 && y <= 151 ? upperRight : elsewhere)++;
        }
    EXPECT_GT(upperRight, 80);
    EXPECT_EQ(elsewhere, 0);
    // The first dash starts at the start radial (device 300, 150) and runs
    // 15 px up; the first gap follows.
    EXPECT_GT(InkInRow(c, 146, 290, 310), 0);
    EXPECT_GT(InkInRow(c, 140, 290, 310), 0);
    EXPECT_EQ(InkInRow(c, 133, 290, 310), 0);
}

TEST(ShapeRenderer, DimensionLineDrawsExtensionsLineAndValue)
{
    // Measured points 100 m apart; the line 40 m above the second point.
    ShapeCanvas c;
    CVokLine s = MakeShape(6, {{-50, 0}, {50, 0}, {0, -45}}, {1, 99.96, 40});
    c.Draw(s);
    EXPECT_EQ(c.At(-50, -20), kRgbBlack); // extension lines
    EXPECT_EQ(c.At(50, -20), kRgbBlack);
    EXPECT_EQ(c.At(0, -40), kRgbBlack);   // the dimension line
    EXPECT_EQ(c.At(-50, 5), kRgbWhite);
    // The text "100" stands on the text point, centred: ink just above it.
    // Its cell is 3 mm = 12 px high.
    int ink = 0, below = 0;
    for (int y = -57; y < -45; ++y)
        for (int x = -20; x <= 20; ++x)
            ink += qGray(c.At(x, y)) < 128;
    for (int y = -44; y < -41; ++y)
        for (int x = -20; x <= 20; ++x)
            below += qGray(c.At(x, y)) < 128;
    EXPECT_GT(ink, 10);
    EXPECT_EQ(below, 0);

    // Left side: a vertical line 40 m left of the second point, text turned.
    ShapeCanvas left;
    left.Draw(MakeShape(6, {{0, -50}, {0, 50}, {-60, 0}}, {2, 100, 40}));
    EXPECT_EQ(left.At(-40, 0), kRgbBlack);
    EXPECT_EQ(left.At(-20, -50), kRgbBlack);
    int turned = 0;
    for (int y = -20; y <= 20; ++y)
        for (int x = -72; x < -60; ++x)
            turned += qGray(left.At(x, y)) < 128;
    EXPECT_GT(turned, 10);

    ShapeCanvas other;
    other.Draw(MakeShape(6, {{-50, 0}, {50, 0}, {0, -45}}, {7, 100, 40}));
    EXPECT_TRUE(other.IsBlank());
}

TEST(ShapeRenderer, DimensionValueRoundsTenthsFromFiveUp)
{
    const struct
    {
        double value;
        long long shown;
    } cases[] = {{99.96, 100}, {12.44, 12}, {12.5, 13}, {0.0, 0}, {7.049, 7}, {-3.2, -3}, {1e300, 100000000000000000LL},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto &k : cases)
        EXPECT_EQ(DimensionValue(k.value), k.shown) << k.value;
}

// Input that cannot be drawn draws nothing and comes back.
TEST(ShapeRenderer, DegenerateShapesDrawNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CVokLine dashedLong = MakeShape(0, {{-100, 0}, {100, 0}});
    dashedLong.MLineLineT = 2;
    const CVokLine cases[] = {
        MakeShape(0, {{0, 0}}),                                // one vertex
        MakeShape(1, {{0, 0}, {10, 0}, {10, 10}}),             // three corners
        MakeShape(3, {{0, 0}}),                                // no radius
        MakeShape(3, {{0, 0}}, {0}),                           // zero radius
        MakeShape(3, {{0, 0}}, {nan}),                         //
        MakeShape(3, {}, {50}),                                // no centre
        MakeShape(4, {{0, 0}, {10, 0}}, {50}),                 // no end radial
        MakeShape(5, {}),                                      //
        MakeShape(6, {{0, 0}, {10, 0}, {5, 5}}, {1, 10}),      // two parameters
        MakeShape(9, {{0, 0}, {10, 0}}),                       // unknown kind
    };
    for (const CVokLine &s : cases) {
        ShapeCanvas c;
        c.Draw(s);
        EXPECT_TRUE(c.IsBlank()) << s.MLineType;
    }
    // Dash entries that truncate to 0 pixels draw nothing and end.
    ShapeCanvas tiny;
    tiny.ctx.pixelsPerMm = 0.1;
    tiny.Draw(dashedLong);
    CVokLine dashedCircle = MakeShape(3, {{0, 0}}, {80});
    dashedCircle.MLineLineT = 4;
    tiny.Draw(dashedCircle);
    EXPECT_TRUE(tiny.IsBlank());
}

TEST(ShapeRenderer, HugeAndNonFiniteCoordinatesAreClamped)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ShapeCanvas c;
    // A dashed line crossing the picture from far away still shows its
    // pattern on the picture, and the walk outside costs nothing.
    CVokLine line = MakeShape(0, {{-1e300, 0}, {1e300, 0}});
    line.MLineLineT = 1;
    line.MLineWide = 10;
    c.Draw(line);
    const int ink = InkInRow(c, 150, 0, 399);
    EXPECT_GT(ink, 200);
    EXPECT_LT(ink, 400);

    ShapeCanvas f;
    CVokLine poly = MakeShape(2, {{-inf, -1e200}, {inf, -1e200}, {nan, 1e200}, {-1e12, 1e200}});
    poly.MLinebNakanuri = 1;
    poly.MLineNakaColor = kRefBlue;
    poly.MLineGradiation = 4501;
    poly.MLineLineT = 3;
    f.Draw(poly);
    // Clamped far outside, the polygon covers the picture with its gradient.
    const QRgb inside = f.At(0, 0);
    EXPECT_EQ(qBlue(inside), 255);
    EXPECT_LT(qRed(inside), 255);
    CVokLine circle = MakeShape(4, {{0, 0}, {nan, 0}, {0, inf}}, {1e30, nan});
    f.Draw(circle);
    CVokLine marks = MakeShape(5, {{nan, nan}, {1e300, -1e300}, {0, 0}}, {});
    marks.MLineTanten = 12;
    marks.MLineYaWide = 4;
    f.Draw(marks);
    // The last vertex is ordinary: its square mark (44 px) sits on it.
    EXPECT_EQ(f.At(15, 15), kRgbBlack);
    EXPECT_EQ(qBlue(f.At(40, 40)), 255);
}

TEST(ShapeRenderer, PolygonsOfThousandsOfVerticesAreDrawnWhole)
{
    // A star of 5000 points with a dashed outline, filled translucent.
    ShapeCanvas c(800, 800);
    std::vector<CDbPoint> pts;
    for (int i = 0; i < 5000; ++i) {
        const double a = i * 2 * 3.1415926535 / 5000;
        const double r = i % 2 ? 350 : 300;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    CVokLine s = MakeShape(2, pts);
    s.MLinebNakanuri = 1;
    s.MLineNakaColor = kRefBlue;
    s.MLineLineT = 1;
    c.Draw(s);
    EXPECT_EQ(c.At(0, 0), 0x0000FFu);
    EXPECT_EQ(c.At(-280, 0), 0x0000FFu); // past the 639th vertex, on the far side
    s.MLineType = 5;
    s.MLineLineT = 0;
    ShapeCanvas open(800, 800);
    open.Draw(s);
    EXPECT_EQ(open.At(0, 0), kRgbWhite);
    EXPECT_GT(InkInColumn(open, 400, 0, 799), 1);
}
