#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>

// Pixel operations behind the image commands: turning and cropping a
// picture. Pure functions on QImage; the commands that apply them to image
// records are in ImageEdit.h.
namespace ImageOps
{

// The picture turned by a quarter: W x H becomes H x W, pixel for pixel.
QImage Turned90(const QImage &picture, bool left);

// Where a W x H picture turned by degrees (counterclockwise on the screen)
// about its top-left corner lands: the corners' bounding box moved to start
// at (5, 5), and the bitmap that holds it with 5 pixels to spare all round.
struct TurnLayout {
    QPointF topLeft, topRight, bottomLeft;
    QSize size;
};
TurnLayout LayoutTurned(QSize picture, double degrees);

// The picture turned by degrees into a bitmap of LayoutTurned's size filled
// with fill. With keyed set, pixels are not blended, so that fill stays an
// exact transparent colour around the picture.
QImage Turned(const QImage &picture, double degrees, QRgb fill, bool keyed);

// A crop given as fractions of the picture (0 left or top, 1 right or bottom).
struct CropFractions {
    double left = 0, top = 0, right = 1, bottom = 1;
};
// The pixels of a crop: fractions held to 0..1 and at least one pixel kept.
QRect CropRect(QSize picture, const CropFractions &f);

} // namespace ImageOps
