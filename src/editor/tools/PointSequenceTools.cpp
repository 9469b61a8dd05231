/*
 * Drives the shapes that are built from a fixed number of clicks: mode 24 ellipse, mode 25
 * elliptic arc, mode 23 three-point arc and mode 47 rounded rectangle. Points collect in
 * view.ClickPoints. Ignored rejects a click that would make a shape degenerate, and the last click
 * goes straight to Finish without being stored. Prompts are picked by the number of points held.
 * After a right click the view removes the last point itself. PaintFeedback treats the cursor as
 * the next click.
 */
#include "editor/tools/PointSequenceTools.h"

#include "editor/TesmorView.h"
#include "editor/tools/ShapeToolSupport.h"
#include "geometry/EditOps.h"
#include "geometry/ShapeBuilders.h"
#include "model/TesmorDoc.h"
#include "render/LayerSpan.h"

#include <QPainter>
#include <QWidget>

namespace {

// These prompt strings are only marked for translation here. Each array is indexed by the number
// of points already set.
#define P(s) QT_TRANSLATE_NOOP("ToolPrompt", s)
// Prompts by the number of points set.
const char *const kEllipse[] = {P("中心点をクリック"), P("幅の位置をクリック/　右クリックで中心点取り消し"),
                                P("高さ位置をクリック/　右クリックで幅取り消し")};
const char *const kEllipticArc[] = {P("中心点をクリック"), P("幅の位置をクリック　/　右クリックで前クリック取り消し"),
                                    P("高さ位置をクリック　/　右クリックで前クリック取り消し"),
                                    P("円弧開始点をクリック　/　右クリックで前クリック取り消し"),
                                    P("円弧終了点をクリック　/　右クリックで前クリック取り消し")};
const char *const kThreePointArc[] = {P("円弧開始点をクリック"), P("円弧終了点をクリック　/　右クリックで始点取り消し"),
                                      P("弧の大きさを決めて左クリック/　右クリックで終点取り消し")};
const char *const kRoundedRect = P("角の丸い多角形を部品として作成、左クリック１，２点で四角形、３点目で丸の大きさを決めます");
#undef P

} // namespace

int PointSequenceTool::ClicksNeeded() const
{
    // Mode 25 needs centre, width, height, arc start and arc end. For 3 clicks, the third click
    // finishes once 2 points are held (2+1 >= 3).
    return m_mode == 25 ? 5 : 3;
}

bool PointSequenceTool::Ignored(const CTesmorView &view, const CDbPoint &p) const
{
    const std::vector<CDbPoint> &pts = view.ClickPoints;
    switch (m_mode) {
    case 24:
    case 25:
        // A width point with the centre's x would give zero width, and a height point on the width
        // point's y would give zero height.
        if (pts.size() == 1) // the width point needs a width
            return p.x == pts[0].x;
        if (pts.size() == 2) // the height point needs a height
            return p == pts[0] || p.y == pts[1].y;
        return pts.size() >= 3 && p == pts[0]; // arc ends need a direction
    case 23:
    case 47:
        // For modes 23 and 47, only a second click on the first point is ignored. The last click
        // is not checked.
        return pts.size() == 1 && p == pts[0];
    default:
        return false;
    }
}

void PointSequenceTool::ShowPrompt(CTesmorView &view) const
{
    const size_t n = view.ClickPoints.size();
    switch (m_mode) {
    // The index is clamped to the array's last entry. After a finish no points remain, so the
    // first prompt shows again and the tool restarts.
    case 24: ShapeTool::Prompt(view, kEllipse[std::min<size_t>(n, 2)]); break;
    case 25: ShapeTool::Prompt(view, kEllipticArc[std::min<size_t>(n, 4)]); break;
    case 23: ShapeTool::Prompt(view, kThreePointArc[std::min<size_t>(n, 2)]); break;
    default: ShapeTool::Prompt(view, kRoundedRect); break;
    }
}

void PointSequenceTool::Press(CTesmorView &view, const ToolInput &in)
{
    if (Ignored(view, in.paper))
        return;
    // In mode 25 with 4 points held, 4+1 >= 5, so this click finishes the shape.
    if (int(view.ClickPoints.size()) + 1 >= ClicksNeeded()) {
        Finish(view, in.paper);
    } else {
        if (view.ClickPoints.empty())
            ShapeTool::FirstPoint(view, in);
        else
            ShapeTool::AppendPoint(view, in);
    }
    ShowPrompt(view);
    view.viewport()->update();
}

void PointSequenceTool::Finish(CTesmorView &view, const CDbPoint &last)
{
    // A moved-from vector is left valid but unspecified, so it is cleared to make sure the next
    // shape starts with no points.
    const std::vector<CDbPoint> p = std::move(view.ClickPoints);
    view.ClickPoints.clear();
    const CPlotInfo &plot = view.Document().PlotInfo();
    switch (m_mode) {
    case 24: ShapeTool::AddShape(view, Shapes::MakeEllipse(p[0], p[1], last, plot)); break;
    case 25: ShapeTool::AddShape(view, Shapes::MakeEllipticArc(p[0], p[1], p[2], p[3], last, plot)); break;
    case 23: ShapeTool::AddShape(view, Shapes::MakeThreePointArc(p[0], p[1], last, plot)); break;
    case 47:
        // Made into a part at once, in the same undo step.
        if (!ShapeTool::AddShape(view, Shapes::MakeRoundedRect(p[0], p[1], last, view.RoundDivisions, plot)).empty()) {
            const int l1 = plot.Layers.Layer_Edit1, l2 = plot.Layers.Layer_Edit2;
            EditOps::MakeGroup(view.Document().Unit(), view.Document().Selection(), l1, l2);
            view.DrawingChanged(LayerSpan::Pair(l1, l2));
            emit view.toolDisplayChanged();
        }
        break;
    default: break;
    }
}

bool PointSequenceTool::RightPress(CTesmorView &view, const ToolInput &)
{
    // The view has taken back the last point.
    ShowPrompt(view);
    // Only the prompt needs updating to match the new point count.
    return true;
}

void PointSequenceTool::PaintFeedback(CTesmorView &view, QPainter &p)
{
    const std::vector<CDbPoint> &pts = view.ClickPoints;
    if (pts.empty())
        return;
    const CDbPoint c = view.CursorPoint;
    const CPlotInfo &plot = view.Document().PlotInfo();
    std::optional<CVokLine> shape;
    // A dotted guide from a to b.
    auto guide = [&](const CDbPoint &a, const CDbPoint &b) {
        auto line = Shapes::MakeLine(a, b, plot);
        if (line) {
            line->MLineTanten = 0;
            line->MLineLineT = 5;
        }
        return line;
    };
    // The ellipse of an elliptic arc shows in the arcs' style.
    auto arcStyled = [&](std::optional<CVokLine> s) {
        // The shape is briefly set to type 4 so it takes the arc style, then set back to type 3 so
        // its geometry stays an ellipse.
        if (s && m_mode == 25 && s->MLineType == 3) {
            s->MLineType = 4;
            s->ApplyKindStyle(plot);
            s->MLineType = 3;
        }
        return s;
    };
    switch (m_mode) {
    case 24:
    case 25:
        if (pts.size() == 1) {
            // A circle of the width so far.
            shape = Shapes::MakeEllipse(pts[0], c, {pts[0].x, pts[0].y + (c.x - pts[0].x)}, plot);
        } else if (pts.size() == 2 || (m_mode == 25 && pts.size() == 3)) {
            const CDbPoint h = pts.size() == 2 ? c : pts[2];
            shape = Shapes::MakeEllipse(pts[0], pts[1], h, plot);
            // With three points, the fixed ellipse is painted here. A guide from the centre to the
            // cursor then shows the direction of the arc start.
            if (m_mode == 25 && pts.size() == 3) {
                ShapeTool::PaintShapePreview(view, p, arcStyled(shape));
                shape = guide(pts[0], c);
            }
        } else if (m_mode == 25 && pts.size() == 4) {
            shape = Shapes::MakeEllipticArc(pts[0], pts[1], pts[2], pts[3], c, plot);
        }
        break;
    case 23:
        // With one point, only a guide to the cursor shows. With two points, the arc passes
        // through the cursor.
        shape = pts.size() == 1 ? guide(pts[0], c) : Shapes::MakeThreePointArc(pts[0], pts[1], c, plot);
        break;
    case 47:
        shape = pts.size() == 1 ? Shapes::MakeRectangle(pts[0], c, plot)
                                : Shapes::MakeRoundedRect(pts[0], pts[1], c, view.RoundDivisions, plot);
        if (pts.size() >= 2 && !shape) // the radius is too large: the plain rectangle
            shape = Shapes::MakeRectangle(pts[0], pts[1], plot);
        break;
    default: break;
    }
    ShapeTool::PaintShapePreview(view, p, arcStyled(shape));
}
