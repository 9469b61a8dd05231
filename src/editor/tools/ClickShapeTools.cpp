/*
 * Builds lines, rectangles, circles and arcs from clicks collected in the view's ClickPoints, with
 * the mode number choosing the builder. Press collects points until ClicksNeeded is reached, then
 * builds with the final click and adds the shape; PaintFeedback builds the same shape with the
 * cursor as the last point for the preview.
 */
#include "editor/tools/ClickShapeTools.h"

#include "editor/TesmorView.h"
#include "editor/tools/ShapeToolSupport.h"
#include "geometry/ShapeBuilders.h"
#include "model/TesmorDoc.h"

#include <QPainter>

namespace {

// The shape of the collected points and p (the final click or the cursor).
std::optional<CVokLine> build(int mode, const std::vector<CDbPoint> &pts, const CDbPoint &p, const CPlotInfo &plot)
{
    if (pts.empty())
        return std::nullopt;
    switch (mode) {
    case 6: return Shapes::MakeLine(pts[0], p, plot);
    case 7: return Shapes::MakeRectangle(pts[0], p, plot);
    case 9: return Shapes::MakeCircle(pts[0], p, plot);
    case 10:
        // Only the preview reaches this case: Press stores the arc's second point rather than
        // building with it.
        if (pts.size() == 1) // the radius so far
            return Shapes::MakeLine(pts[0], p, plot);
        return Shapes::MakeArc(pts[0], pts[1], p, plot);
    default: return std::nullopt;
    }
}

} // namespace

void ClickShapeTool::Press(CTesmorView &view, const ToolInput &in)
{
    if (view.ClickPoints.empty()) {
        ShapeTool::FirstPoint(view, in);
        return;
    }
    // From the second click on, the selection is emptied.
    view.Document().Selection().Clear();
    // Worked for an arc (3 clicks): one stored point plus this click is 2 < 3, so it is stored;
    // two stored plus this click is 3, so the shape is built.
    if (int(view.ClickPoints.size()) + 1 < ClicksNeeded()) {
        view.ClickPoints.push_back(in.paper);
        return;
    }
    auto shape = build(m_mode, view.ClickPoints, in.paper, view.Document().PlotInfo());
    view.ClickPoints.clear();
    ShapeTool::AddShape(view, std::move(shape));
}

void ClickShapeTool::PaintFeedback(CTesmorView &view, QPainter &p)
{
    if (view.ClickPoints.empty())
        return;
    auto shape = build(m_mode, view.ClickPoints, view.CursorPoint, view.Document().PlotInfo());
    if (m_mode == 10 && view.ClickPoints.size() == 1 && shape) {
        // Only the radius while the start is chosen: a plain guide line.
        shape->MLineTanten = 0;
        shape->MLineLineT = 5;
    }
    ShapeTool::PaintShapePreview(view, p, shape);
}
