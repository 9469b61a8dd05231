#pragma once

#include "render/DrawAll.h"

#include <QImage>

#include <functional>
#include <vector>

// The inputs of one drawing pass.
struct LayerScene
{
    const DrawContext &ctx;
    const CVokUnit &unit;
    const CPlotInfo &plot;
    const CVokSelection *selection;
    const RenderConfig &cfg;
};

// Keeps the pictures of the layer pairs below and above one span of pairs
// (the split) so that a change confined to the split redraws only the
// split's objects: a copy of the picture below (opaque, over what lies under
// every layer), the split drawn on it, the picture above (transparent, 16 bits
// a channel) composited over. The pass draws pair after pair, so this is the
// picture of one pass but for rounding: composing rounds once where the pass
// rounds at every translucent stroke, which moves a channel by one unit at
// most, by two in rare pixels where several translucent strokes overlap.
//
// The pictures hold, outside the split, the objects a pass with
// DrawFilter::All draws; a pass leaving out the selection is served only
// while every selected object lies on the split. They are tied to the size,
// mapping, configuration, colour modes, editing pair and layer states they
// were drawn with; a change of any of these draws everything again. Other
// changes (grid, plot settings, objects outside the split) need Invalidate.
class LayerCache
{
public:
    // Paints every pixel of what lies under all layers (paper colour, grid).
    using Underlay = std::function<void(QPainter &)>;

    // Forgets the pictures: the next Render draws everything.
    void Invalidate() { m_valid = false; }

    // Draws the scene into out (resized to size), after the objects on the
    // pairs of changed changed (empty: none did, e.g. only the selection).
    // When the pictures fit, only the split is drawn. Otherwise everything
    // is, and the pictures are made anew around changed (or around hint when
    // changed is empty), widened to the selection for a pass leaving it out.
    // Returns whether the pictures served.
    bool Render(QImage &out, QSize size, const LayerScene &scene, DrawFilter filter, LayerSpan changed,
                LayerSpan hint, const Underlay &underlay);
    // Whether Render with these arguments would draw only the split.
    bool Serves(QSize size, const LayerScene &scene, DrawFilter filter, LayerSpan changed) const;

    // The scene scrolled: its mapping and its pattern origin moved by delta
    // device pixels and nothing else changed. The pictures and out (the last picture Render or
    // Scroll made) move by delta, and only the strips uncovered along the
    // edges are drawn. False, with nothing done, when the pictures do not fit
    // the scene so moved, or when nothing of them would stay in view: the
    // caller then renders.
    bool Scroll(QImage &out, QPoint delta, const LayerScene &scene, DrawFilter filter, const Underlay &underlay);

    bool IsValid() const { return m_valid; }
    LayerSpan Split() const { return m_split; }
    // How many renders drew everything, how many only the split and how
    // many scrolls drew only strips.
    int FullRenders() const { return m_fullRenders; }
    int SplitRenders() const { return m_splitRenders; }
    int ScrollRenders() const { return m_scrollRenders; }

private:
    struct Key
    {
        QSize size;
        DrawContext ctx;
        RenderConfig cfg;
        int monochrome = 0, gradients = 0, shadow = 0, pale = 0, edit1 = 0, edit2 = 0;
        std::vector<int> states; // layer and group states
        bool operator==(const Key &) const = default;
    };
    static Key KeyOf(QSize size, const LayerScene &scene);
    // The pairs a render must be able to draw alone.
    static LayerSpan Needed(const LayerScene &scene, DrawFilter filter, LayerSpan changed);
    void RenderAll(QImage &out, QSize size, const LayerScene &scene, DrawFilter filter, LayerSpan split,
                   const Underlay &underlay);
    // The picture below, the split drawn over it, the picture above on top.
    void DrawSplit(QImage &out, const LayerScene &scene, DrawFilter filter) const;
    // The same for one rectangle of the pictures, everything else untouched.
    void DrawStrip(QImage &out, const LayerScene &scene, DrawFilter filter, const QRect &strip,
                   const Underlay &underlay);

    QImage m_below, m_above;
    LayerSpan m_split = LayerSpan::None();
    Key m_key;
    bool m_valid = false;
    int m_fullRenders = 0, m_splitRenders = 0, m_scrollRenders = 0;
};
