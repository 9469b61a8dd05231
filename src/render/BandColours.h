#pragma once

#include "render/ColourModes.h"

#include <QColor>

class CLineObj;

// The colours of one road, railway or river band under the document's
// colour modes: monochrome draws black edges on white bodies, pale display
// greys everything off the edited layer, and while shadows are shown a
// road's edge takes its body colour.
struct BandColours
{
    QColor edge;        // edge strokes and their round ends
    QColor body;        // body strokes, fills and round ends
    QColor shadow;      // shadows of roads and of closed outlines
    QColor dashLine;    // dashed centre and lane lines of roads
    QColor solidLine;   // solid centre line of roads
    QColor rail;        // JR band, private railway line and ties, subway dashes
    QColor railBlocks;  // the light blocks of a JR band
    QColor wave;        // river waves

    // shadows: the shadow display is on; riverWaves: monochrome rivers get
    // waves on a white body (else a grey body).
    static BandColours For(const CLineObj &obj, const ColourModes &modes, bool shadows, bool riverWaves);
};
