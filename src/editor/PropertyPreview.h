#pragma once

#include "model/FontMenu.h"
#include "model/LineObj.h"
#include "model/VokLine.h"

#include <QColor>
#include <QImage>

class CTesmorDoc;
class CPlotInfo;

// What the property panel shows for the current tool and selection: the
// sample in the preview box and whether the property button reads "編集".
struct PropertyDisplay {
    enum class Sample { None, Shape, Linear, Text };
    Sample sample = Sample::None;
    CVokLine shape;  // a shape sample: its MLineType (0-4) and style
    CLineObj linear; // a linear sample: its kind and style
    CFontMenu font;  // a text sample's font
    bool editCaption = false;
};

// The display for the document's tool mode: in select mode the one selected
// object's own style, in the tools their property sets or presets.
PropertyDisplay PropertyDisplayFor(const CTesmorDoc &doc);

// Draws the preview box of the given logical size (at the device pixel
// ratio): the window colour, then the sample through the object renderers.
QImage RenderPropertyPreview(const PropertyDisplay &display, const CPlotInfo &plot, QSize size, qreal dpr,
                             QColor window);
