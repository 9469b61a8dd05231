/*
 * Fills outlines with straight hatch lines by scanning across them. CollectEdges gathers the
 * outline edges of selected shapes and groups. GenerateHatch lays parallel scan lines across the
 * bounding box of those edges, and CrossOutline intersects each scan line with every edge and
 * sorts the crossings. The crossings are then paired into inside pieces by the even-odd rule. A
 * Maker turns each piece into a new selected line record, counts what it made and reports
 * progress. MakePattern scales paper millimetres to metres and runs one pass, or two for grids and
 * bricks; the brick pass reads the bed joints of the first pass from the selection, so the order
 * matters.
 */
#include "geometry/Hatch.h"

#include "model/VokSelection.h"
#include "model/VokUnit.h"
#include "platform/TaskProgress.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Hatch {

namespace {

constexpr double kPi = 3.1415926535;
constexpr double kFlat = 0.0001;     // an edge this close to axis-parallel counts as such
constexpr double kSamePoint = 0.2;   // crossings this close cancel each other
constexpr int kLastLine = 1024;      // lines of a pass are numbered 0 to this
constexpr int kStartSearch = 64;     // tries for the start of a slanted pass
constexpr double kShortest = 0.001;  // shorter brick joints are not made
constexpr double kGapMatch = 0.1;    // a joint this close to a gap's length spans the gap

// Inclusive range test that takes the bounds in either order, so an edge may run left or right, up
// or down.
bool within(double v, double a, double b)
{
    return v >= std::min(a, b) && v <= std::max(a, b);
}

// Removes pairs of crossings that lie within kSamePoint of each other in
// both coordinates. The points are sorted along `along` first, so only
// neighbours in that coordinate need comparing.
void cancelPairs(std::vector<CDbPoint> &pts, bool byY)
{
    // Vertical scan lines order their crossings by y, all others by x; the stable sort keeps edge
    // order among equal keys.
    const auto key = [byY](const CDbPoint &p) { return byY ? p.y : p.x; };
    std::stable_sort(pts.begin(), pts.end(),
                     [&](const CDbPoint &a, const CDbPoint &b) { return key(a) < key(b); });
    std::vector<char> gone(pts.size(), 0);
    for (size_t i = 0; i < pts.size(); ++i) {
        if (gone[i])
            continue;
        // Sorted order lets the inner scan stop at the first point kSamePoint or more ahead. With
        // keys 1.0, 1.15 and 1.3, the point at 1.0 is compared only with 1.15, and both go if
        // their other coordinates also lie within 0.2.
        for (size_t j = i + 1; j < pts.size() && key(pts[j]) - key(pts[i]) < kSamePoint; ++j) {
            if (gone[j])
                continue;
            if (std::fabs(pts[j].x - pts[i].x) < kSamePoint && std::fabs(pts[j].y - pts[i].y) < kSamePoint) {
                // Each point cancels at most one partner, so three crossings at one spot leave one
                // of them behind.
                gone[i] = gone[j] = 1;
                break;
            }
        }
    }
    // Compacts the kept points in place without changing their order.
    size_t out = 0;
    for (size_t i = 0; i < pts.size(); ++i)
        if (!gone[i])
            pts[out++] = pts[i];
    pts.resize(out);
}

// Maps any angle into [0, 360): -90 gives 270, and 450 gives 90.
double normalised(double angle)
{
    double a = std::fmod(angle, 360.0);
    if (a < 0)
        a += 360.0;
    // A full turn (or what rounds to one) is no turn.
    if (a >= 360.0 - 1e-9)
        a = 0.0;
    return a;
}

// Angle comparison with a 1e-9 tolerance, used to choose the axis-parallel cases.
bool same(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}

struct Box
{
    double left, top, right, bottom;
};

// Top is the smallest y and bottom the largest. Reads starts[0] before looping, so the edges must
// not be empty; GenerateHatch returns early for empty edges.
Box boundsOf(const Edges &edges)
{
    Box b{edges.starts[0].x, edges.starts[0].y, edges.starts[0].x, edges.starts[0].y};
    const auto add = [&b](const CDbPoint &p) {
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.top = std::min(b.top, p.y);
        b.bottom = std::max(b.bottom, p.y);
    };
    for (int i = 0; i < edges.size(); ++i) {
        add(edges.starts[size_t(i)]);
        add(edges.ends[size_t(i)]);
    }
    return b;
}

// Each GenerateHatch call builds its own Maker, so the made count, the full flag and the progress
// count restart with every pass.
class Maker
{
public:
    Maker(CVokUnit &unit, CVokSelection &sel, const LineStyle &style, TaskProgress *progress)
        : m_unit(unit), m_sel(sel), m_style(style), m_progress(progress)
    {
    }

    // No more lines: the unit has no free numbers, or the work was cancelled.
    bool Full() const { return m_full || (m_progress && m_progress->Cancelled()); }
    // About how many scan lines the pass will cross.
    void Expect(double lines)
    {
        // The estimate is kept between 1 and 1025, the most lines a pass numbers. A non-finite
        // estimate, such as one from a vanishing spacing, falls back to 1025.
        m_expected = std::isfinite(lines) ? std::clamp(lines, 1.0, double(kLastLine + 1)) : kLastLine + 1;
    }
    int Made() const { return m_made; }

    // Once NewLineId returns 0 the pass is marked full, and every later call returns at once.
    void Line(CDbPoint a, CDbPoint b)
    {
        if (m_full)
            return;
        CVokLine rec;
        rec.MLineID = m_unit.NewLineId();
        if (rec.MLineID == 0) {
            m_full = true;
            return;
        }
        rec.MLineType = 0;
        rec.MLinePnt = {a, b};
        rec.MLineWide = 1;
        rec.MLineLineT = m_style.lineType;
        rec.MLineColor = m_style.colour;
        rec.MLineGrpID = 0;
        rec.MLineLayer1 = m_style.layer1;
        rec.MLineLayer2 = m_style.layer2;
        // The id is read before rec is moved into the list.
        const int id = rec.MLineID;
        m_unit.lines.Append(std::move(rec));
        m_sel.Add(m_sel.LineIds, id);
        ++m_made;
    }

    // Crosses the line with the outline and makes the inside pieces; returns
    // the number of crossings.
    // Counts one scan line towards the progress.
    void Step()
    {
        if (m_progress)
            m_progress->Report(++m_crossed, int64_t(m_expected));
    }

    // An odd count drops the last crossing, and the rest pair up 1–2, 3–4 and so on. Crossings at
    // x 2, 5, 7 and 9 give pieces 2–5 and 7–9, while 2, 5 and 7 give only 2–5. Returns the count
    // after trimming.
    int Cross(const Edges &edges, const ScanLine &line)
    {
        Step();
        std::vector<CDbPoint> pts = CrossOutline(edges, line);
        if (pts.size() % 2)
            pts.pop_back();
        for (size_t i = 0; i + 1 < pts.size(); i += 2)
            Line(pts[i], pts[i + 1]);
        return int(pts.size());
    }

private:
    CVokUnit &m_unit;
    CVokSelection &m_sel;
    const LineStyle &m_style;
    TaskProgress *m_progress;
    bool m_full = false;
    int m_made = 0;
    int64_t m_crossed = 0;
    double m_expected = kLastLine + 1;
};

// The head joints on the vertical line x (line number `index` of the pass),
// between the bed joints.
void brickLine(Maker &maker, const Edges &edges, const Edges &beds, double x, int index, double s, double baseY,
               double top)
{
    // The outline crossings are trimmed to an even count as Cross does; fewer than two means this
    // line misses the inside.
    std::vector<CDbPoint> outline = CrossOutline(edges, {ScanLine::Vertical, x, 0.0});
    if (outline.size() % 2)
        outline.pop_back();
    if (outline.size() < 2)
        return;
    // The bed joints are crossed like outline edges; with none on this line, there are no rows to
    // cut.
    const std::vector<CDbPoint> bedCrossings = CrossOutline(beds, {ScanLine::Vertical, x, 0.0});
    if (bedCrossings.empty())
        return;
    // Outline and bed crossing heights are merged into one sorted list, and each neighbouring pair
    // is a candidate joint.
    std::vector<double> merged;
    merged.reserve(outline.size() + bedCrossings.size());
    for (const CDbPoint &p : outline)
        merged.push_back(p.y);
    for (const CDbPoint &p : bedCrossings)
        merged.push_back(p.y);
    std::sort(merged.begin(), merged.end());
    // Rows are measured from the box top and start one spacing above baseY. last is the lowest
    // outline crossing in the same measure.
    const double q = baseY - s;
    const double last = outline.back().y - top;
    if (q > last)
        return;
    // Row r spans from q+(r-1)s to q+rs. Only rows whose parity matches the line index get joints,
    // so index 0 fills rows 2, 4 and so on, and index 1 fills rows 1, 3 and so on, giving the
    // staggered bond.
    for (int r = 1;; ++r) {
        const double from = q + (r - 1) * s, to = q + r * s;
        if ((r % 2) == (index % 2)) {
            for (size_t i = 0; i + 1 < merged.size(); ++i) {
                // A candidate belongs to the row that holds its midpoint.
                const double mid = (merged[i] + merged[i + 1]) / 2 - top;
                if (mid < from || mid > to)
                    continue;
                const double len = merged[i + 1] - merged[i];
                if (len < kShortest)
                    continue;
                // A candidate within kGapMatch of the span between any two consecutive outline
                // crossings, from the second crossing on, is not made.
                bool gap = false;
                for (size_t k = 1; k + 2 <= outline.size() && !gap; ++k)
                    gap = std::fabs(len - (outline[k + 1].y - outline[k].y)) < kGapMatch;
                if (!gap)
                    maker.Line({x, merged[i]}, {x, merged[i + 1]});
            }
        }
        // Ends after the row reaching below the lowest crossing, or when the maker is full.
        if (to > last || maker.Full())
            break;
    }
}

} // namespace

std::vector<CDbPoint> CrossOutline(const Edges &edges, const ScanLine &line)
{
    std::vector<CDbPoint> pts;
    const double c = line.c, m = line.m;
    for (int i = 0; i < edges.size(); ++i) {
        const CDbPoint a = edges.starts[size_t(i)], b = edges.ends[size_t(i)];
        // Edges within kFlat of axis-parallel count as exactly vertical or horizontal, which
        // avoids dividing by a near-zero run or rise below.
        const bool vertical = std::fabs(a.x - b.x) < kFlat;
        const bool horizontal = !vertical && std::fabs(a.y - b.y) < kFlat;
        switch (line.kind) {
        case ScanLine::Vertical:
            // A vertical edge never crosses a vertical scan line, even when it lies on it.
            if (vertical || !within(c, a.x, b.x))
                break;
            if (horizontal)
                pts.push_back({c, a.y});
            else
                pts.push_back({c, a.y + (c - a.x) * (b.y - a.y) / (b.x - a.x)});
            break;
        case ScanLine::Horizontal:
            if (horizontal)
                break;
            if (vertical) {
                if (within(c, a.y, b.y))
                    pts.push_back({a.x, c});
            } else {
                // Interpolates along the edge; edge (0,0)–(4,2) with c = 1 gives x = 2.
                const double x = a.x + (c - a.y) * (b.x - a.x) / (b.y - a.y);
                if (within(x, a.x, b.x))
                    pts.push_back({x, c});
            }
            break;
        case ScanLine::Slanted:
            if (horizontal) {
                // A slope of 0 is a horizontal line, parallel to this edge.
                if (m == 0.0)
                    break;
                const double x = (a.y - c) / m;
                if (within(x, a.x, b.x))
                    pts.push_back({x, a.y});
            } else if (vertical) {
                const double y = m * a.x + c;
                if (within(y, a.y, b.y))
                    pts.push_back({a.x, y});
            } else {
                // Writes the edge as y = me·x + ke and solves me·x + ke = m·x + c. An edge of
                // slope 1 through the origin and a line with m = -1, c = 4 meet at x = 2, y = 2.
                const double me = (b.y - a.y) / (b.x - a.x);
                const double ke = a.y - me * a.x;
                // The parallel test is relative to the slope once |m| exceeds 1.
                if (std::fabs(me - m) <= 1e-12 * std::max(1.0, std::fabs(m)))
                    break; // parallel
                const double x = (ke - c) / (m - me);
                if (within(x, a.x, b.x))
                    pts.push_back({x, m * x + c});
            }
            break;
        }
    }
    cancelPairs(pts, line.kind == ScanLine::Vertical);
    return pts;
}

Edges CollectEdges(const CVokUnit &unit, const CVokSelection &sel)
{
    Edges edges;
    const auto addShape = [&](int id) {
        const int i = unit.FindLine(id);
        if (i < 0)
            return;
        const CVokLine &l = std::as_const(unit.lines)[i];
        const auto &p = l.MLinePnt;
        // Types 0 and 5 give open chains, and 1 and 2 give closed ones. Other types, and shapes
        // with fewer than two points, give nothing.
        const bool open = l.MLineType == 0 || l.MLineType == 5;
        const bool closed = l.MLineType == 1 || l.MLineType == 2;
        if (!(open || closed) || p.size() < 2)
            return;
        for (size_t k = 0; k + 1 < p.size(); ++k)
            edges.Add(p[k], p[k + 1]);
        if (closed)
            edges.Add(p.back(), p.front());
    };
    // A shape reached both directly and through a group adds its edges twice; the coincident
    // crossings then cancel each other in cancelPairs.
    for (int id : sel.LineIds)
        addShape(id);
    for (int gid : sel.GrpIds) {
        const int gi = unit.FindGroup(gid);
        if (gi < 0)
            continue;
        for (int id : std::as_const(unit.groups)[gi].MGrpLineID)
            addShape(id);
    }
    return edges;
}

int GenerateHatch(CVokUnit &unit, CVokSelection &sel, const LineStyle &style, const Edges &edges, double angle,
                  double d, double s, double baseX, double baseY, int perSet, bool brick, TaskProgress *progress)
{
    // Any perSet below 1 counts as one line per set.
    perSet = std::max(1, perSet);
    // Written as !(s > 0) so that NaN spacing is rejected as well.
    if (edges.empty() || !(s > 0) || (perSet > 1 && !(d > 0)) || !std::isfinite(s))
        return 0;
    // A brick pass takes the lines selected so far as its bed joints.
    Edges beds;
    // A brick pass makes one line per set. Any two-point line already in the selection is taken as
    // a bed, not only those from the bed pass.
    if (brick) {
        perSet = 1;
        for (int id : sel.LineIds)
            if (const int i = unit.FindLine(id); i >= 0) {
                const auto &p = std::as_const(unit.lines)[i].MLinePnt;
                if (p.size() == 2)
                    beds.Add(p[0], p[1]);
            }
    }
    const Box box = boundsOf(edges);
    const double th = normalised(angle);
    Maker maker(unit, sel, style, progress);
    int count = 0; // the number of the next line of the pass
    // Brick passes and angles of 90 or 270 scan with vertical lines, 0 or 180 with horizontal
    // lines, and all other angles with slanted lines.
    if (brick || same(th, 90) || same(th, 270)) {
        // The first set lies one spacing left of box.left + baseX. Left 10, baseX 2 and s 5 give
        // sets at 7, 12, 17 and so on, up to box.right.
        const double x0 = box.left + baseX - s;
        maker.Expect((box.right - x0) / s * perSet);
        for (int set = 0; count <= kLastLine && !maker.Full(); ++set) {
            const double x = x0 + set * s;
            if (x > box.right)
                break;
            if (brick) {
                // brickLine does not go through Cross, so the progress step is counted here.
                maker.Step();
                brickLine(maker, edges, beds, x, count, s, baseY, box.top);
            } else {
                maker.Cross(edges, {ScanLine::Vertical, x, 0.0});
            }
            ++count;
            // Extra lines of a set follow d apart and take their own numbers; numbering may stop
            // partway through a set at kLastLine.
            for (int j = 1; j < perSet && count <= kLastLine; ++j, ++count)
                maker.Cross(edges, {ScanLine::Vertical, x + j * d, 0.0});
        }
    } else if (same(th, 0) || same(th, 180)) {
        // Same as the vertical case with y: the first set is one spacing above box.top + baseY.
        const double y0 = box.top + baseY - s;
        maker.Expect((box.bottom - y0) / s * perSet);
        for (int set = 0; count <= kLastLine && !maker.Full(); ++set) {
            const double y = y0 + set * s;
            if (y > box.bottom)
                break;
            maker.Cross(edges, {ScanLine::Horizontal, y, 0.0});
            ++count;
            for (int j = 1; j < perSet && count <= kLastLine; ++j, ++count)
                maker.Cross(edges, {ScanLine::Horizontal, y + j * d, 0.0});
        }
    } else {
        // y grows downwards, so a counter-clockwise angle gives m = -tan θ; 45° gives m = -1.
        const double rad = th * kPi / 180.0;
        const double m = -std::tan(rad);
        const double sinAbs = std::fabs(std::sin(rad));
        // Spacing square to the lines becomes horizontal spacing by dividing by |sin θ|; s = 2 at
        // 30° gives sx = 4.
        const double sx = s / sinAbs, dx = d / sinAbs;
        const double width = box.right - box.left;
        // A start left of the outline whose line misses it.
        double xk = box.left;
        // Steps left by whole box widths until a line of slope m through (xk, top) misses the
        // outline, making up to 64 tries. If every try hits, xk stays at the 64th.
        for (int k = 1; k <= kStartSearch; ++k) {
            xk = box.left - k * width;
            if (CrossOutline(edges, {ScanLine::Slanted, box.top - m * xk, m}).empty())
                break;
        }
        const double y = box.top + baseY - sx;
        maker.Expect((box.right - xk) / sx * perSet);
        for (int set = 0; count <= kLastLine && !maker.Full(); ++set) {
            // The first set runs through (xk, top). Later sets start at xk + baseX and step right
            // by sx, passing through height y.
            const double x = set == 0 ? xk : xk + baseX + (set - 1) * sx;
            const double py = set == 0 ? box.top : y;
            const int crossings = maker.Cross(edges, {ScanLine::Slanted, py - m * x, m});
            ++count;
            // A line starting right of the box can still cut it because of its slope, so the pass
            // ends only once such a line also yields fewer than two crossings.
            if (crossings < 2 && x > box.right)
                break;
            for (int j = 1; j < perSet && count <= kLastLine; ++j, ++count)
                maker.Cross(edges, {ScanLine::Slanted, py - m * (x + j * dx), m});
        }
    }
    return maker.Made();
}

int MakePattern(CVokUnit &unit, CVokSelection &sel, const LineStyle &style, const Edges &edges, const Settings &set,
                double metresPerMm, TaskProgress *progress)
{
    // Turns the dialog's paper millimetres into map lengths.
    const double k = metresPerMm;
    const double bx = set.baseX * k, by = set.baseY * k;
    // Kinds of two passes show each on half of the progress.
    auto stage = [progress](double from, double to) {
        if (progress)
            progress->SetStage(from, to);
    };
    switch (set.kind) {
    case Single:
    case Double:
    case Triple:
        // Kinds 0 to 2 give one, two or three lines per set, distance apart.
        return GenerateHatch(unit, sel, style, edges, set.angle, set.distance * k, set.spacing * k, bx, by,
                             set.kind + 1, false, progress);
    case Grid: {
        stage(0.0, 0.5);
        // A grid is two passes with one line per set: one at the angle and one turned 90 degrees,
        // both at spacing2.
        const int n =
            GenerateHatch(unit, sel, style, edges, set.angle, 0, set.spacing2 * k, bx, by, 1, false, progress);
        stage(0.5, 1.0);
        return n + GenerateHatch(unit, sel, style, edges, normalised(set.angle + 90.0), 0, set.spacing2 * k, bx, by,
                                 1, false, progress);
    }
    case Brick: {
        // The head joints are cut between the bed joints made just before.
        stage(0.0, 0.5);
        // Bed joints are horizontal lines at angle 0; if none are made, no head joints are cut.
        const int n = GenerateHatch(unit, sel, style, edges, 0.0, 0, set.spacing2 * k, bx, by, 1, false, progress);
        if (n == 0)
            return 0;
        stage(0.5, 1.0);
        return n + GenerateHatch(unit, sel, style, edges, 90.0, 0, set.spacing2 * k, bx, by, 1, true, progress);
    }
    // Unknown kinds make nothing.
    default:
        return 0;
    }
}

} // namespace Hatch
