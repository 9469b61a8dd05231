// The .osm.pbf reader: libosmium decodes the blocks (on its own worker
// threads); nodes and ways are handed to the same collector as XML.
#include "import/MapReaders.h"

#include <osmium/io/pbf_input.hpp>
#include <osmium/osm/node.hpp>
#include <osmium/osm/way.hpp>

#include <QCoreApplication>
#include <QFile>

#include <exception>

namespace MapImport {

namespace {

OsmTags tagsOf(const osmium::OSMObject &object)
{
    OsmTags tags;
    for (const osmium::Tag &t : object.tags())
        tags.Set(QString::fromUtf8(t.key()), QString::fromUtf8(t.value()));
    return tags;
}

} // namespace

ImportStatus ReadOsmPbf(const QString &path, const ImportOptions &options, GeoData &data,
                        const ProgressFn &progress, QString &detail)
{
    {
        // libosmium's own message for a missing file is a bare system error.
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly)) {
            detail = probe.errorString();
            return ImportStatus::CannotOpen;
        }
    }
    OsmCollector collector(options);
    try {
        osmium::io::File file(QFile::encodeName(path).toStdString(), "pbf");
        osmium::io::Reader reader(file, osmium::osm_entity_bits::node | osmium::osm_entity_bits::way);
        const size_t total = reader.file_size();
        while (osmium::memory::Buffer buffer = reader.read()) {
            for (const osmium::OSMObject &object : buffer.select<osmium::OSMObject>()) {
                if (object.type() == osmium::item_type::node) {
                    const auto &node = static_cast<const osmium::Node &>(object);
                    const osmium::Location loc = node.location();
                    if (!loc.is_defined())
                        continue; // a deleted node
                    const OsmTags tags = node.tags().empty() ? OsmTags() : tagsOf(node);
                    if (!collector.AddNode(node.id(), loc.lon_without_check(), loc.lat_without_check(),
                                           node.tags().empty() ? nullptr : &tags)) {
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
                    collector.AddWay(std::move(refs), tagsOf(way));
                }
            }
            if (progress && total > 0 && !progress(int(std::min<size_t>(100, reader.offset() * 100 / total)))) {
                reader.close();
                return ImportStatus::Cancelled;
            }
        }
        reader.close();
    } catch (const std::exception &e) {
        detail = QString::fromLocal8Bit(e.what());
        return ImportStatus::Damaged;
    }
    return collector.Finish(data, detail);
}

} // namespace MapImport
