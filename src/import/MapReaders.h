#pragma once

#include "import/MapFeatures.h"

#include <QString>

#include <functional>
#include <unordered_map>

class QIODevice;

namespace MapImport {

enum class ImportStatus {
    Ok,
    Cancelled,
    CannotOpen,
    Damaged,    // not the expected format, damaged or cut short
    NoData,     // nothing usable (in the chosen box)
    OutOfRange, // a coordinate off the globe
    TooWide,    // too large an area for one map projection
    TooMany,    // more objects than a drawing can number
    Unsupported,
    ProjectionFailed,
};

// The message shown for a failed import; detail (a position, a reason) goes
// on a second line. Empty for Ok and Cancelled.
QString StatusMessage(ImportStatus status, const QString &detail = QString());

// Told how far reading has come, in percent; returning false cancels.
using ProgressFn = std::function<bool(int percent)>;

// The readers stream their input: a file is never held whole in memory.
// totalBytes (the size of the input, or 0) scales the progress. Each
// returns Ok with data filled, or a failure with detail set and data left
// in an unspecified state.

// OpenStreetMap XML (.osm).
ImportStatus ReadOsmXml(QIODevice &in, qint64 totalBytes, const ImportOptions &options, GeoData &data,
                        const ProgressFn &progress, QString &detail);
// OpenStreetMap protocol-buffer file (.osm.pbf), through libosmium.
ImportStatus ReadOsmPbf(const QString &path, const ImportOptions &options, GeoData &data,
                        const ProgressFn &progress, QString &detail);
// GPX tracks and routes: every track segment and every route becomes one line.
ImportStatus ReadGpx(QIODevice &in, qint64 totalBytes, const ImportOptions &options, GeoData &data,
                     const ProgressFn &progress, QString &detail);

// Collects an OpenStreetMap stream read in passes, so that only the
// positions of the nodes that kept ways use are held:
//  1. ways and relations: the ways the mapping takes, with their node
//     numbers, and the outer members of lake multipolygons;
//  2. ways again, only when there are such relations: their members' nodes;
//  3. nodes: the positions wanted (compact fixed-point), and the stations.
// Finish then turns them into lines.
class OsmCollector
{
public:
    explicit OsmCollector(const ImportOptions &options) : m_options(options) {}

    // Pass 1.
    void AddWay(std::vector<int64_t> refs, const OsmTags &tags);
    // outer: the relation's member ways in the role "outer" (or none).
    void AddRelation(const std::vector<int64_t> &outer, const OsmTags &tags);

    // Pass 2, only when this is true after pass 1.
    bool NeedsMemberWays() const { return !m_memberRefs.empty(); }
    void AddMemberWay(int64_t id, std::vector<int64_t> refs);

    // Between the way passes and the node pass.
    void EndWays();
    // Pass 3. False when the position is off the globe.
    bool AddNode(int64_t id, double lon, double lat, const OsmTags *tags);
    // How many node positions pass 3 keeps.
    size_t NodesWanted() const { return m_wanted.size(); }

    // The lines and stations, cut to the box; NoData when nothing is left.
    ImportStatus Finish(GeoData &data, QString &detail);

private:
    struct Coord {
        int32_t lon7;
        int32_t lat7;
    };
    struct Way {
        GeoLine line;
        std::vector<int64_t> refs;
    };
    struct Area {
        GeoLine line;
        std::vector<int64_t> outer;
    };
    const ImportOptions &m_options;
    std::vector<Way> m_ways;
    std::vector<Area> m_areas;
    std::unordered_map<int64_t, std::vector<int64_t>> m_memberRefs;
    std::vector<int64_t> m_wanted; // sorted node numbers
    std::vector<Coord> m_coords;   // by index in m_wanted
    std::vector<GeoLabel> m_stations;
};

// Joins pieces of node numbers end to end, either way round, into closed
// rings (first number equal to the last, at least four numbers). Pieces
// that do not close a ring are left out.
std::vector<std::vector<int64_t>> AssembleRings(std::vector<std::vector<int64_t>> pieces);

// A position is on the globe: finite, latitude within ±90 and longitude
// within ±180 degrees.
bool OnGlobe(double lon, double lat);

// The pieces of a line inside the box: runs of at least two points.
// Without a box the line is kept whole.
void CutToBox(GeoLine line, const std::vector<int64_t> *refs, const std::optional<GeoBox> &box,
              std::vector<GeoLine> &out);

} // namespace MapImport
