#pragma once

#include "model/PlotInfo.h"
#include "model/VokUnit.h"

#include <QImage>
#include <QSize>

#include <array>

// Pictures of single layers of the drawing for the layer list, drawn when
// first asked for and kept until the drawing changes. Sync compares the
// drawing with the one the pictures were made of: records that both still
// share count as unchanged (see RecordArray), so only the layers whose
// objects changed are drawn again.
class LayerThumbnails
{
public:
    // Takes the drawing as it is now (group: the layer group shown).
    void Sync(const CVokUnit &unit, const CPlotInfo &plot, int group);
    // The picture of a layer at this size and magnification (1.0 is the
    // paper's width across the picture): only that layer's objects, on a
    // transparent background.
    const QImage &Thumbnail(int layer, QSize size, double magnification);
    // How many pictures were drawn so far (for tests and benchmarks).
    int Renders() const { return m_renders; }

private:
    CVokUnit m_unit;
    CPlotInfo m_plot;
    int m_group = -1;
    QSize m_size;
    double m_magnification = 0;
    std::array<QImage, 16> m_images;
    int m_renders = 0;
};
