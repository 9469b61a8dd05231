/*
 * Runs the enclosed-contents tools as a click sequence kept in the view's ClickPoints: two
 * corners, then a base and a destination for move and copy. Flip, rotate and delete act as soon as
 * the second corner is set, after a confirmation or an angle from AskAngle, and then hand back to
 * the select tool or restart. Every change pushes an undo snapshot before calling RegionOps, and
 * Prompt derives the status text from the number of points collected so far.
 */
#include "editor/tools/RegionTool.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/TesmorView.h"
#include "editor/dialogs/AllKaitenDg.h"
#include "geometry/RegionOps.h"
#include "model/TesmorDoc.h"
#include "platform/UiPrompter.h"

#include <QCoreApplication>
#include <QPainter>

namespace {

// A local tr so the texts here are translated in the "RegionTool" context.
QString tr(const char *text)
{
    return QCoreApplication::translate("RegionTool", text);
}

// The values are the tool modes this controller is created with.
enum RegionMode { ModeMove = 30, ModeCopy = 31, ModeFlip = 32, ModeRotate = 33, ModeDelete = 34 };

} // namespace

RegionTool::RegionTool(int mode, UiPrompter &prompter) : m_mode(mode), m_prompter(prompter)
{
    // The default asks through a modal dialog; tests replace it so no dialog opens.
    AskAngle = []() -> std::optional<int> {
        CAllKaitenDg dlg;
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.Angle();
    };
}

void RegionTool::Prompt(CTesmorView &view) const
{
    // The prompt depends only on the point count: 0 and 1 ask for corners, 2 for the base, 3 or
    // more for the destination.
    const size_t n = view.ClickPoints.size();
    const bool move = m_mode == ModeMove;
    if (n == 0)
        view.SetPrompt(tr("範囲一点目をｸﾘｯｸ"));
    else if (n == 1)
        view.SetPrompt(tr("範囲ニ点目をｸﾘｯｸ"));
    else if (n == 2)
        view.SetPrompt(move ? tr("移動基準点をｸﾘｯｸ") : tr("複写基準点をｸﾘｯｸ"));
    else
        view.SetPrompt(move ? tr("移動目的点をｸﾘｯｸ") : tr("複写目的点をｸﾘｯｸ"));
}

void RegionTool::Press(CTesmorView &view, const ToolInput &in)
{
    std::vector<CDbPoint> &pts = view.ClickPoints;
    // Anchor and cursor follow every press, including a second corner that is then ignored.
    view.AnchorPoint = view.CursorPoint = in.paper;
    view.AnchorClient = view.CursorClient = in.client;
    if (pts.size() == 1) {
        // A second corner level with or straight below the first spans nothing.
        if (in.paper.x == pts[0].x || in.paper.y == pts[0].y)
            return;
        pts.push_back(in.paper);
        SecondCorner(view);
        return;
    }
    // Sizes 0 and 2 reach here: the first corner, or the base point of a move or copy.
    if (pts.size() < 3) {
        pts.push_back(in.paper);
        Prompt(view);
        view.viewport()->update();
        return;
    }
    // The destination of a move or copy.
    CTesmorDoc &doc = view.Document();
    view.PushUndoSnapshot();
    if (m_mode == ModeMove) {
        RegionOps::RegionMove(doc.Unit(), doc.Selection(), pts[0], pts[1], pts[2], in.paper, view.Context());
        // A move clears its points so the next click starts a new range; a copy keeps range and
        // base, and the prompt keeps asking for a destination.
        pts.clear();
    } else {
        RegionOps::RegionCopy(doc.Unit(), doc.Selection(), pts[0], pts[1], pts[2], in.paper, view.Context());
    }
    view.DrawingChanged();
    emit view.toolDisplayChanged();
    Prompt(view);
}

void RegionTool::SecondCorner(CTesmorView &view)
{
    CTesmorDoc &doc = view.Document();
    const std::vector<CDbPoint> pts = view.ClickPoints;
    // Move and copy fall to the default branch and go on to ask for the base point.
    switch (m_mode) {
    case ModeFlip:
        if (m_prompter.Ask(tr("囲った内容を反転してよろしいですか？"), UiPrompter::Buttons::OkCancel,
                           UiPrompter::Icon::Question) == UiPrompter::Answer::Ok) {
            view.PushUndoSnapshot();
            RegionOps::RegionFlip(doc.Unit(), doc.Selection(), pts[0], pts[1], view.Context());
            view.DrawingChanged();
        }
        // The select tool is restored whether or not the flip was confirmed.
        Finish(view, true);
        return;
    case ModeRotate:
        if (const auto angle = AskAngle()) {
            view.PushUndoSnapshot();
            RegionOps::RegionRotate(doc.Unit(), doc.Selection(), pts[0], pts[1], *angle, view.Context());
            view.DrawingChanged();
            Finish(view, true);
        } else {
            // A cancelled angle clears the points and stays in the rotate tool, prompting for the
            // first corner again.
            Finish(view, false);
        }
        return;
    case ModeDelete:
        if (m_prompter.Ask(tr("範囲の内容をすべて削除しますがよろしいですか？"), UiPrompter::Buttons::OkCancel,
                           UiPrompter::Icon::Question) == UiPrompter::Answer::Ok) {
            view.PushUndoSnapshot();
            const std::vector<CVokImage> images =
                RegionOps::RegionDelete(doc.Unit(), doc.Selection(), pts[0], pts[1], view.Context());
            if (!images.empty()) {
                view.PushUndoSnapshot();
                // The pointers refer into images, which outlives the ReleaseUnusedImageFiles call.
                std::vector<const CVokImage *> dropped;
                for (const CVokImage &image : images) {
                    doc.DropImage(unsigned(image.ImageID));
                    dropped.push_back(&image);
                }
                view.History().ReleaseUnusedImageFiles(dropped);
            }
            view.DrawingChanged();
        }
        Finish(view, true);
        return;
    default:
        Prompt(view);
        view.viewport()->update();
    }
}

void RegionTool::Finish(CTesmorView &view, bool backToSelect)
{
    view.ClickPoints.clear();
    if (backToSelect) {
        // Without a command dispatcher the tool mode is set directly to 0, the select mode.
        if (view.Commands())
            view.Commands()->Run(CommandId::SelectMode);
        else
            view.Document().ToolMode = 0;
    } else {
        Prompt(view);
    }
    emit view.toolDisplayChanged();
    view.viewport()->update();
}

bool RegionTool::RightPress(CTesmorView &view, const ToolInput &)
{
    // Dropping every point makes a right click restart the range from its first corner.
    view.ClickPoints.clear();
    return false;
}

void RegionTool::PaintFeedback(CTesmorView &view, QPainter &p)
{
    const std::vector<CDbPoint> &pts = view.ClickPoints;
    if (pts.empty())
        return;
    const DrawContext &ctx = view.Context();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    if (pts.size() == 1) {
        // With one corner the rectangle runs to the live cursor, normalized so any drag direction
        // draws correctly.
        p.drawRect(QRect(ctx.Map(pts[0]), view.CursorClient).normalized());
        return;
    }
    const QRect range = QRect(ctx.Map(pts[0]), ctx.Map(pts[1])).normalized();
    p.drawRect(range);
    if (pts.size() >= 3) {
        // Where the range goes: moved by the cursor's offset from the base.
        p.setPen(QPen(QColor(255, 125, 0), 1, Qt::DashLine));
        // For example, a base mapped to (100, 100) and the cursor at (130, 90) shift the range 30
        // pixels right and 10 up.
        p.drawRect(range.translated(view.CursorClient - ctx.Map(pts[2])));
    }
}
