#include "editor/tools/CurveTools.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/TesmorView.h"
#include "editor/tools/ShapeToolSupport.h"
#include "geometry/HitTest.h"
#include "geometry/ShapeBuilders.h"
#include "model/TesmorDoc.h"

#include <QPainter>
#include <QWidget>

#include <cstdlib>

namespace {

#define P(s) QT_TRANSLATE_NOOP("ToolPrompt", s)
const char *const kSplineCount = P("ｸﾘｯｸした点を通る曲線作成Ｗｸﾘｯｸで終了 %1/35");
const char *const kSplineDone = P("ｸﾘｯｸした点を通る曲線作成Ｗｸﾘｯｸで終了");
const char *const kBezierCount = P("滑らかな曲線（ﾍﾞｼﾞｪ）作成、Ｗｸﾘｯｸで終了 %1/35");
const char *const kBezierDone = P("滑らかな曲線（ﾍﾞｼﾞｪ）作成、Ｗｸﾘｯｸで終了");
const char *const kFreeDrag = P("ドラッグで曲線作成、マウスボタンアップで終了");
const char *const kFreeDone = P("一点目からドラッグでマウスの動かしたところに曲線作成、マウスボタンアップで終了");
#undef P

} // namespace

void ClickedCurveTool::Press(CTesmorView &view, const ToolInput &in)
{
    const int before = int(view.ClickPoints.size());
    if (before >= Shapes::kMaxCurvePoints) {
        Finish(view, in, true);
        return;
    }
    if (before == 0)
        ShapeTool::FirstPoint(view, in);
    else
        ShapeTool::AppendPoint(view, in);
    ShapeTool::CountPrompt(view, m_mode == 26 ? kSplineCount : kBezierCount, before);
    view.viewport()->update();
}

void ClickedCurveTool::DoubleClick(CTesmorView &view, const ToolInput &in)
{
    // The double-click's first click set its point already (its second
    // click arrives as the double-click alone); with two points or fewer
    // they stay.
    if (view.ClickPoints.size() <= 2)
        return;
    Finish(view, in, false);
}

void ClickedCurveTool::Finish(CTesmorView &view, const ToolInput &in, bool appendClick)
{
    std::vector<CDbPoint> pts = std::move(view.ClickPoints);
    view.ClickPoints.clear();
    const CPlotInfo &plot = view.Document().PlotInfo();
    if (m_mode == 26) {
        // The spline runs through the final click as well; after a double-click
        // that point is the last one set.
        if (appendClick)
            pts.push_back(in.paper);
        ShapeTool::AddShape(view, Shapes::MakeSpline(pts, plot));
        ShapeTool::Prompt(view, kSplineDone);
    } else {
        // The Bezier curve takes the final point as its end marker (not a
        // control point).
        pts.push_back(in.paper);
        ShapeTool::AddShape(view, Shapes::MakeBezier(pts, plot));
        ShapeTool::Prompt(view, kBezierDone);
    }
    view.viewport()->update();
}

void ClickedCurveTool::PaintFeedback(CTesmorView &view, QPainter &p)
{
    if (!view.ClickPoints.empty())
        ShapeTool::PaintGuide(view, p, ShapeTool::PointsToCursor(view));
}

void FreeCurveTool::Press(CTesmorView &view, const ToolInput &in)
{
    view.ClickPoints.clear();
    ShapeTool::FirstPoint(view, in);
    m_lastClient = in.client;
    m_drawing = true;
    ShapeTool::Prompt(view, kFreeDrag);
    view.viewport()->update();
}

void FreeCurveTool::Move(CTesmorView &view, const ToolInput &in)
{
    // The pointer itself, not snapped to the grid.
    if (m_drawing && ShapeTool::SampleFreehand(view, in, m_lastClient) == ShapeTool::FreehandStep::Full)
        Finish(view, in);
}

void FreeCurveTool::Release(CTesmorView &view, const ToolInput &in)
{
    if (m_drawing && !view.ClickPoints.empty())
        Finish(view, in);
}

void FreeCurveTool::Finish(CTesmorView &view, const ToolInput &in)
{
    m_drawing = false;
    const std::vector<CDbPoint> pts = std::move(view.ClickPoints);
    view.ClickPoints.clear();
    ShapeTool::AddShape(view, Shapes::MakeFreeCurve(pts, in.paper, view.Document().PlotInfo()));
    ShapeTool::Prompt(view, kFreeDone);
    view.viewport()->update();
}

bool FreeCurveTool::RightPress(CTesmorView &view, const ToolInput &)
{
    m_drawing = false;
    view.ClickPoints.clear();
    // The tool ends: back to the select tool with its palettes closed.
    if (CEditorCommands *commands = view.Commands())
        commands->Run(CommandId::SelectMode);
    return false;
}

void FreeCurveTool::PaintFeedback(CTesmorView &view, QPainter &p)
{
    if (m_drawing && !view.ClickPoints.empty())
        ShapeTool::PaintGuide(view, p, ShapeTool::PointsToCursor(view));
}
