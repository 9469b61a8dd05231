/*
 * Writes an OpenStreetMap XML file of a made-up town laid out on a jittered square grid. Positions
 * are computed in metres and converted to latitude and longitude as each node is written.
 * OsmWriter numbers nodes and ways from 1 and buffers the output, so a way can only refer to nodes
 * that Node has already returned. The sections write corners, streets, service roads, river,
 * railways, buildings and lake in that order from one seeded generator, so the same arguments
 * always give the same file.
 */
#include "SyntheticOsm.h"

#include <QFile>

#include <cmath>
#include <random>
#include <vector>

namespace {

class OsmWriter
{
public:
    explicit OsmWriter(QFile &file) : m_file(file) {}

    void Raw(const QByteArray &s)
    {
        m_buf += s;
        // Output is held in memory and written once it passes 1 MiB (1 << 20 bytes), keeping file
        // writes few.
        if (m_buf.size() > (1 << 20))
            Flush();
    }
    bool Flush()
    {
        // True only if every byte of this chunk was written; the buffer is emptied either way.
        const bool ok = m_file.write(m_buf) == m_buf.size();
        m_buf.clear();
        return ok;
    }
    // A node at x, y metres east and north of the origin.
    long long Node(double x, double y, const QByteArray &tags = QByteArray())
    {
        // An equirectangular approximation: 111320 m per degree of latitude, and per degree of
        // longitude that times cos 35°. For example, y = 160 moves lat by about 0.00144°.
        const double lat0 = 35.0, lon0 = 139.0;
        const double lat = lat0 + y / 111320.0;
        const double lon = lon0 + x / (111320.0 * std::cos(lat0 * 3.14159265358979 / 180.0));
        // Node ids count from 1 separately from way ids.
        const long long id = ++m_nodeId;
        Raw("  <node id=\"" + QByteArray::number(id) + "\" lat=\"" + QByteArray::number(lat, 'f', 7) +
            "\" lon=\"" + QByteArray::number(lon, 'f', 7) + "\"");
        // Untagged nodes are self-closing; tagged ones wrap their tag elements.
        if (tags.isEmpty())
            Raw("/>\n");
        else
            Raw(">" + tags + "</node>\n");
        return id;
    }
    void Way(const std::vector<long long> &nodes, const QByteArray &tags)
    {
        QByteArray w = "  <way id=\"" + QByteArray::number(++m_wayId) + "\">";
        for (long long n : nodes)
            w += "<nd ref=\"" + QByteArray::number(n) + "\"/>";
        Raw(w + tags + "</way>\n");
    }

private:
    QFile &m_file;
    QByteArray m_buf;
    long long m_nodeId = 0;
    long long m_wayId = 0;
};

QByteArray tag(const char *k, const QByteArray &v)
{
    return QByteArray("<tag k=\"") + k + "\" v=\"" + v + "\"/>";
}

const char *const kPlaces[] = {"北町", "南町", "東町", "西町", "中央", "本町", "新町", "旭町", "栄町", "緑町",
                               "若葉", "桜台", "港町", "城山", "川端", "松原"};

} // namespace

bool WriteSyntheticOsm(const QString &path, int ways, unsigned seed, int buildingsPerBlock)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jitter(-8.0, 8.0);
    const double block = 160.0;
    // Grid side from the wanted way count: the streets alone give about 2n(n+1) ways, so n near
    // sqrt(ways / 2.2) leaves room for the rest. ways = 10000 gives sqrt(4545), about 67; any
    // count below 36, zero or negative gives the minimum of 4.
    const int n = std::max(4, int(std::sqrt(std::max(1, ways) / 2.2)));
    const int cols = n, rows = n;
    // For n = 67: the river runs in row 44, the JR line in row 16 and the private line in row 55,
    // each through the middle of its block row.
    const int riverRow = rows * 2 / 3, railRow = rows / 4, privateRow = rows * 5 / 6;
    const double riverY0 = (riverRow + 0.5) * block;
    // The river wanders up to 14 m north and south of the middle of its block row.
    const auto riverY = [&](double x) { return riverY0 + 14.0 * std::sin(x / 170.0); };
    const double lakeX = (cols * 0.8) * block, lakeY = (rows * 0.35) * block, lakeR = 1.3 * block;
    // Streets, service roads and buildings with a point within lakeR + 15 of the lake centre are
    // left out.
    const auto inLake = [&](double x, double y) { return std::hypot(x - lakeX, y - lakeY) < lakeR + 15.0; };

    OsmWriter out(file);
    out.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\" generator=\"tesmor-mkosm\">\n");

    // Street corners, slightly out of line.
    std::vector<std::vector<long long>> corner(size_t(rows + 1), std::vector<long long>(size_t(cols + 1)));
    // corner holds node ids and at their jittered positions, both indexed [row][column] over the
    // (n+1) x (n+1) street corners.
    std::vector<std::vector<std::pair<double, double>>> at(size_t(rows + 1),
                                                           std::vector<std::pair<double, double>>(size_t(cols + 1)));
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            // Jitter of up to ±8 m keeps streets from lining up exactly.
            const double x = c * block + jitter(rng), y = r * block + jitter(rng);
            at[size_t(r)][size_t(c)] = {x, y};
            corner[size_t(r)][size_t(c)] = out.Node(x, y);
        }
    const auto roadTags = [](const char *cls, const QByteArray &name) {
        QByteArray t = tag("highway", cls);
        if (!name.isEmpty())
            t += tag("name", name);
        return t;
    };
    // East-west streets.
    for (int r = 0; r <= rows; ++r) {
        // The middle row is primary and every fourth row secondary; only those rows are named,
        // from the place list by row % 16.
        const char *cls = r == rows / 2 ? "primary" : r % 4 == 0 ? "secondary" : "residential";
        const QByteArray name = r % 4 == 0 || r == rows / 2 ? QByteArray(kPlaces[r % 16]) + "通り" : QByteArray();
        for (int c = 0; c < cols; ++c) {
            const auto [x0, y0] = at[size_t(r)][size_t(c)];
            const auto [x1, y1] = at[size_t(r)][size_t(c + 1)];
            if (inLake(x0, y0) || inLake(x1, y1))
                continue;
            // Each block side gets a midpoint node nudged up to ±4 m, so east-west ways have three
            // nodes.
            const long long mid = out.Node((x0 + x1) / 2, (y0 + y1) / 2 + jitter(rng) * 0.5);
            out.Way({corner[size_t(r)][size_t(c)], mid, corner[size_t(r)][size_t(c + 1)]}, roadTags(cls, name));
        }
    }
    // North-south streets; the block over the river becomes two banks and a bridge.
    for (int c = 0; c <= cols; ++c) {
        const char *cls = c == cols / 2 ? "trunk" : c % 4 == 0 ? "tertiary" : "residential";
        const QByteArray name = c == cols / 2 ? QByteArray("国道1号") : QByteArray();
        for (int r = 0; r < rows; ++r) {
            const auto [x0, y0] = at[size_t(r)][size_t(c)];
            const auto [x1, y1] = at[size_t(r + 1)][size_t(c)];
            if (inLake(x0, y0) || inLake(x1, y1))
                continue;
            const long long a = corner[size_t(r)][size_t(c)], b = corner[size_t(r + 1)][size_t(c)];
            // The river runs through block row riverRow, so each street there is cut into a bank
            // way, a bridge way of layer 1 from 22 m south to 22 m north of the river, and another
            // bank way.
            if (r == riverRow) {
                const double xm = (x0 + x1) / 2, ym = riverY(xm);
                const long long south = out.Node(xm, ym - 22), north = out.Node(xm, ym + 22);
                out.Way({a, south}, roadTags(cls, name));
                out.Way({south, north}, roadTags(cls, name) + tag("bridge", "yes") + tag("layer", "1"));
                out.Way({north, b}, roadTags(cls, name));
            } else {
                out.Way({a, b}, roadTags(cls, name));
            }
        }
    }
    // Service roads into some blocks.
    for (int r = 1; r < rows; r += 3)
        for (int c = 1; c < cols; c += 5) {
            const auto [x0, y0] = at[size_t(r)][size_t(c)];
            // A short spur from the corner at every third row and fifth column, starting at row 1
            // and column 1; none is made in the river row or near the lake.
            if (inLake(x0 + 50, y0 + 40) || r == riverRow)
                continue;
            const long long end = out.Node(x0 + 50, y0 + 40);
            out.Way({corner[size_t(r)][size_t(c)], end}, tag("highway", "service"));
        }
    // The river, in pieces of four blocks.
    {
        std::vector<long long> piece;
        for (int i = 0; i <= cols * 4; ++i) {
            const double x = i * block / 4;  // four river points a block
            piece.push_back(out.Node(x, riverY(x)));
            // Pieces close at 17 nodes, that is 16 segments or four blocks. The next piece starts
            // at the last node so the river stays joined; the final piece may be shorter.
            if (piece.size() == 17 || i == cols * 4) {
                out.Way(piece, tag("waterway", "river") + tag("name", "緑川"));
                piece = {piece.back()};
            }
        }
    }
    // Railways: JR with stations, a private line, a subway.
    const auto line = [&](double y, const QByteArray &tags, bool stations) {
        // Lays an east-west track through y with one node per block, bending up to 6 m.
        std::vector<long long> piece;
        for (int i = 0; i <= cols; ++i) {
            const double x = i * block;
            piece.push_back(out.Node(x, y + 6.0 * std::sin(x / 400.0)));
            // Rail pieces close at 6 nodes (five blocks) and share their end node, like the river.
            if (piece.size() == 6 || i == cols) {
                out.Way(piece, tags);
                piece = {piece.back()};
            }
            // Stations are separate tagged nodes 20 m east and 12 m north of the track, at columns
            // 3, 9, 15...
            if (stations && i % 6 == 3)
                out.Node(x + 20, y + 6.0 * std::sin(x / 400.0) + 12,
                         tag("railway", "station") + tag("name", QByteArray(kPlaces[(i / 6) % 16]) + "駅"));
        }
    };
    // The JR line gets stations; the private line gets none.
    line((railRow + 0.5) * block, tag("railway", "rail") + tag("operator", "東日本旅客鉄道"), true);
    line((privateRow + 0.5) * block, tag("railway", "rail") + tag("operator", "東西電鉄"), false);
    {
        std::vector<long long> piece;
        // The subway runs north to south through the middle of column cols / 3, swinging 20 m east
        // and west.
        const double x = (cols / 3 + 0.5) * block;
        for (int r = 0; r <= rows; ++r) {
            piece.push_back(out.Node(x + 20.0 * std::sin(r / 3.0), r * block));
            if (piece.size() == 6 || r == rows) {
                out.Way(piece, tag("railway", "subway"));
                piece = {piece.back()};
            }
        }
    }
    // Buildings along the inside of each block.
    for (int r = 0; r < rows && buildingsPerBlock > 0; ++r)
        for (int c = 0; c < cols; ++c) {
            const auto [x0, y0] = at[size_t(r)][size_t(c)];
            for (int k = 0; k < buildingsPerBlock; ++k) {
                // Spots form a 4 x 4 grid 30 m apart, starting 25 m in from the block's corner, so
                // k = 16 lands on k = 0's spot. Spots near the lake or within 40 m of the river
                // are skipped, and nothing is built when buildingsPerBlock is 0 or less.
                const double x = x0 + 25 + (k % 4) * 30, y = y0 + 25 + (k / 4 % 4) * 30;
                if (inLake(x, y) || std::abs(y - riverY(x)) < 40)
                    continue;
                // Each building gets four new nodes and repeats the first to close the way.
                const long long a = out.Node(x, y), b = out.Node(x + 18, y), c2 = out.Node(x + 18, y + 14),
                                d = out.Node(x, y + 14);
                out.Way({a, b, c2, d, a}, tag("building", "yes"));
            }
        }
    // The lake.
    {
        std::vector<long long> ring;
        // 24 points on a radius that swells by ±12% three times around, closed by repeating the
        // first.
        for (int k = 0; k < 24; ++k) {
            const double t = k * 2 * 3.14159265358979 / 24;
            const double rr = lakeR * (1.0 + 0.12 * std::sin(3 * t));
            ring.push_back(out.Node(lakeX + rr * std::cos(t), lakeY + rr * std::sin(t)));
        }
        ring.push_back(ring.front());
        out.Way(ring, tag("natural", "water") + tag("name", "鏡池"));
    }
    out.Raw("</osm>\n");
    // False when the last write or the file flush fails.
    return out.Flush() && file.flush();
}
