#include "import/MapImport.h"
#include "model/PlotInfo.h"
#include "model/VokUnit.h"
#include "render/DrawContext.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <geodesic.h>

#include <QBuffer>
#include <QFile>

#include <cmath>
#include <map>
#include <set>

using namespace MapImport;

namespace {

// Ellipsoidal distance in metres between two positions (WGS84).
double groundDistance(LonLat a, LonLat b)
{
    geod_geodesic g;
    geod_init(&g, 6378137.0, 1 / 298.257223563);
    double s12 = 0;
    geod_inverse(&g, a.lat, a.lon, b.lat, b.lon, &s12, nullptr, nullptr);
    return s12;
}

double mapDistance(const CDbPoint &a, const CDbPoint &b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

ImportOptions layeredOptions()
{
    ImportOptions o;
    o.roadLayer = {0, 3};
    o.railLayer = {0, 4};
    o.waterLayer = {0, 2};
    o.textLayer = {0, 5};
    o.routeLayer = {0, 6};
    return o;
}

BuiltMap importOk(const QString &path, const ImportOptions &options, const CPlotInfo &plot = CPlotInfo())
{
    BuiltMap map;
    QString message;
    const ImportStatus s = ImportFile(path, options, plot, map, {}, message);
    EXPECT_EQ(s, ImportStatus::Ok) << path.toStdString() << ": " << message.toStdString();
    return map;
}

const CLineObj *findObj(const BuiltMap &map, int type, int wide, int flg1 = -1)
{
    for (const CLineObj &o : map.objs)
        if (o.MObjType == type && o.MObjWide == wide && (flg1 < 0 || o.MObjFlg1 == flg1) && o.MObjDrawType != 4)
            return &o;
    return nullptr;
}

QString writeTemp(const QString &name, const QByteArray &bytes)
{
    const QString path = TestEnv::freshDir(QStringLiteral("import-") + name) + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

QByteArray fixtureBytes(const QString &name)
{
    QFile f(TestEnv::dataPath(QStringLiteral("import/") + name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

} // namespace

// The town fixture, read from XML and from PBF: the expected objects,
// classes, kinds and layers, and true distances after projection.
TEST(MapImport, TownGivesItsObjectsFromXmlAndPbf)
{
    BuiltMap maps[2];
    const char *files[] = {"import/town.osm", "import/town.osm.pbf"};
    for (int f = 0; f < 2; ++f) {
        SCOPED_TRACE(files[f]);
        BuiltMap &map = maps[f] = importOk(TestEnv::dataPath(QString::fromLatin1(files[f])), layeredOptions());
        // Roads: the two primary pieces and the three tertiary pieces are joined.
        struct Expect {
            int type, wide, flg1, points;
            LayerPair layer;
        } expected[] = {
            {CLineObj::Road, 4, -1, 2, {0, 3}},                // trunk (tunnel)
            {CLineObj::Road, 3, -1, 3, {0, 3}},                // primary, joined
            {CLineObj::Road, 2, -1, 4, {0, 3}},                // tertiary with its bridge, joined
            {CLineObj::Road, 1, -1, 3, {0, 3}},                // residential
            {CLineObj::Road, 0, -1, 2, {0, 3}},                // service
            {CLineObj::Railway, 2, 0, 2, {0, 4}},              // JR by operator
            {CLineObj::Railway, 2, 1, 2, {0, 4}},              // private railway
            {CLineObj::Railway, 2, 2, 2, {0, 4}},              // subway
            {CLineObj::River, 3, -1, 2, {0, 2}},               // river
        };
        for (const Expect &e : expected) {
            SCOPED_TRACE(testing::Message() << "type " << e.type << " wide " << e.wide << " flg1 " << e.flg1);
            const CLineObj *o = findObj(map, e.type, e.wide, e.flg1);
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(int(o->MObjPnt.size()), e.points);
            EXPECT_EQ(o->MObjLayer1, e.layer.group);
            EXPECT_EQ(o->MObjLayer2, e.layer.layer);
        }
        // The pond and the lake of a multipolygon, whose outer ring is two
        // ways, one running against the other: closed river outlines of
        // their four corners (the lake's island is not brought in).
        int lakes = 0;
        for (const CLineObj &o : map.objs)
            if (o.MObjDrawType == 4) {
                ++lakes;
                EXPECT_EQ(o.MObjType, CLineObj::River);
                EXPECT_EQ(o.MObjPnt.size(), 4u);
                EXPECT_EQ(o.MObjLayer2, 2);
            }
        EXPECT_EQ(lakes, 2);
        // Nothing else: the proposed road is not a road; the route relation's tags stay with it.
        EXPECT_EQ(map.objs.size(), std::size(expected) + 2);
        // Lakes lie below everything, railways above the roads.
        EXPECT_EQ(map.objs.front().MObjDrawType, 4);
        EXPECT_EQ(map.objs.back().MObjType, CLineObj::Railway);

        // The bridge's two parapets and the tunnel's filled tube, on the road layer.
        ASSERT_EQ(map.shapes.size(), 3u);
        int tubes = 0;
        for (const CVokLine &s : map.shapes) {
            EXPECT_EQ(s.MLineLayer2, 3);
            tubes += s.MLinebNakanuri;
        }
        EXPECT_EQ(tubes, 1);

        // The station, its plain text on the text layer, and the credit line; the cafe is no station.
        ASSERT_EQ(map.stations.size(), 1u);
        EXPECT_EQ(map.stations[0].name, QStringLiteral("東京駅"));
        EXPECT_EQ(map.stations[0].text.MTextstr, QStringLiteral("東京駅"));
        EXPECT_EQ(map.stations[0].text.MTextLayer2, 5);
        ASSERT_EQ(map.texts.size(), 1u);
        EXPECT_EQ(map.texts[0].MTextstr, QStringLiteral("© OpenStreetMap contributors"));
        EXPECT_EQ(map.texts[0].MTextLayer2, 5);

        // Distances between known nodes are true within 0.1%.
        const CLineObj *primary = findObj(map, CLineObj::Road, 3);
        const CLineObj *residential = findObj(map, CLineObj::Road, 1);
        const struct {
            CDbPoint a, b;
            LonLat ga, gb;
        } pairs[] = {
            {primary->MObjPnt.front(), primary->MObjPnt.back(), {139.7600, 35.6800}, {139.7700, 35.6800}},
            {residential->MObjPnt.front(), residential->MObjPnt.back(), {139.7650, 35.6830}, {139.7650, 35.6770}},
            {findObj(map, CLineObj::Railway, 2, 0)->MObjPnt.front(), primary->MObjPnt.front(), {139.7580, 35.6850},
             {139.7600, 35.6800}},
        };
        for (const auto &p : pairs) {
            const double truth = groundDistance(p.ga, p.gb);
            EXPECT_NEAR(mapDistance(p.a, p.b), truth, truth * 0.001);
        }
        // North is up: the railway lies above (smaller y than) the primary road.
        EXPECT_LT(findObj(map, CLineObj::Railway, 2, 0)->MObjPnt.front().y, primary->MObjPnt.front().y);
    }
    EXPECT_EQ(maps[0].objs, maps[1].objs);
    EXPECT_EQ(maps[0].scale, maps[1].scale);
}

TEST(MapImport, BridgeCoversItsStretchOfTheJoinedRoad)
{
    ImportOptions o;
    o.railways = o.rivers = o.lakes = o.stations = false;
    o.attribution = false;
    const BuiltMap map = importOk(TestEnv::dataPath(QStringLiteral("import/town.osm")), o);
    const CLineObj *tertiary = findObj(map, CLineObj::Road, 2);
    ASSERT_NE(tertiary, nullptr);
    // Nodes 42 and 43: the second and third points of the joined road.
    const CDbPoint a = tertiary->MObjPnt[1], b = tertiary->MObjPnt[2];
    const double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
    int bridgeShapes = 0;
    for (const CVokLine &s : map.shapes) {
        double minY = 1e300, maxY = -1e300;
        for (const CDbPoint &p : s.MLinePnt) {
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // The bridge's parapets run along the bridge only (flared ends a little beyond).
        if (std::abs(s.MLinePnt.front().x - a.x) < 100 && minY > lo - 60 && maxY < hi + 60)
            ++bridgeShapes;
    }
    EXPECT_EQ(bridgeShapes, 2);
}

TEST(MapImport, KindsLeftOutAndWidthTableChanged)
{
    ImportOptions o;
    o.roads = false;
    o.lakes = false;
    o.stations = false;
    for (FeatureRule &r : o.rules)
        if (r.key == QLatin1String("waterway") && r.value == QLatin1String("river"))
            r.wide = 1;
    const BuiltMap map = importOk(TestEnv::dataPath(QStringLiteral("import/town.osm")), o);
    for (const CLineObj &obj : map.objs) {
        EXPECT_NE(obj.MObjType, CLineObj::Road);
        EXPECT_NE(obj.MObjDrawType, 4);
    }
    ASSERT_NE(findObj(map, CLineObj::River, 1), nullptr);
    EXPECT_EQ(map.texts.size(), 1u); // only the credit line
    EXPECT_TRUE(map.stations.empty());
}

TEST(MapImport, BoxKeepsWhatLiesInsideAndCentresOnIt)
{
    ImportOptions o;
    o.attribution = false;
    o.box = GeoBox{139.755, 35.6825, 139.775, 35.690};
    const BuiltMap map = importOk(TestEnv::dataPath(QStringLiteral("import/town.osm")), o);
    // The railways and the station; the residential road keeps only one node inside and goes.
    EXPECT_EQ(map.objs.size(), 3u);
    for (const CLineObj &obj : map.objs)
        EXPECT_EQ(obj.MObjType, CLineObj::Railway);
    ASSERT_EQ(map.stations.size(), 1u);
    // The box's centre (139.765, 35.68625) is the paper's centre.
    const CLineObj &jr = *findObj(map, CLineObj::Railway, 2, 0);
    const double north = groundDistance({139.765, 35.68625}, {139.765, 35.6850});
    EXPECT_NEAR(jr.MObjPnt.front().y, north, north * 0.001);

    ImportOptions empty;
    empty.box = GeoBox{10.0, 10.0, 10.1, 10.1};
    BuiltMap none;
    QString message;
    EXPECT_EQ(ImportFile(TestEnv::dataPath(QStringLiteral("import/town.osm")), empty, CPlotInfo(), none, {}, message),
              ImportStatus::NoData);
    EXPECT_FALSE(message.isEmpty());
}

TEST(MapImport, ScaleFitsThePaperOrIsGiven)
{
    CPlotInfo plot; // A4 landscape by default
    double pw = 0, ph = 0;
    ASSERT_TRUE(PaperSizeMm(plot.PlotPaperSize, plot.SizeUserX, plot.SizeUserY, pw, ph));
    ImportOptions o;
    BuiltMap fit = importOk(TestEnv::dataPath(QStringLiteral("import/town.osm")), o, plot);
    ASSERT_GT(fit.scale, 1);
    for (const CLineObj &obj : fit.objs)
        for (const CDbPoint &p : obj.MObjPnt) {
            EXPECT_LE(std::abs(p.x), pw / 2 * fit.scale);
            EXPECT_LE(std::abs(p.y), ph / 2 * fit.scale);
        }
    // One step larger would not be needed: the map fills most of the paper.
    EXPECT_GT(FitScale(1400, 1000, plot), FitScale(700, 500, plot));
    // The credit line stays on the paper at its lower right.
    const CVokText &credit = fit.texts.back();
    EXPECT_GT(credit.MTextpntX, 0);
    EXPECT_GT(credit.MTextpntY, 0);
    EXPECT_LT(credit.MTextpntY, ph / 2 * fit.scale);

    o.scale = 5000;
    EXPECT_EQ(importOk(TestEnv::dataPath(QStringLiteral("import/town.osm")), o, plot).scale, 5000);
}

TEST(MapImport, StreetNamesSitAboveTheirRoads)
{
    ImportOptions o;
    o.streetNames = true;
    o.attribution = false;
    o.stations = false;
    o.scale = 2000;
    const BuiltMap map = importOk(TestEnv::dataPath(QStringLiteral("import/town.osm")), o);
    ASSERT_EQ(map.texts.size(), 1u); // one label for the two pieces of the one name
    const CVokText &t = map.texts.front();
    EXPECT_EQ(t.MTextstr, QStringLiteral("中央通り"));
    EXPECT_EQ(t.MTextFontMenu.lfEscapement, 0); // the road runs east-west
    const CLineObj *primary = findObj(map, CLineObj::Road, 3);
    ASSERT_NE(primary, nullptr);
    const double roadY = primary->MObjPnt.front().y;
    EXPECT_LT(t.MTextpntY, roadY); // above the road
    EXPECT_GT(t.MTextpntY, roadY - 20 * o.scale);
}

TEST(MapImport, GpxTracksAndRoutesInEitherStyle)
{
    const QString gpx = TestEnv::dataPath(QStringLiteral("import/hike.gpx"));
    ImportOptions o = layeredOptions();
    const BuiltMap lines = importOk(gpx, o);
    EXPECT_TRUE(lines.objs.empty());
    ASSERT_EQ(lines.shapes.size(), 3u); // two track segments and a route
    EXPECT_EQ(lines.shapes[0].MLinePnt.size(), 4u);
    EXPECT_EQ(lines.shapes[0].MLineLayer2, 6);
    EXPECT_TRUE(lines.texts.empty()); // no OpenStreetMap data, no credit line
    // Waypoints are no route: the first track segment starts at its first point.
    const double truth = groundDistance({139.2700, 35.6320}, {139.2430, 35.6250});
    EXPECT_NEAR(mapDistance(lines.shapes[0].MLinePnt.front(), lines.shapes[0].MLinePnt.back()), truth,
                truth * 0.001);

    o.routeStyle = ImportOptions::RouteRoad;
    const BuiltMap roads = importOk(gpx, o);
    ASSERT_EQ(roads.objs.size(), 3u);
    for (const CLineObj &obj : roads.objs) {
        EXPECT_EQ(obj.MObjType, CLineObj::Road);
        EXPECT_EQ(obj.MObjLayer2, 6);
    }
    // Separate segments are not joined: they carry no node numbers.
    EXPECT_EQ(roads.objs[1].MObjPnt.size(), 2u);
}

TEST(MapImport, JoinsOnlyConnectedLinesOfOneClass)
{
    const auto line = [](int wide, int64_t a, int64_t b, double x0, double x1) {
        GeoLine l;
        l.wide = wide;
        l.firstNode = a;
        l.lastNode = b;
        l.pts = {{x0, 0}, {x1, 0}};
        return l;
    };
    // a-b, c-b (reversed), b-d of another class, e-f apart, and a loop g-h-g.
    std::vector<GeoLine> in = {line(2, 1, 2, 0, 1), line(2, 3, 2, 2, 1), line(1, 2, 4, 1, 5), line(2, 5, 6, 7, 8)};
    GeoLine loop = line(2, 7, 7, 9, 9);
    loop.pts = {{9, 0}, {9, 1}, {9, 0}};
    in.push_back(loop);
    std::vector<int> groupOf;
    const std::vector<GeoLine> out = JoinLines(in, groupOf);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(groupOf, (std::vector<int>{0, 0, 1, 2, 3}));
    ASSERT_EQ(out[0].pts.size(), 3u);
    EXPECT_EQ(out[0].pts[0].lon, 0);
    EXPECT_EQ(out[0].pts[1].lon, 1);
    EXPECT_EQ(out[0].pts[2].lon, 2);
    EXPECT_EQ(out[3].pts.size(), 3u);

    // A chain met in the middle grows both ways, in order.
    std::vector<GeoLine> chain = {line(2, 2, 3, 1, 2), line(2, 1, 2, 0, 1), line(2, 3, 4, 2, 3)};
    const std::vector<GeoLine> one = JoinLines(chain, groupOf);
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(one[0].pts.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(one[0].pts[size_t(i)].lon, i);
}

// Bad input: a clear failure, never a crash, and nothing is built.
TEST(MapImport, BadInputFailsWithAReason)
{
    const QByteArray osm = fixtureBytes(QStringLiteral("town.osm"));
    const QByteArray pbf = fixtureBytes(QStringLiteral("town.osm.pbf"));
    QByteArray flipped = pbf;
    for (qsizetype i = 40; i < flipped.size(); i += 7)
        flipped[i] = char(flipped[i] ^ 0x5A);
    const struct {
        const char *name;
        QByteArray bytes;
        ImportStatus expected;
    } cases[] = {
        {"cut.osm", osm.left(osm.size() / 2), ImportStatus::Damaged},
        {"empty.osm", QByteArray(), ImportStatus::Damaged},
        {"text.osm", "hello, world", ImportStatus::Damaged},
        {"other.osm", "<?xml version='1.0'?><gpx><trk/></gpx>", ImportStatus::Damaged},
        {"north.osm", "<osm><node id='1' lat='91' lon='0'/></osm>", ImportStatus::OutOfRange},
        {"east.osm", "<osm><node id='1' lat='0' lon='-180.5'/></osm>", ImportStatus::OutOfRange},
        {"word.osm", "<osm><node id='1' lat='north' lon='0'/></osm>", ImportStatus::Damaged},
        {"noref.osm", "<osm><way id='1'><nd ref='x'/></way></osm>", ImportStatus::Damaged},
        {"nothing.osm", "<osm><node id='1' lat='1' lon='1'/></osm>", ImportStatus::NoData},
        {"wide.osm",
         "<osm><node id='1' lat='0' lon='0'/><node id='2' lat='0' lon='30'/>"
         "<way id='3'><nd ref='1'/><nd ref='2'/><tag k='highway' v='primary'/></way></osm>",
         ImportStatus::TooWide},
        {"cut.osm.pbf", pbf.left(pbf.size() - 37), ImportStatus::Damaged}, // inside the last block
        {"flipped.osm.pbf", flipped, ImportStatus::Damaged},
        {"text.osm.pbf", "hello, world, this is not a protocol buffer", ImportStatus::Damaged},
        {"cut.gpx", fixtureBytes(QStringLiteral("hike.gpx")).left(600), ImportStatus::Damaged},
        {"far.gpx", "<gpx><trk><trkseg><trkpt lat='0' lon='200'/></trkseg></trk></gpx>", ImportStatus::OutOfRange},
        {"none.gpx", "<gpx><wpt lat='1' lon='1'/></gpx>", ImportStatus::NoData},
        {"map.txt", "<osm/>", ImportStatus::Unsupported},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeTemp(QString::fromLatin1(c.name), c.bytes);
        BuiltMap map;
        QString message;
        EXPECT_EQ(ImportFile(path, ImportOptions(), CPlotInfo(), map, {}, message), c.expected);
        EXPECT_FALSE(message.isEmpty());
        EXPECT_FALSE(message.contains(QLatin1Char('\0')));
    }
    BuiltMap map;
    QString message;
    EXPECT_EQ(ImportFile(QStringLiteral("/nonexistent/town.osm.pbf"), ImportOptions(), CPlotInfo(), map, {}, message),
              ImportStatus::CannotOpen);
    EXPECT_EQ(ImportFile(QStringLiteral("/nonexistent/town.osm"), ImportOptions(), CPlotInfo(), map, {}, message),
              ImportStatus::CannotOpen);
}

TEST(MapImport, CancelledFromTheProgress)
{
    for (const char *name : {"import/town.osm", "import/town.osm.pbf", "import/hike.gpx"}) {
        SCOPED_TRACE(name);
        BuiltMap map;
        QString message;
        int calls = 0;
        const ImportStatus s = ImportFile(TestEnv::dataPath(QString::fromLatin1(name)), ImportOptions(), CPlotInfo(),
                                          map, [&](int) { return ++calls < 1; }, message);
        EXPECT_EQ(s, ImportStatus::Cancelled);
        EXPECT_TRUE(message.isEmpty());
        EXPECT_TRUE(map.objs.empty());
    }
}

TEST(MapImport, ApplyNumbersTheObjectsOrChangesNothing)
{
    const BuiltMap map = importOk(TestEnv::dataPath(QStringLiteral("import/town.osm")), ImportOptions());
    CVokUnit unit;
    CPlotInfo plot;
    ASSERT_TRUE(ApplyMap(map, unit, plot));
    EXPECT_EQ(unit.objs.size(), int(map.objs.size()));
    EXPECT_EQ(unit.lines.size(), int(map.shapes.size()));
    // Without a maker of boxes the station comes in as its text.
    ASSERT_EQ(map.stations.size(), 1u);
    EXPECT_EQ(unit.texts.size(), int(map.texts.size() + 1));
    EXPECT_EQ(unit.texts[unit.texts.size() - 1].MTextstr, map.stations[0].name);
    EXPECT_EQ(plot.PlotScale, map.scale);
    std::set<int> ids;
    for (const CLineObj &o : unit.objs)
        ids.insert(o.MObjID);
    EXPECT_EQ(int(ids.size()), unit.objs.size());
    EXPECT_EQ(ids.count(0), 0u);

    // A unit without enough free numbers takes nothing.
    CVokUnit full;
    for (int i = 0; i < 31995; ++i) {
        CLineObj o;
        o.MObjID = full.NewObjId();
        full.objs.Append(std::move(o));
    }
    CPlotInfo before;
    CPlotInfo after = before;
    EXPECT_FALSE(ApplyMap(map, full, after));
    EXPECT_EQ(full.objs.size(), 31995);
    EXPECT_EQ(full.lines.size(), 0);
    EXPECT_EQ(after, before);

    // A maker that fails leaves the text; one that succeeds replaces it, and
    // sees the map's scale already in the plot.
    for (const bool made : {false, true}) {
        CVokUnit u;
        CPlotInfo p;
        int calls = 0;
        ASSERT_TRUE(ApplyMap(
            map, u, p,
            [&](CVokUnit &, const CPlotInfo &at, const StationName &s) {
                ++calls;
                EXPECT_EQ(at.PlotScale, map.scale);
                EXPECT_EQ(s.name, QStringLiteral("東京駅"));
                return made;
            },
            4));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(u.texts.size(), int(map.texts.size()) + (made ? 0 : 1));
    }
}

// A town of a few hundred ways, every block side its own way: the streets
// come in as few long objects, and every way's class survives the joining.
TEST(MapImport, StreetsOfATownBecomeFewLongObjects)
{
    const QString path = TestEnv::dataPath(QStringLiteral("import/city.osm"));
    GeoData data;
    QString detail;
    ASSERT_EQ(ReadSource(path, ImportOptions(), data, {}, detail), ImportStatus::Ok);
    ASSERT_GT(data.lines.size(), 250u);
    std::vector<int> groupOf;
    const std::vector<GeoLine> joined = JoinLines(data.lines, groupOf);
    EXPECT_LT(joined.size() * 4, data.lines.size());
    for (size_t i = 0; i < data.lines.size(); ++i) {
        const GeoLine &from = data.lines[i], &into = joined[size_t(groupOf[i])];
        EXPECT_EQ(from.kind, into.kind);
        EXPECT_EQ(from.wide, into.wide);
        EXPECT_EQ(from.train, into.train);
    }
    const BuiltMap map = importOk(path, ImportOptions());
    EXPECT_EQ(map.objs.size(), joined.size());
    EXPECT_GT(map.shapes.size(), 10u); // the bridges over the river
}

// Rings from pieces of outline: split, reversed, out of order; pieces that
// close nothing are left out.
TEST(MapImport, RingsAreAssembledFromPiecesEitherWayRound)
{
    using Ring = std::vector<int64_t>;
    const struct {
        const char *what;
        std::vector<Ring> pieces;
        std::vector<Ring> rings;
    } cases[] = {
        {"closed way", {{1, 2, 3, 1}}, {{1, 2, 3, 1}}},
        {"two pieces", {{1, 2, 3}, {3, 4, 1}}, {{1, 2, 3, 4, 1}}},
        {"reversed piece", {{1, 2, 3}, {1, 4, 3}}, {{1, 2, 3, 4, 1}}},
        {"three pieces out of order", {{5, 6}, {1, 2, 5}, {1, 6}}, {{5, 6, 1, 2, 5}}},
        {"two rings", {{1, 2}, {7, 8, 9, 7}, {2, 3, 1}}, {{1, 2, 3, 1}, {7, 8, 9, 7}}},
        {"open chain", {{1, 2, 3}, {3, 4}}, {}},
        {"too short", {{1, 2, 1}}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AssembleRings(c.pieces), c.rings);
    }
}

// Only the nodes of the ways taken (and of lake outlines) are held: the
// building and its nodes are read past.
TEST(MapImport, CollectorHoldsOnlyTheNodesItsWaysUse)
{
    const ImportOptions options;
    OsmCollector c(options);
    OsmTags road, building, lake;
    road.highway = QStringLiteral("residential");
    building.landuse = QStringLiteral("residential"); // an area the mapping does not take
    lake.type = QStringLiteral("multipolygon");
    lake.natural = QStringLiteral("water");
    c.AddWay({1, 2, 3}, road);
    c.AddWay({10, 11, 12, 13, 10}, building);
    c.AddRelation({50, 51, 52}, lake);
    ASSERT_TRUE(c.NeedsMemberWays());
    c.AddMemberWay(50, {20, 21, 22});
    c.AddMemberWay(51, {20, 23, 22});
    c.AddMemberWay(60, {30, 31}); // no member
    c.EndWays();
    EXPECT_EQ(c.NodesWanted(), 3u + 4u);
    for (int64_t id : {1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 40})
        ASSERT_TRUE(c.AddNode(id, 139.0 + double(id) / 1000, 35.0 + double(id % 7) / 1000, nullptr));
    EXPECT_FALSE(c.AddNode(99, 200.0, 35.0, nullptr));
    GeoData data;
    QString detail;
    ASSERT_EQ(c.Finish(data, detail), ImportStatus::Ok);
    ASSERT_EQ(data.lines.size(), 2u);
    EXPECT_EQ(data.lines[0].kind, LineKind::Road);
    EXPECT_EQ(data.lines[0].pts.size(), 3u);
    EXPECT_EQ(data.lines[1].kind, LineKind::Lake);
    EXPECT_EQ(data.lines[1].pts.size(), 5u);
    EXPECT_NEAR(data.lines[1].pts[2].lon, 139.022, 1e-9);
}
