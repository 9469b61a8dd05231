#pragma once

// The renderers of each object kind, called by the drawing pass in its order.
// Each draws one record with the colour rules already worked out for the
// record's layer.

#include "render/ColourModes.h"
#include "render/DrawContext.h"
#include "render/RenderConfig.h"

class QPainter;
class QPoint;
class CPlotInfo;
class CVokUnit;
class CVokLine;
class CLineObj;
class CVokText;
class CVokImage;
class CVokSelection;
struct DecoratedTextJob;

// A shape of any kind (lines, rectangles, polygons, circles, arcs, curves,
// dimension lines). The unit gives the group box of group-wide gradients.
void DrawShape(QPainter &p, const DrawContext &ctx, const CVokLine &shape, const CPlotInfo &plot,
               const RenderConfig &cfg, const ColourModes &colours, const CVokUnit &unit);

// The passes that draw roads, railways and rivers as bands. All objects of a
// layer go through one pass before any goes through the next, so edges lie
// under every body and crossings merge.
enum class LinearPass { RiverEdge, RiverBody, RoadEdge, RoadBody, RoadCentreLine, RailEdge, RailPattern };
void DrawLinearPass(QPainter &p, const DrawContext &ctx, const CLineObj &obj, const CPlotInfo &plot,
                    const RenderConfig &cfg, const ColourModes &colours, LinearPass pass);

// A plain or decorated text.
void DrawTextRecord(QPainter &p, const DrawContext &ctx, const CVokText &text, const CPlotInfo &plot,
                    const RenderConfig &cfg, const ColourModes &colours, const CVokSelection *selection);
// What DrawTextRecord draws of a decorated text, when it draws one: false
// for plain texts and texts it leaves out.
bool DecoratedTextOf(const DrawContext &ctx, const CVokText &text, const RenderConfig &cfg,
                     const ColourModes &colours, const CVokSelection *selection, DecoratedTextJob &job);

// An image; on the screen its device rectangle is recorded for marks and hits.
void DrawImageRecord(QPainter &p, const DrawContext &ctx, const CVokImage &image, const CPlotInfo &plot,
                     const RenderConfig &cfg, const ColourModes &colours);

// The four device corners of a text's rotated box (C1 anchor, C2 below it,
// C3 opposite, C4 along the baseline), as hit testing and marks use them.
void TextBoxCorners(const DrawContext &ctx, const CVokText &text, QPoint corners[4]);
