/*
 * Turns OpenStreetMap tags into map line kinds for the readers. DefaultRules gives an ordered
 * key/value table, and OsmTags::Set keeps only the tags that this table, the lake test and the
 * station test read. ClassifyWay and ClassifyArea then turn the tags of a way or relation,
 * together with the user's options, into a GeoLine without points, or into nothing. That GeoLine
 * carries the kind, width class, train kind, bridge or tunnel marker and name. IsStation picks out
 * the named station nodes whose labels are kept.
 */
#include "import/MapFeatures.h"

#include <algorithm>

namespace MapImport {

// ClassifyWay stops at the first row whose value matches, so with two rows of the same key and
// value only the earlier one would ever apply.
std::vector<FeatureRule> DefaultRules()
{
    // Road and river rows pass a train of 0; ClassifyWay clears the train of every non-railway
    // anyway.
    const auto road = [](const char *value, int wide) {
        return FeatureRule{QStringLiteral("highway"), QString::fromLatin1(value), LineKind::Road, wide, 0};
    };
    // Rows given TrainByOperator are settled per way from its operator tag in ClassifyWay, so one
    // row covers both JR and private lines.
    const auto rail = [](const char *value, int wide, int train) {
        return FeatureRule{QStringLiteral("railway"), QString::fromLatin1(value), LineKind::Railway, wide, train};
    };
    const auto river = [](const char *value, int wide) {
        return FeatureRule{QStringLiteral("waterway"), QString::fromLatin1(value), LineKind::River, wide, 0};
    };
    return {
        road("motorway", 4),      road("trunk", 4),          road("motorway_link", 3), road("trunk_link", 3),
        road("primary", 3),       road("primary_link", 3),   road("secondary", 2),     road("secondary_link", 2),
        road("tertiary", 2),      road("tertiary_link", 2),  road("residential", 1),   road("unclassified", 1),
        road("living_street", 1), road("service", 0),        road("pedestrian", 0),    road("track", 0),
        road("footway", 0),       road("path", 0),           road("cycleway", 0),      road("steps", 0),
        rail("rail", 2, TrainByOperator), rail("narrow_gauge", 2, TrainByOperator), rail("light_rail", 1, TrainPrivate),
        rail("monorail", 1, TrainPrivate), rail("tram", 1, TrainPrivate), rail("funicular", 1, TrainPrivate),
        rail("subway", 2, TrainSubway),
        river("river", 3),        river("canal", 2),
    };
}

void OsmTags::Set(QStringView key, const QString &value)
{
    // The table is built once, on first call, and searched linearly; each entry points at the
    // member that receives its key's value.
    static const struct {
        QLatin1StringView key;
        QString OsmTags::*field;
    } fields[] = {
        {QLatin1StringView("highway"), &OsmTags::highway},   {QLatin1StringView("railway"), &OsmTags::railway},
        {QLatin1StringView("waterway"), &OsmTags::waterway}, {QLatin1StringView("natural"), &OsmTags::natural},
        {QLatin1StringView("water"), &OsmTags::water},       {QLatin1StringView("landuse"), &OsmTags::landuse},
        {QLatin1StringView("operator"), &OsmTags::operatorName}, {QLatin1StringView("name"), &OsmTags::name},
        {QLatin1StringView("bridge"), &OsmTags::bridge},     {QLatin1StringView("tunnel"), &OsmTags::tunnel},
        {QLatin1StringView("type"), &OsmTags::type},
    };
    for (const auto &f : fields)
        if (key == f.key) {
            // When a key comes twice on one element, the later value replaces the earlier one.
            this->*f.field = value;
            return;
        }
}

namespace {

// Any non-empty value other than exactly "no" counts, so bridge=viaduct marks a bridge and an
// absent tag does not.
bool isYes(const QString &v)
{
    return !v.isEmpty() && v != QLatin1String("no");
}

// JR lines: the operator names one of the Japan Railways companies.
bool isJrOperator(const QString &op)
{
    // The first test matches "JR" anywhere and is case-sensitive; only the English name is
    // compared case-insensitively.
    return op.contains(QLatin1String("JR")) || op.contains(QStringLiteral("旅客鉄道")) ||
           op.contains(QLatin1String("Japan Railway"), Qt::CaseInsensitive);
}

bool isLake(const OsmTags &t)
{
    // Closedness is not tested here: ClassifyWay asks for a closed way, and ClassifyArea asks for
    // a multipolygon relation.
    return t.natural == QLatin1String("water") || t.landuse == QLatin1String("reservoir") ||
           t.landuse == QLatin1String("basin") || t.water == QLatin1String("lake") ||
           t.water == QLatin1String("pond");
}

// A rule keyed on any other tag gets the static empty string, which ClassifyWay never treats as a
// match. A reference is therefore always valid.
const QString &valueOf(const OsmTags &t, const QString &key)
{
    static const QString none;
    if (key == QLatin1String("highway"))
        return t.highway;
    if (key == QLatin1String("railway"))
        return t.railway;
    if (key == QLatin1String("waterway"))
        return t.waterway;
    return none;
}

// GPX routes are never filtered out by the options.
bool wanted(LineKind kind, const ImportOptions &o)
{
    switch (kind) {
    case LineKind::Road:
        return o.roads;
    case LineKind::Railway:
        return o.railways;
    case LineKind::River:
        return o.rivers;
    case LineKind::Lake:
        return o.lakes;
    case LineKind::Route:
        return true;
    }
    // Reached only for a value outside the enum.
    return false;
}

} // namespace

std::optional<GeoLine> ClassifyWay(const OsmTags &tags, bool closed, const ImportOptions &options)
{
    GeoLine line;
    bool found = false;
    for (const FeatureRule &r : options.rules) {
        const QString &v = valueOf(tags, r.key);
        if (!v.isEmpty() && v == r.value) {
            line.kind = r.kind;
            // A rule edited to width 7 gives 4, and one edited to -1 gives 0.
            line.wide = std::clamp(r.wide, 0, 4);
            line.train = r.train;
            found = true;
            break;
        }
    }
    // The lake fallback applies only when no rule matched: a closed ring tagged natural=water
    // becomes a lake, while the same tags on an open way give nothing.
    if (!found) {
        if (!closed || !isLake(tags))
            return std::nullopt;
        line.kind = LineKind::Lake;
        line.wide = 0;
    }
    // The options are checked after the fallback, so turning lakes off also drops these closed
    // water rings.
    if (!wanted(line.kind, options))
        return std::nullopt;
    if (line.kind == LineKind::Railway && line.train == TrainByOperator)
        line.train = isJrOperator(tags.operatorName) ? TrainJR : TrainPrivate;
    if (line.kind != LineKind::Railway)
        line.train = 0;
    // A tunnel wins when a way is tagged as both a tunnel and a bridge; lakes never get a
    // structure.
    if (line.kind != LineKind::Lake) {
        if (isYes(tags.tunnel))
            line.structure = 2;
        else if (isYes(tags.bridge))
            line.structure = 1;
    }
    line.name = tags.name;
    return line;
}

std::optional<GeoLine> ClassifyArea(const OsmTags &tags, const ImportOptions &options)
{
    // Only multipolygon relations qualify, and only when lakes are turned on.
    if (tags.type != QLatin1String("multipolygon") || !isLake(tags) || !options.lakes)
        return std::nullopt;
    GeoLine line;
    line.kind = LineKind::Lake;
    line.wide = 0;
    line.train = 0;
    line.name = tags.name;
    return line;
}

bool IsStation(const OsmTags &tags)
{
    // A station without a name is skipped, since its name is the label that the map shows.
    return !tags.name.isEmpty() &&
           (tags.railway == QLatin1String("station") || tags.railway == QLatin1String("halt"));
}

} // namespace MapImport
