/*
 * Reads OpenStreetMap XML and GPX into GeoData. OSM XML takes up to three passes over the same
 * device, all feeding one OsmCollector. The first pass keeps classified ways and lake relations.
 * The second runs only when relations need them and records the node lists of those relations'
 * member ways. The third runs after EndWays and stores coordinates only for nodes that some kept
 * way needs, plus named stations. Finish then rebuilds each way's points, drops nodes that never
 * appeared, and cuts lines to the chosen box through CutToBox. GPX is read in a single pass.
 * ProgressTicker maps the byte position onto each pass's share of 0 to 100.
 */
#include "import/MapReaders.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace MapImport {

QString StatusMessage(ImportStatus status, const QString &detail)
{
    const auto tr = [](const char *s) { return QCoreApplication::translate("MapImport", s); };
    QString text;
    switch (status) {
    // No message is shown for success or cancelling, and detail is ignored for both.
    case ImportStatus::Ok:
    case ImportStatus::Cancelled:
        return {};
    case ImportStatus::CannotOpen:
        text = tr("ファイルを開けません。");
        break;
    case ImportStatus::Damaged:
        text = tr("地図データが壊れているか、途中で切れています。");
        break;
    case ImportStatus::NoData:
        text = tr("選んだ範囲に取り込めるデータがありません。");
        break;
    case ImportStatus::OutOfRange:
        text = tr("座標が範囲外です。");
        break;
    case ImportStatus::TooWide:
        text = tr("データの範囲が広すぎます（経度10度まで）。");
        break;
    case ImportStatus::TooMany:
        text = tr("オブジェクトの数が多すぎて取り込めません。");
        break;
    case ImportStatus::Unsupported:
        text = tr("この種類のファイルは取り込めません（.osm、.osm.pbf、.gpx）。");
        break;
    case ImportStatus::ProjectionFailed:
        text = tr("座標を変換できません。");
        break;
    }
    // The detail goes on its own line, such as a line number or the device's error text.
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    return text;
}

bool OnGlobe(double lon, double lat)
{
    // NaN and infinite values fail the finite test; the bounds include their edges, so a longitude
    // of exactly 180 passes.
    return std::isfinite(lon) && std::isfinite(lat) && std::abs(lat) <= 90.0 && std::abs(lon) <= 180.0;
}

// The line comes by value so it can be moved into out whole; when refs is given, it must match pts
// index for index.
void CutToBox(GeoLine line, const std::vector<int64_t> *refs, const std::optional<GeoBox> &box,
              std::vector<GeoLine> &out)
{
    const size_t n = line.pts.size();
    const auto endsFrom = [&](GeoLine &l, size_t first, size_t last) {
        // GPX lines pass no refs and get 0 for both end nodes, which JoinLines leaves unjoined.
        l.firstNode = refs ? (*refs)[first] : 0;
        l.lastNode = refs ? (*refs)[last] : 0;
    };
    // A line of fewer than two points is dropped and adds nothing to out.
    if (n < 2)
        return;
    if (!box) {
        endsFrom(line, 0, n - 1);
        out.push_back(std::move(line));
        return;
    }
    // Outlines are never cut, so a lake stays a closed ring even when it crosses the box's edge.
    if (line.kind == LineKind::Lake) {
        // An outline stays whole when any of it lies in the box.
        if (std::any_of(line.pts.begin(), line.pts.end(), [&](const LonLat &p) { return box->Contains(p); })) {
            endsFrom(line, 0, n - 1);
            out.push_back(std::move(line));
        }
        return;
    }
    // Splits the line into runs of consecutive points that lie in the box. With points in, out,
    // in, in, out, in, in, in, the first run has a single point and is dropped, and pieces of
    // points 2–3 and 5–7 are kept. Segments that cross the edge are not cut at the edge.
    size_t i = 0;
    while (i < n) {
        while (i < n && !box->Contains(line.pts[i]))
            ++i;
        size_t j = i;
        while (j < n && box->Contains(line.pts[j]))
            ++j;
        if (j - i >= 2) {
            GeoLine piece = line;
            piece.pts.assign(line.pts.begin() + qsizetype(i), line.pts.begin() + qsizetype(j));
            // The end nodes are those of the first and last kept points, so a piece can still join
            // another way that starts or ends at those nodes.
            endsFrom(piece, i, j - 1);
            out.push_back(std::move(piece));
        }
        i = j;
    }
}

void OsmCollector::AddWay(std::vector<int64_t> refs, const OsmTags &tags)
{
    if (refs.size() < 2)
        return;
    // A closed way needs at least four refs with the first repeated at the end, which means at
    // least three distinct nodes.
    const bool closed = refs.size() >= 4 && refs.front() == refs.back();
    std::optional<GeoLine> line = ClassifyWay(tags, closed, m_options);
    // Only refs are kept at this stage; the points are filled in by Finish once the node pass has
    // supplied coordinates.
    if (line)
        m_ways.push_back({std::move(*line), std::move(refs)});
}

void OsmCollector::AddRelation(const std::vector<int64_t> &outer, const OsmTags &tags)
{
    if (outer.empty())
        return;
    std::optional<GeoLine> line = ClassifyArea(tags, m_options);
    if (!line)
        return;
    // Member ids are registered with empty node lists; AddMemberWay fills only registered ids, and
    // an id shared by two relations is stored once.
    for (int64_t id : outer)
        m_memberRefs.try_emplace(id);
    m_areas.push_back({std::move(*line), outer});
}

void OsmCollector::AddMemberWay(int64_t id, std::vector<int64_t> refs)
{
    const auto it = m_memberRefs.find(id);
    // Ways that no relation asked for are ignored; when a way id comes twice, the later list
    // replaces the earlier one.
    if (it != m_memberRefs.end())
        it->second = std::move(refs);
}

void OsmCollector::EndWays()
{
    // Each multipolygon's outer rings become closed ways of its kind.
    for (Area &a : m_areas) {
        std::vector<std::vector<int64_t>> pieces;
        // Members never found in the second pass stay empty and are left out by the size test
        // below.
        pieces.reserve(a.outer.size());
        for (int64_t id : a.outer) {
            const auto it = m_memberRefs.find(id);
            if (it != m_memberRefs.end() && it->second.size() >= 2)
                pieces.push_back(it->second);
        }
        // Each assembled ring becomes a way with its own copy of the relation's line, so the later
        // node pass also collects that ring's nodes.
        for (std::vector<int64_t> &ring : AssembleRings(std::move(pieces)))
            m_ways.push_back({a.line, std::move(ring)});
    }
    // The relation data is no longer needed once its rings are ordinary ways.
    m_areas.clear();
    m_memberRefs.clear();
    // The refs are counted first so that the list is allocated once, then sorted and
    // de-duplicated. This gives the sorted distinct ids that AddNode and Finish search by
    // bisection. m_coords is indexed in step with m_wanted.
    size_t count = 0;
    for (const Way &w : m_ways)
        count += w.refs.size();
    m_wanted.clear();
    m_wanted.reserve(count);
    for (const Way &w : m_ways)
        m_wanted.insert(m_wanted.end(), w.refs.begin(), w.refs.end());
    std::sort(m_wanted.begin(), m_wanted.end());
    m_wanted.erase(std::unique(m_wanted.begin(), m_wanted.end()), m_wanted.end());
    m_wanted.shrink_to_fit();
    // A latitude never reaches the smallest int32: it marks a node not seen.
    m_coords.assign(m_wanted.size(), Coord{0, std::numeric_limits<int32_t>::min()});
}

bool OsmCollector::AddNode(int64_t id, double lon, double lat, const OsmTags *tags)
{
    if (!OnGlobe(lon, lat))
        return false;
    // Nodes that no way needs are not stored, though they can still become stations below.
    const auto it = std::lower_bound(m_wanted.begin(), m_wanted.end(), id);
    if (it != m_wanted.end() && *it == id)
        m_coords[size_t(it - m_wanted.begin())] = {int32_t(std::lround(lon * 1e7)), int32_t(std::lround(lat * 1e7))};
    // Station nodes are kept whether or not any way uses them; tags is null for a node without
    // tags.
    if (tags && m_options.stations && IsStation(*tags)) {
        const LonLat p{lon, lat};
        if (!m_options.box || m_options.box->Contains(p))
            m_stations.push_back({tags->name, p});
    }
    return true;
}

ImportStatus OsmCollector::Finish(GeoData &data, QString &detail)
{
    // Returns null both for ids outside m_wanted and for wanted nodes that the file never
    // supplied.
    const auto find = [this](int64_t id) -> const Coord * {
        const auto it = std::lower_bound(m_wanted.begin(), m_wanted.end(), id);
        if (it == m_wanted.end() || *it != id)
            return nullptr;
        const Coord &c = m_coords[size_t(it - m_wanted.begin())];
        return c.lat7 == std::numeric_limits<int32_t>::min() ? nullptr : &c;
    };
    // Every OSM import asks for the credit line.
    data.openStreetMap = true;
    for (Way &w : m_ways) {
        // Nodes missing from an extract are left out of the line.
        std::vector<int64_t> refs;
        refs.reserve(w.refs.size());
        w.line.pts.clear();
        // refs is rebuilt alongside pts, so CutToBox receives the node numbers of exactly the
        // points that were kept.
        for (int64_t id : w.refs)
            if (const Coord *c = find(id)) {
                refs.push_back(id);
                w.line.pts.push_back({c->lon7 * 1e-7, c->lat7 * 1e-7});
            }
        // A ring that lost nodes may no longer close: A B C A with B missing becomes A C A, which
        // has fewer than four refs and is dropped.
        if (w.line.kind == LineKind::Lake && (refs.size() < 4 || refs.front() != refs.back()))
            continue;
        CutToBox(std::move(w.line), &refs, m_options.box, data.lines);
    }
    m_ways.clear();
    m_wanted = {};
    m_coords = {};
    data.stations = std::move(m_stations);
    // NoData comes only when there are neither lines nor stations; detail is cleared so that the
    // message gets no extra line.
    if (data.lines.empty() && data.stations.empty()) {
        detail.clear();
        return ImportStatus::NoData;
    }
    return ImportStatus::Ok;
}

// Chains pieces of node lists that share end nodes into closed rings; chains that cannot be closed
// are dropped.
std::vector<std::vector<int64_t>> AssembleRings(std::vector<std::vector<int64_t>> pieces)
{
    std::vector<std::vector<int64_t>> rings;
    std::vector<bool> used(pieces.size(), false);
    // Pieces by the nodes they end at.
    std::unordered_multimap<int64_t, size_t> ends;
    // Each piece is listed under both of its end nodes, so a piece can be followed in either
    // direction.
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].size() >= 2) {
            ends.emplace(pieces[i].front(), i);
            ends.emplace(pieces[i].back(), i);
        }
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (used[i] || pieces[i].size() < 2)
            continue;
        used[i] = true;
        // The ring grows from the back of the first unused piece until its last node equals its
        // first, or until no unused piece continues it.
        std::vector<int64_t> ring = std::move(pieces[i]);
        while (ring.front() != ring.back()) {
            const int64_t end = ring.back();
            size_t next = pieces.size();
            const auto range = ends.equal_range(end);
            // The first unused piece found at that node is taken; used[i] is already set, so the
            // starting piece never matches itself.
            for (auto it = range.first; it != range.second && next == pieces.size(); ++it)
                if (!used[it->second])
                    next = it->second;
            if (next == pieces.size())
                break;
            used[next] = true;
            const std::vector<int64_t> &p = pieces[next];
            // Ring A B C and piece C D give A B C D. Piece D C is reversed first, which gives the
            // same result. The shared node is added only once.
            if (p.front() == end)
                ring.insert(ring.end(), p.begin() + 1, p.end());
            else
                ring.insert(ring.end(), p.rbegin() + 1, p.rend());
        }
        // An open chain, or a loop of fewer than three distinct nodes, produces no ring.
        if (ring.size() >= 4 && ring.front() == ring.back())
            rings.push_back(std::move(ring));
    }
    return rings;
}

namespace {

// Calls the progress function every so many elements, with the position
// in the input mapped onto from..to per cent.
class ProgressTicker
{
public:
    ProgressTicker(const ProgressFn &fn, const QIODevice &in, qint64 total, int from = 0, int to = 100)
        : m_fn(fn), m_in(in), m_total(total), m_from(from), m_to(to)
    {
    }
    bool Tick()
    {
        // The function is asked only on every 4096th element; without a function the reader is
        // never cancelled.
        if (!m_fn || ++m_count % 4096 != 0)
            return true;
        // The share of bytes read is scaled onto from..to. For example, position 600 of 1000 in
        // the node pass (55 to 100) reports 55 + 60 × 45 / 100 = 82. Because each pass reads from
        // the start, the position measures that pass alone.
        const qint64 part = m_total > 0 ? std::clamp(m_in.pos() * 100 / m_total, qint64(0), qint64(100)) : 0;
        return m_fn(m_from + int(part) * (m_to - m_from) / 100);
    }

private:
    // Only references are held, so the ticker must not outlive the function or the device.
    const ProgressFn &m_fn;
    const QIODevice &m_in;
    qint64 m_total;
    int m_from, m_to;
    qint64 m_count = 0;
};

QString xmlProblem(const QXmlStreamReader &xml)
{
    return QCoreApplication::translate("MapImport", "%1 行目: %2").arg(xml.lineNumber()).arg(xml.errorString());
}

// Reads a lat/lon attribute pair; false when either is missing or not a number.
bool readPosition(const QXmlStreamAttributes &a, double &lon, double &lat)
{
    bool okLat = false, okLon = false;
    // A missing attribute gives an empty value that does not parse, so the result is false.
    lat = a.value(QLatin1String("lat")).toDouble(&okLat);
    lon = a.value(QLatin1String("lon")).toDouble(&okLon);
    return okLat && okLon;
}

QString positionProblem(const QXmlStreamReader &xml)
{
    return QCoreApplication::translate("MapImport", "%1 行目").arg(xml.lineNumber());
}

} // namespace

namespace {

// The passes over an OpenStreetMap file (see OsmCollector).
enum class OsmPass { WaysAndRelations, MemberWays, Nodes };

ImportStatus readOsmXmlPass(QIODevice &in, OsmPass pass, ProgressTicker &ticker, OsmCollector &collector,
                            QString &detail)
{
    // Each pass makes a new reader on a device that the caller has already positioned.
    QXmlStreamReader xml(&in);
    // The element directly under the root being read, and how deep the
    // reader is (1 inside the root).
    enum class In { Nothing, Node, Way, Relation, Other } current = In::Nothing;
    // depth counts open elements: 1 for the root, 2 for nodes, ways and relations, and 3 for their
    // tags and members.
    int depth = 0;
    bool root = false;
    int64_t id = 0;
    double lon = 0, lat = 0;
    OsmTags tags;
    bool tagged = false;
    std::vector<int64_t> refs;
    const auto notOsm = [&] {
        detail = QCoreApplication::translate("MapImport", "OpenStreetMap のデータではありません");
        return ImportStatus::Damaged;
    };
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (!ticker.Tick())
                return ImportStatus::Cancelled;
            const QStringView name = xml.name();
            const QXmlStreamAttributes a = xml.attributes();
            // The first top-level element must be osm, and a second top-level element is rejected.
            if (depth == 1) {
                if (root || name != QLatin1String("osm"))
                    return notOsm();
                root = true;
            } else if (depth == 2) {
                // Setting Other first means children of elements that this pass skips are ignored
                // at depth 3.
                current = In::Other;
                const bool node = name == QLatin1String("node"), way = name == QLatin1String("way"),
                           relation = name == QLatin1String("relation");
                // The first pass reads ways and relations, the second reads ways only, and the
                // node pass reads nodes only.
                const bool wanted = pass == OsmPass::Nodes ? node
                                    : pass == OsmPass::MemberWays ? way
                                                                  : (way || relation);
                if (!wanted)
                    continue;
                bool ok = false;
                id = a.value(QLatin1String("id")).toLongLong(&ok);
                tags = OsmTags();
                tagged = false;
                refs.clear();
                if (node) {
                    // A node with an id but neither position attribute is skipped; a node with
                    // only one of them fails readPosition below.
                    const bool placed = a.hasAttribute(QLatin1String("lat")) || a.hasAttribute(QLatin1String("lon"));
                    // Deleted nodes of change files carry no position: skip them.
                    if (ok && !placed)
                        continue;
                    if (!ok || !readPosition(a, lon, lat)) {
                        detail = positionProblem(xml);
                        return ImportStatus::Damaged;
                    }
                    if (!OnGlobe(lon, lat)) {
                        detail = positionProblem(xml);
                        return ImportStatus::OutOfRange;
                    }
                    current = In::Node;
                } else {
                    current = way ? In::Way : In::Relation;
                }
            } else if (depth == 3 && current != In::Other && current != In::Nothing) {
                // tagged records whether any tag came, so that an untagged node reaches AddNode
                // with null tags.
                if (name == QLatin1String("tag")) {
                    tags.Set(a.value(QLatin1String("k")), a.value(QLatin1String("v")).toString());
                    tagged = true;
                } else if (current == In::Way && name == QLatin1String("nd")) {
                    bool ok = false;
                    const int64_t ref = a.value(QLatin1String("ref")).toLongLong(&ok);
                    if (!ok) {
                        detail = positionProblem(xml);
                        return ImportStatus::Damaged;
                    }
                    refs.push_back(ref);
                } else if (current == In::Relation && name == QLatin1String("member") &&
                           a.value(QLatin1String("type")) == QLatin1String("way")) {
                    bool ok = false;
                    const int64_t ref = a.value(QLatin1String("ref")).toLongLong(&ok);
                    if (!ok) {
                        detail = positionProblem(xml);
                        return ImportStatus::Damaged;
                    }
                    const QStringView role = a.value(QLatin1String("role"));
                    // Only outer members, or members with no role, become outline pieces, so inner
                    // rings never reach AssembleRings.
                    if (role.isEmpty() || role == QLatin1String("outer"))
                        refs.push_back(ref);
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // At the close of each depth-2 element, its collected data goes to the collector. In
            // the member pass, ways go to AddMemberWay rather than AddWay, so no way is kept
            // twice. std::exchange hands over refs and leaves them empty.
            if (depth == 2) {
                if (current == In::Node)
                    collector.AddNode(id, lon, lat, tagged ? &tags : nullptr);
                else if (current == In::Way && pass == OsmPass::MemberWays)
                    collector.AddMemberWay(id, std::exchange(refs, {}));
                else if (current == In::Way)
                    collector.AddWay(std::exchange(refs, {}), tags);
                else if (current == In::Relation)
                    collector.AddRelation(refs, tags);
                current = In::Nothing;
            }
            --depth;
        }
    }
    // A truncated file ends with a premature-end error from the reader and is reported as damaged,
    // together with its line.
    if (xml.hasError()) {
        detail = xmlProblem(xml);
        return ImportStatus::Damaged;
    }
    // An empty file never sets root.
    if (!root)
        return notOsm();
    return ImportStatus::Ok;
}

} // namespace

ImportStatus ReadOsmXml(QIODevice &in, qint64 totalBytes, const ImportOptions &options, GeoData &data,
                        const ProgressFn &progress, QString &detail)
{
    OsmCollector collector(options);
    // The starting position is saved so that later passes can seek back to it, which requires a
    // seekable device.
    const qint64 start = in.pos();
    // The ways first, to learn which nodes are needed; then the nodes.
    const struct {
        OsmPass pass;
        int from, to;
    } passes[] = {{OsmPass::WaysAndRelations, 0, 45}, {OsmPass::MemberWays, 45, 55}, {OsmPass::Nodes, 55, 100}};
    for (const auto &p : passes) {
        // When no relation needs member ways, the 45 to 55 share is skipped and progress jumps
        // ahead.
        if (p.pass == OsmPass::MemberWays && !collector.NeedsMemberWays())
            continue;
        // EndWays has to run before the node pass, since it builds the sorted ids that AddNode
        // looks up.
        if (p.pass == OsmPass::Nodes)
            collector.EndWays();
        // The first pass reads from where the device already is; each later pass starts again at
        // the saved position.
        if (p.pass != OsmPass::WaysAndRelations && !in.seek(start)) {
            detail = in.errorString();
            return ImportStatus::CannotOpen;
        }
        ProgressTicker ticker(progress, in, totalBytes, p.from, p.to);
        const ImportStatus status = readOsmXmlPass(in, p.pass, ticker, collector, detail);
        if (status != ImportStatus::Ok)
            return status;
    }
    // Finish turns the collected ways and stations into data and returns NoData when nothing was
    // kept.
    return collector.Finish(data, detail);
}

ImportStatus ReadGpx(QIODevice &in, qint64 totalBytes, const ImportOptions &options, GeoData &data,
                     const ProgressFn &progress, QString &detail)
{
    // GPX is read in one pass, with progress over the full 0 to 100.
    QXmlStreamReader xml(&in);
    ProgressTicker ticker(progress, in, totalBytes);
    bool root = false;
    // The line being collected: inside a track segment or a route.
    bool collecting = false;
    GeoLine line;
    // Routes are width class 1 and carry no node numbers, so they are never joined.
    line.kind = LineKind::Route;
    line.wide = 1;
    // The line is appended, or cut to the box, only while collecting; CutToBox drops a segment of
    // fewer than two points. The line is then reset for the next segment.
    const auto finishLine = [&] {
        if (collecting)
            CutToBox(std::move(line), nullptr, options.box, data.lines);
        collecting = false;
        line = GeoLine();
        line.kind = LineKind::Route;
        line.wide = 1;
    };
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (!ticker.Tick())
                return ImportStatus::Cancelled;
            const QStringView name = xml.name();
            if (!root) {
                if (name != QLatin1String("gpx")) {
                    detail = QCoreApplication::translate("MapImport", "GPX のデータではありません");
                    return ImportStatus::Damaged;
                }
                root = true;
                continue;
            }
            // Finishing first closes any line still open when a new segment or route begins.
            if (name == QLatin1String("trkseg") || name == QLatin1String("rte")) {
                finishLine();
                collecting = true;
            } else if (collecting && (name == QLatin1String("trkpt") || name == QLatin1String("rtept"))) {
                double lon = 0, lat = 0;
                if (!readPosition(xml.attributes(), lon, lat)) {
                    detail = positionProblem(xml);
                    return ImportStatus::Damaged;
                }
                if (!OnGlobe(lon, lat)) {
                    detail = positionProblem(xml);
                    return ImportStatus::OutOfRange;
                }
                line.pts.push_back({lon, lat});
            }
        } else if (token == QXmlStreamReader::EndElement) {
            const QStringView name = xml.name();
            // Closing a segment or route ends its line; the next one starts a fresh line.
            if (name == QLatin1String("trkseg") || name == QLatin1String("rte"))
                finishLine();
        }
    }
    if (xml.hasError()) {
        detail = xmlProblem(xml);
        return ImportStatus::Damaged;
    }
    if (!root) {
        detail = QCoreApplication::translate("MapImport", "GPX のデータではありません");
        return ImportStatus::Damaged;
    }
    // GPX brings no stations, so a file with no usable line counts as NoData.
    if (data.lines.empty()) {
        detail.clear();
        return ImportStatus::NoData;
    }
    return ImportStatus::Ok;
}

} // namespace MapImport
