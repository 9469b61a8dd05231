#pragma once

#include "render/ColourModes.h"

#include <QPen>

#include <algorithm>
#include <cstdint>

// The pens of shapes, made per shape.

// A solid pen of width device pixels: round ends as on the original device,
// joins mitred up to ten times the width and bevelled beyond.
inline QPen ShapeSolidPen(int32_t colour, int width)
{
    QPen pen(FromColorRef(colour), std::clamp(width, 1, 1000), Qt::SolidLine, Qt::RoundCap, Qt::SvgMiterJoin);
    pen.setMiterLimit(10.0);
    return pen;
}

// The one-pixel dotted pen of auxiliary lines.
inline QPen ShapeDottedPen(int32_t colour)
{
    QPen pen(FromColorRef(colour), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    pen.setDashPattern({2.0, 2.0});
    return pen;
}
