#pragma once

#include "model/DbPoint.h"

#include <QPoint>
#include <QRect>

#include <cmath>

// A device rectangle with exclusive right and bottom edges.
struct DeviceRect
{
    int left = 0, top = 0, right = 0, bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    QRect toQRect() const { return QRect(left, top, width(), height()); }
    friend bool operator==(const DeviceRect &, const DeviceRect &) = default;
};

// Device coordinates of mapped points stay within this range, whatever the
// map coordinates (huge, infinite or NaN): far beyond any device, so
// differences and rectangles of mapped points cannot overflow, and small
// enough for the painter's fixed-point rasteriser.
inline constexpr double kDeviceCoordLimit = 1e7;

// How map metres and paper millimetres become device pixels in one pass.
struct DrawContext
{
    int centreX = 0, centreY = 0; // device pixel of map point (0, 0)
    double unitsX = 1.0, unitsY = 1.0; // device pixels per map metre
    double pixelsPerMm = 1.0;          // device pixels per paper millimetre
    double zoom = 1.0;

    // Device pixel of a map point; products truncate toward zero, clamped to
    // the device coordinate range.
    QPoint Map(const CDbPoint &p) const { return {MapX(p.x), MapY(p.y)}; }
    int MapX(double x) const { return TruncInt(ClampDevice(unitsX * x)) + centreX; }
    int MapY(double y) const { return TruncInt(ClampDevice(unitsY * y)) + centreY; }
    static double ClampDevice(double v)
    {
        return v > kDeviceCoordLimit ? kDeviceCoordLimit : v < -kDeviceCoordLimit ? -kDeviceCoordLimit : v;
    }
    // Map point of a device pixel (the inverse of Map, without truncation).
    CDbPoint Unmap(QPointF device) const
    {
        return {(device.x() - centreX) / unitsX, (device.y() - centreY) / unitsY};
    }
    // A paper length in millimetres as whole device pixels.
    int MmToPixels(double mm) const { return TruncInt(mm * pixelsPerMm); }

    // A context moved by a device offset (drawing a dragged selection).
    DrawContext Shifted(QPoint by) const
    {
        DrawContext c = *this;
        c.centreX += by.x();
        c.centreY += by.y();
        return c;
    }

    bool operator==(const DrawContext &) const = default;

    // Truncation toward zero, clamped to the int range (NaN gives 0).
    static int TruncInt(double v)
    {
        if (!(v == v))
            return 0;
        if (v >= 2147483647.0)
            return 2147483647;
        if (v <= -2147483648.0)
            return -2147483647 - 1;
        return int(std::trunc(v));
    }
};
