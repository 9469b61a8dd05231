#pragma once

#include "render/ColourModes.h"
#include "render/DrawContext.h"
#include "render/RenderConfig.h"

#include <QRect>

class QPainter;
class CPlotInfo;
class CVokLine;

// A dimension line (shape kind 6): vertices 0 and 1 are the measured points,
// vertex 2 the text position; parameter 0 the side (1 above, 2 left,
// 3 below, 4 right), 1 the value shown, 2 the distance in metres from
// vertex 1 to the line. Extension lines, the dimension line and the value
// in "ＭＳ ゴシック" at the document's dimension text height.
void DrawDimensionLine(QPainter &p, const DrawContext &ctx, const CVokLine &shape, const CPlotInfo &plot,
                       const RenderConfig &cfg, const ColourModes &colours);

// A device rectangle holding all that DrawDimensionLine draws of shape but
// the reach of its pen beyond the lines; empty when it draws nothing. The
// value's box is bounded from its digit count, without measuring it.
QRect DimensionLineBounds(const DrawContext &ctx, const CVokLine &shape, const CPlotInfo &plot);

// The whole number a dimension shows for value: tenths from 5 round up,
// counted on the value truncated to tenths.
long long DimensionValue(double value);
