/*
 * Builds the eight 8 × 8 monochrome pattern tiles from the character rows and hands them out by
 * pattern number. Tile makes every tile through build once, on its first call, and afterwards
 * returns the stored images; a number outside 1..kCount gives a null image.
 */
#include "render/PatternTiles.h"

#include <array>

namespace PatternTiles
{

namespace
{

// Rows from top to bottom; '#' black, '.' white.
constexpr const char *kRows[kCount][kSize] = {
    // 1 bricks
    {".......#", ".......#", ".......#", "########", "...#....", "...#....", "...#....", "########"},
    // 2 waves
    {"..#..#..", "...#..#.", "....#..#", "....#..#", "....#..#", "...#..#.", "..#..#..", "..#..#.."},
    // 3 gravel
    {".#.....#", ".##..#..", ".#...##.", ".....#..", "..##...#", "...#....", ".#....#.", ".##.#.##"},
    // 4 dashes
    {"########", "........", "........", "........", "###..#..", "........", "........", "........"},
    // 5 diamonds
    {"...#....", "..###...", ".#####..", "#######.", ".#####..", "..###...", "...#....", "........"},
    // 6 dots
    {"........", ".##..##.", ".##..##.", "........", "........", ".##..##.", ".##..##.", "........"},
    // 7 checks
    {"####....", "####....", "####....", "####....", "....####", "....####", "....####", "....####"},
    // 8 grass
    {".......#", "#.....##", ".......#", "#.....##", ".......#", ".#...#.#", "########", ".#...#.#"},
};

QImage build(int index)
{
    // Format_Mono holds one bit per pixel, and the colour table maps index 0 to white and 1 to
    // black, so setPixel below takes an index rather than a colour.
    QImage img(kSize, kSize, QImage::Format_Mono);
    img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            img.setPixel(x, y, kRows[index][y][x] == '#' ? 1 : 0);
    return img;
}

} // namespace

QImage Tile(int pattern)
{
    // The lambda runs only on the first call, and C++ runs a local static's initialisation once
    // even with concurrent callers.
    static const std::array<QImage, kCount> tiles = [] {
        std::array<QImage, kCount> t;
        for (int i = 0; i < kCount; ++i)
            t[i] = build(i);
        return t;
    }();
    if (pattern < 1 || pattern > kCount)
        return QImage();
    // Pattern numbers start at 1, so pattern 3 reads tiles[2].
    return tiles[pattern - 1];
}

} // namespace PatternTiles
