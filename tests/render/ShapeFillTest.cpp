#include "ShapeCanvas.h"

#include "render/PatternTiles.h"
#include "render/ShapeFill.h"

#include <gtest/gtest.h>

namespace {

// A 160 x 120 px rectangle round the origin: device 120..280, 90..210.
CVokLine Box()
{
    return MakeShape(1, {{-80, -60}, {80, -60}, {80, 60}, {-80, 60}});
}

} // namespace

// Hatches repeat every 8 device pixels in the line colour, with transparent
// gaps. Each style is told apart by which lines of the 8 x 8 cell it inks.
TEST(ShapeFill, HatchStylesInTheLineColourWithTransparentGaps)
{
    const QRgb red = 0xFF0000, blue = 0x0000FF;
    for (int style = 0; style < 6; ++style) {
        ShapeCanvas c(400, 300, qRgb(0, 0, 255));
        CVokLine s = Box();
        s.MLinebHach = 1;
        s.MLineHachT = style;
        s.MLineColor = kRefRed;
        c.Draw(s);
        // Inked cells of one 8 x 8 block well inside; everything else the
        // background showing through.
        bool ink[8][8];
        int count = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const QRgb px = c.Dev(160 + x, 120 + y);
                ASSERT_TRUE(px == red || px == blue) << style;
                ink[y][x] = px == red;
                count += ink[y][x];
                // The same 8 px further on.
                EXPECT_EQ(c.Dev(168 + x, 128 + y), px) << style;
            }
        auto fullRow = [&] {
            for (int y = 0; y < 8; ++y)
                if (std::all_of(ink[y], ink[y] + 8, [](bool b) { return b; }))
                    return true;
            return false;
        };
        auto fullColumn = [&] {
            for (int x = 0; x < 8; ++x) {
                bool all = true;
                for (int y = 0; y < 8; ++y)
                    all = all && ink[y][x];
                if (all)
                    return true;
            }
            return false;
        };
        // Diagonal k of direction: falling ("\": x - y constant) or rising ("/": x + y constant).
        auto diagonal = [&](bool falling) {
            for (int k = 0; k < 8; ++k) {
                bool all = true;
                for (int y = 0; y < 8; ++y)
                    all = all && ink[y][falling ? (k + y) % 8 : (k + 8 - y) % 8];
                if (all)
                    return true;
            }
            return false;
        };
        switch (style) {
        case 0: EXPECT_TRUE(fullRow() && !fullColumn() && count == 8); break;
        case 1: EXPECT_TRUE(fullColumn() && !fullRow() && count == 8); break;
        case 2: EXPECT_TRUE(diagonal(true) && !diagonal(false) && count == 8); break;
        case 3: EXPECT_TRUE(diagonal(false) && !diagonal(true) && count == 8); break;
        case 4: EXPECT_TRUE(fullRow() && fullColumn() && count == 15); break;
        case 5: EXPECT_TRUE(diagonal(true) && diagonal(false) && !fullRow()); break;
        }
    }
}

// Pattern tiles are laid from the device origin, black on white; the old
// print enlargement scales them to 8 * pixelsPerMm / 3.2 pixels.
TEST(ShapeFill, PatternTilesFillFromTheDeviceOrigin)
{
    const QImage tile = PatternTiles::Tile(1);
    ShapeCanvas c;
    CVokLine s = Box();
    s.MLinePattern = 1;
    s.MLineNakaColor = kRefRed;
    s.MLinebNakanuri = 1; // the pattern replaces the fill
    s.MLinebHach = 1;
    c.Draw(s);
    for (int y = 130; y < 146; ++y)
        for (int x = 150; x < 166; ++x)
            EXPECT_EQ(c.Dev(x, y), tile.pixel(x % 8, y % 8) & 0xFFFFFF) << x << "," << y;

    ShapeCanvas print;
    print.cfg.printer = true;
    print.cfg.mode = OutputMode::Print;
    print.cfg.patternPrintEnlarge = true;
    print.ctx.pixelsPerMm = 6.4; // tiles of 16 px
    print.Draw(s);
    for (int y = 130; y < 162; ++y)
        for (int x = 150; x < 182; ++x)
            EXPECT_EQ(print.Dev(x, y), tile.pixel((x % 16) / 2, (y % 16) / 2) & 0xFFFFFF) << x << "," << y;
    // Without the setting, print keeps 8 px tiles.
    ShapeCanvas plain;
    plain.cfg.printer = true;
    plain.ctx.pixelsPerMm = 6.4;
    plain.Draw(s);
    EXPECT_EQ(plain.Dev(153, 130), tile.pixel(1, 2) & 0xFFFFFF);
}

TEST(ShapeFill, GradientsRunInTheirDirection)
{
    // Fill colour blue RGB(0, 0, 255) to white: red and green rise along the gradient.
    const struct
    {
        int gradient;
        QPoint from, to; // map points nearer the start and the end
        QPoint across;   // a point beside `from` across the gradient
    } cases[] = {
        {1, {-70, 0}, {70, 0}, {-70, 50}},       // left to right
        {9001, {0, -50}, {0, 50}, {60, -50}},    // top to bottom
        {18001, {70, 0}, {-70, 0}, {70, -50}},   // right to left
        {4501, {-70, -50}, {60, 40}, {-60, -40}}, // top left to bottom right
    };
    for (const auto &k : cases) {
        ShapeCanvas c;
        CVokLine s = Box();
        s.MLinebNakanuri = 1;
        s.MLineNakaColor = kRefBlue;
        s.MLineGradiation = k.gradient;
        c.Draw(s);
        const QRgb a = c.At(k.from.x(), k.from.y()), b = c.At(k.to.x(), k.to.y());
        EXPECT_EQ(qBlue(a), 255) << k.gradient;
        EXPECT_LT(qRed(a), 40) << k.gradient;
        EXPECT_GT(qRed(b), 200) << k.gradient;
        if (k.gradient != 4501) { // axis-parallel: constant across
            EXPECT_NEAR(qRed(c.At(k.across.x(), k.across.y())), qRed(a), 2) << k.gradient;
        }
    }

    // Flat: gradient display off, a white fill colour, or a chord.
    const struct
    {
        bool display;
        int32_t fill;
        QRgb flat;
    } flat[] = {{false, kRefBlue, 0x0000FF}, {true, 0xFFFFFF, 0xFFFFFF}};
    for (const auto &k : flat) {
        ShapeCanvas c(400, 300, qRgb(0, 255, 0));
        c.colours.gradients = k.display;
        CVokLine s = Box();
        s.MLinebNakanuri = 1;
        s.MLineNakaColor = k.fill;
        s.MLineNakaColor2 = kRefRed;
        s.MLineGradiation = 1;
        c.Draw(s);
        EXPECT_EQ(c.At(-70, 0), k.flat);
        EXPECT_EQ(c.At(70, 0), k.flat);
    }
    ShapeCanvas chord;
    CVokLine arc = MakeShape(4, {{0, 0}, {100, 10}, {-100, 10}}, {80});
    arc.MLineTanten = 1;
    arc.MLinebNakanuri = 1;
    arc.MLineNakaColor = kRefBlue;
    arc.MLineGradiation = 1;
    chord.Draw(arc);
    EXPECT_EQ(chord.At(-60, -20), 0x0000FFu);
    EXPECT_EQ(chord.At(60, -20), 0x0000FFu);
}

// A group-wide gradient spans the group's box, not the member's own.
TEST(ShapeFill, GroupGradientSpansTheGroupBox)
{
    const auto group = [] {
        CVokGroup g;
        g.MGrpID = 1;
        g.MGrpminX = -180;
        g.MGrpmaxX = 20;
        g.MGrpminY = -60;
        g.MGrpmaxY = 60;
        return g;
    };
    ShapeCanvas c;
    c.unit.groups.Append(group());
    // A member that covers only the right end of the group box: with the
    // group's gradient it is nearly white at its left edge already.
    CVokLine s = MakeShape(1, {{-20, -50}, {20, -50}, {20, 50}, {-20, 50}});
    s.MLinebNakanuri = 1;
    s.MLineNakaColor = kRefBlue;
    s.MLineGrpID = 1;
    s.MLineGradiation = 2;
    c.Draw(s);
    EXPECT_GT(qRed(c.At(-18, 0)), 150);
    s.MLineGradiation = 1;
    ShapeCanvas own;
    own.unit.groups.Append(group());
    own.Draw(s);
    EXPECT_LT(qRed(own.At(-18, 0)), 40);
}

// 50 % opacity shows the black line below as a darker band; monochrome fills
// opaque.
TEST(ShapeFill, TranslucentFillShowsWhatLiesBelow)
{
    CVokLine line = MakeShape(0, {{-150, 0}, {150, 0}});
    line.MLineWide = 10; // 4 px
    CVokLine s = Box();
    s.MLinebNakanuri = 1;
    s.MLineNakaColor = kRefRed;
    s.MLineAlpha = 50;
    s.MLineGradiation = 1; // red is not black or white: this would be a gradient
    s.MLineNakaColor2 = kRefRed;
    ShapeCanvas c;
    c.Draw(line);
    c.Draw(s);
    const QRgb over = c.At(0, 0), beside = c.At(0, 30);
    EXPECT_NEAR(qRed(over), 127, 2);
    EXPECT_EQ(qGreen(over), 0);
    EXPECT_EQ(qRed(beside), 255);
    EXPECT_NEAR(qGreen(beside), 128, 2);

    ShapeCanvas mono;
    mono.colours.monochrome = true;
    mono.Draw(line);
    mono.Draw(s);
    EXPECT_EQ(mono.At(0, 0), kRgbWhite);
}

TEST(ShapeFill, MildSecondColourLightensEachChannel)
{
    EXPECT_EQ(MildSecondColour(0x000000), 0x7F7F7F);
    EXPECT_EQ(MildSecondColour(0xFFFFFF), 0xFFFFFF);
    // Red 100 -> 177, green 0 -> 127, blue 255 -> 255.
    EXPECT_EQ(MildSecondColour(100 | (0 << 8) | (255 << 16)), 177 | (127 << 8) | (255 << 16));
}
