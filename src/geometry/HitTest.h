#pragma once

#include "geometry/DeviceMapping.h"
#include "model/DbPoint.h"

class CVokUnit;
class CVokSelection;
class CPlotInfo;

// Which object lies under a click, which handle of the selected object is
// grabbed, and what a dragged rectangle encloses. Every test works in device
// pixels through the view mapping; only the selection is written.
namespace HitTest {

// Key flags of mouse messages.
enum KeyFlag { kLeft = 1, kRight = 2, kShift = 4, kControl = 8 };

// Pixel tolerances, scaled on screens above 144 dots per inch.
struct Tolerances
{
    int pick = 8;  // objects under the click, vertex and corner handles
    int grip = 13; // clicks on what is already selected; handle mark size
    // Linear objects are as wide as drawn: their paper width when band
    // widths are fixed on paper, else their ground width at the map size.
    bool widthsOnPaper = false;
    static Tolerances ForDpi(int dpiAware, bool widthsOnPaper = false)
    {
        if (dpiAware <= 144)
            return {8, 13, widthsOnPaper};
        return {8 * dpiAware / 96, 13 * dpiAware / 96, widthsOnPaper};
    }
};

// Selects the object under the click on the editing layer. keyFlags 9 (left
// button and Control only) adds to the selection; next (a double-click)
// walks to the next stacked object of the same kind by number.
bool SelectAtPoint(const CVokUnit &unit, CVokSelection &sel, const CPlotInfo &plot, const CDbPoint &click,
                   const DrawContext &ctx, int keyFlags, bool next, const Tolerances &tol = {});

// The index of the road, railway or river under the click on the editing
// layer (the object whose centre line lies nearest within its drawn width),
// or -1.
int LineObjAt(const CVokUnit &unit, const CPlotInfo &plot, const CDbPoint &click, const DrawContext &ctx,
              const Tolerances &tol = {});

// True when the click grabbed a handle of the single selected object (its
// DragMode and DragIndex are set), lies on a selected object, or removed one
// from the selection (additive click). False: go on with SelectAtPoint.
// A grabbed circle rim stores the click as the circle's point 1.
bool HitTestSelection(CVokUnit &unit, CVokSelection &sel, const CDbPoint &click, const DrawContext &ctx,
                      int keyFlags, const Tolerances &tol = {});

// Rubber band: objects wholly inside the rectangle (corners in any order),
// then only those on the editing layer.
void SelectInRect(const CVokUnit &unit, CVokSelection &sel, const CPlotInfo &plot, const CDbPoint &a,
                  const CDbPoint &b);

// Every object of one layer pair.
void SelectAllOnLayer(const CVokUnit &unit, CVokSelection &sel, int layer1, int layer2);

// Removes entries whose object lies on another layer than the editing pair.
void KeepEditLayerOnly(const CVokUnit &unit, CVokSelection &sel, const CPlotInfo &plot);

} // namespace HitTest
