#pragma once

// A drawing of roads, railways and rivers rendered into an image for pixel
// probes. The default context puts map (0, 0) at pixel (200, 150) with
// 4 pixels per paper mm at map size 10: 1 m is 0.4 pixels, and a band of
// the standard width is 6 pixels to each side of its centre line.
#include "model/PlotInfo.h"
#include "model/VokUnit.h"
#include "render/DrawAll.h"

#include <QImage>
#include <QPainter>

#include <initializer_list>

struct BandScene
{
    CVokUnit unit;
    CPlotInfo plot;
    RenderConfig cfg;
    DrawContext ctx;
    QImage image;

    explicit BandScene(QSize size = {400, 300}, double pixelsPerMm = 4.0)
        : image(size, QImage::Format_RGB32)
    {
        ctx.centreX = size.width() / 2;
        ctx.centreY = size.height() / 2;
        ctx.pixelsPerMm = pixelsPerMm;
        ctx.unitsX = ctx.unitsY = pixelsPerMm / plot.PlotScale;
        plot.Layers.Layer_Edit1 = 0;
        plot.Layers.Layer_Edit2 = 1;
    }

    // A level road of the standard width with black edges on layer (0, 1).
    CLineObj &Add(int type, std::initializer_list<CDbPoint> pts, int drawType = 0)
    {
        CLineObj o;
        o.MObjID = unit.NewObjId();
        o.MObjType = type;
        o.MObjDrawType = drawType;
        o.MObjWide = 2;
        o.MObjColor = 0xC0C0C0;
        o.MObjHuchi = 1;
        o.MObjHuchiColor = 0x000000;
        o.MObjLayer1 = 0;
        o.MObjLayer2 = 1;
        o.MObjPnt.assign(pts.begin(), pts.end());
        unit.objs.Append(std::move(o));
        return unit.objs[unit.objs.size() - 1];
    }

    // Sets the map size, keeping pixels per mm.
    void SetScale(int scale)
    {
        plot.PlotScale = scale;
        ctx.unitsX = ctx.unitsY = ctx.pixelsPerMm / scale;
    }

    const QImage &Render()
    {
        image.fill(Qt::white);
        QPainter p(&image);
        DrawAll(p, ctx, unit, plot, nullptr, cfg);
        return image;
    }

    QColor At(int x, int y) const { return image.pixelColor(x, y); }
    // Pixels of exactly this colour in a rectangle.
    int Count(const QRect &r, const QColor &c) const
    {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += image.pixelColor(x, y) == c;
        return n;
    }
};
