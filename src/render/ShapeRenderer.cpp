#include "render/ObjectRenderers.h"

// Shapes are drawn by the shape renderer, which replaces this file.
void DrawShape(QPainter &, const DrawContext &, const CVokLine &, const CPlotInfo &, const RenderConfig &,
               const ColourModes &, const CVokUnit &)
{
}
