#pragma once

#include "import/MapBuilder.h"

// Bringing map data into a drawing: the entry the dialog and the command
// line share. The document is touched only by ApplyMap, after everything
// has been read and laid out, so that a failed or cancelled import changes
// nothing.
namespace MapImport {

enum class SourceType { Unknown, OsmXml, OsmPbf, Gpx };
// By the file name's ending: .osm, .osm.pbf (or .pbf), .gpx.
SourceType SourceTypeOf(const QString &path);

// Reads a file of any of the three types (progress 0-100 while reading).
ImportStatus ReadSource(const QString &path, const ImportOptions &options, GeoData &data, const ProgressFn &progress,
                        QString &detail);

// Reads and lays out a file. On failure message holds the text to show.
ImportStatus ImportFile(const QString &path, const ImportOptions &options, const CPlotInfo &plot, BuiltMap &map,
                        const ProgressFn &progress, QString &message);

} // namespace MapImport
