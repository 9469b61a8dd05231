// The .osm.pbf reader: libosmium decodes the blocks (on its own worker
// threads); the passes hand ways, relations and nodes to the same collector
// as XML.
#include "import/MapReaders.h"

#include <osmium/io/pbf_input.hpp>
#include <osmium/osm/node.hpp>
#include <osmium/osm/relation.hpp>
#include <osmium/osm/way.hpp>

#include <QCoreApplication>
#include <QFile>

#include <cstring>
#include <exception>

namespace MapImport {

namespace {

// Copies each tag of an OSM object into OsmTags, decoding keys and values as UTF-8; used for ways,
// relations and tagged nodes.
OsmTags tagsOf(const osmium::OSMObject &object)
{
    OsmTags tags;
    for (const osmium::Tag &t : object.tags())
        tags.Set(QString::fromUtf8(t.key()), QString::fromUtf8(t.value()));
    return tags;
}

} // namespace

// Reads the file up to three times through one collector: ways and relations (progress 0 to 45),
// then member ways only if needed (45 to 55), then nodes (55 to 100), and hands the collected
// result to Finish.
ImportStatus ReadOsmPbf(const QString &path, const ImportOptions &options, GeoData &data,
                        const ProgressFn &progress, QString &detail)
{
    {
        // libosmium's own message for a missing file is a bare system error.
        QFile probe(path);
        // A failed open reports the QFile reason as CannotOpen before libosmium touches the path;
        // the probe closes at the end of its block.
        if (!probe.open(QIODevice::ReadOnly)) {
            detail = probe.errorString();
            return ImportStatus::CannotOpen;
        }
    }
    OsmCollector collector(options);
    // The ways first, to learn which nodes are needed; then the nodes.
    const struct {
        // The entity kinds libosmium decodes in this pass; from and to are the pass's share of the
        // overall percent.
        osmium::osm_entity_bits::type entities;
        int from, to;
    } passes[] = {{osmium::osm_entity_bits::way | osmium::osm_entity_bits::relation, 0, 45},
                  {osmium::osm_entity_bits::way, 45, 55},
                  {osmium::osm_entity_bits::node, 55, 100}};
    try {
        for (int pass = 0; pass < 3; ++pass) {
            // Pass 1 is skipped when no relation named member ways, so progress jumps from 45
            // straight to 55.
            if (pass == 1 && !collector.NeedsMemberWays())
                continue;
            // EndWays runs once, after every way pass and before the first AddNode.
            if (pass == 2)
                collector.EndWays();
            // A fresh File and Reader each pass, so the file is decoded from its start every time,
            // limited to that pass's entity kinds.
            osmium::io::File file(QFile::encodeName(path).toStdString(), "pbf");
            osmium::io::Reader reader(file, passes[pass].entities);
            const size_t total = reader.file_size();
            while (osmium::memory::Buffer buffer = reader.read()) {
                for (const osmium::OSMObject &object : buffer.select<osmium::OSMObject>()) {
                    if (object.type() == osmium::item_type::node) {
                        const auto &node = static_cast<const osmium::Node &>(object);
                        const osmium::Location loc = node.location();
                        // A node without a defined location is skipped, not reported as off the
                        // globe.
                        if (!loc.is_defined())
                            continue; // a deleted node
                        // Untagged nodes reach AddNode with nullptr, so their tags are never
                        // converted.
                        const OsmTags tags = node.tags().empty() ? OsmTags() : tagsOf(node);
                        if (!collector.AddNode(node.id(), loc.lon_without_check(), loc.lat_without_check(),
                                               node.tags().empty() ? nullptr : &tags)) {
                            // The detail names the node id; the reader is closed before every
                            // early return.
                            detail = QCoreApplication::translate("MapImport", "ノード %1").arg(node.id());
                            reader.close();
                            return ImportStatus::OutOfRange;
                        }
                    } else if (object.type() == osmium::item_type::way) {
                        const auto &way = static_cast<const osmium::Way &>(object);
                        std::vector<int64_t> refs;
                        refs.reserve(way.nodes().size());
                        for (const osmium::NodeRef &r : way.nodes())
                            refs.push_back(r.ref());
                        // In pass 1 only the member ways' node lists are stored and their tags
                        // ignored; in pass 0 every way goes to AddWay with its tags.
                        if (pass == 1)
                            collector.AddMemberWay(way.id(), std::move(refs));
                        else
                            collector.AddWay(std::move(refs), tagsOf(way));
                    } else if (object.type() == osmium::item_type::relation) {
                        const auto &relation = static_cast<const osmium::Relation &>(object);
                        std::vector<int64_t> outer;
                        for (const osmium::RelationMember &m : relation.members()) {
                            const char *role = m.role();
                            // Way members with an empty role or "outer" count as outer; inner
                            // roles and node or relation members are dropped.
                            if (m.type() == osmium::item_type::way &&
                                (role[0] == '\0' || std::strcmp(role, "outer") == 0))
                                outer.push_back(m.ref());
                        }
                        // A relation with no such member is never passed on.
                        if (!outer.empty())
                            collector.AddRelation(outer, tagsOf(relation));
                    }
                }
                if (progress && total > 0) {
                    // Progress after each buffer: the reader's offset as a percent of the file
                    // size, capped at 100, scaled into the pass's range. Example: node pass at
                    // half way, part 50 gives 55 + 50 * 45 / 100 = 77 by integer division.
                    const int part = int(std::min<size_t>(100, reader.offset() * 100 / total));
                    if (!progress(passes[pass].from + part * (passes[pass].to - passes[pass].from) / 100)) {
                        reader.close();
                        return ImportStatus::Cancelled;
                    }
                }
            }
            reader.close();
        }
    } catch (const std::exception &e) {
        // Any std::exception from libosmium, such as a bad or cut-short block, becomes Damaged
        // with its text as detail.
        detail = QString::fromLocal8Bit(e.what());
        return ImportStatus::Damaged;
    }
    return collector.Finish(data, detail);
}

} // namespace MapImport
