#pragma once

#include "model/PlotInfo.h"
#include "model/VokUnit.h"
#include "render/ObjectRenderers.h"

#include <QImage>
#include <QPainter>

#include <vector>

// A white picture with a context of one device pixel per map metre and four
// pixels per paper millimetre, the map origin in its middle, for drawing
// shapes one at a time and probing the pixels.
struct ShapeCanvas
{
    QImage img;
    QRgb background;
    DrawContext ctx;
    CPlotInfo plot;
    RenderConfig cfg;
    ColourModes colours;
    CVokUnit unit;

    explicit ShapeCanvas(int w = 400, int h = 300, QRgb bg = qRgb(255, 255, 255))
        : img(w, h, QImage::Format_RGB32), background(bg)
    {
        img.fill(bg);
        ctx.centreX = w / 2;
        ctx.centreY = h / 2;
        ctx.pixelsPerMm = 4.0;
        ctx.unitsX = ctx.unitsY = 1.0;
        plot.PlotScale = 4;
    }

    void Draw(const CVokLine &s)
    {
        QPainter p(&img);
        DrawShape(p, ctx, s, plot, cfg, colours, unit);
    }

    // The pixel at map point (x, y) plus a device offset.
    QRgb At(double x, double y, int dx = 0, int dy = 0) const
    {
        const QPoint d = ctx.Map({x, y}) + QPoint(dx, dy);
        return img.pixel(d) & 0xFFFFFF;
    }
    QRgb Dev(int x, int y) const { return img.pixel(x, y) & 0xFFFFFF; }

    bool IsBlank() const
    {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != background)
                    return false;
        return true;
    }
};

inline constexpr QRgb kRgbBlack = 0x000000, kRgbWhite = 0xFFFFFF;

inline CVokLine MakeShape(int type, std::vector<CDbPoint> pts, std::vector<double> params = {})
{
    CVokLine s;
    s.MLineType = type;
    s.MLinePnt = std::move(pts);
    s.MLineParam = std::move(params);
    s.MLineGradiation = 0;
    return s;
}

// COLORREF values (0x00BBGGRR).
inline constexpr int32_t kRefRed = 0x0000FF, kRefGreen = 0x00FF00, kRefBlue = 0xFF0000;
