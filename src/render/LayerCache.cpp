/*
 * Caches a drawing as two pictures on either side of a span of layer pairs called the split.
 * m_below holds the underlay and the pairs before the split, and m_above holds the pairs after it
 * on transparent 16-bit premultiplied pixels. Render draws both once whenever the key or split no
 * longer fits, and after that only the split pairs are drawn again, over a copy of m_below and
 * under a composite of m_above. Scroll shifts all three pictures and draws only the uncovered
 * strips through one DrawPlan. KeyOf gathers every compared setting into a Key, and pictures are
 * reused only while the new key equals the stored one.
 */
#include "render/LayerCache.h"

#include "model/PlotInfo.h"
#include "render/DrawPlan.h"

#include <QPainter>
#include <QRegion>

#include <cstring>

namespace {

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

void Reshape(QImage &image, QSize size, QImage::Format format = kFormat)
{
    // A fresh QImage has undefined pixels; every caller either fills it or overwrites it
    // completely before use.
    if (image.size() != size || image.format() != format)
        image = QImage(size, format);
}

// A plain copy of a picture of the same size and format.
void CopyPixels(QImage &to, const QImage &from)
{
    // This copies the whole buffer at once, including row padding, so both pictures need the same
    // size and format.
    std::memcpy(to.bits(), from.constBits(), size_t(from.sizeInBytes()));
}

// Copies the pixels of rect from a picture of the same size and format.
void CopyPixels(QImage &to, const QImage &from, const QRect &rect)
{
    const int bpp = from.depth() / 8;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        std::memcpy(to.scanLine(y) + rect.left() * bpp, from.constScanLine(y) + rect.left() * bpp,
                    size_t(rect.width() * bpp));
}

// Moves the pixels of a picture by delta; what moves in from outside is
// left as it was (it is drawn anew).
void ShiftPixels(QImage &image, QPoint delta)
{
    const int w = image.width(), h = image.height();
    const int bpp = image.depth() / 8;
    const int dx = delta.x(), dy = delta.y();
    // run is how many pixels of each row stay inside. For example, dx = 3 in width 10 copies
    // columns 0-6 to 3-9, and dx = -3 copies columns 3-9 to 0-6.
    const int run = w - std::abs(dx);
    if (run <= 0 || std::abs(dy) >= h)
        return;
    const int from = dx < 0 ? -dx : 0, to = dx > 0 ? dx : 0;
    const auto moveRow = [&](int y) {
        std::memmove(image.scanLine(y + dy) + to * bpp, image.constScanLine(y) + from * bpp, size_t(run * bpp));
    };
    // Rows in the order that never overwrites a row still to be moved.
    if (dy > 0) {
        // With dy > 0, rows go bottom up from h-1-dy so that target rows stay inside. With dy = 0,
        // memmove copes with the overlap inside a row.
        for (int y = h - 1 - dy; y >= 0; --y)
            moveRow(y);
    } else {
        for (int y = -dy; y < h; ++y)
            moveRow(y);
    }
}

// Source-over of the premultiplied 16-bit picture above onto an 8-bit one,
// rounding once per channel: as near the exact composition as 8 bits go.
void Composite(QImage &to, const QImage &above, const QRect &rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        QRgb *d = reinterpret_cast<QRgb *>(to.scanLine(y));
        const QRgba64 *s = reinterpret_cast<const QRgba64 *>(above.constScanLine(y));
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgba64 c = s[x];
            const quint32 keep = 65535u - c.alpha();
            // An above pixel with zero alpha leaves the destination untouched, and a fully opaque
            // one replaces it.
            if (keep == 65535u)
                continue;
            if (keep == 0) {
                d[x] = c.toArgb32(); // the same rounding as below
                continue;
            }
            const QRgb t = d[x];
            const auto channel = [keep](quint32 src, QRgb dst) {
                // Both terms are scaled to 8 bits in one division rounded to nearest. For example,
                // black at half alpha (keep 32767) over opaque white gives red (255*32767 +
                // 32767)/65535 = 127.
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
    // The progress watcher is cleared so that a pass with a different watcher still matches the
    // cached key.
    k.cfg.progress = nullptr; // who watches a pass does not change its picture
    k.monochrome = plot.PlotSirokuro;
    k.gradients = plot.PlotGradation;
    k.shadow = plot.PlotQv3D;
    k.pale = plot.LayerGray;
    k.edit1 = plot.Layers.Layer_Edit1;
    k.edit2 = plot.Layers.Layer_Edit2;
    // The type of every layer and group goes into the key in order, so changing any of them
    // invalidates the pictures.
    k.states.reserve(plot.Layers.LayerInfo.size() + plot.Layers.GroupInfo.size());
    for (const CLayerInfo &info : plot.Layers.LayerInfo)
        k.states.push_back(info.DATA_LayerType);
    for (const CLayerInfo &info : plot.Layers.GroupInfo)
        k.states.push_back(info.DATA_LayerType);
    return k;
}

LayerSpan LayerCache::Needed(const LayerScene &scene, DrawFilter filter, LayerSpan changed)
{
    // For a filtered pass with a selection, the pairs the selection touches are added to the span
    // that must be drawn again.
    if (filter != DrawFilter::All && scene.selection)
        return changed.United(SpanOfSelection(scene.unit, *scene.selection));
    return changed;
}

bool LayerCache::Serves(QSize size, const LayerScene &scene, DrawFilter filter, LayerSpan changed) const
{
    // The size is widened to 1x1 exactly as Render does, so the two keys compare alike.
    return m_valid && m_split.Contains(Needed(scene, filter, changed)) &&
           KeyOf(size.expandedTo(QSize(1, 1)), scene) == m_key;
}

bool LayerCache::Render(QImage &out, QSize size, const LayerScene &scene, DrawFilter filter, LayerSpan changed,
                        LayerSpan hint, const Underlay &underlay)
{
    // An empty or negative size becomes 1 pixel, which keeps every picture non-null.
    size = size.expandedTo(QSize(1, 1));
    const LayerSpan need = Needed(scene, filter, changed);
    Key key = KeyOf(size, scene);
    // On a hit only the split is drawn, and true is returned; a full render returns false.
    if (m_valid && m_split.Contains(need) && key == m_key) {
        Reshape(out, size);
        DrawSplit(out, scene, filter);
        ++m_splitRenders;
        return true;
    }
    // The split is the needed span, or the caller's hint when nothing is needed, widened by the
    // needed span for filtered passes. It falls back to the edited pair when still empty.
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
    // For example, {-3, 300} becomes {0, 255}; then neither the below pass nor the above pass
    // draws any layer.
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
    // m_above is cleared even when no pass draws on it, so Composite then leaves out unchanged.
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
    // The painter must end before Composite writes raw pixels into out.
    p.end();
    Composite(out, m_above, out.rect());
}

bool LayerCache::Scroll(QImage &out, QPoint delta, const LayerScene &scene, DrawFilter filter,
                        const Underlay &underlay)
{
    const QSize size = m_key.size;
    // Scrolling needs a valid cache from an unfiltered pass and an out picture of the stored size
    // and format; false tells the caller to render in full.
    if (!m_valid || filter != DrawFilter::All || out.size() != size || out.format() != kFormat)
        return false;
    // A shift of the full width or height keeps no pixel worth moving.
    if (std::abs(delta.x()) >= size.width() || std::abs(delta.y()) >= size.height())
        return false;
    // The patterns move with the drawing, or they would not meet the strips.
    Key moved = m_key;
    // Only a pure scroll is allowed: the stored key moved by delta must equal the key of the new
    // scene.
    moved.ctx = m_key.ctx.Shifted(delta);
    moved.cfg.patternOrigin += delta;
    Key key = KeyOf(size, scene);
    if (!(key == moved))
        return false;
    ShiftPixels(m_below, delta);
    ShiftPixels(m_above, delta);
    ShiftPixels(out, delta);
    const QRect all(QPoint(0, 0), size);
    // For example, delta (0,5) on 100x100 exposes rows 0-4, which are drawn afresh.
    const QRegion exposed = QRegion(all).subtracted(QRegion(all.translated(delta)));
    for (const QRect &strip : exposed)
        DrawStrip(out, scene, filter, strip, underlay);
    m_key = std::move(key);
    ++m_scrollRenders;
    return true;
}

void LayerCache::DrawStrip(QImage &out, const LayerScene &scene, DrawFilter filter, const QRect &strip,
                           const Underlay &underlay)
{
    // Objects wholly outside the strip are skipped; which ones those are is
    // worked out once for the three pictures.
    RenderConfig cfg = scene.cfg;
    // Limiting visible lets the plan skip records that do not reach the strip.
    cfg.visible = strip;
    DrawPlan plan(scene.ctx, scene.unit, scene.plot, scene.selection, cfg, filter);
    {
        QPainter p(&m_below);
        p.setClipRect(strip);
        if (underlay)
            underlay(p);
        else
            p.fillRect(strip, Qt::white);
        if (m_split.first > 0)
            plan.Draw(p, {0, m_split.first - 1});
    }
    {
        QPainter p(&m_above);
        // Source mode writes transparent pixels exactly; under SourceOver a transparent fill would
        // leave the shifted old pixels in place.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(strip, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setClipRect(strip);
        if (m_split.last < 255)
            plan.Draw(p, {m_split.last + 1, 255});
    }
    // out is rebuilt in the strip just as DrawSplit rebuilds the whole picture: m_below, then the
    // split clipped to the strip, then m_above composited.
    CopyPixels(out, m_below, strip);
    {
        QPainter p(&out);
        p.setClipRect(strip);
        plan.Draw(p, m_split);
    }
    Composite(out, m_above, strip);
}
