#pragma once

#include "model/DbPoint.h"

#include <cstdint>
#include <vector>

class CVokSelection;
class CVokUnit;
class TaskProgress;

// Patterns of real straight lines (single, double and triple parallel lines,
// a crossing grid, brick joints) cut to the outlines of shapes. Lengths are
// map metres unless said otherwise.
namespace Hatch {

// The edges of the outlines: starts[i] to ends[i].
struct Edges
{
    std::vector<CDbPoint> starts;
    std::vector<CDbPoint> ends;

    bool empty() const { return starts.empty(); }
    int size() const { return int(starts.size()); }
    void Add(CDbPoint a, CDbPoint b)
    {
        starts.push_back(a);
        ends.push_back(b);
    }
};

// A scan line: x = c, y = c, or y = m·x + c.
struct ScanLine
{
    enum Kind { Vertical, Horizontal, Slanted };
    Kind kind = Horizontal;
    double c = 0.0;
    double m = 0.0;
};

// The crossings of the scan line with the edges, ordered downwards for a
// vertical line and rightwards for the others. Two crossings closer than
// 0.2 m in both x and y cancel each other (a line touching a corner). Empty
// when nothing is left.
std::vector<CDbPoint> CrossOutline(const Edges &edges, const ScanLine &line);

// The edges of the selected shapes and of the member shapes of selected
// groups: polylines and freehand lines give their segments, rectangles and
// polygons also their closing edge; other kinds give none.
Edges CollectEdges(const CVokUnit &unit, const CVokSelection &sel);

// What every made line looks like.
struct LineStyle
{
    int lineType = 0;
    int32_t colour = 0;
    int layer1 = 0;
    int layer2 = 1;
};

// One pass of parallel lines over the edges (even-odd rule): direction
// angle degrees counter-clockwise on the page, perSet lines d apart in
// every set, sets s apart (both square to the lines), shifted by baseX to the
// right and baseY downwards. In brick mode (vertical lines, one per set) the
// lines already selected are the bed joints and the pass makes the head
// joints of alternate rows. Each line made is appended to the unit and the
// selection. A pass stops after 1025 lines, or early once progress (when
// given) is cancelled. Returns the number of shapes made; none when s (or d
// with more than one line per set) is not above 0.
int GenerateHatch(CVokUnit &unit, CVokSelection &sel, const LineStyle &style, const Edges &edges, double angle,
                  double d, double s, double baseX, double baseY, int perSet, bool brick,
                  TaskProgress *progress = nullptr);

enum Kind { Single = 0, Double = 1, Triple = 2, Grid = 3, Brick = 4 };

// The pattern settings as the dialog holds them, in paper millimetres.
struct Settings
{
    int kind = Single;
    double angle = 0.0;
    double spacing = 3.0;  // kinds 0-2
    double spacing2 = 3.0; // grid and bricks
    double distance = 1.0; // between the lines of a set
    double baseX = 0.0;
    double baseY = 0.0;
};

// Runs the passes of the pattern kind, lengths scaled by metresPerMm.
// Returns the number of shapes made (a part of them when progress was
// cancelled).
int MakePattern(CVokUnit &unit, CVokSelection &sel, const LineStyle &style, const Edges &edges, const Settings &set,
                double metresPerMm, TaskProgress *progress = nullptr);

} // namespace Hatch
