/*
 * Caches one picture per layer of the shown group and drops pictures whose contents change. Sync
 * compares the new drawing and plot with stored copies and clears only what differs. Thumbnail
 * clears every picture on a new size or magnification, and redraws cleared pictures from the
 * stored copies when they are asked for.
 */
#include "editor/LayerThumbnails.h"

#include "editor/UndoHistory.h"
#include "render/DrawAll.h"
#include "render/DrawContext.h"
#include "render/RenderConfig.h"

#include <QPainter>

void LayerThumbnails::Sync(const CVokUnit &unit, const CPlotInfo &plot, int group)
{
    // Anything drawn differently but the layer states: every picture again.
    CPlotInfo settings = plot;
    // Copying the stored layer states in first makes a change that only shows or hides layers
    // compare equal, so that change keeps every picture.
    settings.Layers = m_plot.Layers;
    if (group != m_group || !(settings == m_plot)) {
        for (QImage &image : m_images)
            image = QImage();
    } else {
        const LayerSpan changed = CUndoHistory::DifferenceSpan(m_unit, unit);
        // A layer's picture is dropped when its group-wide index lies within the span of records
        // that differ; an empty span drops none.
        for (int layer = 0; layer < 16; ++layer)
            if (!changed.IsEmpty() && changed.first <= LayerSpan::Index(group, layer) &&
                LayerSpan::Index(group, layer) <= changed.last)
                m_images[size_t(layer)] = QImage();
    }
    m_unit.Assign(unit);
    m_plot = plot;
    m_group = group;
}

const QImage &LayerThumbnails::Thumbnail(int layer, QSize size, double magnification)
{
    if (size != m_size || magnification != m_magnification) {
        for (QImage &image : m_images)
            image = QImage();
        m_size = size;
        m_magnification = magnification;
    }
    // Out-of-range layers map to the nearest slot: -2 reads picture 0, and 20 reads picture 15.
    QImage &image = m_images[size_t(std::clamp(layer, 0, 15))];
    // An empty size returns the null picture without drawing or counting a render.
    if (!image.isNull() || size.isEmpty())
        return image;
    image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    double w = 0, h = 0;
    if (!PaperSizeMm(m_plot.PlotPaperSize, m_plot.SizeUserX, m_plot.SizeUserY, w, h) || w <= 0 || h <= 0)
        w = 297, h = 210;
    // The paper's width fitted to the picture's, times the magnification.
    const int pw = std::max(1, int(size.width() * magnification));
    // The height keeps the paper's proportions: a 100-pixel-wide picture at magnification 1.0 on
    // the 297×210 fallback gives pw 100 and ph 70, so the paper starts 15 pixels down in a 100×100
    // picture.
    const int ph = std::max(1, int(pw * h / w));
    DeviceRect paper;
    paper.left = (size.width() - pw) / 2;
    paper.top = (size.height() - ph) / 2;
    paper.right = paper.left + pw;
    paper.bottom = paper.top + ph;
    const DrawContext ctx = ScreenContext(paper, w, h, m_plot.PlotScale, 1.0);
    // Only this layer, shown whatever its state.
    CPlotInfo plot = m_plot;
    plot.LayerGray = 0;
    // Setting both the layer and its group to Shown lets a hidden layer still get a picture.
    if (CLayerInfo *info = plot.Layers.Layer(m_group, layer))
        info->DATA_LayerType = CLayerInfo::Shown;
    if (CLayerInfo *info = plot.Layers.Group(m_group))
        info->DATA_LayerType = CLayerInfo::Shown;
    RenderConfig cfg;
    cfg.mode = OutputMode::Screen;
    cfg.visible = QRect(QPoint(0, 0), size);
    QPainter p(&image);
    DrawPass(p, ctx, m_unit, plot, nullptr, cfg, DrawFilter::All, LayerSpan::Pair(m_group, layer));
    ++m_renders;
    return image;
}
