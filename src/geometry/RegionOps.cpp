/*
 * Selects everything strictly inside a two-corner range, then moves, copies, mirrors, turns or
 * deletes it in place. Each public operation starts with CollectEnclosed, which clears the
 * caller's selection and refills it from the unit, so an earlier selection is lost. Move, copy and
 * delete clear it again at the end; flip and rotate leave it holding what they changed. Shape
 * points are metres and image offsets paper millimetres, converted through metresPerMm.
 */
#include "geometry/RegionOps.h"

#include "geometry/DeviceMapping.h"
#include "geometry/EditOps.h"
#include "geometry/GeomHelpers.h"
#include "geometry/TextMetrics.h"
#include "geometry/Transforms.h"
#include "model/VokSelection.h"
#include "model/VokUnit.h"

#include <algorithm>
#include <cmath>

namespace RegionOps {

namespace {

// Corners are sorted, so a and b may be any two opposite corners. The comparisons are strict: a
// point on an edge is outside, and a range of zero width or height encloses nothing.
struct Range
{
    double xmin, ymin, xmax, ymax;
    Range(const CDbPoint &a, const CDbPoint &b)
        : xmin(std::min(a.x, b.x)), ymin(std::min(a.y, b.y)), xmax(std::max(a.x, b.x)), ymax(std::max(a.y, b.y))
    {
    }
    bool inside(double x, double y) const { return x > xmin && x < xmax && y > ymin && y < ymax; }
    bool inside(const CDbPoint &p) const { return inside(p.x, p.y); }
    // Points before from are not tested, and an empty or fully skipped list counts as inside, so
    // callers check for emptiness themselves.
    bool allInside(const std::vector<CDbPoint> &pts, size_t from = 0) const
    {
        for (size_t k = from; k < pts.size(); ++k)
            if (!inside(pts[k]))
                return false;
        return true;
    }
};

// Metres of ground per paper millimetre in the context.
double metresPerMm(const DrawContext &ctx)
{
    // For example, 4 / 0.008 gives 500 metres per millimetre. The result is 0 when unitsX is not
    // positive, and callers test for 0 before dividing by it.
    return ctx.unitsX > 0 ? ctx.pixelsPerMm / ctx.unitsX : 0.0;
}

int truncMm(double v)
{
    // Truncates towards zero (-2.7 gives -2) and clamps to ±1e9 so the int conversion cannot
    // overflow; NaN and infinities give 0.
    return std::isfinite(v) ? int(std::clamp(std::trunc(v), -1e9, 1e9)) : 0;
}

// The whole-metre offset and the paper offset of images.
struct Offset
{
    double dx, dy;
    int mmX, mmY;
};

Offset offsetOf(const CDbPoint &base, const CDbPoint &destination, const DrawContext &ctx)
{
    // The shift is first truncated to whole metres (12.7 gives 12, -3.4 gives -3). The millimetre
    // offset is derived from that truncated shift, and is 0 when there is no scale.
    const double dx = std::trunc(destination.x - base.x), dy = std::trunc(destination.y - base.y);
    const double m = metresPerMm(ctx);
    return {dx, dy, m > 0 ? truncMm(dx / m) : 0, m > 0 ? truncMm(dy / m) : 0};
}

CDbPoint turned(const CDbPoint &c, const CDbPoint &p, double angle)
{
    // Keeps p's distance from c and adds angle to its current direction from c; one 360 is taken
    // off sums of 360 or more.
    double theta = angle + Geom::LineAngle(c, p);
    if (theta >= 360.0)
        theta -= 360.0;
    const double r = std::hypot(p.x - c.x, p.y - c.y);
    const double t = theta * Geom::kPi / 180.0;
    return {c.x + r * std::cos(t), c.y - r * std::sin(t)};
}

} // namespace

void CollectEnclosed(const CVokUnit &unit, CVokSelection &sel, const CDbPoint &a, const CDbPoint &b,
                     const DrawContext &ctx)
{
    sel.Clear();
    const Range r(a, b);
    // A drawing object needs at least one point, all of them inside; for draw type 1 the first
    // point is not tested.
    for (const CLineObj &o : unit.objs)
        if (!o.MObjPnt.empty() && r.allInside(o.MObjPnt, o.MObjDrawType == 1 ? 1 : 0))
            sel.Add(sel.ObjIds, o.MObjID);
    // A group is judged by its stored box. Lines and texts are taken alone only with group number
    // 0, so group members come only with their group.
    for (const CVokGroup &g : unit.groups)
        if (r.inside(g.MGrpminX, g.MGrpminY) && r.inside(g.MGrpmaxX, g.MGrpmaxY))
            sel.Add(sel.GrpIds, g.MGrpID);
    for (const CVokLine &s : unit.lines)
        if (s.MLineGrpID == 0 && !s.MLinePnt.empty() && r.allInside(s.MLinePnt))
            sel.Add(sel.LineIds, s.MLineID);
    for (const CVokText &t : unit.texts)
        if (t.MTextGrpID == 0 && r.inside(t.MTextpntX, t.MTextpntY))
            sel.Add(sel.TextIds, t.MTextID);
    const double m = metresPerMm(ctx);
    for (const CVokImage &img : unit.images) {
        // The image box is its millimetre offset plus or minus half its size, scaled to metres;
        // all four corners must be inside.
        const double hw = img.ImageWidth / 2.0, hh = img.ImageHeight / 2.0;
        const double x0 = (img.OffsetX - hw) * m, x1 = (img.OffsetX + hw) * m;
        const double y0 = (img.OffsetY - hh) * m, y1 = (img.OffsetY + hh) * m;
        if (r.inside(x0, y0) && r.inside(x1, y1) && r.inside(x0, y1) && r.inside(x1, y0))
            sel.Add(sel.ImageIds, img.ImageID);
    }
}

void RegionMove(CVokUnit &unit, CVokSelection &sel, const CDbPoint &a, const CDbPoint &b, const CDbPoint &base,
                const CDbPoint &destination, const DrawContext &ctx)
{
    CollectEnclosed(unit, sel, a, b, ctx);
    const Offset off = offsetOf(base, destination, ctx);
    // The unit as it is serves as the state the move starts from.
    CVokUnit before;
    before.Assign(unit);
    Transforms::MoveSelection(unit, sel, off.dx, off.dy, before);
    Transforms::DragImages(unit, sel, off.mmX, off.mmY, before, false);
    sel.Clear();
}

void RegionCopy(CVokUnit &unit, CVokSelection &sel, const CDbPoint &a, const CDbPoint &b, const CDbPoint &base,
                const CDbPoint &destination, const DrawContext &ctx)
{
    CollectEnclosed(unit, sel, a, b, ctx);
    const Offset off = offsetOf(base, destination, ctx);
    // Copies from the unit into the same unit, with the move's offsets; nothing is called when the
    // range held nothing.
    if (!sel.IsEmpty())
        EditOps::CopyInto(unit, unit, &sel, off.dx, off.dy, off.mmX, off.mmY);
    sel.Clear();
}

void RegionFlip(CVokUnit &unit, CVokSelection &sel, const CDbPoint &a, const CDbPoint &b, const DrawContext &ctx)
{
    CollectEnclosed(unit, sel, a, b, ctx);
    const Range r(a, b);
    // Setting x to S - x mirrors it about the centre line: for a range from 10 to 30, S is 40 and
    // x = 12 becomes 28.
    const double S = r.xmin + r.xmax;
    const auto flipShape = [S](CVokLine &s) {
        for (CDbPoint &p : s.MLinePnt)
            p.x = S - p.x;
        // Mirroring reverses the direction around the arc, so start and end (points 1 and 2, after
        // the centre) are swapped to keep the same piece of the circle.
        if (s.MLineType == 4 && s.MLinePnt.size() >= 3)
            std::swap(s.MLinePnt[1], s.MLinePnt[2]);
    };
    const auto flipText = [&](CVokText &t) {
        // The anchor is mirrored, then moved by w (the text box width over unitsX, truncated):
        // left for escapements 0 and 900, right for 1800 and 2700. Any other escapement keeps the
        // mirrored anchor.
        t.MTextpntX = S - t.MTextpntX;
        const double w =
            ctx.unitsX > 0 ? std::trunc(TextMetrics::TextBox(t, ctx.pixelsPerMm).width() / ctx.unitsX) : 0.0;
        const int e = t.MTextFontMenu.lfEscapement;
        if (e == 0 || e == 900)
            t.MTextpntX -= w;
        else if (e == 1800 || e == 2700)
            t.MTextpntX += w;
    };
    for (int id : sel.GrpIds) {
        const int gi = unit.FindGroup(id);
        if (gi < 0)
            continue;
        CVokGroup &g = unit.groups[gi];
        // An angle of 0 stays 0 rather than becoming 360. The new left edge is the mirror of the
        // old right edge and the new right edge the mirror of the old left edge, so min stays
        // below max.
        g.MGrpKakudo = g.MGrpKakudo == 0.0 ? 0.0 : 360.0 - g.MGrpKakudo;
        const double minX = S - g.MGrpmaxX, maxX = S - g.MGrpminX;
        g.MGrpminX = minX;
        g.MGrpmaxX = maxX;
        const CVokGroup members = g;
        for (int lid : members.MGrpLineID)
            if (const int i = unit.FindLine(lid); i >= 0)
                flipShape(unit.lines[i]);
        for (int tid : members.MGrpTextID)
            if (const int i = unit.FindText(tid); i >= 0)
                flipText(unit.texts[i]);
    }
    for (int id : sel.LineIds)
        if (const int i = unit.FindLine(id); i >= 0)
            flipShape(unit.lines[i]);
    for (int id : sel.TextIds)
        if (const int i = unit.FindText(id); i >= 0)
            flipText(unit.texts[i]);
    for (int id : sel.ObjIds)
        if (const int i = unit.FindObj(id); i >= 0) {
            CLineObj &o = unit.objs[i];
            for (CDbPoint &p : o.MObjPnt)
                p.x = S - p.x;
            if (o.MObjDrawType == 1 && o.MObjPnt.size() >= 3)
                std::swap(o.MObjPnt[1], o.MObjPnt[2]);
        }
    const double m = metresPerMm(ctx);
    for (int id : sel.ImageIds)
        if (const int i = unit.FindImage(id); i >= 0 && m > 0)
            unit.images[i].OffsetX = truncMm(S / m) - unit.images[i].OffsetX;
}

void RegionRotate(CVokUnit &unit, CVokSelection &sel, const CDbPoint &a, const CDbPoint &b, double angle,
                  const DrawContext &ctx)
{
    CollectEnclosed(unit, sel, a, b, ctx);
    const CDbPoint c{(a.x + b.x) / 2, (a.y + b.y) / 2};
    for (int id : sel.GrpIds) {
        const int gi = unit.FindGroup(id);
        if (gi < 0)
            continue;
        // Groups are moved, not turned. The mean of their line points and text anchors is turned
        // about c, and members and box are shifted by how far that mean moved; a group with no
        // members found is left alone.
        const CVokGroup g = std::as_const(unit.groups)[gi];
        double sx = 0, sy = 0;
        int n = 0;
        for (int lid : g.MGrpLineID)
            if (const int i = unit.FindLine(lid); i >= 0)
                for (const CDbPoint &p : std::as_const(unit.lines)[i].MLinePnt)
                    sx += p.x, sy += p.y, ++n;
        for (int tid : g.MGrpTextID)
            if (const int i = unit.FindText(tid); i >= 0)
                sx += std::as_const(unit.texts)[i].MTextpntX, sy += std::as_const(unit.texts)[i].MTextpntY, ++n;
        if (n == 0)
            continue;
        const CDbPoint G{sx / n, sy / n};
        const CDbPoint to = turned(c, G, angle);
        const double dx = to.x - G.x, dy = to.y - G.y;
        Transforms::OffsetGroupMembers(unit, id, dx, dy);
        CVokGroup &moved = unit.groups[gi];
        moved.MGrpminX += dx, moved.MGrpmaxX += dx, moved.MGrpminY += dy, moved.MGrpmaxY += dy;
    }
    for (int id : sel.LineIds)
        if (const int i = unit.FindLine(id); i >= 0)
            for (CDbPoint &p : unit.lines[i].MLinePnt)
                p = turned(c, p, angle);
    for (int id : sel.TextIds)
        if (const int i = unit.FindText(id); i >= 0) {
            CVokText &t = unit.texts[i];
            const CDbPoint p = turned(c, {t.MTextpntX, t.MTextpntY}, angle);
            t.MTextpntX = p.x;
            t.MTextpntY = p.y;
        }
    for (int id : sel.ObjIds)
        if (const int i = unit.FindObj(id); i >= 0)
            for (CDbPoint &p : unit.objs[i].MObjPnt)
                p = turned(c, p, angle);
    const double m = metresPerMm(ctx);
    for (int id : sel.ImageIds) {
        const int i = unit.FindImage(id);
        if (i < 0 || !(ctx.pixelsPerMm > 0))
            continue;
        CVokImage &img = unit.images[i];
        // The offset is turned in metres, mapped to device pixels by the context, then made
        // millimetres again relative to the context's centre.
        const QPoint device = ctx.Map(turned(c, {img.OffsetX * m, img.OffsetY * m}, angle));
        img.OffsetX = truncMm((device.x() - ctx.centreX) / ctx.pixelsPerMm);
        img.OffsetY = truncMm((device.y() - ctx.centreY) / ctx.pixelsPerMm);
    }
}

std::vector<CVokImage> RegionDelete(CVokUnit &unit, CVokSelection &sel, const CDbPoint &a, const CDbPoint &b,
                                    const DrawContext &ctx)
{
    CollectEnclosed(unit, sel, a, b, ctx);
    return EditOps::DeleteSelection(unit, sel);
}

bool ParseRegionAngle(const QString &text, int &degrees)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < -359 || v > 359)
        return false;
    // A negative angle is made positive (-90 gives 270); 360 and above are refused. degrees is
    // untouched whenever false is returned.
    degrees = v < 0 ? v + 360 : v;
    return true;
}

} // namespace RegionOps
