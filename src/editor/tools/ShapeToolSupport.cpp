/*
 * Gives the shape tools shared steps: adding finished shapes as one undo step with fresh numbers
 * and a new selection, translated prompts, starting and extending the click list, the first-point
 * proximity test, previews and free-hand sampling. Everything works on the view's ClickPoints,
 * anchor and cursor fields, so a tool calls FirstPoint or AppendPoint before anything that reads
 * them.
 */
#include "editor/tools/ShapeToolSupport.h"

#include "editor/TesmorView.h"
#include "geometry/GeomHelpers.h"
#include "geometry/HitTest.h"
#include "geometry/ShapeBuilders.h"
#include "model/TesmorDoc.h"
#include "render/LayerSpan.h"
#include "render/ObjectRenderers.h"

#include <QCoreApplication>
#include <QPainter>

#include <cstdlib>

namespace ShapeTool {

std::vector<int> AddShapes(CTesmorView &view, std::vector<CVokLine> shapes)
{
    if (shapes.empty())
        return {};
    CTesmorDoc &doc = view.Document();
    CVokUnit &unit = doc.Unit();
    CVokSelection &sel = doc.Selection();
    // The snapshot is taken before the selection or unit changes; if the first number is already
    // 0, snapshot and cleared selection remain though nothing is added.
    view.PushUndoSnapshot();
    // The old selection's marks go with the redraw; its objects stay as they are.
    sel.Clear();
    LayerSpan changed = LayerSpan::None();
    std::vector<int> ids;
    for (CVokLine &s : shapes) {
        const int id = unit.NewLineId();
        // Shapes after a 0 number are dropped; those already added stay, and ids lists only them.
        if (id == 0) // the unit is full (its message has been shown)
            break;
        s.MLineID = id;
        // The redraw covers the union of both layers of every added shape.
        changed = changed.United(LayerSpan::Pair(s.MLineLayer1, s.MLineLayer2));
        unit.lines.Append(std::move(s));
        sel.Add(sel.LineIds, id);
        ids.push_back(id);
    }
    view.DrawingChanged(changed);
    emit view.toolDisplayChanged();
    return ids;
}

std::vector<int> AddShape(CTesmorView &view, std::optional<CVokLine> shape)
{
    // No shape means no snapshot and no redraw.
    if (!shape)
        return {};
    std::vector<CVokLine> list;
    list.push_back(std::move(*shape));
    return AddShapes(view, std::move(list));
}

void Prompt(CTesmorView &view, const char *text)
{
    view.SetPrompt(QCoreApplication::translate("ToolPrompt", text));
}

void CountPrompt(CTesmorView &view, const char *text, int count)
{
    // arg fills the %1 placeholder of the translated text with count.
    view.SetPrompt(QCoreApplication::translate("ToolPrompt", text).arg(count));
}

void FirstPoint(CTesmorView &view, const ToolInput &in)
{
    CVokSelection &sel = view.Document().Selection();
    // The clear, redraw and signal happen only when something was selected, so repeated first
    // clicks cost nothing.
    if (!sel.IsEmpty()) {
        sel.Clear();
        // Only the marks change.
        view.RefreshLayers(LayerSpan::None());
        emit view.toolDisplayChanged();
    }
    AppendPoint(view, in);
}

void AppendPoint(CTesmorView &view, const ToolInput &in)
{
    view.ClickPoints.push_back(in.paper);
    view.AnchorPoint = view.CursorPoint = in.paper;
    view.AnchorClient = view.CursorClient = in.client;
}

bool NearFirstPoint(const CTesmorView &view, QPoint client)
{
    if (view.ClickPoints.empty())
        return false;
    // The first point is mapped to client coordinates so the test uses screen pixels, like the
    // pick tolerance.
    const QPoint first = view.Context().Map(view.ClickPoints.front());
    return Geom::IsNear(first, client, view.Tolerances().pick);
}

void PaintShapePreview(CTesmorView &view, QPainter &p, const std::optional<CVokLine> &shape)
{
    if (!shape)
        return;
    // A copy, so stripping fill, hatching and pattern for types other than 1 and 3 leaves the
    // caller's shape intact.
    CVokLine s = *shape;
    if (s.MLineType != 1 && s.MLineType != 3) {
        s.MLinebNakanuri = 0;
        s.MLinebHach = 0;
        s.MLinePattern = 0;
    }
    const CPlotInfo &plot = view.Document().PlotInfo();
    ColourModes colours;
    colours.monochrome = plot.PlotSirokuro != 0;
    colours.whiteStaysWhite = true;
    colours.gradients = plot.PlotGradation != 0;
    RenderConfig cfg = view.ScreenConfig();
    DrawShape(p, view.Context(), s, plot, cfg, colours, view.Document().Unit());
}

void PaintGuide(CTesmorView &view, QPainter &p, const std::vector<CDbPoint> &pts)
{
    // A single point has no segment to draw.
    if (pts.size() < 2)
        return;
    QPolygon poly;
    for (const CDbPoint &pt : pts)
        poly << view.Context().Map(pt);
    // save and restore keep the antialiasing and pen changes from leaking into later painting; pen
    // width 0 is a one-pixel cosmetic pen.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(255, 0, 0), 0));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(poly);
    p.restore();
}

std::vector<CDbPoint> PointsToCursor(const CTesmorView &view)
{
    std::vector<CDbPoint> pts = view.ClickPoints;
    pts.push_back(view.CursorPoint);
    return pts;
}

FreehandStep SampleFreehand(CTesmorView &view, const ToolInput &in, QPoint &lastClient)
{
    if (view.ClickPoints.empty() || !(in.keyFlags & HitTest::kLeft))
        return FreehandStep::Ignored;
    // rawClient is the unsnapped pointer, so the stroke follows the hand rather than the grid.
    const QPoint at = in.rawClient;
    const int grip = view.Tolerances().grip;
    // For example, with grip 4 and the last point at (100, 100), (103, 97) is ignored and (104,
    // 100) is added.
    if (std::abs(at.x() - lastClient.x()) < grip && std::abs(at.y() - lastClient.y()) < grip)
        return FreehandStep::Ignored;
    // The limit is checked only after the distance test, so small moves at the limit still return
    // Ignored; lastClient changes only on Added.
    if (int(view.ClickPoints.size()) >= Shapes::kMaxFreePoints)
        return FreehandStep::Full;
    view.ClickPoints.push_back(view.Context().Unmap(QPointF(at)));
    lastClient = at;
    return FreehandStep::Added;
}

} // namespace ShapeTool
