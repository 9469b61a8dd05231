#pragma once

#include "geometry/DeviceMapping.h"
#include "geometry/HitTest.h"
#include "model/DbPoint.h"
#include "model/LineObj.h"
#include "model/VokLine.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class CPlotInfo;
struct LineObjPresets;
class CVokUnit;

// Editing of roads, railways and rivers: new objects from the points a tool
// collected, cutting one in two at a click, joining two end to end, taking a
// click onto a centre line, and the shapes of bridges and tunnels. Clicks are
// map points; the mapping and tolerances decide what lies under them.
namespace LineObjEdit {

// Where a click is tested: the view's mapping and pixel tolerances.
struct Probe {
    DrawContext ctx;
    HitTest::Tolerances tol;
};

// Q lies strictly inside the span of the segment p1-p2 (both coordinates
// strictly between the ends; for an axis-parallel segment the fixed
// coordinate must match exactly). The ends never count.
bool PointInSegmentSpan(const CDbPoint &q, const CDbPoint &p1, const CDbPoint &p2);

// The flare points of the segment a-b: W1, W2 at a (angles t + f, t - f
// with t the direction a to b), W3, W4 at b (u + f, u - f with u the
// direction b to a), all at distance e.
std::array<CDbPoint, 4> EndWings(const CDbPoint &a, const CDbPoint &b, double e, double f);

// The fields of a linear object that its palette edits.
struct LineObjStyle {
    int wide = 2;     // width class 0-4 (MObjWide)
    int ends = 0;     // end shape (MObjFlg2)
    int marking = 0;  // road marking or train kind (MObjFlg1)
    int32_t colour = 0;
    int edge = 0;     // edge coloured (MObjHuchi)
    int32_t edgeColour = 0;
    int rittai = 0;   // upper level of a grade separation

    bool operator==(const LineObjStyle &) const = default;
};
// The presets of a kind as a style, and back.
LineObjStyle PresetStyle(int kind, const LineObjPresets &presets);
void StorePresetStyle(int kind, const LineObjStyle &style, LineObjPresets &presets);
LineObjStyle StyleOf(const CLineObj &obj);
// Sets every style field (an area keeps its width, ends and marking).
void ApplyStyle(CLineObj &obj, const LineObjStyle &style);

// The groups of the bulk change.
enum StyleGroup { GroupWidth = 1, GroupEnds = 2, GroupMarking = 4, GroupColour = 8, GroupEdge = 16 };
// Gives the listed objects of one kind the chosen groups of the style;
// objects of other kinds are left alone. Returns how many changed.
int ApplyStyleGroups(CVokUnit &unit, const std::vector<int> &objIds, int kind, const LineObjStyle &style,
                     int groups);

// A new road, railway or river (kind 0, 1, 2) of a draw type and centre
// line, styled from the presets of its kind and placed on the edit layer.
// Not numbered nor added; polygon areas take only colour and edge.
CLineObj NewLineObj(int kind, int drawType, std::vector<CDbPoint> pts, const CPlotInfo &plot);

// The arc piece from s to e touching t (draw type 1): points centre, first
// end, second end, t, so that the counterclockwise arc runs from the first
// end through t to the second; radius as parameter. Nothing for collinear
// points or a radius of 0 or beyond 640 km.
std::optional<CLineObj> MakeArcLineObj(int kind, const CDbPoint &s, const CDbPoint &e, const CDbPoint &t,
                                       const CPlotInfo &plot);

// The centre line of a free-hand object from the collected points and the
// release point: with smoothing, every third point and the release point go
// through a Bezier curve; without, the points as they are. Empty when too
// few points are left.
std::vector<CDbPoint> FreehandLine(const std::vector<CDbPoint> &collected, const CDbPoint &current, bool smooth);

// The arc piece as a polyline from its start to its end (divisions steps);
// the two end points included.
std::vector<CDbPoint> ArcPolyline(const CLineObj &arc, int divisions);

// The linear object under a click on the edit layer (index into unit.objs), or -1.
int LineObjAt(const CVokUnit &unit, const CPlotInfo &plot, const CDbPoint &click, const Probe &probe);

// Cuts the object under the click in two at the clicked point. The object
// keeps the first piece; a copy with a new number takes the rest and is put
// directly before it. False (nothing changed) away from an object, on a
// closed one, at an end, or when no number is left.
bool CutLineObjAt(CVokUnit &unit, const CPlotInfo &plot, const CDbPoint &click, const Probe &probe);

// The first object of a join and the index of its end nearer the click.
struct JoinStart {
    int objId = 0;
    int end = 0;
};

enum class JoinResult {
    Done,
    NotFound,    // no object under the click
    Rotary,      // a closed object
    SameObject,  // the second click is on the first object
    NotRoad,     // the first object is a road, the second is not
    NotRailway,  // ... a railway ...
    NotRiver,    // ... a river ...
    TrainKind,   // two railways of different kinds
};
// The message shown for a refusal; empty for Done.
QString JoinMessage(JoinResult r);

// First click of a join: the object under the click and its nearer end.
JoinResult JoinFirst(const CVokUnit &unit, const CPlotInfo &plot, const CDbPoint &click, const Probe &probe,
                     JoinStart &first);
// Second click: appends the object under it to the first one (nearer ends
// joined; arcs become polylines of the given divisions), removes it and
// keeps the round ends that end up outside. The first object stays selected
// by number.
JoinResult JoinLineObjs(CVokUnit &unit, const CPlotInfo &plot, const CDbPoint &click, const Probe &probe,
                        int divisions, const JoinStart &first);

// Takes the click onto the centre line of the (not closed) object under it:
// a vertex near the click, else the nearest point of the line. objId gives
// the object found; with second set it must be the one already in objId.
bool SnapToLineObj(const CVokUnit &unit, const CPlotInfo &plot, const CDbPoint &click, const Probe &probe,
                   bool second, int &objId, CDbPoint &out);

// The shapes of a bridge or tunnel on the object between two points of its
// centre line, with the presets' bridge settings, on the edit layer (not
// numbered). Empty when the points coincide or do not lie on the line.
std::vector<CVokLine> BridgeTunnelShapes(const CLineObj &obj, const CPlotInfo &plot, const CDbPoint &a,
                                         const CDbPoint &b);

} // namespace LineObjEdit
