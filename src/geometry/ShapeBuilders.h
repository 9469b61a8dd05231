#pragma once

#include "model/DbPoint.h"
#include "model/VokLine.h"

#include <optional>
#include <vector>

class CPlotInfo;

// The records of the shape tools, made from the points the tools collected.
// Each builder gives a shape styled from its style set of the plot settings
// and placed on the edit layer pair, not yet numbered nor added to a unit;
// degenerate input (coincident points, collinear arc points, a zero radius)
// gives nothing.
namespace Shapes {

// Steps per interval of spline curves and smooth polygons.
inline constexpr int kCurveSteps = 7;
// The most points the spline, Bezier and smooth-polygon tools collect.
inline constexpr int kMaxCurvePoints = 35;
// The most points a free-hand stroke collects.
inline constexpr int kMaxFreePoints = 200;

// A shape of type and style kind, with style and layer from the plot settings.
CVokLine NewShape(int type, const CPlotInfo &plot);

// Straight line or arrow (type 0, set 0 with end marks).
std::optional<CVokLine> MakeLine(const CDbPoint &a, const CDbPoint &b, const CPlotInfo &plot);
// Axis-parallel rectangle of two opposite corners (type 1).
std::optional<CVokLine> MakeRectangle(const CDbPoint &a, const CDbPoint &b, const CPlotInfo &plot);
// Closed polygon of at least three vertices (type 2).
std::optional<CVokLine> MakePolygon(const std::vector<CDbPoint> &pts, const CPlotInfo &plot);
// Open polyline of at least two points (type 5, set 0 without fill).
std::optional<CVokLine> MakeContinuousLine(const std::vector<CDbPoint> &pts, const CPlotInfo &plot);
// Circle of a centre and a rim point (type 3).
std::optional<CVokLine> MakeCircle(const CDbPoint &centre, const CDbPoint &rim, const CPlotInfo &plot);
// Arc, sector or chord (type 4): centre, start (giving the radius) and the
// end moved onto the circle in the direction of c.
std::optional<CVokLine> MakeArc(const CDbPoint &centre, const CDbPoint &start, const CDbPoint &c,
                                const CPlotInfo &plot);
// Arc through start s and end e passing t (type 4).
std::optional<CVokLine> MakeThreePointArc(const CDbPoint &s, const CDbPoint &e, const CDbPoint &t,
                                          const CPlotInfo &plot);
// Ellipse: centre, a point giving the horizontal radius, a point giving the
// vertical one (type 3, ratio as second parameter).
std::optional<CVokLine> MakeEllipse(const CDbPoint &centre, const CDbPoint &w, const CDbPoint &h,
                                    const CPlotInfo &plot);
// Elliptic arc: centre, width point, height point, start and end direction.
std::optional<CVokLine> MakeEllipticArc(const CDbPoint &centre, const CDbPoint &w, const CDbPoint &h,
                                        const CDbPoint &start, const CDbPoint &end, const CPlotInfo &plot);
// Smooth curve through the clicked points (type 5).
std::optional<CVokLine> MakeSpline(const std::vector<CDbPoint> &clicks, const CPlotInfo &plot);
// Bezier curve of the input points (the last one is not a control point):
// 21 points from the last control point back to the first (type 5).
std::optional<CVokLine> MakeBezier(const std::vector<CDbPoint> &input, const CPlotInfo &plot);
// Closed smooth loop through the clicked points, seven points a side (type 2).
std::optional<CVokLine> MakeSmoothPolygon(const std::vector<CDbPoint> &clicks, const CPlotInfo &plot);
// Free-hand stroke: the collected points but the last, then the current one.
std::optional<CVokLine> MakeFreeCurve(const std::vector<CDbPoint> &collected, const CDbPoint &current,
                                      const CPlotInfo &plot);
// Rectangle of corners a and b with corners rounded by the distance of t from
// the nearest corner (type 2, set 1); nothing when that radius is 0 or not
// below half the shorter side.
std::optional<CVokLine> MakeRoundedRect(const CDbPoint &a, const CDbPoint &b, const CDbPoint &t, int divisions,
                                        const CPlotInfo &plot);

// Speech balloon outline (type 2, set 1): box a-b, pointer tip t.
struct BalloonForm {
    int form = 0;     // 0 rectangle, 1 rounded rectangle, 2 ellipse
    int side = 2;     // 0 top, 1 left, 2 bottom, 3 right
    int position = 1; // 0 start, 1 middle, 2 end of the side (box forms)
};
std::optional<CVokLine> MakeBalloon(const CDbPoint &a, const CDbPoint &b, const CDbPoint &t, const BalloonForm &form,
                                    int divisions, double pixelsPerMetre, const CPlotInfo &plot);

// The two parallels of a double line (each type 0 with two points, else 5;
// set 0 colour, width and line type).
std::vector<CVokLine> MakeDoubleLine(const std::vector<CDbPoint> &pts, double left, double right,
                                     const CPlotInfo &plot);
// The band between the parallels as one closed shape (type 2, set 2).
std::optional<CVokLine> MakeDoubleLinePolygon(const std::vector<CDbPoint> &pts, double left, double right,
                                              const CPlotInfo &plot);

} // namespace Shapes
