#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// Pictures and files for the tests of images.
namespace TestImages {

// Four colour blocks: red, green over blue, teal RGB(0, 128, 128).
QImage quadrants(int w = 16, int h = 12);
// A 4 x 2 bitmap file in 4-bit run-length coding: bottom row red, green,
// red, green; top row blue.
QByteArray rle4Bitmap();

QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes);
// Runs ImageMagick's convert; false when it is missing or fails.
bool convert(const QStringList &args);
// Renders an SVG file to a PNG with librsvg's rsvg-convert on white; false
// when it is missing or fails.
bool renderSvg(const QString &svg, const QString &png);
// Pixels of two pictures of the same size whose red, green or blue differ
// by more than tolerance.
int differing(const QImage &a, const QImage &b, int tolerance);

} // namespace TestImages
