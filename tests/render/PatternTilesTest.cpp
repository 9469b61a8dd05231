/*
 * Checks PatternTiles::Tile: numbers 1 to 8 give 8 x 8 tiles mixing black with other pixels, 0 and
 * 9 give null images, and probes in tiles 1, 7 and 5 pin row 0 to the top and x running left to
 * right.
 */
#include "render/PatternTiles.h"

#include <gtest/gtest.h>

namespace
{

// Compares the whole pixel with opaque black, so grey or translucent pixels count as not black.
bool black(const QImage &img, int x, int y)
{
    return img.pixel(x, y) == qRgb(0, 0, 0);
}

TEST(PatternTiles, EightBlackOnWhiteTiles)
{
    for (int p = 1; p <= 8; ++p) {
        const QImage t = PatternTiles::Tile(p);
        ASSERT_EQ(t.size(), QSize(8, 8)) << p;
        int blacks = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                blacks += black(t, x, y);
        EXPECT_GT(blacks, 0) << p;
        EXPECT_LT(blacks, 64) << p;
    }
    EXPECT_TRUE(PatternTiles::Tile(0).isNull());
    EXPECT_TRUE(PatternTiles::Tile(9).isNull());
}

TEST(PatternTiles, RowsAreLaidTopToBottomLeftToRight)
{
    const QImage bricks = PatternTiles::Tile(1);
    // Black at x 7 but not x 0 in the top row fails if a row is mirrored.
    EXPECT_TRUE(black(bricks, 7, 0));
    EXPECT_FALSE(black(bricks, 0, 0));
    for (int x = 0; x < 8; ++x)
        EXPECT_TRUE(black(bricks, x, 3));
    const QImage checks = PatternTiles::Tile(7);
    EXPECT_TRUE(black(checks, 0, 0));
    EXPECT_FALSE(black(checks, 4, 0));
    EXPECT_FALSE(black(checks, 0, 4));
    EXPECT_TRUE(black(checks, 7, 7));
    const QImage diamonds = PatternTiles::Tile(5);
    EXPECT_TRUE(black(diamonds, 3, 0));
    EXPECT_FALSE(black(diamonds, 7, 3));
    EXPECT_TRUE(black(diamonds, 0, 3));
}

} // namespace
