/*
 * Turns read geographic data into drawing records in two steps. BuildMap joins ways that meet at
 * shared end nodes (JoinLines), projects everything with a transverse Mercator centred on the
 * chosen box or the data, and picks a scale that fits the paper (FitScale). It fills a BuiltMap
 * with linear objects, shapes, bridge and tunnel shapes, station names, street labels and an
 * attribution. ApplyMap later checks with FitsIn that the unit has numbers to spare, then appends
 * every record under fresh numbers and sets the plot scale from the BuiltMap.
 */
#include "import/MapBuilder.h"

#include "geometry/LineObjEdit.h"
#include "geometry/ShapeBuilders.h"
#include "model/PlotInfo.h"
#include "model/VokUnit.h"
#include "render/DrawContext.h"

#include <proj.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace MapImport {

namespace {

// A transverse Mercator projection on the WGS84 ellipsoid, true to scale
// along its central meridian.
class TmProjection
{
public:
    // When the context cannot be made, m_pj stays null, so Valid reports false and Forward must
    // not be called.
    TmProjection(double lon0, double lat0)
    {
        m_ctx = proj_context_create();
        if (!m_ctx)
            return;
        proj_log_level(m_ctx, PJ_LOG_NONE);
        const QByteArray def = QStringLiteral("+proj=tmerc +lat_0=%1 +lon_0=%2 +k=1 +x_0=0 +y_0=0 +ellps=WGS84 +units=m")
                                   .arg(lat0, 0, 'f', 9)
                                   .arg(lon0, 0, 'f', 9)
                                   .toLatin1();
        m_pj = proj_create(m_ctx, def.constData());
    }
    ~TmProjection()
    {
        if (m_pj)
            proj_destroy(m_pj);
        if (m_ctx)
            proj_context_destroy(m_ctx);
    }
    // The class owns the raw PROJ handles and frees them in the destructor, so a copy would free
    // them twice.
    TmProjection(const TmProjection &) = delete;
    TmProjection &operator=(const TmProjection &) = delete;

    bool Valid() const { return m_pj != nullptr; }

    // Map metres: x east, y south (the drawing's y runs downwards).
    bool Forward(const LonLat &p, CDbPoint &out) const
    {
        // PROJ's forward transform of a +proj string takes longitude and latitude in radians,
        // hence proj_torad on the degrees.
        const PJ_COORD c = proj_trans(m_pj, PJ_FWD, proj_coord(proj_torad(p.lon), proj_torad(p.lat), 0, 0));
        // Non-finite coordinates mean the point failed; Forward then returns false and the callers
        // give up on the whole line or import.
        if (!std::isfinite(c.xy.x) || !std::isfinite(c.xy.y) || c.xy.x == HUGE_VAL)
            return false;
        // y is negated so that north runs up the drawing, whose y grows downwards.
        out = {c.xy.x, -c.xy.y};
        return true;
    }

private:
    PJ_CONTEXT *m_ctx = nullptr;
    PJ *m_pj = nullptr;
};

// Drawing order of the kinds: lakes lowest, routes highest. The stable sort in BuildMap keeps
// lines of one kind in input order, and 5 covers any value not listed.
int kindOrder(LineKind k)
{
    switch (k) {
    case LineKind::Lake:
        return 0;
    case LineKind::River:
        return 1;
    case LineKind::Road:
        return 2;
    case LineKind::Railway:
        return 3;
    case LineKind::Route:
        return 4;
    }
    return 5;
}

// Lakes share the water layer with rivers; an unlisted kind falls back to the road layer.
const LayerPair &layerOf(LineKind k, const ImportOptions &o)
{
    switch (k) {
    case LineKind::Road:
        return o.roadLayer;
    case LineKind::Railway:
        return o.railLayer;
    case LineKind::River:
    case LineKind::Lake:
        return o.waterLayer;
    case LineKind::Route:
        return o.routeLayer;
    }
    return o.roadLayer;
}

// Rough width of a text in paper mm: full-width letters are square,
// others about half as wide.
double textWidthMm(const QString &s, double sizeMm)
{
    double w = 0;
    // Counts UTF-16 code units: below U+2000 each is 0.55 of the size, others the full size; e.g.
    // "Main St" at 2.5 mm gives 7 × 0.55 × 2.5 = 9.625 mm.
    for (QChar c : s)
        w += (c.unicode() < 0x2000 ? 0.55 : 1.0) * sizeMm;
    return w;
}

CVokText makeText(const QString &s, double sizeMm, const CDbPoint &topLeft, int escapement, const LayerPair &layer)
{
    CVokText t;
    t.MTextstr = s;
    t.MTextFontMenu.m_size = sizeMm;
    // Both angles take the caller's value, which streetLabel gives in tenths of a degree.
    t.MTextFontMenu.lfEscapement = escapement;
    t.MTextFontMenu.lfOrientation = escapement;
    t.MTextpntX = topLeft.x;
    t.MTextpntY = topLeft.y;
    t.MTextLayer1 = layer.group;
    t.MTextLayer2 = layer.layer;
    return t;
}

// A label along the middle of a line, on its upper side, reading left to right.
CVokText streetLabel(const QString &name, const std::vector<CDbPoint> &pts, double offsetM, double sizeMm, int scale,
                     const LayerPair &layer)
{
    // The middle of the line by length.
    double total = 0;
    for (size_t i = 1; i < pts.size(); ++i)
        total += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    // run sums the whole segments before seg. The loop stops at the segment that reaches half the
    // length, or at the last one, so seg stays a valid index when pts has at least two points,
    // which BuildMap checks.
    double run = 0;
    size_t seg = 1;
    for (; seg + 1 < pts.size(); ++seg) {
        const double len = std::hypot(pts[seg].x - pts[seg - 1].x, pts[seg].y - pts[seg - 1].y);
        if (run + len >= total / 2)
            break;
        run += len;
    }
    const CDbPoint &a = pts[seg - 1], &b = pts[seg];
    // Guards against a zero-length segment; t is clamped so that rounding cannot put mid outside
    // the segment.
    const double len = std::max(1e-9, std::hypot(b.x - a.x, b.y - a.y));
    const double t = std::clamp((total / 2 - run) / len, 0.0, 1.0);
    const CDbPoint mid{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    double dx = (b.x - a.x) / len, dy = (b.y - a.y) / len;
    // Turns the direction rightwards (a vertical one up the page) so the label never reads upside
    // down; e.g. a segment from (100, 0) to (0, 0) gives dx 1, dy 0.
    if (dx < 0 || (dx == 0 && dy > 0)) {
        dx = -dx;
        dy = -dy;
    }
    // Up from the line's reading direction (y runs downwards).
    const double nx = dy, ny = -dx;
    // Width and height in drawing units: paper millimetres times the scale.
    const double w = textWidthMm(name, sizeMm) * scale, h = sizeMm * scale;
    const double up = offsetM + h;
    // Starts half the text width back along the line from the middle and rises by the gap plus the
    // text height, so the text's bottom edge sits the gap above the line.
    const CDbPoint topLeft{mid.x - dx * w / 2 + nx * up, mid.y - dy * w / 2 + ny * up};
    // Uses -dy because y runs downwards. With dx at least 0 the angle lies between -90 and 90
    // degrees; e.g. a segment rising to the right at 45 degrees has dy < 0 and gives 45.
    const double degrees = std::atan2(-dy, dx) * 180.0 / 3.1415926535;
    return makeText(name, sizeMm, topLeft, int(std::lround(degrees * 10)), layer);
}

// line points into the vector of joined lines, which must stay unchanged while these exist.
struct Projected {
    const GeoLine *line;
    std::vector<CDbPoint> pts;
};

} // namespace

// Picks the smallest whole scale at which an extent of w by h fills at most 90% of the paper,
// clamped to 1..9999. An unknown or empty paper counts as 297 × 210 mm; e.g. 2000 by 1000 on that
// paper: 2000 / 267.3 ≈ 7.48 and 1000 / 189 ≈ 5.29, so the scale is 8.
int FitScale(double w, double h, const CPlotInfo &plot)
{
    double pw = 0, ph = 0;
    if (!PaperSizeMm(plot.PlotPaperSize, plot.SizeUserX, plot.SizeUserY, pw, ph) || pw <= 0 || ph <= 0) {
        pw = 297;
        ph = 210;
    }
    const double s = std::max(w / (pw * 0.9), h / (ph * 0.9));
    // Catches infinite or NaN extents.
    if (!std::isfinite(s))
        return 1;
    return int(std::clamp(std::ceil(s), 1.0, 9999.0));
}

std::vector<GeoLine> JoinLines(const std::vector<GeoLine> &lines, std::vector<int> &groupOf)
{
    // Only lines with two different known end nodes take part, and never lakes; loops and lines
    // without nodes stay alone.
    const auto joinable = [](const GeoLine &l) {
        return l.firstNode != 0 && l.lastNode != 0 && l.firstNode != l.lastNode && l.kind != LineKind::Lake;
    };
    const auto sameClass = [](const GeoLine &a, const GeoLine &b) {
        // Roads of different width or railways of different train values stay apart, since the
        // joined line keeps the first line's values for its object.
        return a.kind == b.kind && a.wide == b.wide && a.train == b.train;
    };
    // Lines by the nodes they end at.
    std::unordered_multimap<int64_t, int> ends;
    ends.reserve(lines.size() * 2);
    for (size_t i = 0; i < lines.size(); ++i)
        if (joinable(lines[i])) {
            ends.emplace(lines[i].firstNode, int(i));
            ends.emplace(lines[i].lastNode, int(i));
        }
    std::vector<GeoLine> out;
    // groupOf[i] becomes the index, in the returned vector, of the joined line that took line i;
    // -1 means not yet used.
    groupOf.assign(lines.size(), -1);
    // The next unused line of the same class ending at node.
    const auto next = [&](const GeoLine &like, int64_t node) {
        // Lines already used, including the one being grown, are skipped, so no line joins twice.
        const auto range = ends.equal_range(node);
        for (auto it = range.first; it != range.second; ++it)
            if (groupOf[size_t(it->second)] < 0 && sameClass(lines[size_t(it->second)], like))
                return it->second;
        return -1;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        if (groupOf[i] >= 0)
            continue;
        const int group = int(out.size());
        groupOf[i] = group;
        GeoLine joined = lines[i];
        // The joined line carries no name; street labels are built from the original ways.
        joined.name.clear();
        if (joinable(joined)) {
            // Forwards from the end, then backwards from the start.
            for (int j; joined.lastNode != joined.firstNode && (j = next(joined, joined.lastNode)) >= 0;) {
                const GeoLine &l = lines[size_t(j)];
                groupOf[size_t(j)] = group;
                if (l.firstNode == joined.lastNode) {
                    joined.pts.insert(joined.pts.end(), l.pts.begin() + 1, l.pts.end());
                    joined.lastNode = l.lastNode;
                } else {
                    joined.pts.insert(joined.pts.end(), l.pts.rbegin() + 1, l.pts.rend());
                    joined.lastNode = l.firstNode;
                }
            }
            std::vector<LonLat> head;
            for (int j; joined.lastNode != joined.firstNode && (j = next(joined, joined.firstNode)) >= 0;) {
                const GeoLine &l = lines[size_t(j)];
                groupOf[size_t(j)] = group;
                // head holds the points before the start in reverse order.
                if (l.lastNode == joined.firstNode) {
                    head.insert(head.end(), l.pts.rbegin() + 1, l.pts.rend());
                    joined.firstNode = l.firstNode;
                } else {
                    head.insert(head.end(), l.pts.begin() + 1, l.pts.end());
                    joined.firstNode = l.lastNode;
                }
            }
            // head was collected outward from the start, so it goes in front reversed; e.g. [a, b]
            // with a line [c, x, a] gives head [x, c] and then [c, x, a, b].
            if (!head.empty())
                joined.pts.insert(joined.pts.begin(), head.rbegin(), head.rend());
        }
        out.push_back(std::move(joined));
    }
    return out;
}

ImportStatus BuildMap(const GeoData &data, const ImportOptions &options, const CPlotInfo &plot, BuiltMap &out,
                      QString &detail)
{
    // Cleared first so that a failed build leaves no records from an earlier call.
    out = BuiltMap();
    // The centre: the box's, else that of everything read.
    double minLon = 180, maxLon = -180, minLat = 90, maxLat = -90;
    const auto extend = [&](const LonLat &p) {
        minLon = std::min(minLon, p.lon);
        maxLon = std::max(maxLon, p.lon);
        minLat = std::min(minLat, p.lat);
        maxLat = std::max(maxLat, p.lat);
    };
    for (const GeoLine &l : data.lines)
        for (const LonLat &p : l.pts)
            extend(p);
    for (const GeoLabel &s : data.stations)
        extend(s.pos);
    // Having no point at all leaves the minimum above the maximum.
    if (minLon > maxLon) {
        detail.clear();
        return ImportStatus::NoData;
    }
    // More than 10 degrees of longitude or latitude in the data is refused.
    if (maxLon - minLon > 10.0 || maxLat - minLat > 10.0) {
        detail.clear();
        return ImportStatus::TooWide;
    }
    const LonLat centre = options.box ? LonLat{(options.box->minLon + options.box->maxLon) / 2,
                                               (options.box->minLat + options.box->maxLat) / 2}
                                      : LonLat{(minLon + maxLon) / 2, (minLat + maxLat) / 2};
    const TmProjection proj(centre.lon, centre.lat);
    if (!proj.Valid()) {
        // Only this failure fills detail, with PROJ's error text; the other failures clear it.
        detail = QString::fromUtf8(proj_errno_string(proj_context_errno(nullptr)));
        return ImportStatus::ProjectionFailed;
    }
    // Repeated consecutive points are dropped, and one failing point fails the whole list.
    const auto project = [&](const std::vector<LonLat> &in, std::vector<CDbPoint> &pts) {
        pts.clear();
        pts.reserve(in.size());
        for (const LonLat &p : in) {
            CDbPoint q;
            if (!proj.Forward(p, q))
                return false;
            if (pts.empty() || !(q == pts.back()))
                pts.push_back(q);
        }
        return true;
    };

    std::vector<int> groupOf;
    // Objects are made from the joined lines; groupOf later leads each original way to its object
    // for bridges and tunnels.
    std::vector<GeoLine> joined = JoinLines(data.lines, groupOf);
    std::vector<Projected> lines;
    lines.reserve(joined.size());
    // The projected extent includes stations, and its origin is the projection centre; e.g. x from
    // -300 to 800 is fitted as a width of 2 × 800 = 1600.
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const GeoLine &l : joined) {
        Projected p{&l, {}};
        if (!project(l.pts, p.pts)) {
            detail.clear();
            return ImportStatus::ProjectionFailed;
        }
        for (const CDbPoint &q : p.pts) {
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
        }
        lines.push_back(std::move(p));
    }
    std::vector<std::pair<QString, CDbPoint>> stations;
    for (const GeoLabel &s : data.stations) {
        CDbPoint q;
        if (!proj.Forward(s.pos, q)) {
            detail.clear();
            return ImportStatus::ProjectionFailed;
        }
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
        stations.emplace_back(s.name, q);
    }
    // Fitting keeps the map centred on the paper: the extent on each side of the centre counts.
    out.scale = options.scale > 0 ? std::min(options.scale, 9999)
                                  : FitScale(2 * std::max(std::abs(minX), std::abs(maxX)),
                                             2 * std::max(std::abs(minY), std::abs(maxY)), plot);

    // The builders below take the final scale from this copy; the caller's plot is left as it is.
    CPlotInfo layout = plot;
    layout.PlotScale = out.scale;

    // Objects, bottom to top by kind; a joined line keeps its place among its kind.
    std::vector<size_t> order(lines.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return kindOrder(lines[a].line->kind) < kindOrder(lines[b].line->kind);
    });
    // Index in out.objs of each joined line's object; -1 where the line was skipped or became a
    // shape.
    std::vector<int> objOfLine(lines.size(), -1);
    for (size_t i : order) {
        const Projected &p = lines[i];
        const GeoLine &l = *p.line;
        const bool closed = l.kind == LineKind::Lake;
        std::vector<CDbPoint> pts = p.pts;
        if (closed && pts.size() >= 2 && pts.front() == pts.back())
            pts.pop_back(); // the outline closes itself
        if (pts.size() < (closed ? 3u : 2u))
            continue;
        const LayerPair &layer = layerOf(l.kind, options);
        // With the shape style, a route becomes a continuous line shape, 4 wide, and gets no
        // object, so it takes no bridges or tunnels.
        if (l.kind == LineKind::Route && options.routeStyle == ImportOptions::RouteShape) {
            std::optional<CVokLine> s = Shapes::MakeContinuousLine(pts, layout);
            if (!s)
                continue;
            s->MLineColor = 0x0000FF; // red
            s->MLineWide = 4;
            s->MLineLayer1 = layer.group;
            s->MLineLayer2 = layer.layer;
            out.shapes.push_back(std::move(*s));
            continue;
        }
        // Lakes become closed river objects, and routes drawn as objects become roads.
        const int kind = l.kind == LineKind::Railway ? CLineObj::Railway
                         : (l.kind == LineKind::River || l.kind == LineKind::Lake) ? CLineObj::River
                                                                                   : CLineObj::Road;
        CLineObj o = LineObjEdit::NewLineObj(kind, closed ? 4 : (pts.size() == 2 ? 0 : 2), std::move(pts), layout);
        // Only open lines take width and flags from the data.
        if (!closed) {
            o.MObjWide = l.wide;
            if (kind == CLineObj::Railway)
                o.MObjFlg1 = l.train;
            else if (kind == CLineObj::Road)
                o.MObjFlg1 = 0;
            if (l.kind == LineKind::Route)
                o.MObjColor = 0x3399FF; // orange
        }
        o.MObjLayer1 = layer.group;
        o.MObjLayer2 = layer.layer;
        objOfLine[i] = int(out.objs.size());
        out.objs.push_back(std::move(o));
    }

    // Bridges and tunnels over the stretch of the object their way became.
    for (size_t w = 0; w < data.lines.size(); ++w) {
        const GeoLine &l = data.lines[w];
        // Skips ways without a structure, and those whose joined line made no object.
        if (l.structure == 0 || groupOf[w] < 0 || objOfLine[size_t(groupOf[w])] < 0)
            continue;
        const CLineObj &obj = out.objs[size_t(objOfLine[size_t(groupOf[w])])];
        CDbPoint a, b;
        if (!proj.Forward(l.pts.front(), a) || !proj.Forward(l.pts.back(), b))
            continue;
        CPlotInfo kindPlot = layout;
        // Structure 2 sets BridgeType 2 and any other non-zero value sets 1. This happens in a
        // copy per way, so layout keeps its preset.
        kindPlot.Presets.BridgeType = l.structure == 2 ? 2 : 1;
        for (CVokLine &s : LineObjEdit::BridgeTunnelShapes(obj, kindPlot, a, b)) {
            s.MLineLayer1 = obj.MObjLayer1;
            s.MLineLayer2 = obj.MObjLayer2;
            out.shapes.push_back(std::move(s));
        }
    }

    // Names.
    const double stationSize = 3.5, streetSize = 2.5;
    // Station names centred above the station, clear of a railway through
    // it, on a white ground so that they read over roads.
    const double stationGap = layout.Presets.HalfWidthMm(layout.Presets.TrainHabaType) + 1.0;
    for (const auto &[name, at] : stations) {
        // Centred by estimated width, with the bottom of the text stationGap above the station.
        const CDbPoint topLeft{at.x - textWidthMm(name, stationSize) / 2 * out.scale,
                               at.y - (stationGap + stationSize) * out.scale};
        CVokText t = makeText(name, stationSize, topLeft, 0, options.textLayer);
        t.MTextFontMenu.m_bBack = 1;
        t.MTextFontMenu.m_BackColor = 0xFFFFFF;
        // Each station keeps its name and position as well, so ApplyMap's box callback can place
        // it instead of the text.
        out.stations.push_back({name, at, std::move(t)});
    }
    if (options.streetNames) {
        // One label per name, beside the longest way of that name.
        std::unordered_map<QString, std::pair<double, size_t>> longest;
        // Lengths are summed in degrees on the unprojected points, which is enough to compare ways
        // of one name; on equal length the first way stays.
        for (size_t w = 0; w < data.lines.size(); ++w) {
            const GeoLine &l = data.lines[w];
            if (l.kind != LineKind::Road || l.name.isEmpty())
                continue;
            double len = 0;
            for (size_t k = 1; k < l.pts.size(); ++k)
                len += std::hypot(l.pts[k].lon - l.pts[k - 1].lon, l.pts[k].lat - l.pts[k - 1].lat);
            auto [it, fresh] = longest.try_emplace(l.name, len, w);
            if (!fresh && len > it->second.first)
                it->second = {len, w};
        }
        std::vector<size_t> named;
        for (const auto &entry : longest)
            named.push_back(entry.second.second);
        // Sorted by way index so that labels come out in input order, not in the hash map's order.
        std::sort(named.begin(), named.end());
        for (size_t w : named) {
            const GeoLine &l = data.lines[w];
            std::vector<CDbPoint> pts;
            // Each chosen way is projected again, since joined lines carry no name; a way with
            // fewer than two distinct points gets no label.
            if (!project(l.pts, pts) || pts.size() < 2)
                continue;
            // Gap above the line: half the road's width plus 0.5 mm, times the scale.
            const double offset = (layout.Presets.HalfWidthMm(l.wide) + 0.5) * out.scale;
            out.texts.push_back(streetLabel(l.name, pts, offset, streetSize, out.scale, options.textLayer));
        }
    }
    if (data.openStreetMap && options.attribution) {
        double pw = 297, ph = 210;
        PaperSizeMm(plot.PlotPaperSize, plot.SizeUserX, plot.SizeUserY, pw, ph);
        const QString credit = QStringLiteral("© OpenStreetMap contributors");
        const double size = 2.5, margin = 5.0;
        // Bottom-right of the paper, 5 mm in from both edges, measured from the drawing origin,
        // the projection centre.
        const CDbPoint topLeft{(pw / 2 - margin - textWidthMm(credit, size)) * out.scale,
                               (ph / 2 - margin - size) * out.scale};
        out.texts.push_back(makeText(credit, size, topLeft, 0, options.textLayer));
    }
    // Output with no records counts as no data even when points were read, e.g. when every line
    // was too short.
    if (out.objs.empty() && out.shapes.empty() && out.texts.empty() && out.stations.empty()) {
        detail.clear();
        return ImportStatus::NoData;
    }
    return ImportStatus::Ok;
}

bool FitsIn(const BuiltMap &map, const CVokUnit &unit, int boxLines)
{
    // One limit, that of the linear object array, is used for every kind.
    const size_t limit = RecordArray<CLineObj, &CLineObj::MObjID>::kMaxNumber;
    const size_t stations = map.stations.size();
    // Each station box uses boxLines shapes and one part. Stations are counted as texts as well,
    // whether boxed or not.
    const size_t boxes = boxLines > 0 ? stations : 0;
    return size_t(unit.objs.NumbersInUse()) + map.objs.size() <= limit &&
           size_t(unit.lines.NumbersInUse()) + map.shapes.size() + boxes * size_t(boxLines) <= limit &&
           size_t(unit.texts.NumbersInUse()) + map.texts.size() + stations <= limit &&
           size_t(unit.groups.NumbersInUse()) + boxes <= limit;
}

bool ApplyMap(const BuiltMap &map, CVokUnit &unit, CPlotInfo &plot, const StationBoxFn &makeBox, int boxLines)
{
    // Checked before anything is appended, so a refusal leaves the unit unchanged.
    if (!FitsIn(map, unit, makeBox ? boxLines : 0))
        return false;
    // Every record gets a fresh number from the unit; numbers in the BuiltMap are not kept.
    unit.objs.reserve(unit.objs.size() + int(map.objs.size()));
    for (CLineObj o : map.objs) {
        o.MObjID = unit.NewObjId();
        unit.objs.Append(std::move(o));
    }
    for (CVokLine s : map.shapes) {
        s.MLineID = unit.NewLineId();
        unit.lines.Append(std::move(s));
    }
    for (CVokText t : map.texts) {
        t.MTextID = unit.NewTextId();
        unit.texts.Append(std::move(t));
    }
    // Set before the boxes, which receive the plot. When makeBox returns true it has placed the
    // station itself; otherwise the ready text is appended.
    plot.PlotScale = map.scale;
    for (const StationName &s : map.stations) {
        if (makeBox && makeBox(unit, plot, s))
            continue;
        CVokText t = s.text;
        t.MTextID = unit.NewTextId();
        unit.texts.Append(std::move(t));
    }
    return true;
}

} // namespace MapImport
