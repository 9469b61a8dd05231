/*
 * Decides what a click on the drawing refers to. SelectAtPoint asks a Picker for groups, shapes,
 * texts, line objects and images in that order, and stops at the first kind that yields a hit.
 * HitTestSelection first looks for a handle of a single selected item, then checks whether the
 * click lies on anything already selected. The rectangle and layer functions select in bulk. Tests
 * run in device pixels after DrawContext maps drawing coordinates, and distance tests narrow a
 * shared best value. With next set, items up to the previously selected one are passed over, so
 * repeated clicks step through overlapping items.
 */
#include "geometry/HitTest.h"

#include "geometry/GeomHelpers.h"
#include "geometry/TextMetrics.h"
#include "model/PlotInfo.h"
#include "model/VokSelection.h"
#include "model/VokUnit.h"

#include <QPolygon>

#include <cmath>
#include <cstdlib>
#include <optional>

namespace HitTest {

namespace {

using Geom::IsNear;
using Geom::SegmentHit;

CDbPoint toD(QPoint p)
{
    return {double(p.x()), double(p.y())};
}

// The pixel distance is truncated towards zero, so 4.9 counts as 4.
int truncDist(QPoint a, QPoint b)
{
    return int(std::trunc(std::hypot(double(a.x() - b.x()), double(a.y() - b.y()))));
}

// Inclusive near test (group and image boxes).
bool nearInclusive(QPoint a, QPoint b, int tol)
{
    // Both axis differences must be at most tol, which makes the accepted area a square including
    // its border.
    return std::abs(a.x() - b.x()) <= tol && std::abs(a.y() - b.y()) <= tol;
}

// Both layer numbers must equal the plot's edit pair.
bool onEditLayer(const CPlotInfo &plot, int l1, int l2)
{
    return l1 == plot.Layers.Layer_Edit1 && l2 == plot.Layers.Layer_Edit2;
}

// Device radius: from the centre to the point one radius to its right.
int deviceRadius(const DrawContext &ctx, const CDbPoint &c, double r)
{
    // Measured along x only. If MapX maps 1 m to 10 px, r = 2.5 gives 25.
    return ctx.MapX(c.x + r) - ctx.MapX(c.x);
}

// Whether direction s (degrees) lies on the arc from a to b counterclockwise.
bool angleOnArc(double s, double a, double b)
{
    // When a > b the arc wraps through 0: a = 300, b = 30 accepts 350 and 10 but not 100.
    return a < b ? (a <= s && s <= b) : (s >= a || s <= b);
}

// Rim test of a circle about centre: the distance from the rim if it is
// below best.
bool rimHit(const DrawContext &ctx, const CDbPoint &centre, double radius, QPoint click, int &best)
{
    // diff is how far the click lies from the rim. A 25 px radius with the click 22 px from the
    // centre gives 3, which is a hit while best is above 3.
    const QPoint c = ctx.Map(centre);
    const int diff = std::abs(deviceRadius(ctx, centre, radius) - truncDist(click, c));
    if (diff < best) {
        best = diff;
        return true;
    }
    return false;
}

// Arc test (also the rotary form of linear objects): near one of its three
// points, or on the rim between the radials of points 1 and 2.
bool arcHit(const DrawContext &ctx, const std::vector<CDbPoint> &pts, double radius, QPoint click, int &best,
            bool testCentre)
{
    bool hit = false;
    // pts[0] is the centre and is tested only when testCentre is set; pts[1] and pts[2] are always
    // tested.
    for (size_t k = testCentre ? 0 : 1; k < 3; ++k) {
        int d = 0;
        // IsNear uses the current best as its tolerance, and a point must come strictly closer to
        // become the new best.
        if (IsNear(click, ctx.Map(pts[k]), best, &d) && d < best) {
            best = d;
            hit = true;
        }
    }
    const QPoint c = ctx.Map(pts[0]);
    const double s = Geom::LineAngle(toD(c), toD(click));
    const double a = Geom::LineAngle(toD(c), toD(ctx.Map(pts[1])));
    const double b = Geom::LineAngle(toD(c), toD(ctx.Map(pts[2])));
    // The rim counts only when the click's direction from the centre lies between the directions
    // to pts[1] and pts[2], going counter-clockwise.
    if (angleOnArc(s, a, b) && rimHit(ctx, pts[0], radius, click, best))
        hit = true;
    return hit;
}

// Polyline segments (closed adds the closing side) against the best distance.
bool segmentsHit(const DrawContext &ctx, const std::vector<CDbPoint> &pts, size_t count, bool closed, QPoint click,
                 int &best, bool stopAtFirstBest = false)
{
    bool hit = false;
    int index = -1;
    // count caps the points used; fewer than two give no segment.
    const size_t n = std::min(count, pts.size());
    if (n < 2)
        return false;
    QPoint prev = ctx.Map(pts[0]);
    // When closed, the loop runs one step further and pts[n % n] wraps to pts[0]. Four points give
    // segments 0–1, 1–2, 2–3 and 3–0.
    for (size_t k = 1; k < n + (closed ? 1 : 0); ++k) {
        const QPoint cur = ctx.Map(pts[k % n]);
        if (SegmentHit(index, int(k), prev, cur, best, click)) {
            hit = true;
            // With stopAtFirstBest set, the first segment SegmentHit accepts ends the search.
            if (stopAtFirstBest)
                return true;
        }
        prev = cur;
    }
    return hit;
}

QPolygon textPolygon(const CVokText &t, const DrawContext &ctx)
{
    QPoint c[4];
    // The corners come from TextMetrics at the mapped anchor point and the current pixels per
    // millimetre.
    TextMetrics::TextCorners(t, ctx.Map({t.MTextpntX, t.MTextpntY}), ctx.pixelsPerMm, c);
    return QPolygon({c[0], c[1], c[2], c[3]});
}

QRect imageBox(const CVokImage &img)
{
    // The draw fields are already device coordinates; normalising makes the box valid whichever
    // pair is larger.
    return QRect(QPoint(img.DrawLeft, img.DrawTop), QPoint(img.DrawRight, img.DrawBottom)).normalized();
}

bool imageDrawn(const CVokImage &img)
{
    // An image counts as undrawn only when both its draw width and its draw height are zero.
    return img.DrawRight != img.DrawLeft || img.DrawBottom != img.DrawTop;
}

// The single selected object before a click, by kind.
struct Previous
{
    // 0 means no item of that kind, and -1 means an unknown type.
    int grp = 0, line = 0, text = 0, image = 0, obj = 0;
    int lineType = -1, objType = -1;
};

Previous previousOf(const CVokUnit &unit, const CVokSelection &sel)
{
    Previous p;
    // Only a selection of exactly one item is remembered; otherwise every field stays at 0 or -1.
    if (sel.Count != 1)
        return p;
    if (!sel.GrpIds.empty())
        p.grp = sel.GrpIds.front();
    if (!sel.LineIds.empty()) {
        p.line = sel.LineIds.front();
        const int i = unit.FindLine(p.line);
        // A line id that is no longer in the unit gives type -1.
        p.lineType = i >= 0 ? unit.lines[i].MLineType : -1;
    }
    if (!sel.TextIds.empty())
        p.text = sel.TextIds.front();
    if (!sel.ImageIds.empty())
        p.image = sel.ImageIds.front();
    if (!sel.ObjIds.empty()) {
        p.obj = sel.ObjIds.front();
        const int i = unit.FindObj(p.obj);
        p.objType = i >= 0 ? unit.objs[i].MObjType : -1;
    }
    return p;
}

// The pixel half-width at which a band is drawn.
int bandTolerance(const CLineObj &o, const CPlotInfo &plot, const DrawContext &ctx, bool widthsOnPaper)
{
    // A scale of 0 or below counts as 10. Unless widths are on paper, the half-width is scaled by
    // 10/scale, so scale 20 halves it.
    const double scale = plot.PlotScale > 0 ? plot.PlotScale : 10;
    const double w = plot.Presets.HalfWidthMm(o.MObjWide) * ctx.pixelsPerMm * (widthsOnPaper ? 1.0 : 10.0 / scale);
    return DrawContext::TruncInt(w);
}

// Holds one click's context. Each public method tries one kind of item and adds at most one id to
// sel, returning whether it did.
class Picker
{
public:
    Picker(const CVokUnit &unit, const CPlotInfo &plot, const DrawContext &ctx, QPoint click, bool next,
           const Previous &prev, const Tolerances &tol)
        : m_unit(unit), m_plot(plot), m_ctx(ctx), m_click(click), m_next(next), m_prev(prev), m_tol(tol)
    {
    }

    bool Groups(CVokSelection &sel) const
    {
        for (const CVokGroup &g : m_unit.groups) {
            // With next set, groups whose ids are at or below the previous group are passed over.
            if (!onEditLayer(m_plot, g.MGrpLayer1, g.MGrpLayer2) || (m_next && g.MGrpID <= m_prev.grp))
                continue;
            const QPoint corners[4] = {m_ctx.Map({g.MGrpminX, g.MGrpminY}), m_ctx.Map({g.MGrpminX, g.MGrpmaxY}),
                                       m_ctx.Map({g.MGrpmaxX, g.MGrpmaxY}), m_ctx.Map({g.MGrpmaxX, g.MGrpminY})};
            for (const QPoint &c : corners)
                if (nearInclusive(c, m_click, m_tol.pick)) {
                    sel.Add(sel.GrpIds, g.MGrpID);
                    return true;
                }
        }
        return false;
    }

    bool Shapes(CVokSelection &sel) const
    {
        // Types are tried in this fixed order, and the first type with any hit wins, even if a
        // shape of a later type lies closer.
        for (const int type : {0, 5, 1, 2, 3, 4, 6}) {
            // best restarts at the pick tolerance for each type, so within one type the last shape
            // that shapeHit accepts is kept as the winner.
            int best = m_tol.pick;
            const CVokLine *winner = nullptr;
            for (const CVokLine &s : m_unit.lines) {
                if (s.MLineType != type || !onEditLayer(m_plot, s.MLineLayer1, s.MLineLayer2) || !eligible(s))
                    continue;
                if (shapeHit(s, best))
                    winner = &s;
            }
            if (winner) {
                // Clicking a grouped shape selects its group instead.
                if (winner->MLineGrpID != 0)
                    sel.Add(sel.GrpIds, winner->MLineGrpID);
                else
                    sel.Add(sel.LineIds, winner->MLineID);
                return true;
            }
        }
        return false;
    }

    bool Texts(CVokSelection &sel) const
    {
        for (const CVokText &t : m_unit.texts) {
            if (!onEditLayer(m_plot, t.MTextLayer1, t.MTextLayer2))
                continue;
            // Grouped texts are compared with the previous group id, and ungrouped ones with the
            // previous text id.
            if (m_next && (t.MTextGrpID ? t.MTextGrpID <= m_prev.grp : t.MTextID <= m_prev.text))
                continue;
            if (!textPolygon(t, m_ctx).containsPoint(m_click, Qt::WindingFill))
                continue;
            if (t.MTextGrpID != 0)
                sel.Add(sel.GrpIds, t.MTextGrpID);
            else
                sel.Add(sel.TextIds, t.MTextID);
            return true;
        }
        return false;
    }

    bool Objs(CVokSelection &sel, bool widthsOnPaper) const
    {
        const CLineObj *winner = nullptr;
        int best = 0;
        for (const CLineObj &o : m_unit.objs) {
            // Only draw types 0 to 4 can be picked.
            if (!onEditLayer(m_plot, o.MObjLayer1, o.MObjLayer2) || o.MObjDrawType < 0 || o.MObjDrawType > 4)
                continue;
            // next passes over objects only when they have the same type as the previous object.
            if (m_next && o.MObjType == m_prev.objType && o.MObjID <= m_prev.obj)
                continue;
            // Before any hit, the bound is the larger of the pick tolerance and the band's
            // half-width, so a wide band can be hit across its drawn width. After a hit, later
            // objects must come closer than the winner.
            int bound = winner ? best : std::max(m_tol.pick, bandTolerance(o, m_plot, m_ctx, widthsOnPaper));
            bool hit = false;
            // Draw type 1 is tested as an arc of radius MObjParam[0] without its centre; every
            // other type is tested as an open polyline that stops at its first accepted segment.
            if (o.MObjDrawType == 1) {
                if (o.MObjPnt.size() >= 3 && !o.MObjParam.empty())
                    hit = arcHit(m_ctx, o.MObjPnt, o.MObjParam[0], m_click, bound, false);
            } else {
                hit = segmentsHit(m_ctx, o.MObjPnt, o.MObjPnt.size(), false, m_click, bound, true);
            }
            if (hit) {
                winner = &o;
                best = bound;
            }
        }
        if (!winner)
            return false;
        sel.Add(sel.ObjIds, winner->MObjID);
        return true;
    }

    bool Images(CVokSelection &sel) const
    {
        for (const CVokImage &img : m_unit.images) {
            if (!onEditLayer(m_plot, img.IMGLayer1, img.IMGLayer2) || !imageDrawn(img))
                continue;
            if (m_next && img.ImageID <= m_prev.image)
                continue;
            // The image box is grown by the pick tolerance on every side.
            const QRect box = imageBox(img).adjusted(-m_tol.pick, -m_tol.pick, m_tol.pick, m_tol.pick);
            if (box.contains(m_click)) {
                sel.Add(sel.ImageIds, img.ImageID);
                return true;
            }
        }
        return false;
    }

private:
    bool eligible(const CVokLine &s) const
    {
        // Without next, every shape is eligible.
        if (!m_next)
            return true;
        if (s.MLineGrpID != 0)
            return s.MLineGrpID > m_prev.grp;
        // An ungrouped shape qualifies if its type differs from the previous line's type or its id
        // is higher.
        return s.MLineType != m_prev.lineType || s.MLineID > m_prev.line;
    }

    bool pointsNear(const std::vector<CDbPoint> &pts, size_t count, int &best) const
    {
        bool hit = false;
        for (size_t k = 0; k < std::min(count, pts.size()); ++k) {
            int d = 0;
            // A point must lie within the pick tolerance and also beat best.
            if (IsNear(m_click, m_ctx.Map(pts[k]), m_tol.pick, &d) && d < best) {
                best = d;
                hit = true;
            }
        }
        return hit;
    }

    bool shapeHit(const CVokLine &s, int &best) const
    {
        const auto &pts = s.MLinePnt;
        switch (s.MLineType) {
        // Type 0 uses only its first two points, and type 5 uses all points as an open chain.
        case 0: return segmentsHit(m_ctx, pts, 2, false, m_click, best);
        case 5: return segmentsHit(m_ctx, pts, pts.size(), false, m_click, best);
        // Type 1 uses its first four points as a closed loop, and type 2 uses all its points as a
        // closed loop.
        case 1: return pts.size() >= 4 && segmentsHit(m_ctx, pts, 4, true, m_click, best);
        case 2: return pts.size() >= 2 && segmentsHit(m_ctx, pts, pts.size(), true, m_click, best);
        case 3: {
            if (pts.empty() || s.MLineParam.empty())
                return false;
            bool hit = pointsNear(pts, 1, best);
            // rimHit comes first in the expression, so it always runs, and best can narrow further
            // after the centre point has matched.
            return rimHit(m_ctx, pts[0], s.MLineParam[0], m_click, best) || hit;
        }
        case 4:
            // Type 4 is an arc test that includes its centre, and type 6 matches only near its
            // first three points.
            return pts.size() >= 3 && !s.MLineParam.empty() && arcHit(m_ctx, pts, s.MLineParam[0], m_click, best, true);
        case 6: return pts.size() >= 3 && pointsNear(pts, 3, best);
        default: return false;
        }
    }

    const CVokUnit &m_unit;
    const CPlotInfo &m_plot;
    const DrawContext &m_ctx;
    QPoint m_click;
    bool m_next;
    Previous m_prev;
    Tolerances m_tol;
};

// Handle of a vertex list: the last vertex near the click.
std::optional<int> lastNearVertex(const DrawContext &ctx, const std::vector<CDbPoint> &pts, QPoint click, int tol,
                                  size_t from = 0)
{
    // The last match wins, so among overlapping vertices the highest index is taken.
    std::optional<int> found;
    for (size_t k = from; k < pts.size(); ++k)
        if (IsNear(click, ctx.Map(pts[k]), tol))
            found = int(k);
    return found;
}

// Only the first non-empty id list, in the order object, group, line, text, image, is examined. A
// hit sets DragMode and DragIndex. missing is set when the selected id is no longer in the unit.
bool grabHandle(CVokUnit &unit, CVokSelection &sel, QPoint click, const DrawContext &ctx, int tol, bool &missing)
{
    auto grab = [&](int mode, int index) {
        sel.DragMode = mode;
        sel.DragIndex = index;
        return true;
    };
    missing = false;
    if (!sel.ObjIds.empty()) {
        const int i = unit.FindObj(sel.ObjIds.front());
        // Sets missing and returns false.
        if (i < 0)
            return !(missing = true);
        if (auto v = lastNearVertex(ctx, unit.objs[i].MObjPnt, click, tol))
            return grab(5, *v);
        return false;
    }
    if (!sel.GrpIds.empty()) {
        const int i = unit.FindGroup(sel.GrpIds.front());
        if (i < 0)
            return !(missing = true);
        const CVokGroup &g = unit.groups[i];
        const QPoint first = ctx.Map({g.MGrpminX, g.MGrpminY});
        // The rotation handle lies one group width (in device units) from the min corner, in the
        // direction MGrpKakudo. The sine is negated because y grows downwards.
        const double len = std::fabs(g.MGrpmaxX - g.MGrpminX) * ctx.unitsX;
        const double k = g.MGrpKakudo * Geom::kPi / 180.0;
        const QPoint handle(first.x() + DrawContext::TruncInt(std::cos(k) * len),
                            first.y() + DrawContext::TruncInt(-std::sin(k) * len));
        // The rotation handle is tested before the corners, so it wins where they overlap.
        if (IsNear(click, handle, tol))
            return grab(9, 1);
        const QPoint corners[4] = {first, ctx.Map({g.MGrpminX, g.MGrpmaxY}), ctx.Map({g.MGrpmaxX, g.MGrpmaxY}),
                                   ctx.Map({g.MGrpmaxX, g.MGrpminY})};
        for (int c = 0; c < 4; ++c)
            if (IsNear(click, corners[c], tol))
                return grab(1, c + 1);
        return false;
    }
    if (!sel.LineIds.empty()) {
        const int i = unit.FindLine(sel.LineIds.front());
        if (i < 0)
            return !(missing = true);
        CVokLine &s = unit.lines[i];
        // Lines of type 6 offer no handle.
        if (s.MLineType == 6)
            return false;
        if (s.MLineType == 3) {
            if (s.MLinePnt.empty() || s.MLineParam.empty())
                return false;
            const QPoint c = ctx.Map(s.MLinePnt[0]);
            const double r = deviceRadius(ctx, s.MLinePnt[0], s.MLineParam[0]);
            const double dx = click.x() - c.x();
            const double dy = click.y() - c.y();
            // A click outside the circle's horizontal span cannot be on the rim.
            if (r * r - dx * dx < 0)
                return false;
            const double rim = std::sqrt(r * r - dx * dx);
            // A click grabs the rim when its vertical offset is within tol of the rim height at
            // its horizontal offset. With r = 10 and dx = 6 the rim is at ±8.
            if (std::fabs(dy - rim) <= tol || std::fabs(dy + rim) <= tol) {
                // This changes the unit: the click point, mapped back to drawing coordinates,
                // becomes the second point, and is appended if only the centre exists.
                const CDbPoint at = ctx.Unmap(QPointF(click));
                if (s.MLinePnt.size() < 2)
                    s.MLinePnt.push_back(at);
                else
                    s.MLinePnt[1] = at;
                return grab(4, 1);
            }
            return false;
        }
        if (auto v = lastNearVertex(ctx, s.MLinePnt, click, tol))
            return grab(4, *v);
        return false;
    }
    if (!sel.TextIds.empty()) {
        const int i = unit.FindText(sel.TextIds.front());
        if (i < 0)
            return !(missing = true);
        const CVokText &t = unit.texts[i];
        QPoint c[4];
        TextMetrics::TextCorners(t, ctx.Map({t.MTextpntX, t.MTextpntY}), ctx.pixelsPerMm, c);
        // When MTextHuchiFlg is 0, corner 3 gives mode 7; this is checked before the corner loop
        // could give mode 6 for the same corner.
        if (t.MTextHuchiFlg == 0 && IsNear(click, c[3], tol))
            return grab(7, 1);
        for (int k = 0; k < 4; ++k)
            if (IsNear(click, c[k], tol))
                return grab(6, k + 1);
        return false;
    }
    if (!sel.ImageIds.empty()) {
        const int i = unit.FindImage(sel.ImageIds.front());
        if (i < 0)
            return !(missing = true);
        const CVokImage &img = unit.images[i];
        // The image corners are already device coordinates, so they are not mapped.
        const QPoint corners[4] = {{img.DrawLeft, img.DrawTop}, {img.DrawLeft, img.DrawBottom},
                                   {img.DrawRight, img.DrawBottom}, {img.DrawRight, img.DrawTop}};
        for (int k = 0; k < 4; ++k)
            if (IsNear(click, corners[k], tol))
                return grab(2, k + 1);
        return false;
    }
    return false;
}

// Whether the click lies on a shape, for the grip test of selected objects.
bool shapeUnderGrip(const CVokLine &s, const DrawContext &ctx, QPoint click, int grip)
{
    // Types 0, 1 and 2 are tested by their segments. Every other type, including 5, matches only
    // when the click is near one of its points.
    int best = grip;
    switch (s.MLineType) {
    case 0: return segmentsHit(ctx, s.MLinePnt, 2, false, click, best);
    case 1: return s.MLinePnt.size() >= 4 && segmentsHit(ctx, s.MLinePnt, 4, true, click, best);
    case 2: return segmentsHit(ctx, s.MLinePnt, s.MLinePnt.size(), true, click, best);
    default:
        for (const CDbPoint &p : s.MLinePnt)
            if (IsNear(click, ctx.Map(p), grip))
                return true;
        return false;
    }
}

bool objUnderGrip(const CLineObj &o, const DrawContext &ctx, QPoint click, int grip)
{
    // Uses the same tests as Picker::Objs, but with the grip tolerance and without any band width.
    int best = grip;
    if (o.MObjDrawType == 1)
        return o.MObjPnt.size() >= 3 && !o.MObjParam.empty() &&
               arcHit(ctx, o.MObjPnt, o.MObjParam[0], click, best, false);
    return segmentsHit(ctx, o.MObjPnt, o.MObjPnt.size(), false, click, best, true);
}

} // namespace

bool SelectAtPoint(const CVokUnit &unit, CVokSelection &sel, const CPlotInfo &plot, const CDbPoint &click,
                   const DrawContext &ctx, int keyFlags, bool next, const Tolerances &tol)
{
    // The previous item is read before the selection may be cleared, because clearing would lose
    // it.
    const Previous prev = previousOf(unit, sel);
    // Only exactly left plus control counts as additive; the selection is kept only for an
    // additive click without next.
    const bool additive = keyFlags == (kLeft | kControl);
    if (!(additive && !next))
        sel.Clear();
    const Picker picker(unit, plot, ctx, ctx.Map(click), next, prev, tol);
    // Short-circuit evaluation stops at the first kind that adds an id.
    return picker.Groups(sel) || picker.Shapes(sel) || picker.Texts(sel) || picker.Objs(sel, tol.widthsOnPaper) ||
           picker.Images(sel);
}

int LineObjAt(const CVokUnit &unit, const CPlotInfo &plot, const CDbPoint &click, const DrawContext &ctx,
              const Tolerances &tol)
{
    // A scratch selection is used, with next off and band widths not on paper. The result is an
    // index into objs, or -1.
    CVokSelection found;
    const Picker picker(unit, plot, ctx, ctx.Map(click), false, Previous{}, tol);
    if (!picker.Objs(found, false) || found.ObjIds.empty())
        return -1;
    return unit.FindObj(found.ObjIds.front());
}

bool HitTestSelection(CVokUnit &unit, CVokSelection &sel, const CDbPoint &clickPt, const DrawContext &ctx,
                      int keyFlags, const Tolerances &tol)
{
    const QPoint click = ctx.Map(clickPt);
    // Handles are sought only for a single selection. A selected item that is no longer in the
    // unit returns false at once and leaves the drag fields as they were.
    if (sel.Count == 1) {
        bool missing = false;
        if (grabHandle(unit, sel, click, ctx, tol.pick, missing))
            return true;
        if (missing)
            return false;
    }
    sel.DragMode = sel.DragIndex = 0;
    const bool additive = keyFlags == (kLeft | kControl);
    // An additive click on a selected item deselects it, yet still reports a hit.
    auto found = [&](std::vector<int> &ids, int id) {
        if (additive)
            sel.Remove(ids, id);
        return true;
    };
    // The loop runs over a copy because found may remove ids from the list being walked.
    for (int id : std::vector<int>(sel.ObjIds)) {
        const int i = unit.FindObj(id);
        if (i >= 0 && objUnderGrip(unit.objs[i], ctx, click, tol.grip))
            return found(sel.ObjIds, id);
    }
    for (int id : std::vector<int>(sel.GrpIds)) {
        const int i = unit.FindGroup(id);
        if (i < 0)
            continue;
        const CVokGroup &g = unit.groups[i];
        // A group is hit through any member shape or text.
        for (int lid : g.MGrpLineID) {
            const int li = unit.FindLine(lid);
            if (li >= 0 && shapeUnderGrip(unit.lines[li], ctx, click, tol.grip))
                return found(sel.GrpIds, id);
        }
        for (int tid : g.MGrpTextID) {
            const int ti = unit.FindText(tid);
            if (ti >= 0 && textPolygon(unit.texts[ti], ctx).containsPoint(click, Qt::WindingFill))
                return found(sel.GrpIds, id);
        }
    }
    for (int id : std::vector<int>(sel.LineIds)) {
        const int i = unit.FindLine(id);
        if (i >= 0 && shapeUnderGrip(unit.lines[i], ctx, click, tol.grip))
            return found(sel.LineIds, id);
    }
    for (int id : std::vector<int>(sel.TextIds)) {
        const int i = unit.FindText(id);
        if (i >= 0 && textPolygon(unit.texts[i], ctx).containsPoint(click, Qt::WindingFill))
            return found(sel.TextIds, id);
    }
    for (int id : std::vector<int>(sel.ImageIds)) {
        const int i = unit.FindImage(id);
        if (i >= 0 && imageDrawn(unit.images[i]) && imageBox(unit.images[i]).contains(click))
            return found(sel.ImageIds, id);
    }
    return false;
}

void SelectInRect(const CVokUnit &unit, CVokSelection &sel, const CPlotInfo &plot, const CDbPoint &a,
                  const CDbPoint &b)
{
    // The rectangle is exclusive: a point on its border is not inside.
    sel.Clear();
    const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    auto inside = [&](const CDbPoint &p) { return x0 < p.x && p.x < x1 && y0 < p.y && p.y < y1; };
    // An empty list, or one with no points from `from` on, never counts as inside.
    auto allInside = [&](const std::vector<CDbPoint> &pts, size_t from) {
        if (pts.size() <= from)
            return false;
        for (size_t k = from; k < pts.size(); ++k)
            if (!inside(pts[k]))
                return false;
        return true;
    };
    // Objects of draw type 1 skip their first point, which is the centre, so only points 1 onward
    // must lie inside.
    for (const CLineObj &o : unit.objs)
        if (allInside(o.MObjPnt, o.MObjDrawType == 1 ? 1 : 0))
            sel.Add(sel.ObjIds, o.MObjID);
    for (const CVokGroup &g : unit.groups)
        if (inside({g.MGrpminX, g.MGrpminY}) && inside({g.MGrpmaxX, g.MGrpmaxY}))
            sel.Add(sel.GrpIds, g.MGrpID);
    // Grouped shapes and texts are taken only through their group's box.
    for (const CVokLine &s : unit.lines)
        if (s.MLineGrpID == 0 && allInside(s.MLinePnt, 0))
            sel.Add(sel.LineIds, s.MLineID);
    for (const CVokText &t : unit.texts)
        if (t.MTextGrpID == 0 && inside({t.MTextpntX, t.MTextpntY}))
            sel.Add(sel.TextIds, t.MTextID);
    const double scale = plot.PlotScale;
    for (const CVokImage &img : unit.images) {
        // The image extent comes from its offset and size scaled by PlotScale, and both corners
        // must lie inside.
        const double l = (img.OffsetX - img.ImageWidth / 2.0) * scale, r = (img.OffsetX + img.ImageWidth / 2.0) * scale;
        const double t = (img.OffsetY - img.ImageHeight / 2.0) * scale, bt = (img.OffsetY + img.ImageHeight / 2.0) * scale;
        if (inside({l, t}) && inside({r, bt}))
            sel.Add(sel.ImageIds, img.ImageID);
    }
    // Whatever is off the edit layer is then dropped again.
    KeepEditLayerOnly(unit, sel, plot);
}

void SelectAllOnLayer(const CVokUnit &unit, CVokSelection &sel, int layer1, int layer2)
{
    // There is no edit-layer check here; the given layer pair decides. Grouped lines and texts are
    // left to their groups.
    sel.Clear();
    for (const CVokGroup &g : unit.groups)
        if (g.MGrpLayer1 == layer1 && g.MGrpLayer2 == layer2)
            sel.Add(sel.GrpIds, g.MGrpID);
    for (const CVokLine &s : unit.lines)
        if (s.MLineGrpID == 0 && s.MLineLayer1 == layer1 && s.MLineLayer2 == layer2)
            sel.Add(sel.LineIds, s.MLineID);
    for (const CVokText &t : unit.texts)
        if (t.MTextGrpID == 0 && t.MTextLayer1 == layer1 && t.MTextLayer2 == layer2)
            sel.Add(sel.TextIds, t.MTextID);
    for (const CLineObj &o : unit.objs)
        if (o.MObjLayer1 == layer1 && o.MObjLayer2 == layer2)
            sel.Add(sel.ObjIds, o.MObjID);
    for (const CVokImage &img : unit.images)
        if (img.IMGLayer1 == layer1 && img.IMGLayer2 == layer2)
            sel.Add(sel.ImageIds, img.ImageID);
}

void KeepEditLayerOnly(const CVokUnit &unit, CVokSelection &sel, const CPlotInfo &plot)
{
    // Ids that are no longer found are kept. Each id that is removed lowers Count by one, never
    // below 0.
    auto keep = [&](std::vector<int> &ids, auto find, auto layerOf) {
        std::erase_if(ids, [&](int id) {
            const int i = find(id);
            if (i < 0)
                return false;
            const auto [l1, l2] = layerOf(i);
            if (onEditLayer(plot, l1, l2))
                return false;
            sel.Count = std::max(0, sel.Count - 1);
            return true;
        });
    };
    keep(sel.ObjIds, [&](int id) { return unit.FindObj(id); },
         [&](int i) { return std::pair(unit.objs[i].MObjLayer1, unit.objs[i].MObjLayer2); });
    keep(sel.GrpIds, [&](int id) { return unit.FindGroup(id); },
         [&](int i) { return std::pair(unit.groups[i].MGrpLayer1, unit.groups[i].MGrpLayer2); });
    keep(sel.LineIds, [&](int id) { return unit.FindLine(id); },
         [&](int i) { return std::pair(unit.lines[i].MLineLayer1, unit.lines[i].MLineLayer2); });
    keep(sel.TextIds, [&](int id) { return unit.FindText(id); },
         [&](int i) { return std::pair(unit.texts[i].MTextLayer1, unit.texts[i].MTextLayer2); });
    keep(sel.ImageIds, [&](int id) { return unit.FindImage(id); },
         [&](int i) { return std::pair(unit.images[i].IMGLayer1, unit.images[i].IMGLayer2); });
}

} // namespace HitTest
