#pragma once

#include "model/DbPoint.h"
#include "render/DrawContext.h"

#include <QPoint>

#include <algorithm>

// Device coordinates the renderers hand to the painter stay within this
// range, whatever the map coordinates (huge, infinite or NaN): far beyond
// any device, small enough for the rasteriser's fixed-point arithmetic.
inline constexpr double kDeviceCoordLimit = 1e7;

// The device pixel of a map point as DrawContext::Map gives it, with the
// scaled coordinate clamped to the device range first.
inline QPoint MapClamped(const DrawContext &ctx, const CDbPoint &p)
{
    const auto axis = [](double units, double v, int centre) {
        const double d = units * v;
        const double c = d == d ? std::clamp(d, -kDeviceCoordLimit, kDeviceCoordLimit) : 0.0;
        return DrawContext::TruncInt(c) + centre;
    };
    return {axis(ctx.unitsX, p.x, ctx.centreX), axis(ctx.unitsY, p.y, ctx.centreY)};
}
