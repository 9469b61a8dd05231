/*
 * Registers the shape drawing tools with the view, giving each tool mode its own controller
 * instance; the tool classes that branch on their mode receive it, and the smooth polygon and free
 * curve tools each take one mode.
 */
#include "editor/tools/ShapeTools.h"

#include "editor/TesmorView.h"
#include "editor/tools/ClickShapeTools.h"
#include "editor/tools/CurveTools.h"
#include "editor/tools/PointSequenceTools.h"
#include "editor/tools/PolylineTools.h"

void RegisterShapeTools(CTesmorView &view)
{
    for (int mode : {6, 7, 9, 10})
        view.SetController(mode, std::make_unique<ClickShapeTool>(mode));
    for (int mode : {8, 42, 44, 45})
        view.SetController(mode, std::make_unique<PolylineTool>(mode));
    view.SetController(40, std::make_unique<SmoothPolygonTool>());
    for (int mode : {26, 27})
        view.SetController(mode, std::make_unique<ClickedCurveTool>(mode));
    view.SetController(46, std::make_unique<FreeCurveTool>());
    for (int mode : {23, 24, 25, 47})
        view.SetController(mode, std::make_unique<PointSequenceTool>(mode));
}
