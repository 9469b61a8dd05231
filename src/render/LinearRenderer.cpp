#include "render/ObjectRenderers.h"

// Bands are drawn by the linear-object renderer, which replaces this file.
void DrawLinearPass(QPainter &, const DrawContext &, const CLineObj &, const CPlotInfo &, const RenderConfig &,
                    const ColourModes &, LinearPass)
{
}
