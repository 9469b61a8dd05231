/*
 * Draws a unit's objects, shapes, texts and images layer pair by layer pair, with optional culling
 * against a visible rectangle, a selection filter, cancellation and progress reports. A Pass sorts
 * the record indices of each kind into 256 layer-pair buckets and flags which objects and shapes
 * can reach the visible rectangle. Run then walks the pairs in group-then-layer order and calls
 * drawPair for each shown pair in the span. Within a pair, the letters of texts are painted ahead
 * on helper threads in stretches of 64 while earlier work is drawn. DrawPlan keeps one Pass so
 * that several spans or painters reuse its buckets; the free functions build a fresh Pass per call
 * and add selection marks.
 */
#include "render/DrawAll.h"
#include "render/DrawPlan.h"

#include "model/PlotInfo.h"
#include "model/VokSelection.h"
#include "model/VokUnit.h"
#include "platform/TaskProgress.h"
#include "render/BandMetrics.h"
#include "render/DecoratedText.h"
#include "render/DimensionLine.h"
#include "render/ObjectRenderers.h"

#include <QPainter>

#include <array>
#include <cmath>
#include <span>
#include <vector>

namespace {

// One slot per (group, layer) pair: 16 groups by 16 layers.
constexpr int kPairs = 256;

// Maps group 0-15 and layer 0-15 to 0-255, group first, so pair numbers rise in Run's drawing
// order; e.g. group 2, layer 3 gives 35. Anything out of range gives -1, and such records go into
// no bucket, so a Pass never draws them.
int PairIndex(int group, int layer)
{
    if (group < 0 || group > 15 || layer < 0 || layer > 15)
        return -1;
    return group * 16 + layer;
}

// Record positions of one kind sorted by layer pair, array order kept
// within a pair: one counting sort per pass instead of a scan per pair.
class Buckets
{
public:
    // pairOf returns a record's pair or -1. The first loop counts each pair into m_start[pair +
    // 1], and the prefix sum turns the counts into start offsets, so m_start[k] is where pair k
    // begins and m_start[256] is the number of bucketed records. The second loop writes each index
    // at its pair's start plus a running fill count, which keeps array order within a pair; e.g.
    // pairs {3, -1, 3, 0} give m_order {3, 0, 2}.
    template <class Array, class PairOf> void Build(const Array &records, PairOf pairOf)
    {
        // Reset so that Build can run again on the same object.
        m_start.fill(0);
        std::vector<int> pairs(size_t(records.size()));
        for (int i = 0; i < records.size(); ++i) {
            pairs[size_t(i)] = pairOf(records[i]);
            if (pairs[size_t(i)] >= 0)
                ++m_start[size_t(pairs[size_t(i)]) + 1];
        }
        for (int k = 0; k < kPairs; ++k)
            m_start[size_t(k) + 1] += m_start[size_t(k)];
        m_order.assign(size_t(m_start[kPairs]), 0);
        std::array<int, kPairs> fill{};
        for (int i = 0; i < records.size(); ++i) {
            const int pair = pairs[size_t(i)];
            if (pair >= 0)
                m_order[size_t(m_start[size_t(pair)] + fill[size_t(pair)]++)] = i;
        }
    }

    // pair must be 0-255; a pair with no records gives an empty span.
    std::span<const int> At(int pair) const
    {
        return std::span<const int>(m_order).subspan(size_t(m_start[size_t(pair)]),
                                                      size_t(m_start[size_t(pair) + 1] - m_start[size_t(pair)]));
    }

private:
    std::array<int, kPairs + 1> m_start{};
    std::vector<int> m_order;
};

// Numbers of one kind as a bitmap (numbers 1-32000; others by a list).
class IdSet
{
public:
    // The 32001-byte bitmap is allocated only on the first in-range id, so a set without one costs
    // nothing; ids outside 1-32000, including 0 and negatives, go to a list that is searched
    // linearly.
    void Add(int id)
    {
        if (id >= 1 && id <= 32000) {
            if (m_bits.empty())
                m_bits.assign(32001, 0);
            m_bits[size_t(id)] = 1;
        } else {
            m_other.push_back(id);
        }
    }
    bool Has(int id) const
    {
        // An unallocated bitmap means that no in-range id was ever added.
        if (id >= 1 && id <= 32000)
            return !m_bits.empty() && m_bits[size_t(id)];
        return std::find(m_other.begin(), m_other.end(), id) != m_other.end();
    }

private:
    std::vector<char> m_bits;
    std::vector<int> m_other;
};

// Lookup sets for each id list of the selection; a null selection leaves them all empty, so
// nothing counts as selected.
struct SelectedSets
{
    IdSet objs, groups, lines, texts, images;

    explicit SelectedSets(const CVokSelection *sel)
    {
        if (!sel)
            return;
        for (int id : sel->ObjIds)
            objs.Add(id);
        for (int id : sel->GrpIds)
            groups.Add(id);
        for (int id : sel->LineIds)
            lines.Add(id);
        for (int id : sel->TextIds)
            texts.Add(id);
        for (int id : sel->ImageIds)
            images.Add(id);
    }
};

// Decides per record whether the filter of this pass lets it through.
struct Admission
{
    DrawFilter filter;
    const SelectedSets &sel;

    // selected is whether the record is in the selection; the All filter ignores it.
    bool Admit(bool selected) const
    {
        switch (filter) {
        case DrawFilter::All: return true;
        case DrawFilter::ButSelection: return !selected;
        case DrawFilter::SelectionOnly: return selected;
        }
        return true;
    }
    // A grouped shape counts as selected when its group is, whatever its own id; an ungrouped one
    // goes by its own id. Texts follow the same rule.
    bool Shape(const CVokLine &s) const
    {
        return Admit(s.MLineGrpID ? sel.groups.Has(s.MLineGrpID) : sel.lines.Has(s.MLineID));
    }
    bool Text(const CVokText &t) const
    {
        return Admit(t.MTextGrpID ? sel.groups.Has(t.MTextGrpID) : sel.texts.Has(t.MTextID));
    }
    bool Obj(const CLineObj &o) const { return Admit(sel.objs.Has(o.MObjID)); }
    bool Image(const CVokImage &i) const { return Admit(sel.images.Has(i.ImageID)); }
};

// Device bounds of a list of map points, grown by margin pixels.
QRect DeviceBounds(const DrawContext &ctx, const std::vector<CDbPoint> &pts, double extraMetres, int margin)
{
    // An empty list gives a null rect, which intersects nothing, so such a record is culled.
    if (pts.empty())
        return QRect();
    double minX = pts[0].x, maxX = minX, minY = pts[0].y, maxY = minY;
    for (const CDbPoint &p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // extraMetres widens the box in map units before mapping; normalized so that the rect is valid
    // whichever way Map orders the corners.
    const QPoint a = ctx.Map({minX - extraMetres, minY - extraMetres});
    const QPoint b = ctx.Map({maxX + extraMetres, maxY + extraMetres});
    return QRect(a, b).normalized().adjusted(-margin, -margin, margin, margin);
}

// How far kinds 3 and 4 reach beyond their points, in map units: the absolute parameter 0 times
// the larger of 1 and the absolute parameter 1, e.g. -2 and 3 give 6, and 2 and 0.5 give 2. A
// missing parameter 1 counts as 1; a non-finite result and every other kind give 0.
double ShapeExtent(const CVokLine &s)
{
    if ((s.MLineType == 3 || s.MLineType == 4) && !s.MLineParam.empty()) {
        const double r = std::fabs(s.MLineParam[0]);
        const double ratio = s.MLineParam.size() > 1 ? std::fabs(s.MLineParam[1]) : 1.0;
        const double e = r * std::max(1.0, ratio);
        return std::isfinite(e) ? e : 0.0;
    }
    return 0.0;
}

// Holds references to the context, unit, plot and config, so these must outlive it. Fields are
// initialised in declaration order, so m_sets is built before m_admit binds a reference to it.
class Pass
{
public:
    // With the All filter no selection sets are built, since Admit then ignores them.
    Pass(const DrawContext &ctx, const CVokUnit &unit, const CPlotInfo &plot, const CVokSelection *selection,
         const RenderConfig &cfg, DrawFilter filter)
        : m_ctx(ctx), m_unit(unit), m_plot(plot), m_selection(selection), m_cfg(cfg),
          m_sets(filter == DrawFilter::All ? nullptr : selection), m_admit{filter, m_sets}
    {
        m_objs.Build(unit.objs, [](const CLineObj &o) { return PairIndex(o.MObjLayer1, o.MObjLayer2); });
        m_lines.Build(unit.lines, [](const CVokLine &s) { return PairIndex(s.MLineLayer1, s.MLineLayer2); });
        m_texts.Build(unit.texts, [](const CVokText &t) { return PairIndex(t.MTextLayer1, t.MTextLayer2); });
        m_images.Build(unit.images, [](const CVokImage &i) { return PairIndex(i.IMGLayer1, i.IMGLayer2); });
        m_groups.Build(unit.groups, [](const CVokGroup &g) { return PairIndex(g.MGrpLayer1, g.MGrpLayer2); });
        // While a part is being placed, its group is the last one, and its shapes are left out of
        // drawing.
        m_placingGroup = cfg.placingPart && !unit.groups.empty() ? unit.groups.size() - 1 : -1;
        computeVisibility();
    }

    // Draws the pairs of span on p; may be called again with other painters.
    void Run(QPainter &p, LayerSpan span)
    {
        // Each call rebinds the painter that the drawing helpers use.
        m_painter = &p;
        const CLayer &layers = m_plot.Layers;
        // total counts every record, including those whose pair is out of range, hidden or outside
        // the span, so the reported progress can end below total.
        const int64_t total = int64_t(m_unit.objs.size()) + m_unit.lines.size() + m_unit.texts.size() +
                              m_unit.images.size();
        int64_t drawn = 0;
        for (int g = 0; g < 16; ++g) {
            const CLayerInfo *group = layers.Group(g);
            // A hidden group skips all 16 of its layers; a group or layer with no info entry is
            // drawn.
            if (group && group->IsHidden())
                continue;
            for (int l = 0; l < 16; ++l) {
                const int pair = PairIndex(g, l);
                // The span limits drawing by pair number; e.g. first 16 and last 31 draw only
                // group 1.
                if (pair < span.first || pair > span.last)
                    continue;
                const CLayerInfo *layer = layers.Layer(g, l);
                if (layer && layer->IsHidden())
                    continue;
                drawPair(g, l, pair);
                // Progress and cancellation are checked here only between pairs and only when a
                // progress object is set; drawn adds every bucketed record of the pair, whether it
                // was drawn or filtered out.
                if (m_cfg.progress) {
                    if (stopped())
                        return;
                    drawn += int64_t(m_objs.At(pair).size() + m_lines.At(pair).size() +
                                     m_texts.At(pair).size() + m_images.At(pair).size());
                    m_cfg.progress->Report(drawn, total);
                }
            }
        }
    }

private:
    // Pale applies only on screen with layer greying on, and to every pair but the one being
    // edited.
    ColourModes coloursFor(int g, int l) const
    {
        ColourModes c;
        c.monochrome = m_plot.PlotSirokuro != 0;
        c.whiteStaysWhite = m_cfg.whiteStaysWhite;
        c.gradients = m_plot.PlotGradation != 0;
        c.pale = m_cfg.mode == OutputMode::Screen && m_plot.LayerGray != 0 &&
                 (g != m_plot.Layers.Layer_Edit1 || l != m_plot.Layers.Layer_Edit2);
        return c;
    }

    // With an empty visible rect the flag vectors stay empty, and everything counts as visible.
    void computeVisibility()
    {
        if (m_cfg.visible.isEmpty())
            return;
        const QRect view = m_cfg.visible;
        // Bands: the width of the object's class with its edges and shadow.
        // A mitred join reaches up to five widths from its vertex (ten
        // half-widths, where it is bevelled).
        std::array<int, 5> bandMargin{};
        // For each width class 0-4, the larger reach of draw types 0 and 1: five edge pen widths
        // plus the shadow offset, capped at 1000000 so it fits an int, plus 16 pixels of slack.
        for (int c = 0; c < 5; ++c) {
            int64_t reach = 0;
            for (const int drawType : {0, 1}) {
                const BandMetrics m = BandMetrics::For(m_plot, m_ctx, m_cfg, c, drawType);
                reach = std::max(reach, 5 * int64_t(m.EdgePen()) + m.ShadowOffset());
            }
            bandMargin[size_t(c)] = int(std::min<int64_t>(reach, 1000000)) + 16;
        }
        m_objVisible.resize(size_t(m_unit.objs.size()));
        for (int i = 0; i < m_unit.objs.size(); ++i) {
            const CLineObj &o = m_unit.objs[i];
            // Draw-type 1 objects reach |parameter 0| map units beyond their points, and a missing
            // or non-finite parameter counts as 0. Widths outside 0-4 use the margin of class 2.
            const double r = o.MObjDrawType == 1 && !o.MObjParam.empty() && std::isfinite(o.MObjParam[0])
                                 ? std::fabs(o.MObjParam[0])
                                 : 0.0;
            const int margin = bandMargin[size_t(o.MObjWide >= 0 && o.MObjWide <= 4 ? o.MObjWide : 2)];
            m_objVisible[size_t(i)] = DeviceBounds(m_ctx, o.MObjPnt, r, margin).intersects(view);
        }
        // 12 mm in device pixels plus 24; e.g. 4 pixels per mm gives 72.
        const int markMargin = DrawContext::TruncInt(12.0 * m_ctx.pixelsPerMm) + 24;
        m_lineVisible.resize(size_t(m_unit.lines.size()));
        for (int i = 0; i < m_unit.lines.size(); ++i) {
            const CVokLine &s = m_unit.lines[i];
            // Mitred corners reach up to five pen widths out.
            const int margin = markMargin + 5 * m_plot.LineWidthPx(s.MLineWide, m_cfg.printer);
            // Dimension lines carry their text away from their points.
            const QRect bounds = s.MLineType == 6 ? DimensionLineBounds(m_ctx, s, m_plot)
                                                  : DeviceBounds(m_ctx, s.MLinePnt, ShapeExtent(s), 0);
            // Empty bounds, from a shape with no points or a dimension line without a valid side,
            // are never visible.
            m_lineVisible[size_t(i)] =
                !bounds.isEmpty() && bounds.adjusted(-margin, -margin, margin, margin).intersects(view);
        }
    }

    // An empty flag vector means no culling was set up.
    bool objVisible(int i) const { return m_objVisible.empty() || m_objVisible[size_t(i)]; }
    bool lineVisible(int i) const { return m_lineVisible.empty() || m_lineVisible[size_t(i)]; }
    // Whether the pass was cancelled.
    bool stopped() const { return m_cfg.progress && m_cfg.progress->Cancelled(); }

    // Whether a grouped shape may be drawn: its group exists on the same
    // pair, is not the part being placed, and lists at least one shape.
    bool groupAllowsShape(const CVokLine &s, int g, int l) const
    {
        // A grouped shape is left out when its group is missing, is the group being placed, lies
        // on another pair or lists no shapes.
        const int gi = m_unit.FindGroup(s.MLineGrpID);
        if (gi < 0 || gi == m_placingGroup)
            return false;
        const CVokGroup &grp = m_unit.groups[gi];
        return grp.MGrpLayer1 == g && grp.MGrpLayer2 == l && !grp.MGrpLineID.empty();
    }

    void drawImages(int pair, const ColourModes &colours)
    {
        // Images are skipped entirely when the output cannot stretch bitmaps.
        if (!m_cfg.canStretchBitmaps)
            return;
        for (int i : m_images.At(pair)) {
            const CVokImage &img = m_unit.images[i];
            if (m_admit.Image(img))
                DrawImageRecord(*m_painter, m_ctx, img, m_plot, m_cfg, colours);
        }
    }

    void drawLinear(int pair, const ColourModes &colours)
    {
        const std::span<const int> objs = m_objs.At(pair);
        if (objs.empty())
            return;
        struct KindPasses
        {
            int type;
            std::initializer_list<LinearPass> passes;
        };
        static const KindPasses order[] = {
            {CLineObj::River, {LinearPass::RiverEdge, LinearPass::RiverBody}},
            {CLineObj::Road, {LinearPass::RoadEdge, LinearPass::RoadBody, LinearPass::RoadCentreLine}},
            {CLineObj::Railway, {LinearPass::RailEdge, LinearPass::RailPattern}},
        };
        // Flat objects come first, then raised ones. Within each, rivers, roads and railways are
        // drawn pass by pass over all of the pair's objects, so a kind's bodies are drawn over the
        // edges of every object of that kind on the pair. Objects of any other type are not drawn
        // here.
        for (const bool raised : {false, true})
            for (const KindPasses &kind : order)
                for (const LinearPass pass : kind.passes)
                    for (int i : objs) {
                        // Checked at each visit, which means once per pass per object.
                        if (stopped())
                            return;
                        const CLineObj &o = m_unit.objs[i];
                        if (o.MObjType == kind.type && (o.MObjRittai != 0) == raised && objVisible(i) &&
                            m_admit.Obj(o))
                            DrawLinearPass(*m_painter, m_ctx, o, m_plot, m_cfg, colours, pass);
                    }
    }

    // Hands the decorated texts among texts[from, from + kAheadTexts) to
    // ahead, whose helper threads paint their letters while this thread
    // draws; returns the end of that stretch.
    static constexpr size_t kAheadTexts = 64;
    // Stretches hold 64 texts; e.g. 150 texts give [0, 64), [64, 128) and [128, 150). When helpers
    // do not help this painter, no job starts, but the stretch end still advances, so drawPair's
    // loop runs the same way.
    size_t paintAhead(DecoratedTextPrefetch &ahead, std::span<const int> texts, size_t from,
                      const ColourModes &colours)
    {
        const size_t end = std::min(texts.size(), from + kAheadTexts);
        if (!DecoratedTextPrefetch::Helps(*m_painter))
            return end;
        std::vector<DecoratedTextJob> jobs;
        for (size_t k = from; k < end; ++k) {
            const CVokText &t = m_unit.texts[texts[k]];
            DecoratedTextJob job;
            // Only admitted texts that DecoratedTextOf turns into a job are painted ahead.
            if (m_admit.Text(t) && DecoratedTextOf(m_ctx, t, m_cfg, colours, m_selection, job))
                jobs.push_back(std::move(job));
        }
        ahead.Start(*m_painter, m_ctx, jobs);
        return end;
    }

    // Order within a pair: images when below, linear objects, shapes, texts, then images when
    // above. Groups count toward both shapes and texts, so a pair holding only groups is not
    // skipped.
    void drawPair(int g, int l, int pair)
    {
        const bool hasShapes = !m_lines.At(pair).empty() || !m_groups.At(pair).empty();
        const bool hasTexts = !m_texts.At(pair).empty() || !m_groups.At(pair).empty();
        if (!hasShapes && !hasTexts && m_objs.At(pair).empty() && m_images.At(pair).empty())
            return;
        const ColourModes colours = coloursFor(g, l);
        // The first texts' letters are painted while the objects under them are drawn.
        const std::span<const int> texts = m_texts.At(pair);
        DecoratedTextPrefetch ahead[2];
        // The first stretch's letters are painted while images, linear objects and shapes are
        // drawn.
        size_t end = paintAhead(ahead[0], texts, 0, colours);
        if (m_cfg.imagesBelow)
            drawImages(pair, colours);
        drawLinear(pair, colours);
        for (int i : m_lines.At(pair)) {
            if (stopped())
                return;
            const CVokLine &s = m_unit.lines[i];
            // A shape is skipped when it is culled, filtered out or refused by its group.
            if (!lineVisible(i) || !m_admit.Shape(s))
                continue;
            if (s.MLineGrpID != 0 && !groupAllowsShape(s, g, l))
                continue;
            DrawShape(*m_painter, m_ctx, s, m_plot, m_cfg, colours, m_unit);
        }
        // Each stretch of texts is drawn while the next one's letters are painted.
        for (size_t begin = 0, c = 0; begin < texts.size(); c ^= 1) {
            if (stopped())
                return;
            // ahead[c] holds the stretch [begin, end): it is finished, the next stretch starts on
            // the other slot, and then the current stretch is drawn. With 150 texts: finish 0,
            // start 64-127 on 1, draw 0-63; finish 1, start 128-149 on 0, draw 64-127; finish 0,
            // draw 128-149.
            ahead[c].Finish();
            // No stretch starts once end has reached the last text.
            const size_t next = end < texts.size() ? paintAhead(ahead[c ^ 1], texts, end, colours) : end;
            for (size_t k = begin; k < end; ++k) {
                const CVokText &t = m_unit.texts[texts[k]];
                if (m_admit.Text(t))
                    DrawTextRecord(*m_painter, m_ctx, t, m_plot, m_cfg, colours, m_selection);
            }
            begin = end;
            end = next;
        }
        if (!m_cfg.imagesBelow)
            drawImages(pair, colours);
    }

    // Null until Run sets it.
    QPainter *m_painter = nullptr;
    const DrawContext &m_ctx;
    const CVokUnit &m_unit;
    const CPlotInfo &m_plot;
    const CVokSelection *m_selection;
    const RenderConfig &m_cfg;
    SelectedSets m_sets;
    Admission m_admit;
    // Record indices per pair; here the group buckets only tell whether a pair holds any groups.
    Buckets m_objs, m_lines, m_texts, m_images, m_groups;
    // One flag per object or shape, filled only when a visible rect is given.
    std::vector<char> m_objVisible, m_lineVisible;
    // -1 when no part is being placed.
    int m_placingGroup = -1;
};

// A size-by-size square centred on at; e.g. size 7 at (100, 50) covers x 97-103 and y 47-53.
void Mark(QPainter &p, QPoint at, int size, const QColor &colour)
{
    p.fillRect(QRect(at.x() - size / 2, at.y() - size / 2, size, size), colour);
}

} // namespace

// Builds a fresh Pass, bucketing and culling again, for a single drawing.
void DrawPass(QPainter &p, const DrawContext &ctx, const CVokUnit &unit, const CPlotInfo &plot,
              const CVokSelection *selection, const RenderConfig &cfg, DrawFilter filter, LayerSpan span)
{
    Pass(ctx, unit, plot, selection, cfg, filter).Run(p, span);
}

struct DrawPlan::Data
{
    Pass pass;
};

// Buckets and culls once; each Draw then reuses that work for its own span and painter.
DrawPlan::DrawPlan(const DrawContext &ctx, const CVokUnit &unit, const CPlotInfo &plot,
                   const CVokSelection *selection, const RenderConfig &cfg, DrawFilter filter)
    : m_data(new Data{Pass(ctx, unit, plot, selection, cfg, filter)})
{
}

DrawPlan::~DrawPlan() = default;

void DrawPlan::Draw(QPainter &p, LayerSpan span)
{
    m_data->pass.Run(p, span);
}

void DrawAll(QPainter &p, const DrawContext &ctx, const CVokUnit &unit, const CPlotInfo &plot,
             const CVokSelection *selection, const RenderConfig &cfg)
{
    DrawPass(p, ctx, unit, plot, selection, cfg, DrawFilter::All);
    // Marks only on screen, not while placing a part, and only with a selection.
    if (cfg.mode == OutputMode::Screen && !cfg.placingPart && selection)
        DrawSelectionMarks(p, ctx, unit, plot, *selection, cfg);
}

void DrawAllButSelection(QPainter &p, const DrawContext &ctx, const CVokUnit &unit, const CPlotInfo &plot,
                         const CVokSelection &selection, const RenderConfig &cfg)
{
    DrawPass(p, ctx, unit, plot, &selection, cfg, DrawFilter::ButSelection);
}

void DrawSelectionOnly(QPainter &p, const DrawContext &ctx, const CVokUnit &unit, const CPlotInfo &plot,
                       const CVokSelection &selection, const RenderConfig &cfg)
{
    DrawPass(p, ctx, unit, plot, &selection, cfg, DrawFilter::SelectionOnly);
    // Here the marks are drawn whatever the output mode.
    DrawSelectionMarks(p, ctx, unit, plot, selection, cfg);
}

void DrawSelectionMarks(QPainter &p, const DrawContext &ctx, const CVokUnit &unit, const CPlotInfo &,
                        const CVokSelection &selection, const RenderConfig &cfg)
{
    // Blue for object points, red for group corners, green for rotation handles, black for shapes,
    // texts and images.
    const int size = cfg.MarkSize();
    const QColor blue(0, 0, 255), red(255, 0, 0), green(0, 255, 0), black(0, 0, 0);
    for (int id : selection.ObjIds) {
        const int i = unit.FindObj(id);
        if (i < 0)
            continue;
        const CLineObj &o = unit.objs[i];
        // Draw-type 1 objects get no mark on their first point.
        for (size_t k = o.MObjDrawType == 1 ? 1 : 0; k < o.MObjPnt.size(); ++k)
            Mark(p, ctx.Map(o.MObjPnt[k]), size, blue);
    }
    for (int id : selection.GrpIds) {
        const int i = unit.FindGroup(id);
        if (i < 0)
            continue;
        const CVokGroup &g = unit.groups[i];
        // Corners of the group's box in map units, in the order min-min, min-max, max-max,
        // max-min.
        const QPoint corners[4] = {ctx.Map({g.MGrpminX, g.MGrpminY}), ctx.Map({g.MGrpminX, g.MGrpmaxY}),
                                   ctx.Map({g.MGrpmaxX, g.MGrpmaxY}), ctx.Map({g.MGrpmaxX, g.MGrpminY})};
        for (const QPoint &c : corners)
            Mark(p, c, size, red);
        if (cfg.stretchRotate) {
            // The handle lies the box's width, converted by unitsX, away from corner 0 at the
            // group's angle in degrees; the negated sine turns positive angles upward on a device
            // whose y grows downward. E.g. width 10 with unitsX 2 at angle 0 puts it 20 pixels
            // right of corner 0.
            const double len = std::fabs(g.MGrpmaxX - g.MGrpminX) * ctx.unitsX;
            const double k = g.MGrpKakudo * 3.1415926535 / 180.0;
            Mark(p, corners[0] + QPoint(DrawContext::TruncInt(len * std::cos(k)), DrawContext::TruncInt(-len * std::sin(k))),
                 size, green);
        }
    }
    for (int id : selection.LineIds) {
        const int i = unit.FindLine(id);
        // Grouped shapes, like grouped texts below, get no marks of their own.
        if (i < 0 || unit.lines[i].MLineGrpID != 0)
            continue;
        for (const CDbPoint &pt : unit.lines[i].MLinePnt)
            Mark(p, ctx.Map(pt), size, black);
    }
    for (int id : selection.TextIds) {
        const int i = unit.FindText(id);
        if (i < 0 || unit.texts[i].MTextGrpID != 0)
            continue;
        const CVokText &t = unit.texts[i];
        QPoint corners[4];
        TextBoxCorners(ctx, t, corners);
        for (const QPoint &c : corners)
            Mark(p, c, size, black);
        // The rotation handle goes on corner 3, and only for texts whose MTextHuchiFlg is 0.
        if (cfg.stretchRotate && t.MTextHuchiFlg == 0)
            Mark(p, corners[3], size, green);
    }
    for (int id : selection.ImageIds) {
        const int i = unit.FindImage(id);
        if (i < 0)
            continue;
        const CVokImage &img = unit.images[i];
        // Image corners are already device coordinates and are not mapped.
        for (const QPoint &c : {QPoint(img.DrawLeft, img.DrawTop), QPoint(img.DrawLeft, img.DrawBottom),
                                QPoint(img.DrawRight, img.DrawBottom), QPoint(img.DrawRight, img.DrawTop)})
            Mark(p, c, size, black);
    }
}

void DrawUnitWithoutLayers(QPainter &p, const DrawContext &ctx, const CVokUnit &unit, const CPlotInfo &plot,
                           const CVokSelection *selection, const RenderConfig &cfg)
{
    // One set of colour modes for everything, not chosen per layer, with no culling, selection
    // filter, cancellation or progress.
    const ColourModes colours{plot.PlotSirokuro != 0, cfg.whiteStaysWhite, false, plot.PlotGradation != 0};
    for (const CVokLine &s : unit.lines)
        if (s.MLineGrpID == 0 && s.MLineType >= 0 && s.MLineType <= 5)
            DrawShape(p, ctx, s, plot, cfg, colours, unit);
    // While a part is being placed, the last group, which is that part, is left out.
    const int groups = unit.groups.size() - (cfg.placingPart && !unit.groups.empty() ? 1 : 0);
    for (int gi = 0; gi < groups; ++gi)
        for (int id : unit.groups[gi].MGrpLineID) {
            // Ids without a shape are skipped; member shapes are drawn whatever their kind.
            const int li = unit.FindLine(id);
            if (li >= 0)
                DrawShape(p, ctx, unit.lines[li], plot, cfg, colours, unit);
        }
    // Free dimension lines come last among the shapes, so they lie over all the others; free
    // shapes of kinds outside 0-6 are not drawn.
    for (const CVokLine &s : unit.lines)
        if (s.MLineGrpID == 0 && s.MLineType == 6)
            DrawShape(p, ctx, s, plot, cfg, colours, unit);
    // Every text, grouped or not, in array order.
    for (const CVokText &t : unit.texts)
        DrawTextRecord(p, ctx, t, plot, cfg, colours, selection);
    if (cfg.mode == OutputMode::Screen && !cfg.placingPart && selection)
        DrawSelectionMarks(p, ctx, unit, plot, *selection, cfg);
}
