#pragma once

#include "model/DbPoint.h"

#include <QPoint>

#include <cstdint>

class QPainter;
class CPlotInfo;
struct DrawContext;

// End marks of lines and polylines (MLineTanten 1-12): open arrow heads
// (1 start, 2 end, 3 both), filled arrow heads (4-6), discs (7-9) and
// squares (10-12). start and end are the device points of the segment the
// marks sit on, mapStart and mapEnd the same points on the map (they give
// its direction). The mark size is the diameter of size class sizeClass
// in device pixels. Strokes and outlines use the painter's current pen;
// filled marks are filled in colour.
void DrawEndMarks(QPainter &p, const DrawContext &ctx, const CPlotInfo &plot, QPoint start, QPoint end,
                  const CDbPoint &mapStart, const CDbPoint &mapEnd, int32_t colour, int mark, int sizeClass);
