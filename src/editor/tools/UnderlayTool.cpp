/*
 * Inserts picture files into the drawing and manages the underlay, meaning the image or background
 * rectangle kept on the Underlay group and layer. The constructor registers InsertImage and
 * Underlay as the tool commands' dialog callbacks and sets the replaceable dialog runner and
 * clipboard source. Underlay runs the wizard dialog and hands its answer to ApplyUnderlay, which
 * first asks Underlay::MaySetUnderlay. Depending on the choice, it then replaces the underlay
 * image from a file or the clipboard, redraws the background rectangle, or deletes everything on
 * the underlay layer. Picture insertion and sizing go through ImagePlacement in both flows.
 */
#include "editor/tools/UnderlayTool.h"

#include "editor/TesmorView.h"
#include "editor/ToolCommands.h"
#include "editor/tools/ImagePlacement.h"
#include "geometry/HitTest.h"
#include "geometry/Underlay.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "render/DrawContext.h"
#include "render/LayerSpan.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Translations are looked up under the "CImageTools" context.
QString tr(const char *s)
{
    return QCoreApplication::translate("CImageTools", s);
}

} // namespace

CImageTools::CImageTools(CTesmorDoc &doc, CTesmorView &view, SettingsStore &store, UiPrompter &prompter,
                         CToolCommands &tools, QWidget *parent)
    : m_doc(doc), m_view(view), m_store(store), m_prompter(prompter), m_tools(tools), m_parent(parent)
{
    RunUnderlayDialog = [](CSitaeWizDg1 &dlg) -> std::optional<UnderlayAnswer> {
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return UnderlayAnswer{dlg.Chosen(), dlg.Path()};
    };
    ClipboardImage = [] { return QGuiApplication::clipboard()->image(); };
    tools.SetImageDialog([this] { InsertImage(); });
    tools.SetUnderlayDialog([this] { Underlay(); });
}

// Builds the sizing request: the choice, the view's pixels per millimetre, and the paper size as
// the fit box. w and h start at 297 by 210, but fitMm is set only when PaperSizeMm reports
// success.
static ImagePlacement::Sizing sizingFor(const CTesmorDoc &doc, const CTesmorView &view, int choice)
{
    const CPlotInfo &plot = doc.PlotInfo();
    ImagePlacement::Sizing s;
    s.choice = choice;
    s.pixelsPerMm = view.Context().pixelsPerMm;
    double w = 297, h = 210;
    if (PaperSizeMm(plot.PlotPaperSize, plot.SizeUserX, plot.SizeUserY, w, h))
        s.fitMm = QSizeF(w, h);
    return s;
}

bool CImageTools::InsertImage()
{
    const QString path =
        m_prompter.AskPath(tr("画像の選択"), UiPrompter::PathMode::Open, QString(), ImagePlacement::ImageFilter());
    if (path.isEmpty())
        return false;
    m_view.PushUndoSnapshot();
    const CPlotInfo &plot = m_doc.PlotInfo();
    // User images go on the current editing layer pair, sized by the stored config_gazouchoise
    // choice.
    const int id = ImagePlacement::InsertFile(
        m_doc.Unit(), plot, m_doc.Selection(), path,
        sizingFor(m_doc, m_view, m_store.Read(SettingsKeys::PlotMenu::config_gazouchoise)), plot.Layers.Layer_Edit1,
        plot.Layers.Layer_Edit2, m_prompter);
    if (id == 0)
        return false;
    m_view.DrawingChanged(LayerSpan::Pair(plot.Layers.Layer_Edit1, plot.Layers.Layer_Edit2));
    emit m_view.toolDisplayChanged();
    return true;
}

void CImageTools::Underlay()
{
    CSitaeWizDg1 dlg(m_prompter, m_parent);
    if (const std::optional<UnderlayAnswer> answer = RunUnderlayDialog(dlg))
        ApplyUnderlay(*answer);
}

void CImageTools::deleteUnderlay()
{
    CVokSelection &sel = m_doc.Selection();
    // The selection is cleared first, so only objects on the underlay group and layer are deleted.
    sel.Clear();
    HitTest::SelectAllOnLayer(m_doc.Unit(), sel, Underlay::Group, Underlay::Layer);
    m_view.DeleteSelection(); // one undo step; nothing when the layer is empty
}

bool CImageTools::replaceWithFile(const QString &path, bool fromClipboard)
{
    // The snapshot is taken before the old underlay is deleted, so deletion and insertion can be
    // undone as one step.
    m_view.PushUndoSnapshot();
    deleteUnderlay();
    const int id = ImagePlacement::InsertFile(m_doc.Unit(), m_doc.PlotInfo(), m_doc.Selection(), path,
                                              sizingFor(m_doc, m_view, 2), Underlay::Group, Underlay::Layer,
                                              m_prompter);
    if (id == 0)
        return false;
    m_doc.SetModified(true);
    m_prompter.Message(
        fromClipboard
            ? tr("下絵をクリップボードから取り込みました。位置を調整する場合は、レイヤー（第1層のボタン）を「下絵」にし、「選択」で移動してからレイヤーを「第1層」を編集にしてください。")
            : tr("下絵画像を取り込みました。位置を調整する場合は、レイヤーを「下絵・背景層」にし、「選択」で移動してからレイヤーを「第1層(元の層)」にして編集してください。"),
        UiPrompter::Icon::Information);
    return true;
}

bool CImageTools::ApplyUnderlay(const UnderlayAnswer &answer)
{
    // When this check refuses, no choice is carried out and nothing changes.
    if (!Underlay::MaySetUnderlay(m_doc.Unit(), m_prompter))
        return false;
    bool changed = false;
    switch (answer.choice) {
    case CSitaeWizDg1::ImageFile: changed = replaceWithFile(answer.path, false); break;
    case CSitaeWizDg1::Clipboard: {
        const QImage picture = ClipboardImage ? ClipboardImage() : QImage();
        // The clipboard picture must pass through a BMP file because insertion takes a path. The
        // temporary directory is removed only when this case's block ends, so the file still
        // exists during replaceWithFile.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("clipboard.bmp"));
        // A missing picture, an unusable temporary directory and a failed save all give the same
        // message, and changed stays false.
        if (picture.isNull() || !dir.isValid() || !picture.save(file, "BMP")) {
            m_prompter.Message(tr("クリップボードに下絵はありませんでした。「テスモア」を最小化し、画面に地図が出ている状態で「Alt」キー+「PrtSc」キーを押して、テスモアの画面に切り替えてからもう一度下絵配置を行なってください。"),
                               UiPrompter::Icon::Information);
            break;
        }
        changed = replaceWithFile(file, true);
        break;
    }
    case CSitaeWizDg1::Background: {
        const CPlotInfo &plot = m_doc.PlotInfo();
        double w = 297, h = 210;
        PaperSizeMm(plot.PlotPaperSize, plot.SizeUserX, plot.SizeUserY, w, h);
        // The rectangle is centred on the origin and sized as half the paper times PlotScale. For
        // example, 297 by 210 at scale 1 gives hw 148.5 and hh 105.
        const double hw = w / 2 * plot.PlotScale, hh = h / 2 * plot.PlotScale;
        m_view.PushUndoSnapshot();
        // The new background takes the place of the old one (images stay).
        CVokUnit &unit = m_doc.Unit();
        // Only ungrouped lines on the underlay group and layer count as the old background.
        // Walking backward keeps the indices still to be visited valid when a line is removed.
        for (int i = unit.lines.size() - 1; i >= 0; --i)
            if (unit.lines[i].MLineLayer1 == Underlay::Group && unit.lines[i].MLineLayer2 == Underlay::Layer &&
                unit.lines[i].MLineGrpID == 0)
                unit.RemoveLine(unit.lines[i].MLineID);
        CVokLine rect;
        rect.MLineID = unit.NewLineId();
        // An id of 0 means no new line could be made, so the case ends with changed still false.
        if (rect.MLineID == 0)
            break;
        rect.MLineType = 1;
        rect.ApplyKindStyle(plot);
        // The corners run around the rectangle: bottom-left, top-left, top-right, bottom-right in
        // y-up terms.
        rect.MLinePnt = {{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}};
        rect.MLineLayer1 = Underlay::Group;
        rect.MLineLayer2 = Underlay::Layer;
        const int id = rect.MLineID;
        unit.lines.Append(std::move(rect));
        m_doc.SetModified(true);
        // When a shape-style editor is registered, it is opened for the new rectangle at once.
        if (m_tools.EditShapeStyle)
            m_tools.EditShapeStyle(id);
        changed = true;
        break;
    }
    case CSitaeWizDg1::Delete:
        deleteUnderlay();
        // The message is shown even when the underlay layer held nothing.
        m_prompter.Message(tr("下絵・背景を削除しました。"), UiPrompter::Icon::Information);
        changed = true;
        break;
    }
    return changed;
}
