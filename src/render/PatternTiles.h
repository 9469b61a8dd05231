#pragma once

#include <QImage>

// The eight 8 × 8 fill patterns of shapes (MLinePattern 1 to 8): black on
// white, one bit per pixel (colour 0 white, colour 1 black).
namespace PatternTiles
{

constexpr int kCount = 8;
constexpr int kSize = 8;

// The tile of pattern 1..8; a null image for any other number. The images
// are built once and shared (implicitly), so the call is cheap.
QImage Tile(int pattern);

} // namespace PatternTiles
