/*
 * Drives the vertex-collecting tools and the smooth polygon tool through the view's shared
 * ClickPoints list. Press adds, bends or closes; Finish turns the collected points into shapes
 * through the shape builders; PaintFeedback previews the same points plus the cursor. The rounding
 * flag lives on the view, and setRoundCorners is the only code here that changes it, signalling
 * the tool display each time. Prompts are stored as source strings and translated only when shown.
 */
#include "editor/tools/PolylineTools.h"

#include "editor/TesmorView.h"
#include "editor/tools/ShapeToolSupport.h"
#include "geometry/Curves.h"
#include "geometry/ShapeBuilders.h"
#include "model/TesmorDoc.h"

#include <QPainter>
#include <QWidget>

namespace {

// QT_TRANSLATE_NOOP only marks the strings for extraction; ShapeTool::Prompt and CountPrompt
// translate them later in the same "ToolPrompt" context, so the two contexts must match.
#define P(s) QT_TRANSLATE_NOOP("ToolPrompt", s)
const char *const kSmoothFirst = P("左ｸﾘｯｸしたポイントを通る滑らかな多角形を作成、始点ｸﾘｯｸで終了");
const char *const kSmoothCount = P("ｸﾘｯｸした点を通る滑らかな多角形を作成、始点ｸﾘｯｸで終了 %1/35");
#undef P

void setRoundCorners(CTesmorView &view, bool on)
{
    // Returning early when nothing changes keeps the palette from being signalled on every click.
    if (view.RoundCorners == on)
        return;
    view.RoundCorners = on;
    emit view.toolDisplayChanged(); // the palette's check box follows
}

} // namespace

bool PolylineTool::BendLastLeg(std::vector<CDbPoint> &pts, const CDbPoint &third, int divisions)
{
    // A leg needs two points; with fewer, pts is left untouched.
    if (pts.size() < 2)
        return false;
    std::vector<CDbPoint> arc;
    // The arc is built into a separate vector and inserted only on success, so a failed bend
    // leaves pts unchanged.
    if (!Curves::ArcPoints(arc, pts[pts.size() - 2], pts.back(), third, divisions))
        return false;
    // Inserting before end() - 1 puts the arc points between the second-to-last and the last
    // point, so the last clicked vertex stays last: [A, B] becomes [A, arc..., B].
    pts.insert(pts.end() - 1, arc.begin(), arc.end());
    return true;
}

void PolylineTool::Press(CTesmorView &view, const ToolInput &in)
{
    std::vector<CDbPoint> &pts = view.ClickPoints;
    if (pts.empty()) {
        ShapeTool::FirstPoint(view, in);
        view.viewport()->update();
        return;
    }
    // Needs two points because the bend acts on the leg between the last two.
    if (view.RoundCorners && pts.size() >= 2) {
        // The click shapes the last leg; it adds no vertex.
        if (BendLastLeg(pts, in.paper, view.RoundDivisions)) {
            // On success the click point becomes the anchor, and rounding is switched off so the
            // next click adds a vertex again; on failure rounding stays on and nothing is added.
            view.AnchorPoint = view.CursorPoint = in.paper;
            view.AnchorClient = view.CursorClient = in.client;
            setRoundCorners(view, false);
        }
        view.viewport()->update();
        return;
    }
    // More than two points are required, so a polygon closed this way has at least three vertices;
    // the closing click itself is not added.
    if (m_mode == 8 && pts.size() > 2 && ShapeTool::NearFirstPoint(view, in.client)) {
        setRoundCorners(view, false);
        Finish(view);
        return;
    }
    ShapeTool::AppendPoint(view, in);
    view.viewport()->update();
}

void PolylineTool::DoubleClick(CTesmorView &view, const ToolInput &)
{
    // The double-click's first click set its point already (its second
    // click arrives as the double-click alone).
    if (m_mode == 8 || view.ClickPoints.size() < 2)
        return;
    // Continuous lines, double lines and double-line polygons need at least two points; polygons
    // end only by clicking their first vertex.
    Finish(view);
}

void PolylineTool::Finish(CTesmorView &view)
{
    // A moved-from vector is valid but unspecified, so the clear() below is what guarantees the
    // view starts the next shape empty.
    const std::vector<CDbPoint> pts = std::move(view.ClickPoints);
    view.ClickPoints.clear();
    const CPlotInfo &plot = view.Document().PlotInfo();
    switch (m_mode) {
    case 8: ShapeTool::AddShape(view, Shapes::MakePolygon(pts, plot)); break;
    case 44: ShapeTool::AddShape(view, Shapes::MakeContinuousLine(pts, plot)); break;
    case 45: ShapeTool::AddShapes(view, Shapes::MakeDoubleLine(pts, view.LeftOffset, view.RightOffset, plot)); break;
    case 42:
        ShapeTool::AddShape(view, Shapes::MakeDoubleLinePolygon(pts, view.LeftOffset, view.RightOffset, plot));
        break;
    default: break;
    }
    // Modes without a builder here clear the points and add nothing.
    view.viewport()->update();
}

bool PolylineTool::RightPress(CTesmorView &view, const ToolInput &)
{
    // The view has stepped back one point.
    setRoundCorners(view, false);
    // Rounding is dropped so a bend is never applied to the leg left after the step back.
    return true;
}

void PolylineTool::PaintFeedback(CTesmorView &view, QPainter &p)
{
    if (view.ClickPoints.empty())
        return;
    // A copy, so the preview can bend or extend it without touching the collected points.
    std::vector<CDbPoint> pts = view.ClickPoints;
    // With rounding on, the cursor acts as the arc's third point; otherwise it is the next vertex.
    // Either way pts now holds at least two points.
    if (!(view.RoundCorners && pts.size() >= 2 && BendLastLeg(pts, view.CursorPoint, view.RoundDivisions)))
        pts.push_back(view.CursorPoint);
    const CPlotInfo &plot = view.Document().PlotInfo();
    // Double-line modes preview only the two offset guide lines, not the finished shape.
    if (m_mode == 45 || m_mode == 42) {
        std::vector<CDbPoint> l, r;
        Curves::DoubleLineOffsets(pts, pts.back(), view.LeftOffset, view.RightOffset, l, r);
        ShapeTool::PaintGuide(view, p, l);
        ShapeTool::PaintGuide(view, p, r);
        return;
    }
    // One click plus the cursor gives two points, too few for a polygon, so a single line is
    // shown; pts[1] exists because the cursor was appended.
    if (m_mode == 8 && pts.size() >= 3)
        ShapeTool::PaintShapePreview(view, p, Shapes::MakePolygon(pts, plot));
    else if (m_mode == 8)
        ShapeTool::PaintShapePreview(view, p, Shapes::MakeLine(pts[0], pts[1], plot));
    else
        ShapeTool::PaintShapePreview(view, p, Shapes::MakeContinuousLine(pts, plot));
}

void SmoothPolygonTool::Press(CTesmorView &view, const ToolInput &in)
{
    std::vector<CDbPoint> &pts = view.ClickPoints;
    // before is the number of points set ahead of this click.
    const int before = int(pts.size());
    // The first-point test needs four points already set; reaching kMaxCurvePoints closes on any
    // click. In both cases the closing click is not added as a point.
    const bool closes = (before > 3 && ShapeTool::NearFirstPoint(view, in.client)) ||
                        before >= Shapes::kMaxCurvePoints;
    if (closes) {
        const std::vector<CDbPoint> clicks = std::move(pts);
        pts.clear();
        // AddShape adds nothing when the builder returns no shape, yet the points are still
        // cleared and the prompt reset.
        ShapeTool::AddShape(view, Shapes::MakeSmoothPolygon(clicks, view.Document().PlotInfo()));
        ShapeTool::Prompt(view, kSmoothFirst);
        view.viewport()->update();
        return;
    }
    if (pts.empty())
        ShapeTool::FirstPoint(view, in);
    else
        ShapeTool::AppendPoint(view, in);
    ShapeTool::CountPrompt(view, kSmoothCount, before);
    view.viewport()->update();
}

bool SmoothPolygonTool::RightPress(CTesmorView &, const ToolInput &)
{
    return true;
}

void SmoothPolygonTool::PaintFeedback(CTesmorView &view, QPainter &p)
{
    if (!view.ClickPoints.empty())
        ShapeTool::PaintGuide(view, p, ShapeTool::PointsToCursor(view));
}
