#pragma once

#include "render/DrawContext.h"
#include "render/RenderConfig.h"

class CPlotInfo;

// The device-pixel sizes of one road, railway or river band in one pass:
// its half-width, edge, the lengths of its dashes, blocks and waves and the
// offsets of its lane lines and wave rows. Pure arithmetic on the plot
// settings, the drawing context and the pass configuration.
struct BandMetrics
{
    int halfWidth = 1;         // W: trunc(half-width mm x pixels/mm x map-size factor), at least 1
    int standardHalfWidth = 1; // Ws: W of width class 2; sets the shadow offset of closed outlines
    int edge = 3;              // E: 3 on screen and images; print 6 (curves 9) x the print edge factor
    int centreDash = 0;        // L: dash and gap of dashed centre and lane lines
    int centreLinePen = 2;     // width of dashed centre and lane lines (class-2 line width)
    int solidCentrePen = 2;    // width of the solid centre line
    int privateRailPen = 2;    // width of a private railway's line and ties
    int railStep = 0;          // P: length of a JR block and a private railway's tie spacing
    int subwayStep = 0;        // length of a subway dash
    int waveStep = 0;          // d: length of one river wave
    int wavePen = 1;           // width of the wave strokes
    double laneOffset = 0;     // distance of the lane lines from the centre line, pixels
    double waveOffset = 0;     // distance of the wave rows of a polyline, pixels
    double curveWaveOffset = 0; // distance of the wave rows of a curve, pixels

    int EdgePen() const { return 2 * halfWidth + edge; }
    int BodyPen() const { return 2 * halfWidth - 1; }
    // Offset of a polyline's shadow, right and down.
    int ShadowOffset() const { return (edge + 2 * halfWidth) / 2; }
    // Offset of a closed outline's shadow, right and down.
    int OutlineShadowOffset() const { return (edge + 2 * standardHalfWidth) / 2; }

    // The sizes of a band of width class widthClass (0-4; others take the
    // standard class) and draw type drawType in a pass with ctx and cfg.
    static BandMetrics For(const CPlotInfo &plot, const DrawContext &ctx, const RenderConfig &cfg, int widthClass,
                           int drawType);
};
