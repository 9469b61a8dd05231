/*
 * Moves, resizes, rotates and mirrors the shapes, line objects, texts, images and groups of a unit
 * during drags and group commands. Most drag functions first copy the affected records back from a
 * snapshot and then apply the whole offset, so each mouse move is computed from the same starting
 * state instead of adding up. DragSelection sends a stretch drag on a single object to the handle
 * function for sel.DragMode, and every other drag to MoveSelection. A group reaches its members
 * through MGrpLineID and MGrpTextID, skipping IDs that are not found, and its MGrpmin/max box is
 * stored and must be offset or recomputed whenever members move. Rotations turn members about the
 * origin and then shift them so the box's min corner lands where it belongs.
 */
#include "geometry/Transforms.h"

#include "geometry/DeviceMapping.h"
#include "geometry/GeomHelpers.h"
#include "geometry/TextMetrics.h"
#include "model/VokSelection.h"
#include "model/VokUnit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Transforms {

namespace {

// These start values let the first added point replace all four bounds; until then minX > maxX
// marks the box as empty.
constexpr double kBig = std::numeric_limits<double>::max();

double trunc(double v)
{
    // A NaN or infinite result becomes 0, so it never reaches a stored coordinate.
    return std::isfinite(v) ? std::trunc(v) : 0.0;
}

int truncInt(double v)
{
    // The value is clamped before the cast so it stays in int range: 3e10 gives 2000000000, and
    // NaN gives 0.
    return std::isfinite(v) ? int(std::clamp(std::trunc(v), -2e9, 2e9)) : 0;
}

void movePoints(std::vector<CDbPoint> &pts, double dx, double dy)
{
    for (CDbPoint &p : pts) {
        p.x += dx;
        p.y += dy;
    }
}

// Copies a record back from the snapshot; false when either side lacks it.
template <class Array> bool restore(Array &live, const Array &snap, int id, int &index)
{
    // index is written even when the restore fails, so callers only use it after a true result.
    index = live.Find(id);
    const int s = snap.Find(id);
    if (index < 0 || s < 0)
        return false;
    live.Restore(index, snap, s);
    return true;
}

bool restoreLine(CVokUnit &unit, const CVokUnit &snapshot, int id, int &i)
{
    return restore(unit.lines, snapshot.lines, id, i);
}

bool restoreText(CVokUnit &unit, const CVokUnit &snapshot, int id, int &i)
{
    return restore(unit.texts, snapshot.texts, id, i);
}

// Restores a group and its members; the group's index, or -1.
int restoreGroup(CVokUnit &unit, const CVokUnit &snapshot, int id)
{
    int gi = -1;
    if (!restore(unit.groups, snapshot.groups, id, gi))
        return -1;
    int i = 0;
    // The member lists are read from the group that was just restored, so the snapshot's members
    // are the ones reset.
    for (int lid : unit.groups[gi].MGrpLineID)
        restoreLine(unit, snapshot, lid, i);
    for (int tid : unit.groups[gi].MGrpTextID)
        restoreText(unit, snapshot, tid, i);
    return gi;
}

// Calls f on every member shape and text that exists.
template <class FL, class FT> void forMembers(CVokUnit &unit, const CVokGroup &g, FL &&onLine, FT &&onText)
{
    // IDs with no record in unit are skipped, both here and for texts.
    for (int lid : g.MGrpLineID)
        if (const int i = unit.FindLine(lid); i >= 0)
            onLine(unit.lines[i]);
    for (int tid : g.MGrpTextID)
        if (const int i = unit.FindText(tid); i >= 0)
            onText(unit.texts[i]);
}

// Counterclockwise on screen by angle degrees about the origin.
CDbPoint turn(const CDbPoint &p, double cosT, double sinT)
{
    // With y growing downward on screen, a negative t turns counterclockwise: (1, 0) with t = -90°
    // (c = 0, s = -1) gives (0, -1), which is up.
    return {p.x * cosT - p.y * sinT, p.y * cosT + p.x * sinT};
}

int wrapEscapement(int e)
{
    // % keeps the sign of e, so -900 stays -900 and then becomes 2700; 3700 becomes 100.
    e %= 3600;
    return e < 0 ? e + 3600 : e;
}

double wrapDegrees(double a)
{
    if (!std::isfinite(a))
        return 0.0;
    // fmod also keeps the sign: -90 gives 270, and 360 gives 0.
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
}

struct Box
{
    double minX = kBig, minY = kBig, maxX = -kBig, maxY = -kBig;
    void add(double x, double y)
    {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    bool empty() const { return minX > maxX; }
};

// The members' box; circles add their radius when withRadii.
Box memberBox(CVokUnit &unit, const CVokGroup &g, bool withRadii)
{
    Box b;
    for (int lid : g.MGrpLineID) {
        const int i = unit.FindLine(lid);
        if (i < 0)
            continue;
        const CVokLine &s = std::as_const(unit.lines)[i];
        for (const CDbPoint &p : s.MLinePnt)
            b.add(p.x, p.y);
        // For type 3 the first point is used as the centre and MLineParam[0] as the radius, so
        // centre (10,10) with r 5 widens the box to (5,5)-(15,15).
        if (withRadii && s.MLineType == 3 && !s.MLinePnt.empty() && !s.MLineParam.empty()) {
            const CDbPoint &c = s.MLinePnt[0];
            const double r = s.MLineParam[0];
            b.add(c.x - r, c.y - r);
            b.add(c.x + r, c.y + r);
        }
    }
    for (int tid : g.MGrpTextID) {
        const int i = unit.FindText(tid);
        if (i >= 0)
            b.add(std::as_const(unit.texts)[i].MTextpntX, std::as_const(unit.texts)[i].MTextpntY);
    }
    return b;
}

void setBox(CVokGroup &g, const Box &b)
{
    if (b.empty()) {
        // A group with no members found gets a zero box, not the kBig sentinels.
        g.MGrpminX = g.MGrpminY = g.MGrpmaxX = g.MGrpmaxY = 0.0;
        return;
    }
    g.MGrpminX = b.minX;
    g.MGrpminY = b.minY;
    g.MGrpmaxX = b.maxX;
    g.MGrpmaxY = b.maxY;
}

// Turns the members of a group by angle (degrees, counterclockwise) about
// the origin. Texts take truncated anchors unless keepFraction.
void turnMembers(CVokUnit &unit, const CVokGroup &g, double angle, bool keepFraction)
{
    // The angle is negated for turn, so a positive angle is counterclockwise on screen.
    const double t = -angle * Geom::kPi / 180.0;
    const double c = std::cos(t), s = std::sin(t);
    const double norm = wrapDegrees(angle);
    // The test is exact: 90 and -270 both wrap to 90, but 89.9999 does not count as a quarter
    // turn.
    const bool quarter = norm == 90.0 || norm == 270.0;
    // Escapement is in tenths of a degree, truncated: 45.37° becomes 453.
    const int escapementStep = truncInt(10.0 * angle);
    forMembers(
        unit, g,
        [&](CVokLine &shape) {
            for (CDbPoint &p : shape.MLinePnt)
                p = turn(p, c, s);
            // An ellipse keeps its axes level: a quarter turn exchanges them.
            if (quarter && shape.MLineType == 3 && shape.MLineParam.size() >= 2 && shape.MLineParam[1] != 0.0) {
                // For example params [10, 2] become [20, 0.5].
                shape.MLineParam[0] *= shape.MLineParam[1];
                shape.MLineParam[1] = 1.0 / shape.MLineParam[1];
            }
        },
        [&](CVokText &text) {
            const CDbPoint p = turn({text.MTextpntX, text.MTextpntY}, c, s);
            // RotateGroupByHandle passes true and RotateGroupInPlace passes false, so only command
            // rotations truncate anchors toward zero.
            text.MTextpntX = keepFraction ? p.x : trunc(p.x);
            text.MTextpntY = keepFraction ? p.y : trunc(p.y);
            // 3500 + 200 becomes 3700, which wraps to 100.
            text.MTextFontMenu.lfEscapement = wrapEscapement(text.MTextFontMenu.lfEscapement + escapementStep);
        });
}

void offsetGroup(CVokUnit &unit, CVokGroup &g, double dx, double dy)
{
    // The box and the members move by the same amounts, so they stay consistent without
    // recomputing bounds.
    g.MGrpminX += dx;
    g.MGrpmaxX += dx;
    g.MGrpminY += dy;
    g.MGrpmaxY += dy;
    OffsetGroupMembers(unit, g.MGrpID, dx, dy);
}

bool sameAsOther(const std::vector<CDbPoint> &pts, size_t index, const CDbPoint &p)
{
    // Exact coordinate equality is checked against every other point, skipping the point's own
    // slot.
    for (size_t k = 0; k < pts.size(); ++k)
        if (k != index && pts[k] == p)
            return true;
    return false;
}

double distance(const CDbPoint &a, const CDbPoint &b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Puts the arc's end back on the circle in its old direction.
void keepArcEnd(std::vector<CDbPoint> &p, double r)
{
    // p[0] is the centre, and p[2] is moved to distance r from it; p[1] is only compared against.
    const CDbPoint &c = p[0];
    CDbPoint &end = p[2];
    // On a horizontal ray, end is set to c.x ± r only when the centre lies strictly between p[1]
    // and end in x; otherwise end stays where it is. The vertical case below works the same way.
    if (end.y == c.y) {
        if (c.x < end.x && c.x > p[1].x)
            end.x = c.x + r;
        else if (c.x > end.x && c.x < p[1].x)
            end.x = c.x - r;
        return;
    }
    if (end.x == c.x) {
        if (c.y < end.y && c.y > p[1].y)
            end.y = c.y + r;
        else if (c.y > end.y && c.y < p[1].y)
            end.y = c.y - r;
        return;
    }
    // Worked case: c = (0,0), end = (3,4), r = 10 gives m = 4/3 and g = sqrt(100 / (25/9)) = 6, so
    // end becomes (6, 8). The sign of g follows end's side of the centre, and the offsets are
    // truncated toward zero.
    const double m = (end.y - c.y) / (end.x - c.x);
    double g = std::sqrt(r * r / (m * m + 1.0));
    if (end.x - c.x < 0)
        g = -g;
    end = {c.x + trunc(g), c.y + trunc(g * m)};
}

// Centre of the circle through three points; false when they are collinear.
bool circumcentre(const CDbPoint &a, const CDbPoint &b, const CDbPoint &c, CDbPoint &centre)
{
    // d is zero for collinear points; huge coordinates can overflow it to a non-finite value, and
    // that is refused as well.
    const double d = 2.0 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    if (d == 0.0 || !std::isfinite(d))
        return false;
    const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
    centre = {(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
              (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d};
    return std::isfinite(centre.x) && std::isfinite(centre.y);
}

// Scales a text's size, height and letter spacing; false (unchanged) when
// the size would not stay above 0.
bool scaleText(CVokText &t, double f)
{
    CFontMenu &font = t.MTextFontMenu;
    const double size = font.m_size * f;
    // lfHeight is truncated: 3 × 0.3 = 0.9 gives 0, so the call returns false and nothing is
    // changed.
    const int height = truncInt(font.lfHeight * f);
    if (!(size > 0.0) || !std::isfinite(size) || height == 0)
        return false;
    font.m_size = size;
    font.lfHeight = height;
    // The spacing is scaled only after both checks pass, so a refused scale leaves all three
    // fields as they were.
    font.m_kankaku *= f;
    return true;
}

} // namespace

void MoveSelection(CVokUnit &unit, const CVokSelection &sel, double dx, double dy, const CVokUnit &snapshot)
{
    // i is the out index shared by every restore call below.
    int i = 0;
    for (int id : sel.ObjIds)
        if (restore(unit.objs, snapshot.objs, id, i))
            movePoints(unit.objs[i].MObjPnt, dx, dy);
    // Each restore resets a record from the snapshot before it moves, so a line that is both a
    // group member and directly selected ends up moved once, not twice.
    for (int id : sel.GrpIds)
        if (const int gi = restoreGroup(unit, snapshot, id); gi >= 0)
            offsetGroup(unit, unit.groups[gi], dx, dy);
    for (int id : sel.LineIds)
        if (restoreLine(unit, snapshot, id, i))
            movePoints(unit.lines[i].MLinePnt, dx, dy);
    for (int id : sel.TextIds)
        if (restoreText(unit, snapshot, id, i)) {
            unit.texts[i].MTextpntX += dx;
            unit.texts[i].MTextpntY += dy;
        }
}

void DragImages(CVokUnit &unit, const CVokSelection &sel, int dxMm, int dyMm, const CVokUnit &snapshot, bool stretch)
{
    int i = 0;
    for (int id : sel.ImageIds) {
        if (!restore(unit.images, snapshot.images, id, i))
            continue;
        CVokImage &img = unit.images[i];
        // For DragIndex 1 to 4 each size changes by twice the drag on its axis: index 3 with width
        // 100 and dxMm 5 gives 110. abs turns an inverted size positive: width 10 with dxMm -10 at
        // index 3 gives -10, which becomes 10.
        if (stretch && sel.DragMode == 2) {
            const int w = img.ImageWidth, h = img.ImageHeight;
            int nw = 0, nh = 0;
            switch (sel.DragIndex) {
            case 1: nw = w - 2 * dxMm, nh = h - 2 * dyMm; break;
            case 2: nw = w - 2 * dxMm, nh = h + 2 * dyMm; break;
            case 3: nw = w + 2 * dxMm, nh = h + 2 * dyMm; break;
            case 4: nw = w + 2 * dxMm, nh = h - 2 * dyMm; break;
            default: break;
            }
            img.ImageWidth = std::abs(nw);
            img.ImageHeight = std::abs(nh);
        } else {
            // Without stretching, the image is shifted by the whole millimetre offset, measured
            // from its snapshot state.
            img.OffsetX += dxMm;
            img.OffsetY += dyMm;
        }
    }
}

void DragSelection(CVokUnit &unit, CVokSelection &sel, double dx, double dy, CVokUnit &snapshot,
                   const DrawContext &ctx, int deviceDx, const DragOptions &options)
{
    // Modes 1 and 9 act on a single group, 4 on a single shape, 5 on a single line object, and 6
    // and 7 on a single text. Any other mode or count falls through to a plain move.
    if (options.stretch) {
        switch (sel.DragMode) {
        case 1:
            if (sel.GrpIds.size() == 1) {
                ResizeGroupByCorner(unit, sel, dx, dy, snapshot, options.keepAspect);
                return;
            }
            break;
        case 4:
            if (sel.LineIds.size() == 1) {
                DragShapeVertex(unit, sel, dx, dy, snapshot);
                return;
            }
            break;
        case 5:
            if (sel.ObjIds.size() == 1) {
                DragLineObjVertex(unit, sel, dx, dy, snapshot);
                return;
            }
            break;
        case 6:
            if (sel.TextIds.size() == 1) {
                ResizeTextByCorner(unit, sel, snapshot, ctx, deviceDx);
                return;
            }
            break;
        case 7:
            if (sel.TextIds.size() == 1) {
                RotateTextByHandle(unit, sel, dx, dy, snapshot, ctx);
                return;
            }
            break;
        case 9:
            if (sel.GrpIds.size() == 1) {
                RotateGroupByHandle(unit, sel, dx, dy, snapshot);
                return;
            }
            break;
        default: break;
        }
    }
    MoveSelection(unit, sel, dx, dy, snapshot);
}

bool ResizeGroupByCorner(CVokUnit &unit, const CVokSelection &sel, double dx, double dy, const CVokUnit &snapshot,
                         bool keepAspect)
{
    if (sel.GrpIds.size() != 1)
        return false;
    const int si = snapshot.FindGroup(sel.GrpIds.front());
    if (si < 0 || unit.FindGroup(sel.GrpIds.front()) < 0)
        return false;
    const CVokGroup old = snapshot.groups[si];
    const double W = std::fabs(old.MGrpmaxX - old.MGrpminX);
    const double H = std::fabs(old.MGrpmaxY - old.MGrpminY);
    // A flat box is refused because w / W and h / H are divided below.
    if (W == 0.0 || H == 0.0)
        return false;
    double w = 0, h = 0;
    CVokGroup box = old;
    // Corners 1 to 4 move (min X, min Y), (min X, max Y), (max X, max Y) and (max X, min Y). A
    // drag that would reach or cross the opposite edge is refused: with W = 100 at corner 3, dx =
    // -100 is refused and dx = -40 gives w = 60.
    switch (sel.DragIndex) {
    case 1:
        if (dx >= W || dy >= H)
            return false;
        box.MGrpminX += dx, box.MGrpminY += dy, w = W - dx, h = H - dy;
        break;
    case 2:
        if (dx >= W || dy <= -H)
            return false;
        box.MGrpminX += dx, box.MGrpmaxY += dy, w = W - dx, h = H + dy;
        break;
    case 3:
        if (dx <= -W || dy <= -H)
            return false;
        box.MGrpmaxX += dx, box.MGrpmaxY += dy, w = W + dx, h = H + dy;
        break;
    case 4:
        if (dx <= -W || dy >= H)
            return false;
        box.MGrpmaxX += dx, box.MGrpminY += dy, w = W + dx, h = H - dy;
        break;
    default: return false;
    }
    const int gi = restoreGroup(unit, snapshot, old.MGrpID);
    if (gi < 0)
        return false;
    // For example W = 100 and w = 60 give fx = 0.6.
    double fx = w / W, fy = h / H;
    // The larger factor wins: fx 0.6 and fy 0.8 both become 0.8.
    if (keepAspect)
        fx = fy = std::max(fx, fy);
    // Members are restored and scaled about the snapshot's min corner, so repeated moves never
    // compound.
    ScaleGroupMembers(unit, unit.groups[gi], snapshot, fx, fy, {old.MGrpminX, old.MGrpminY});
    CVokGroup &g = unit.groups[gi];
    if (!keepAspect) {
        // The box becomes the dragged box, and the members shift by the min corner's move; corner
        // 1 at dx 10 moves them 10 right of the old anchor.
        g.MGrpminX = box.MGrpminX, g.MGrpminY = box.MGrpminY, g.MGrpmaxX = box.MGrpmaxX, g.MGrpmaxY = box.MGrpmaxY;
        OffsetGroupMembers(unit, g.MGrpID, box.MGrpminX - old.MGrpminX, box.MGrpminY - old.MGrpminY);
        return true;
    }
    // With a kept aspect, the box is recomputed from the members. It is then shifted so that the
    // corner opposite the dragged one stays put; corner 3 needs no shift because scaling already
    // kept the min corner. Example at corner 1: old max (100,50) scaled by 0.8 about (0,0) becomes
    // (80,40), so the offset is (20,10).
    UpdateGroupBounds(unit, g.MGrpID);
    CVokGroup &now = unit.groups[gi];
    double ox = 0, oy = 0;
    switch (sel.DragIndex) {
    case 1: ox = old.MGrpmaxX - now.MGrpmaxX, oy = old.MGrpmaxY - now.MGrpmaxY; break;
    case 2: ox = old.MGrpmaxX - now.MGrpmaxX, oy = old.MGrpminY - now.MGrpminY; break;
    case 4: ox = old.MGrpminX - now.MGrpminX, oy = old.MGrpmaxY - now.MGrpmaxY; break;
    default: break;
    }
    OffsetGroupMembers(unit, now.MGrpID, ox, oy);
    UpdateGroupBounds(unit, now.MGrpID);
    return true;
}

bool RotateGroupByHandle(CVokUnit &unit, const CVokSelection &sel, double dx, double dy, const CVokUnit &snapshot)
{
    if (sel.GrpIds.size() != 1)
        return false;
    const int si = snapshot.FindGroup(sel.GrpIds.front());
    if (si < 0)
        return false;
    const CVokGroup &old = snapshot.groups[si];
    const CDbPoint pivot{old.MGrpminX, old.MGrpminY};
    const double k = old.MGrpKakudo * Geom::kPi / 180.0;
    const double W = std::fabs(old.MGrpmaxX - old.MGrpminX);
    // The handle starts W along the group's angle from the pivot, with y subtracted as in turn,
    // and then moves by the drag.
    const CDbPoint handle{pivot.x + std::cos(k) * W + dx, pivot.y - std::sin(k) * W + dy};
    const double A = Geom::LineAngle(pivot, handle);
    const double oldAngle = old.MGrpKakudo;
    const int gi = restoreGroup(unit, snapshot, old.MGrpID);
    if (gi < 0)
        return false;
    // Only the stored angle is truncated and wrapped; d uses the exact A, so the members follow
    // the mouse while MGrpKakudo holds whole degrees.
    double kakudo = trunc(A);
    if (kakudo >= 360.0)
        kakudo -= 360.0;
    unit.groups[gi].MGrpKakudo = kakudo;
    // d is measured from the snapshot angle because the members were just restored to the snapshot
    // state.
    const double d = wrapDegrees(A - oldAngle);
    // About the pivot: members are turned about the origin, then the box's
    // min corner goes back to the pivot.
    turnMembers(unit, unit.groups[gi], d, true);
    UpdateGroupBounds(unit, old.MGrpID);
    CVokGroup &g = unit.groups[gi];
    offsetGroup(unit, g, pivot.x - g.MGrpminX, pivot.y - g.MGrpminY);
    return true;
}

bool DragShapeVertex(CVokUnit &unit, const CVokSelection &sel, double dx, double dy, const CVokUnit &snapshot)
{
    if (sel.LineIds.size() != 1)
        return false;
    const int id = sel.LineIds.front();
    const int si = snapshot.FindLine(id);
    const int li = unit.FindLine(id);
    if (si < 0 || li < 0)
        return false;
    const CVokLine &snap = snapshot.lines[si];
    const int v = sel.DragIndex;
    // Here DragIndex is the index of a vertex in MLinePnt.
    if (v < 0 || size_t(v) >= snap.MLinePnt.size())
        return false;
    const CDbPoint moved{snap.MLinePnt[size_t(v)].x + dx, snap.MLinePnt[size_t(v)].y + dy};
    // A move onto another vertex's exact position is refused, and the shape keeps its last
    // accepted state.
    if (sameAsOther(snap.MLinePnt, size_t(v), moved))
        return false;
    CVokLine s = snap;
    auto &p = s.MLinePnt;
    p[size_t(v)] = moved;
    switch (s.MLineType) {
    case 1:
        if (p.size() >= 4) {
            switch (v) {
            // The neighbours follow so the edges stay level: with (0,0),(0,10),(20,10),(20,0),
            // dragging vertex 0 to (-5,-3) gives (-5,-3),(-5,10),(20,10),(20,-3).
            case 0: p[3].y = p[0].y, p[1].x = p[0].x; break;
            case 1: p[2].y = p[1].y, p[0].x = p[1].x; break;
            case 2: p[1].y = p[2].y, p[3].x = p[2].x; break;
            case 3: p[0].y = p[3].y, p[2].x = p[3].x; break;
            default: break;
            }
        }
        break;
    case 3:
        // Dragging either point of a circle sets its radius to the distance between point 0 and
        // point 1.
        if (p.size() >= 2 && !s.MLineParam.empty())
            s.MLineParam[0] = distance(p[0], p[1]);
        break;
    case 4:
        // For type 4 the radius comes from points 0 and 1, then the end point 2 is pushed back
        // onto that radius.
        if (p.size() >= 3 && !s.MLineParam.empty()) {
            const double r = distance(p[0], p[1]);
            s.MLineParam[0] = r;
            keepArcEnd(p, r);
        }
        break;
    default: break;
    }
    unit.lines.Replace(li, std::move(s));
    return true;
}

bool DragLineObjVertex(CVokUnit &unit, CVokSelection &sel, double dx, double dy, CVokUnit &snapshot)
{
    if (sel.ObjIds.size() != 1)
        return false;
    const int id = sel.ObjIds.front();
    const int si = snapshot.FindObj(id);
    const int oi = unit.FindObj(id);
    if (si < 0 || oi < 0)
        return false;
    const CLineObj &snap = std::as_const(snapshot.objs)[si];
    const int v = sel.DragIndex;
    if (v < 0 || size_t(v) >= snap.MObjPnt.size())
        return false;
    const CDbPoint moved{snap.MObjPnt[size_t(v)].x + dx, snap.MObjPnt[size_t(v)].y + dy};
    if (sameAsOther(snap.MObjPnt, size_t(v), moved))
        return false;
    CLineObj o = snap;
    o.MObjPnt[size_t(v)] = moved;
    // For draw type 1, points 1, 2 and 3 define a circle; a collinear drag is refused.
    if (o.MObjDrawType == 1 && o.MObjPnt.size() >= 4) {
        auto &p = o.MObjPnt;
        CDbPoint centre;
        if (!circumcentre(p[1], p[2], p[3], centre))
            return false;
        // The arc runs counterclockwise (on screen) from point 1 to point 2:
        // point 3 must lie on it, else the ends change places.
        const double a1 = Geom::LineAngle(centre, p[1]);
        const double span = wrapDegrees(Geom::LineAngle(centre, p[2]) - a1);
        const double at = wrapDegrees(Geom::LineAngle(centre, p[3]) - a1);
        // Example: span 300° with point 3 at 350° lies outside the arc, so the ends swap. The swap
        // is also written into the snapshot so later moves of the same drag start from it, and
        // DragIndex 1 and 2 follow the swapped point.
        if (at > span) {
            std::swap(p[1], p[2]);
            CLineObj &s = snapshot.objs[si];
            std::swap(s.MObjPnt[1], s.MObjPnt[2]);
            if (sel.DragIndex == 1 || sel.DragIndex == 2)
                sel.DragIndex = 3 - sel.DragIndex;
        }
        // Point 0 becomes the computed centre, and MObjParam[0], created if missing, becomes the
        // distance to point 3.
        p[0] = centre;
        if (o.MObjParam.empty())
            o.MObjParam.push_back(0.0);
        o.MObjParam[0] = distance(p[3], centre);
    }
    unit.objs.Replace(oi, std::move(o));
    return true;
}

bool ResizeTextByCorner(CVokUnit &unit, const CVokSelection &sel, const CVokUnit &snapshot, const DrawContext &ctx,
                        int deviceDx)
{
    if (sel.TextIds.size() != 1)
        return false;
    const int si = snapshot.FindText(sel.TextIds.front());
    const int i = unit.FindText(sel.TextIds.front());
    if (si < 0 || i < 0)
        return false;
    const double w = TextMetrics::TextBox(snapshot.texts[si], ctx.pixelsPerMm).width();
    if (w <= 0)
        return false;
    // A size that would not stay above 0 is refused: the last one stays.
    CVokText t = snapshot.texts[si];
    // The factor is the new width over the old: w 200 with deviceDx 50 gives 1.25, and deviceDx
    // -200 gives 0, which is refused.
    if (!scaleText(t, (w + deviceDx) / w))
        return false;
    unit.texts.Replace(i, std::move(t));
    return true;
}

bool RotateTextByHandle(CVokUnit &unit, const CVokSelection &sel, double dx, double dy, const CVokUnit &snapshot,
                        const DrawContext &ctx)
{
    if (sel.TextIds.size() != 1)
        return false;
    int i = 0;
    if (!restoreText(unit, snapshot, sel.TextIds.front(), i))
        return false;
    CVokText &t = unit.texts[i];
    const double w = TextMetrics::TextBox(t, ctx.pixelsPerMm).width();
    // Tenths of a degree are turned into radians.
    const double a = t.MTextFontMenu.lfEscapement / 10.0 * Geom::kPi / 180.0;
    const QPoint anchor = ctx.Map({t.MTextpntX, t.MTextpntY});
    const CDbPoint from{double(anchor.x()), double(anchor.y())};
    // The handle sits one box width from the anchor's device point along the text's angle, and is
    // moved by the drag offsets scaled by ctx.unitsX.
    const CDbPoint handle{from.x + w * std::cos(a) + dx * ctx.unitsX, from.y - w * std::sin(a) + dy * ctx.unitsX};
    // The result keeps whole degrees only: 45.8 becomes 450.
    t.MTextFontMenu.lfEscapement = wrapEscapement(10 * truncInt(Geom::LineAngle(from, handle)));
    return true;
}

void RotateGroup(CVokUnit &unit, const CVokUnit &snapshot, double angle, int groupId)
{
    // The whole unit is reset from the snapshot, not only the group.
    unit.Assign(snapshot);
    RotateGroupInPlace(unit, angle, groupId);
}

void RotateGroupInPlace(CVokUnit &unit, double angle, int groupId)
{
    const int gi = unit.FindGroup(groupId);
    if (gi < 0 || !std::isfinite(angle))
        return;
    CVokGroup &g = unit.groups[gi];
    // The stored angle is wrapped into [0, 360).
    g.MGrpKakudo = wrapDegrees(g.MGrpKakudo + angle);
    turnMembers(unit, unit.groups[gi], angle, false);
    // This box is built from points and anchors only, without circle radii.
    const Box b = memberBox(unit, unit.groups[gi], false);
    CVokGroup &now = unit.groups[gi];
    setBox(now, b);
    // This leaves the min corner at (0, 0); RotateGroupQuarter and SetGroupAngle move it back
    // afterwards.
    offsetGroup(unit, now, -now.MGrpminX, -now.MGrpminY);
}

void RotateGroupQuarter(CVokUnit &unit, int groupId, bool left)
{
    const int gi = unit.FindGroup(groupId);
    if (gi < 0)
        return;
    // The min corner is kept before the rotation moves the group to the origin.
    const CDbPoint m{unit.groups[gi].MGrpminX, unit.groups[gi].MGrpminY};
    // A right quarter turn is done as 270° counterclockwise.
    RotateGroupInPlace(unit, left ? 90.0 : 270.0, groupId);
    offsetGroup(unit, unit.groups[gi], m.x, m.y);
}

void SetGroupAngle(CVokUnit &unit, const CVokUnit &snapshot, double angle, int groupId)
{
    const int gi = restoreGroup(unit, snapshot, groupId);
    if (gi < 0)
        return;
    // An angle outside [0, 360], and NaN, fall back to 0.
    if (!(angle >= 0.0 && angle <= 360.0))
        angle = 0.0;
    const CDbPoint m{unit.groups[gi].MGrpminX, unit.groups[gi].MGrpminY};
    // The current angle is undone before the new one is applied, so the result depends only on
    // angle and not on earlier turns.
    RotateGroupInPlace(unit, -unit.groups[gi].MGrpKakudo, groupId);
    RotateGroupInPlace(unit, angle, groupId);
    CVokGroup &g = unit.groups[gi];
    // Set after rotating because RotateGroupInPlace wraps 360 to 0; this keeps 360 as given.
    g.MGrpKakudo = angle;
    offsetGroup(unit, g, m.x, m.y);
}

namespace {

// Mirrors the members on one axis within the part's box, which stays; arcs
// exchange their ends so that they still run counterclockwise.
void flipGroup(CVokUnit &unit, int groupId, bool leftRight)
{
    const int gi = unit.FindGroup(groupId);
    if (gi < 0)
        return;
    const auto mirror = [leftRight](double &x, double &y) { (leftRight ? x : y) = -(leftRight ? x : y); };
    forMembers(
        unit, unit.groups[gi],
        [&](CVokLine &s) {
            for (CDbPoint &p : s.MLinePnt)
                mirror(p.x, p.y);
            // Mirroring reverses an arc's direction, so its two ends are swapped.
            if (s.MLineType == 4 && s.MLinePnt.size() >= 3)
                std::swap(s.MLinePnt[1], s.MLinePnt[2]);
        },
        [&](CVokText &t) { mirror(t.MTextpntX, t.MTextpntY); });
    const CVokGroup &g = unit.groups[gi];
    // After negation, x lies in [-maxX, -minX], and adding minX + maxX maps it back into the box:
    // with a box from 10 to 30, x = 12 becomes -12 and then 28.
    if (leftRight)
        OffsetGroupMembers(unit, groupId, g.MGrpminX + g.MGrpmaxX, 0.0);
    else
        OffsetGroupMembers(unit, groupId, 0.0, g.MGrpminY + g.MGrpmaxY);
}

} // namespace

void FlipGroupLeftRight(CVokUnit &unit, int groupId)
{
    flipGroup(unit, groupId, true);
}

void FlipGroupUpDown(CVokUnit &unit, int groupId)
{
    flipGroup(unit, groupId, false);
}

void ScaleGroupMembers(CVokUnit &unit, const CVokGroup &group, const CVokUnit &snapshot, double fx, double fy,
                       const CDbPoint &anchor)
{
    // The group may live in unit: keep its member lists apart from it.
    const std::vector<int> lineIds = group.MGrpLineID, textIds = group.MGrpTextID;
    int i = 0;
    for (int lid : lineIds) {
        if (!restoreLine(unit, snapshot, lid, i))
            continue;
        CVokLine &s = unit.lines[i];
        for (CDbPoint &p : s.MLinePnt)
            p = {(p.x - anchor.x) * fx + anchor.x, (p.y - anchor.y) * fy + anchor.y};
        // An arc's radius becomes the larger distance from point 0 to points 1 and 2. A circle's
        // radius scales by fx only, and is left alone if the product would be 0.
        if (s.MLineType == 4 && s.MLinePnt.size() >= 3 && !s.MLineParam.empty())
            s.MLineParam[0] =
                std::max(distance(s.MLinePnt[0], s.MLinePnt[1]), distance(s.MLinePnt[0], s.MLinePnt[2]));
        else if (s.MLineType == 3 && !s.MLineParam.empty() && s.MLineParam[0] * fx != 0.0)
            s.MLineParam[0] *= fx;
    }
    for (int tid : textIds) {
        if (!restoreText(unit, snapshot, tid, i))
            continue;
        CVokText &t = unit.texts[i];
        // Text anchors are truncated. The size scales by fx only, and a refused scale keeps the
        // snapshot size.
        t.MTextpntX = trunc((t.MTextpntX - anchor.x) * fx + anchor.x);
        t.MTextpntY = trunc((t.MTextpntY - anchor.y) * fy + anchor.y);
        scaleText(t, fx);
    }
}

void ResizeGroupByPercent(CVokUnit &unit, const CVokUnit &snapshot, int groupId, double percentX, double percentY)
{
    const int gi = restoreGroup(unit, snapshot, groupId);
    if (gi < 0)
        return;
    // A percentage that is not positive leaves that axis unscaled.
    const double fx = percentX > 0 ? percentX / 100.0 : 1.0;
    const double fy = percentY > 0 ? percentY / 100.0 : 1.0;
    // This is a copy, taken because ScaleGroupMembers restores records in unit while it runs.
    const CVokGroup g = unit.groups[gi];
    ScaleGroupMembers(unit, g, snapshot, fx, fy, {g.MGrpminX, g.MGrpminY});
    CVokGroup &now = unit.groups[gi];
    // The min corner stays, and the max corner scales from it: min 0 and max 100 at 150% give 150.
    now.MGrpmaxX = g.MGrpminX + (g.MGrpmaxX - g.MGrpminX) * fx;
    now.MGrpmaxY = g.MGrpminY + (g.MGrpmaxY - g.MGrpminY) * fy;
}

void UpdateGroupBounds(CVokUnit &unit, int groupId)
{
    const int gi = unit.FindGroup(groupId);
    if (gi < 0)
        return;
    // Unlike the rotation box, this one includes circle radii.
    const Box b = memberBox(unit, std::as_const(unit.groups)[gi], true);
    setBox(unit.groups[gi], b);
}

void OffsetGroupMembers(CVokUnit &unit, int groupId, double dx, double dy)
{
    const int gi = unit.FindGroup(groupId);
    if (gi < 0)
        return;
    // Only the members move here; the stored box is left to the caller, as offsetGroup does.
    forMembers(
        unit, std::as_const(unit.groups)[gi], [&](CVokLine &s) { movePoints(s.MLinePnt, dx, dy); },
        [&](CVokText &t) {
            t.MTextpntX += dx;
            t.MTextpntY += dy;
        });
}

} // namespace Transforms
