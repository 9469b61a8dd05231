/*
 * Turns the document's state into a sample for the property preview and paints it.
 * PropertyDisplayFor chooses what to show. In tool mode 0 it is the single selected shape or
 * linear object. Modes 1 to 3 give a linear object styled from the presets, modes in
 * shapeKindOfMode's table give a shape of that kind, and mode 11 gives the default font.
 * RenderPropertyPreview draws the sample through the map's own renderers at a fixed paper size,
 * with its geometry laid out as fractions of the box.
 */
#include "editor/PropertyPreview.h"

#include "geometry/LineObjEdit.h"
#include "model/PlotInfo.h"
#include "model/TesmorDoc.h"
#include "model/VokText.h"
#include "model/VokUnit.h"
#include "render/ObjectRenderers.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <span>

namespace
{

// The style kind (shape type 0-4) a tool mode previews, or -1.
int shapeKindOfMode(int mode)
{
    // Any mode not listed returns -1, and PropertyDisplayFor then goes on to test for text.
    switch (mode) {
    case 6:
    case 26:
    case 27:
    case 44:
    case 45:
    case 46:
        return 0;
    case 7:
    case 47:
        return 1;
    case 8:
    case 40:
    case 42:
        return 2;
    case 9:
    case 24:
        return 3;
    case 10:
    case 23:
    case 25:
        return 4;
    default:
        return -1;
    }
}

CLineObj linearFromPresets(const LineObjPresets &p, int kind)
{
    // Only the kind and its preset style are set; the points are filled in when the preview is
    // drawn.
    CLineObj o;
    o.MObjType = kind;
    LineObjEdit::ApplyStyle(o, LineObjEdit::PresetStyle(kind, p));
    return o;
}

// Device pixels per paper millimetre in the preview box.
constexpr double kPreviewPixelsPerMm = 3.0;

} // namespace

PropertyDisplay PropertyDisplayFor(const CTesmorDoc &doc)
{
    PropertyDisplay d;
    const int mode = doc.ToolMode;
    if (mode == 0) {
        const CVokSelection &sel = doc.Selection();
        // Nothing is shown, and the edit caption stays off, unless exactly one item is selected.
        if (sel.Count != 1)
            return d;
        d.editCaption = true;
        const CVokUnit &unit = doc.Unit();
        // Lines are tried first. If the id is not found, the sample stays None, although
        // editCaption is already true.
        if (sel.LineIds.size() == 1) {
            if (const int i = unit.FindLine(sel.LineIds.front()); i >= 0) {
                d.sample = PropertyDisplay::Sample::Shape;
                d.shape = unit.lines[i];
                // The type is replaced by its style kind, so the preview's switch on types 0 to 4
                // picks a drawing.
                d.shape.MLineType = d.shape.StyleKind();
            }
        } else if (sel.ObjIds.size() == 1) {
            if (const int i = unit.FindObj(sel.ObjIds.front()); i >= 0) {
                d.sample = PropertyDisplay::Sample::Linear;
                d.linear = unit.objs[i];
            }
        }
        return d;
    }
    if (mode >= 1 && mode <= 3) {
        d.sample = PropertyDisplay::Sample::Linear;
        // Mode 1 gives kind 0 and mode 3 gives kind 2.
        d.linear = linearFromPresets(doc.PlotInfo().Presets, mode - 1);
        return d;
    }
    if (const int kind = shapeKindOfMode(mode); kind >= 0) {
        d.sample = PropertyDisplay::Sample::Shape;
        d.shape.MLineType = kind;
        d.shape.ApplyKindStyle(doc.PlotInfo());
        return d;
    }
    if (mode == 11) {
        d.sample = PropertyDisplay::Sample::Text;
        d.font = doc.DefaultFont();
    }
    return d;
}

QImage RenderPropertyPreview(const PropertyDisplay &display, const CPlotInfo &plot, QSize size, qreal dpr,
                             QColor window)
{
    // A 168 by 72 box at a ratio of 1.5 gives a 252 by 108 image.
    const QSize device(qRound(size.width() * dpr), qRound(size.height() * dpr));
    QImage image(device, QImage::Format_RGB32);
    image.fill(window);
    // The background is filled even when nothing is drawn, and an empty size returns here as well.
    if (display.sample == PropertyDisplay::Sample::None || device.isEmpty()) {
        image.setDevicePixelRatio(dpr);
        return image;
    }

    // Paper millimetres at a fixed size; the map scale turns them into metres.
    DrawContext ctx;
    ctx.centreX = device.width() / 2;
    ctx.centreY = device.height() / 2;
    // The scale is at least 1, so a scale of zero cannot divide by zero. At ratio 1 and scale 10,
    // 3 pixels per millimetre give 0.3 pixels per map unit.
    ctx.pixelsPerMm = kPreviewPixelsPerMm * dpr;
    ctx.unitsX = ctx.unitsY = ctx.pixelsPerMm / std::max(1, plot.PlotScale);
    // Maps a fraction of the box to map coordinates, so (0.5, 0.5) is the centre whatever the
    // scale.
    auto at = [&](double fx, double fy) {
        return ctx.Unmap(QPointF(device.width() * fx, device.height() * fy));
    };

    RenderConfig cfg;
    ColourModes colours;
    colours.monochrome = plot.PlotSirokuro != 0;
    colours.gradients = plot.PlotGradation != 0;
    {
        // The painter is scoped so that painting ends before the ratio is set and the image is
        // returned.
        QPainter p(&image);

        switch (display.sample) {
        case PropertyDisplay::Sample::Shape: {
            CVokLine s = display.shape;
            // Parameters are cleared, so only the geometry set below is drawn, not the selected
            // shape's.
            s.MLineParam.clear();
            switch (s.MLineType) {
            case 1: // half the box, centred
                s.MLinePnt = {at(0.25, 0.25), at(0.75, 0.25), at(0.75, 0.75), at(0.25, 0.75)};
                break;
            case 2:
                // Five points, the last repeating the first, so the outline is closed.
                s.MLinePnt = {at(0.2, 0.8), at(0.35, 0.2), at(0.65, 0.35), at(0.8, 0.8), at(0.2, 0.8)};
                break;
            case 3: { // a circle filling the box's height
                const CDbPoint c = at(0.5, 0.5);
                s.MLinePnt = {c};
                // The radius is the distance from the centre to 85% of the height, that is 35% of
                // the box height in map units.
                s.MLineParam = {std::abs(at(0.5, 0.85).y - c.y)};
                break;
            }
            case 4: { // the upper half of a circle, start right, end left
                const CDbPoint c = at(0.5, 0.75);
                const double r = std::abs(at(0.5, 0.2).y - c.y);
                // The centre sits at 75% of the height, and the radius reaches 20%, so it is 55%
                // of the box height.
                s.MLinePnt = {c, CDbPoint{c.x + r, c.y}, CDbPoint{c.x - r, c.y}};
                s.MLineParam = {r};
                break;
            }
            default:
                // Any other type is drawn as a type-0 horizontal line across 70% of the width.
                s.MLineType = 0;
                s.MLinePnt = {at(0.15, 0.5), at(0.85, 0.5)};
                break;
            }
            // A shared empty unit is passed, because the sample belongs to no unit.
            static const CVokUnit emptyUnit;
            DrawShape(p, ctx, s, plot, cfg, colours, emptyUnit);
            break;
        }
        case PropertyDisplay::Sample::Linear: {
            CLineObj o = display.linear;
            // Draw type 0 and cleared parameters leave a plain two-point line across 80% of the
            // width.
            o.MObjDrawType = 0;
            o.MObjParam.clear();
            o.MObjPnt = {at(0.1, 0.5), at(0.9, 0.5)};
            using P = LinearPass;
            static constexpr P kRoad[] = {P::RoadEdge, P::RoadBody, P::RoadCentreLine};
            static constexpr P kRail[] = {P::RailEdge, P::RailPattern};
            static constexpr P kRiver[] = {P::RiverEdge, P::RiverBody};
            // Each kind draws its passes in order, edges first, so the body covers them. Any kind
            // that is neither river nor railway is drawn as a road.
            const std::span<const P> passes = o.MObjType == CLineObj::River     ? std::span<const P>(kRiver)
                                              : o.MObjType == CLineObj::Railway ? std::span<const P>(kRail)
                                                                                : std::span<const P>(kRoad);
            for (P pass : passes)
                DrawLinearPass(p, ctx, o, plot, cfg, colours, pass);
            break;
        }
        case PropertyDisplay::Sample::Text: {
            CVokText t;
            t.MTextstr = QStringLiteral("文字Aa");
            t.MTextFontMenu = display.font;
            // A sample of the font at a readable size, whatever the text height.
            t.MTextFontMenu.m_size = std::clamp(display.font.m_size, 3.0, 6.0);
            // Zero escapement and orientation keep the sample horizontal, even when the font is
            // rotated.
            t.MTextFontMenu.lfEscapement = 0;
            t.MTextFontMenu.lfOrientation = 0;
            t.MTextpntX = at(0.1, 0.2).x;
            t.MTextpntY = at(0.1, 0.2).y;
            DrawTextRecord(p, ctx, t, plot, cfg, colours, nullptr);
            break;
        }
        case PropertyDisplay::Sample::None:
            break;
        }
    }
    // Painted in device pixels; shown at the logical size.
    image.setDevicePixelRatio(dpr);
    return image;
}
