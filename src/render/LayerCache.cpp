#include "render/LayerCache.h"

#include "model/PlotInfo.h"

#include <QPainter>

#include <cstring>

namespace {

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

void Reshape(QImage &image, QSize size, QImage::Format format = kFormat)
{
    if (image.size() != size || image.format() != format)
        image = QImage(size, format);
}

// A plain copy of a picture of the same size and format.
void CopyPixels(QImage &to, const QImage &from)
{
    std::memcpy(to.bits(), from.constBits(), size_t(from.sizeInBytes()));
}

// Source-over of the premultiplied 16-bit picture above onto an 8-bit one,
// rounding once per channel: as near the exact composition as 8 bits go.
void Composite(QImage &to, const QImage &above)
{
    const int w = to.width();
    for (int y = 0; y < to.height(); ++y) {
        QRgb *d = reinterpret_cast<QRgb *>(to.scanLine(y));
        const QRgba64 *s = reinterpret_cast<const QRgba64 *>(above.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgba64 c = s[x];
            const quint32 keep = 65535u - c.alpha();
            if (keep == 65535u)
                continue;
            if (keep == 0) {
                d[x] = c.toArgb32(); // the same rounding as below
                continue;
            }
            const QRgb t = d[x];
            const auto channel = [keep](quint32 src, QRgb dst) {
                return (quint64(src) * 255u + quint64(dst) * keep + 32767u) / 65535u;
            };
            d[x] = QRgb(channel(c.alpha(), qAlpha(t)) << 24 | channel(c.red(), qRed(t)) << 16 |
                        channel(c.green(), qGreen(t)) << 8 | channel(c.blue(), qBlue(t)));
        }
    }
}

} // namespace

LayerCache::Key LayerCache::KeyOf(QSize size, const LayerScene &scene)
{
    const CPlotInfo &plot = scene.plot;
    Key k;
    k.size = size;
    k.ctx = scene.ctx;
    k.cfg = scene.cfg;
    k.monochrome = plot.PlotSirokuro;
    k.gradients = plot.PlotGradation;
    k.shadow = plot.PlotQv3D;
    k.pale = plot.LayerGray;
    k.edit1 = plot.Layers.Layer_Edit1;
    k.edit2 = plot.Layers.Layer_Edit2;
    k.states.reserve(plot.Layers.LayerInfo.size() + plot.Layers.GroupInfo.size());
    for (const CLayerInfo &info : plot.Layers.LayerInfo)
        k.states.push_back(info.DATA_LayerType);
    for (const CLayerInfo &info : plot.Layers.GroupInfo)
        k.states.push_back(info.DATA_LayerType);
    return k;
}

bool LayerCache::Render(QImage &out, QSize size, const LayerScene &scene, DrawFilter filter, LayerSpan changed,
                        LayerSpan hint, const Underlay &underlay)
{
    size = size.expandedTo(QSize(1, 1));
    LayerSpan need = changed;
    if (filter != DrawFilter::All && scene.selection)
        need = need.United(SpanOfSelection(scene.unit, *scene.selection));
    Key key = KeyOf(size, scene);
    if (m_valid && m_split.Contains(need) && key == m_key) {
        Reshape(out, size);
        DrawSplit(out, scene, filter);
        ++m_splitRenders;
        return true;
    }
    LayerSpan split = need.IsEmpty() ? hint : need;
    if (filter != DrawFilter::All)
        split = split.United(need);
    if (split.IsEmpty())
        split = LayerSpan::Pair(scene.plot.Layers.Layer_Edit1, scene.plot.Layers.Layer_Edit2);
    RenderAll(out, size, scene, filter, split, underlay);
    m_key = std::move(key);
    return false;
}

void LayerCache::RenderAll(QImage &out, QSize size, const LayerScene &scene, DrawFilter filter, LayerSpan split,
                           const Underlay &underlay)
{
    split.first = std::clamp(split.first, 0, 255);
    split.last = std::clamp(split.last, split.first, 255);
    Reshape(m_below, size);
    Reshape(m_above, size, QImage::Format_RGBA64_Premultiplied);
    Reshape(out, size);
    {
        QPainter p(&m_below);
        if (underlay)
            underlay(p);
        else
            p.fillRect(m_below.rect(), Qt::white);
        if (split.first > 0)
            DrawPass(p, scene.ctx, scene.unit, scene.plot, scene.selection, scene.cfg, filter, {0, split.first - 1});
    }
    m_above.fill(Qt::transparent);
    if (split.last < 255) {
        QPainter p(&m_above);
        DrawPass(p, scene.ctx, scene.unit, scene.plot, scene.selection, scene.cfg, filter, {split.last + 1, 255});
    }
    m_split = split;
    m_valid = true;
    DrawSplit(out, scene, filter);
    ++m_fullRenders;
}

void LayerCache::DrawSplit(QImage &out, const LayerScene &scene, DrawFilter filter) const
{
    CopyPixels(out, m_below);
    QPainter p(&out);
    DrawPass(p, scene.ctx, scene.unit, scene.plot, scene.selection, scene.cfg, filter, m_split);
    p.end();
    Composite(out, m_above);
}
