#pragma once

#include "import/MapReaders.h"
#include "model/LineObj.h"
#include "model/VokLine.h"
#include "model/VokText.h"

#include <functional>
#include <vector>

class CPlotInfo;
class CVokUnit;

namespace MapImport {

// A station's name and where it lies on the map. text is the plain label
// (above the station, on a white ground) that stands for it when no name
// box can be made; it also carries the layer the name goes to.
struct StationName {
    QString name;
    CDbPoint at;
    CVokText text;
};

// The objects an import makes, not yet numbered, and the map scale they were
// laid out for.
struct BuiltMap {
    std::vector<CLineObj> objs;   // lakes, rivers, roads, railways, routes: bottom to top
    std::vector<CVokLine> shapes; // bridges, tunnels, routes drawn as lines
    std::vector<CVokText> texts;  // street names, the credit line
    std::vector<StationName> stations;
    int scale = 10;
};

// Projects the data onto the paper (transverse Mercator centred on the
// data, or on the box when one is chosen, at the paper's centre; metres of
// ground, y downwards), joins connected ways of the same kind and class into
// long objects, and makes the records styled from the plot's presets.
ImportStatus BuildMap(const GeoData &data, const ImportOptions &options, const CPlotInfo &plot, BuiltMap &out,
                      QString &detail);

// Makes the box of a station's name in unit (at the plot's new scale);
// false when it cannot, and the station's plain text goes in instead.
using StationBoxFn = std::function<bool(CVokUnit &unit, const CPlotInfo &plot, const StationName &station)>;

// The unit has enough free numbers of each kind for the map, with stations
// as boxes of boxLines shapes each (0: stations as texts).
bool FitsIn(const BuiltMap &map, const CVokUnit &unit, int boxLines = 0);

// Numbers the objects, appends them to the unit and gives the plot the
// map's scale; stations go through makeBox when given, else as texts.
// False, with nothing changed, when the unit has not enough free numbers
// left.
bool ApplyMap(const BuiltMap &map, CVokUnit &unit, CPlotInfo &plot, const StationBoxFn &makeBox = {},
              int boxLines = 0);

// The scale at which a ground extent of w x h metres fills about 90% of the
// plot's paper; 1 to 9999.
int FitScale(double w, double h, const CPlotInfo &plot);

// Joins lines end to end where one ends at the node another starts or ends
// at, when both have the same kind, class and train kind. Closed lines and
// lines without node numbers stay as they are. groupOf gives, per input
// line, the output line it went into.
std::vector<GeoLine> JoinLines(const std::vector<GeoLine> &lines, std::vector<int> &groupOf);

} // namespace MapImport
