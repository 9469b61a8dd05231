/*
 * Picks a reader from the file name's ending and chains reading with layout. ReadSource fills
 * GeoData from the file, and ImportFile then passes it to BuildMap to fill a BuiltMap and turns
 * the final status into a message for the user.
 */
#include "import/MapImport.h"

#include <QFile>
#include <QFileInfo>

namespace MapImport {

SourceType SourceTypeOf(const QString &path)
{
    // Lower-casing lets ".OSM" match, and ".osm.pbf" is caught by its ".pbf" ending.
    const QString name = QFileInfo(path).fileName().toLower();
    if (name.endsWith(QLatin1String(".osm")))
        return SourceType::OsmXml;
    if (name.endsWith(QLatin1String(".pbf")))
        return SourceType::OsmPbf;
    if (name.endsWith(QLatin1String(".gpx")))
        return SourceType::Gpx;
    return SourceType::Unknown;
}

ImportStatus ReadSource(const QString &path, const ImportOptions &options, GeoData &data, const ProgressFn &progress,
                        QString &detail)
{
    const SourceType type = SourceTypeOf(path);
    if (type == SourceType::Unknown) {
        detail = path;
        return ImportStatus::Unsupported;
    }
    // The PBF reader takes the path and opens the file itself; the XML and GPX readers read from
    // the QFile opened below.
    if (type == SourceType::OsmPbf)
        return ReadOsmPbf(path, options, data, progress, detail);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        detail = file.errorString();
        return ImportStatus::CannotOpen;
    }
    // The file size is the total that progress is measured against.
    return type == SourceType::Gpx ? ReadGpx(file, file.size(), options, data, progress, detail)
                                   : ReadOsmXml(file, file.size(), options, data, progress, detail);
}

ImportStatus ImportFile(const QString &path, const ImportOptions &options, const CPlotInfo &plot, BuiltMap &map,
                        const ProgressFn &progress, QString &message)
{
    GeoData data;
    QString detail;
    ImportStatus status = ReadSource(path, options, data, progress, detail);
    if (status == ImportStatus::Ok) {
        // Layout starts only after 100 has been reported; a false answer from progress stops here
        // and leaves message untouched.
        if (progress && !progress(100))
            return ImportStatus::Cancelled;
        status = BuildMap(data, options, plot, map, detail);
    }
    // Ok gives an empty message, so the caller can test the status alone.
    message = StatusMessage(status, detail);
    return status;
}

} // namespace MapImport
