#pragma once

#include <QByteArray>
#include <QImage>

// A quick lossless PNG writer for opaque 32-bit pictures (the exports of the
// map). Each row is filtered against the row above, and the rows are
// compressed in as many pieces as there are threads, which then join into
// one stream: a bigger file than the slowest settings would make, in a
// fraction of the time, with the same pixels.
namespace PngEncoder {

// Whether Encode takes pictures of this format.
bool Supports(QImage::Format format);

// The PNG file of image as 8-bit RGB, with the image's resolution when it
// has one; threads 0 for WorkThreads(). Empty for formats Supports
// turns away and when compressing fails.
QByteArray Encode(const QImage &image, int threads = 0);

} // namespace PngEncoder
