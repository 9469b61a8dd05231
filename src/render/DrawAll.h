#pragma once

#include "render/DrawContext.h"
#include "render/LayerSpan.h"
#include "render/RenderConfig.h"

class QPainter;
class CPlotInfo;
class CVokUnit;
class CVokSelection;

// The one drawing pass behind every picture: screen, print, preview, export
// and clipboard. Objects are drawn layer group by layer group and layer by
// layer; within a layer images (when below), linear objects in their passes,
// shapes, texts and images, each kind in array order.

// Which objects a pass draws.
enum class DrawFilter { All, ButSelection, SelectionOnly };

void DrawPass(QPainter &p, const DrawContext &ctx, const CVokUnit &unit, const CPlotInfo &plot,
              const CVokSelection *selection, const RenderConfig &cfg, DrawFilter filter,
              LayerSpan span = LayerSpan());

// Every visible object, then (screen, not placing) the selection marks.
void DrawAll(QPainter &p, const DrawContext &ctx, const CVokUnit &unit, const CPlotInfo &plot,
             const CVokSelection *selection, const RenderConfig &cfg);
// Every visible object but the selected ones; no marks.
void DrawAllButSelection(QPainter &p, const DrawContext &ctx, const CVokUnit &unit, const CPlotInfo &plot,
                         const CVokSelection &selection, const RenderConfig &cfg);
// Only the selected objects, then their marks.
void DrawSelectionOnly(QPainter &p, const DrawContext &ctx, const CVokUnit &unit, const CPlotInfo &plot,
                       const CVokSelection &selection, const RenderConfig &cfg);
void DrawSelectionMarks(QPainter &p, const DrawContext &ctx, const CVokUnit &unit, const CPlotInfo &plot,
                        const CVokSelection &selection, const RenderConfig &cfg);

// A pass without layers for previews of parts: free shapes of kinds 0-5,
// the groups' member shapes group by group (not the part being placed),
// free dimension lines, all texts, then (screen, not placing) the marks.
void DrawUnitWithoutLayers(QPainter &p, const DrawContext &ctx, const CVokUnit &unit, const CPlotInfo &plot,
                           const CVokSelection *selection, const RenderConfig &cfg);
