/*
 * Pure pixel helpers for the image commands: a quarter turn, a free turn by any angle, and the
 * pixel rectangle of a fractional crop. Turned asks LayoutTurned where three corners of the turned
 * picture land and how large the canvas must be, then draws the picture through an affine map
 * built from those corners.
 */
#include "geometry/ImageOps.h"

#include "geometry/GeomHelpers.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace ImageOps
{

QImage Turned90(const QImage &picture, bool left)
{
    if (picture.isNull())
        return {};
    // With y pointing down, QTransform's positive rotation turns clockwise on screen, so a left
    // turn uses -90.
    return picture.transformed(QTransform().rotate(left ? -90 : 90));
}

TurnLayout LayoutTurned(QSize picture, double degrees)
{
    const double t = degrees * Geom::kPi / 180.0;
    const double c = std::cos(t), s = std::sin(t);
    // turn rotates with y pointing down: at 90 degrees, (w, 0) goes to (0, -w), upward, which is
    // counterclockwise on screen.
    const auto turn = [c, s](double x, double y) { return QPointF(x * c + y * s, -x * s + y * c); };
    const double w = picture.width(), h = picture.height();
    const QPointF corners[4] = {turn(0, 0), turn(w, 0), turn(0, h), turn(w, h)};
    double minX = corners[0].x(), maxX = minX, minY = corners[0].y(), maxY = minY;
    for (const QPointF &p : corners) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    // Shifting by 5 - min moves the bounding box's top-left to (5, 5), and the size adds 10 for 5
    // pixels each side; a 100 x 50 picture at 90 degrees spans x 0..50 and y -100..0, giving 60 x
    // 110.
    const QPointF shift(5 - minX, 5 - minY);
    TurnLayout l;
    l.topLeft = corners[0] + shift;
    l.topRight = corners[1] + shift;
    l.bottomLeft = corners[2] + shift;
    l.size = QSize(int(std::trunc(maxX - minX)) + 10, int(std::trunc(maxY - minY)) + 10);
    return l;
}

QImage Turned(const QImage &picture, double degrees, QRgb fill, bool keyed)
{
    if (picture.isNull() || !std::isfinite(degrees))
        return {};
    const TurnLayout l = LayoutTurned(picture.size(), degrees);
    // Format_RGB32 has no alpha channel, so outside the picture only the fill colour can mark
    // transparency.
    QImage out(l.size, QImage::Format_RGB32);
    if (out.isNull())
        return {};
    out.fill(fill);
    const double w = picture.width(), h = picture.height();
    // Maps the picture's x axis onto (topRight - topLeft) / w and its y axis onto (bottomLeft -
    // topLeft) / h, then translates to topLeft, so pixel (0, 0) lands on topLeft.
    const QTransform onto((l.topRight.x() - l.topLeft.x()) / w, (l.topRight.y() - l.topLeft.y()) / w,
                          (l.bottomLeft.x() - l.topLeft.x()) / h, (l.bottomLeft.y() - l.topLeft.y()) / h,
                          l.topLeft.x(), l.topLeft.y());
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform, !keyed);
    p.setRenderHint(QPainter::Antialiasing, !keyed);
    p.setTransform(onto);
    p.drawImage(QPointF(0, 0), picture);
    return out;
}

QRect CropRect(QSize picture, const CropFractions &f)
{
    // held turns NaN or infinity into 0 and clamps the rest to 0..1.
    const auto held = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    const int w = picture.width(), h = picture.height();
    if (w <= 0 || h <= 0)
        return {};
    // Swapped edges are put in order by min and max; the clamps keep one pixel: at width 200, left
    // = right = 1.0 gives x0 200 cut to 199 and x1 raised to 200.
    int x0 = int(std::trunc(held(std::min(f.left, f.right)) * w));
    int x1 = int(std::trunc(held(std::max(f.left, f.right)) * w));
    int y0 = int(std::trunc(held(std::min(f.top, f.bottom)) * h));
    int y1 = int(std::trunc(held(std::max(f.top, f.bottom)) * h));
    x0 = std::min(x0, w - 1);
    y0 = std::min(y0, h - 1);
    x1 = std::max(x1, x0 + 1);
    y1 = std::max(y1, y0 + 1);
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

} // namespace ImageOps
