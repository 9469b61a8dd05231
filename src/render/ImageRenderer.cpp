#include "render/ObjectRenderers.h"

// Images are drawn by the image renderer, which replaces this file.
void DrawImageRecord(QPainter &, const DrawContext &, const CVokImage &, const CPlotInfo &, const RenderConfig &,
                     const ColourModes &)
{
}
