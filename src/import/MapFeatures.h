#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

// What an import brings in from open map data: the kinds of features, the
// table that gives each tagged way its kind and width class, and the
// neutral, unprojected form the readers hand to the map builder.
namespace MapImport {

struct LonLat {
    double lon = 0.0;
    double lat = 0.0;
};

enum class LineKind { Road, Railway, River, Lake, Route };

// Railway kinds as the railway objects store them.
enum TrainKind { TrainJR = 0, TrainPrivate = 1, TrainSubway = 2, TrainByOperator = -1 };

// One row of the mapping: ways tagged key=value become objects of a kind
// and width class (0 narrowest to 4 widest). Railways carry their train
// kind; TrainByOperator picks JR or private by the operator tag.
struct FeatureRule {
    QString key;
    QString value;
    LineKind kind = LineKind::Road;
    int wide = 2;
    int train = TrainPrivate;

    bool operator==(const FeatureRule &) const = default;
};

// The standard mapping: motorways and trunk roads widest, then primary,
// secondary and tertiary, residential and unclassified, service roads and
// paths narrowest; railways by kind; rivers and canals.
std::vector<FeatureRule> DefaultRules();

// A box of longitudes and latitudes in degrees.
struct GeoBox {
    double minLon = 0.0, minLat = 0.0, maxLon = 0.0, maxLat = 0.0;
    bool Contains(const LonLat &p) const
    {
        return p.lon >= minLon && p.lon <= maxLon && p.lat >= minLat && p.lat <= maxLat;
    }
};

// A place objects go to: layer group and layer.
struct LayerPair {
    int group = 0;
    int layer = 1;
};

// Everything the user chooses for one import.
struct ImportOptions {
    std::vector<FeatureRule> rules = DefaultRules();
    bool roads = true;
    bool railways = true;
    bool rivers = true;
    bool lakes = true;
    bool stations = true;
    bool streetNames = false;
    std::optional<GeoBox> box; // none: all of the file
    int scale = 0;             // metres of ground per paper mm; 0 fits the paper
    LayerPair roadLayer, railLayer, waterLayer, textLayer, routeLayer;
    enum RouteStyle { RouteShape = 0, RouteRoad = 1 };
    int routeStyle = RouteShape; // GPX tracks as a plain line or as a road
    bool attribution = true;     // adds the data licence's credit line
};

// The tags of a way or node that the mapping looks at.
struct OsmTags {
    QString highway, railway, waterway, natural, water, landuse, operatorName, name, bridge, tunnel, type;
    // Takes one tag; other keys are ignored.
    void Set(QStringView key, const QString &value);
};

// A line of the data before projection. Ways from OpenStreetMap keep the
// numbers of their end nodes so that connected ways can be joined.
struct GeoLine {
    LineKind kind = LineKind::Road;
    int wide = 2;
    int train = TrainPrivate;
    int structure = 0; // 0 none, 1 bridge, 2 tunnel
    QString name;
    int64_t firstNode = 0;
    int64_t lastNode = 0;
    std::vector<LonLat> pts;
};

struct GeoLabel {
    QString name;
    LonLat pos;
};

struct GeoData {
    std::vector<GeoLine> lines;
    std::vector<GeoLabel> stations;
    bool openStreetMap = false; // the licence asks for the credit line
};

// The line a way with these tags becomes, without its points; nothing when
// the options leave its kind out or the mapping has no row for it. A lake
// needs a closed way.
std::optional<GeoLine> ClassifyWay(const OsmTags &tags, bool closed, const ImportOptions &options);
// The outline a relation with these tags gives its outer rings: a lake for
// a multipolygon of water, a pond or a reservoir; nothing otherwise or when
// the options leave lakes out.
std::optional<GeoLine> ClassifyArea(const OsmTags &tags, const ImportOptions &options);
// A railway station or halt with a name.
bool IsStation(const OsmTags &tags);

} // namespace MapImport
