#pragma once

#include <QPoint>
#include <QString>

#include <cstdint>

class QPainter;
class CFontMenu;
struct DrawContext;

// How a decorated text ("修飾文字") is drawn: its letters as outlines.
struct DecoratedStyle
{
    double outlineMm = 2.0; // outline width, paper mm (1 pixel when negative)
    int warpShape = 0;      // 0 none, 1-6 the perspective warps
    int warpStrength = 5;   // 1-9
    int fillFlag = 1;       // 1 outline and fill, 2 outline only
    int32_t fillColour = 0;           // COLORREF
    int32_t outlineColour = 0xFFFFFF; // COLORREF
    int opacity = 100;      // per cent, for outline and fill
};

// Draws text (at most 512 characters, lines at line feeds) as outlined
// letters with its top-left at the device point anchor. The font's size
// follows the text height rule; its escapement is ignored (the text stays
// upright) except that a vertical "@" face at 2700 writes downward columns,
// each next one to the right. Also draws the decorated-text palette's preview.
void DrawDecoratedText(QPainter &p, const DrawContext &ctx, const CFontMenu &font, const QString &text,
                       QPoint anchor, const DecoratedStyle &style);
