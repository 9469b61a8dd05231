#include "render/ObjectRenderers.h"

#include <QPoint>

// Texts are drawn by the text renderer, which replaces this file.
void DrawTextRecord(QPainter &, const DrawContext &, const CVokText &, const CPlotInfo &, const RenderConfig &,
                    const ColourModes &, const CVokSelection *)
{
}

void TextBoxCorners(const DrawContext &, const CVokText &, QPoint corners[4])
{
    for (int i = 0; i < 4; ++i)
        corners[i] = QPoint();
}
