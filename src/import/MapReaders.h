#pragma once

#include "import/MapFeatures.h"

#include <QString>

#include <functional>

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

// Collects the nodes and ways of an OpenStreetMap stream and turns them into
// lines once every node has been seen. Nodes are kept as compact fixed-point
// records; only ways the mapping takes are kept.
class OsmCollector
{
public:
    explicit OsmCollector(const ImportOptions &options) : m_options(options) {}

    // False when the position is off the globe.
    bool AddNode(int64_t id, double lon, double lat, const OsmTags *tags);
    void AddWay(std::vector<int64_t> refs, const OsmTags &tags);
    // The lines and stations, cut to the box; NoData when nothing is left.
    ImportStatus Finish(GeoData &data, QString &detail);

private:
    struct Node {
        int64_t id;
        int32_t lon7;
        int32_t lat7;
    };
    struct Way {
        GeoLine line;
        std::vector<int64_t> refs;
    };
    const ImportOptions &m_options;
    std::vector<Node> m_nodes;
    bool m_sorted = true;
    std::vector<Way> m_ways;
    std::vector<GeoLabel> m_stations;
};

// A position is on the globe: finite, latitude within ±90 and longitude
// within ±180 degrees.
bool OnGlobe(double lon, double lat);

// The pieces of a line inside the box: runs of at least two points.
// Without a box the line is kept whole.
void CutToBox(GeoLine line, const std::vector<int64_t> *refs, const std::optional<GeoBox> &box,
              std::vector<GeoLine> &out);

} // namespace MapImport
