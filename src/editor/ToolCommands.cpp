/*
 * Turns the main window's tool commands into changes of the view, the document and the palettes.
 * Each row of kTools gives a command its tool mode, whether the selection is cleared, up to two
 * palettes to open, its first prompt, where focus goes and whether an undo snapshot comes first;
 * registerHandlers binds every row to StartTool. Other handlers set the axis lock, the stretch
 * mode, the map scale, the readme and the property dialogs. ResetTools runs before each tool
 * starts, and many handlers end by redrawing and emitting changed, after which CaptureState
 * reports the state. Optional function members, when set, replace dialogs and actions.
 */
#include "editor/ToolCommands.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/MapScale.h"
#include "editor/PaletteSlots.h"
#include "editor/PropertyPanel.h"
#include "editor/PropertyPreview.h"
#include "editor/ScaleChangeDlg.h"
#include "editor/TesmorView.h"
#include "editor/ToolPanel.h"
#include "model/TesmorDoc.h"
#include "platform/AppPaths.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "render/LayerSpan.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPalette>
#include <QToolButton>

using namespace CommandId;

namespace
{

// Marks a prompt for translation under the "ToolPrompt" context without translating it; StartTool
// translates it with the same context when it is shown.
#define P(s) QT_TRANSLATE_NOOP("ToolPrompt", s)

// A palette to open and its parameter; the default slot -1 means no palette, and StartTool skips
// it.
struct SlotOpen {
    int slot = -1; // PaletteSlot, or -1
    int param = 0;
};

// The common sequence of a tool command: the mode it sets, whether it clears
// the selection, the palettes it opens, its first prompt, where the keyboard
// focus goes and whether an undo snapshot comes first.
struct ToolSpec {
    int id;
    int mode;
    bool clearSelection;
    const char *prompt;
    // The first palette that opens is the one that gets the focus when focusPalette is set.
    SlotOpen first = {};
    SlotOpen second = {};
    bool focusPalette = false;
    // When set, StartTool calls PushUndoSnapshot before ResetTools, so the snapshot is taken
    // before anything changes; the measuring and drawing-centre tools use it.
    bool snapshotFirst = false;
};

// The palette slots as ints, so that a table row can hold them in SlotOpen next to -1 for no
// palette.
constexpr int kLinear = int(PaletteSlot::LinearObject);
constexpr int kText = int(PaletteSlot::Text);
constexpr int kShape = int(PaletteSlot::Shape);
constexpr int kNameBox = int(PaletteSlot::NameBox);
constexpr int kBridge = int(PaletteSlot::Bridge);
constexpr int kDecorated = int(PaletteSlot::DecoratedText);
constexpr int kDoubleLine = int(PaletteSlot::DoubleLine);
constexpr int kBalloon = int(PaletteSlot::Balloon);

// Prompts shared by several rows.
const char *const kSelectPrompt = P("選択モード");
const char *const kRoadPrompt = P("始点、終点を左クリックで直線状オブジェクト設置");
const char *const kPointsPrompt = P("左ｸﾘｯｸでポイント指定、Wクリックで終了");

// One row per command id. Several rows share a mode: SelectTool, SelectMode and NameBoxTool all
// set mode 0, but only NameBoxTool clears the selection and opens a palette.
const ToolSpec kTools[] = {
    {SelectTool, 0, false, kSelectPrompt},
    {SelectMode, 0, false, kSelectPrompt},
    {RoadTool, 1, false, kRoadPrompt, {kLinear, 0}},
    {RailwayTool, 2, false, kRoadPrompt, {kLinear, 1}},
    {RiverTool, 3, false, kRoadPrompt, {kLinear, 2}},
    {BridgeTool, 5, true, P("橋・トンネルを設置する道路・鉄道・川の上を左クリック"), {kBridge}, {}, true},
    {TextTool, 11, true, "", {kText}},
    {DecoratedTextTool, 49, true, P("修飾文字作成位置をクリック"), {kDecorated}, {}, true},
    {NameBoxTool, 0, true, P("指定した位置に駅名や道路番号配置"), {kNameBox}, {}, true},
    {Line, 6, true, P("左クリック２点指定で線作成"), {kShape, 0}},
    {Rectangle, 7, true, P("左クリック２点指定で四角形作成"), {kShape, 1}},
    {Polygon,
     8,
     true,
     P("左ｸﾘｯｸで頂点設定、右ｸﾘｯｸで直前点ｬﾝｾﾙ（開始点と同じ点指定で終了）"),
     {kShape, 2},
     {kDoubleLine, 3}},
    {Circle, 9, true, P("左クリックで中心点と半径指定して円作成"), {kShape, 3}},
    {Arc, 10, true, P("左クリックで中心点、開始位置、終了位置を指定して円弧作成"), {kShape, 4}},
    {ThreePointArc, 23, true, P("円弧開始点を左クリック"), {kShape, 4}},
    {Ellipse, 24, true, P("左クリックで中心点をクリック"), {kShape, 3}},
    {EllipticArc, 25, true, P("左クリックで中心点をクリック"), {kShape, 4}},
    {Spline, 26, true, P("左ｸﾘｯｸしたポイントを通る曲線作成Ｗｸﾘｯｸで終了"), {kShape, 0}},
    {Bezier,
     27,
     true,
     P("左クリックで指定したポイントから、滑らかな曲線（ﾍﾞｼﾞｪ）作成、Ｗｸﾘｯｸで終了"),
     {kShape, 0}},
    {SmoothPolygon, 40, true, P("左ｸﾘｯｸしたポイントを通る滑らかな多角形を作成、始点ｸﾘｯｸで終了"), {kShape, 2}},
    {DoubleLinePolygon, 42, true, kPointsPrompt, {kShape, 2}, {kDoubleLine, 2}},
    {ContinuousLine, 44, true, kPointsPrompt, {kShape, 0}, {kDoubleLine, 3}},
    {DoubleLine, 45, true, kPointsPrompt, {kShape, 0}, {kDoubleLine, 1}},
    {FreeCurve,
     46,
     true,
     P("左クリックドラッグで、マウスの動かしたところに曲線作成、ドラッグ終了で完成"),
     {kShape, 0}},
    {RoundedRect,
     47,
     true,
     P("角の丸い多角形を部品として作成、左クリック１，２点で四角形、３点目で丸の大きさを決めます"),
     {kShape, 1}},
    {Balloon,
     48,
     true,
     P("吹き出しを部品として作成、左クリック１，２点で四角形、３点目で吹き出し位置を決めます"),
     {kShape, 1},
     {kBalloon}},
    {CutLinear, 43, true, P("切断したい道路・鉄道・川の上を左クリック")},
    {JoinLinear, 50, true, P("結合したい道路・鉄道・川の結合点に近い部分を左クリック")},
    {EnclosedMove, 30, true, P("移動したいものを囲むように、範囲一点目をクリック")},
    {EnclosedCopy, 31, true, P("複写したいものを囲むように、範囲一点目をクリック")},
    {EnclosedFlip, 32, true, P("反転したいものを囲むように、範囲一点目をクリック")},
    {EnclosedRotate, 33, true, P("回転したいものを囲むように、範囲一点目をクリック")},
    {EnclosedDelete, 34, true, P("削除したいものを囲むように、範囲一点目をクリック")},
    {DistanceSum, 37, true, P("一点目をクリック"), {}, {}, false, true},
    {ArrivalTime, 38, true, P("一点目をクリック"), {}, {}, false, true},
    {AngleMeasure, 35, true, P("角度計測点をクリック"), {}, {}, false, true},
    {DrawingCentre, 29, true, P("画面中心となる位置をクリック"), {}, {}, false, true},
};

#undef P

// A linear search that returns the first row with the id, so a duplicate id would never be
// reached; it returns null for ids not in the table.
const ToolSpec *findTool(int id)
{
    for (const ToolSpec &t : kTools)
        if (t.id == id)
            return &t;
    return nullptr;
}

} // namespace

// The handlers are registered in the constructor, so the commands work as soon as the object
// exists; a map size picked on the tool panel goes to ChooseMapSize.
CToolCommands::CToolCommands(Parts parts, QObject *parent) : QObject(parent), m_p(std::move(parts))
{
    registerHandlers();
    connect(&m_p.toolPanel, &CToolPanel::mapSizeChosen, this, &CToolCommands::ChooseMapSize);
}

void CToolCommands::registerHandlers()
{
    // Each row gets a handler that captures its own id by value.
    for (const ToolSpec &t : kTools) {
        const int id = t.id;
        m_p.commands.SetHandler(id, [this, id] { StartTool(id); });
    }
    // Switches to the select tool first, since PropertyButton only opens a dialog in mode 0.
    m_p.commands.SetHandler(SelectionProperties, [this] {
        StartTool(SelectTool);
        PropertyButton();
    });
    m_p.commands.SetHandler(CommandId::PropertyButton, [this] { PropertyButton(); });
    // 0 is free movement and 3 is the horizontal/vertical lock, as in the view.
    m_p.commands.SetHandler(MouseFree, [this] { setAxisLock(0); });
    m_p.commands.SetHandler(MouseAxisLock, [this] { setAxisLock(3); });
    m_p.commands.SetHandler(StretchRotate, [this] { flipStretchMode(); });
    m_p.commands.SetHandler(Readme, [this] { OpenReadme(); });
}

// Returns false, and changes nothing, for ids that have no row in kTools.
bool CToolCommands::StartTool(int commandId)
{
    const ToolSpec *t = findTool(commandId);
    if (!t)
        return false;
    if (t->snapshotFirst && PushUndoSnapshot)
        PushUndoSnapshot();
    // ResetTools zeroes AxisLock, HandTool, ZoomDrag and RoadDrawMode and closes all palettes, so
    // everything the row sets must come after it; otherwise the line tool's axis lock would be
    // cleared again.
    ResetTools();
    m_p.doc.ToolMode = t->mode;
    // app_linetyoku: the line tool starts with the horizontal/vertical lock.
    if (commandId == Line && m_p.store.Read(SettingsKeys::Utility::app_linetyoku) != 0)
        m_p.view.AxisLock = 3;
    if (t->clearSelection)
        m_p.doc.Selection().Clear();
    m_p.view.ClickPoints.clear();
    QWidget *palette = nullptr;
    // Opens up to two palettes in order. For example, Polygon opens the Shape palette with
    // parameter 2 and the DoubleLine palette with 3, and Shape is kept for the focus.
    for (const SlotOpen &s : {t->first, t->second}) {
        if (s.slot < 0)
            continue;
        m_p.palettes.Open(PaletteSlot(s.slot), s.param);
        if (!palette)
            palette = m_p.palettes.Palette(PaletteSlot(s.slot));
    }
    // The view takes the focus when the row does not ask for the palette or when no palette
    // opened.
    if (t->focusPalette && palette)
        palette->setFocus();
    else
        m_p.view.setFocus();
    RefreshPropertyDisplay();
    // A tool change touches no object (a part being placed is removed, and
    // redrawn, by ResetTools); the selection may have been cleared.
    m_p.view.RefreshLayers(LayerSpan::None());
    SetPrompt(QCoreApplication::translate("ToolPrompt", t->prompt));
    emit changed();
    return true;
}

// Cancels a placement first, so the part being placed is removed before the flags are cleared. It
// emits changed itself, so StartTool and the other handlers that call it emit twice.
void CToolCommands::ResetTools()
{
    CancelPlacement();
    CTesmorView &v = m_p.view;
    v.AxisLock = 0;
    v.HandTool = false;
    v.ZoomDrag = 0;
    v.RoadDrawMode = 0;
    m_p.palettes.CloseAll();
    if (m_hidePartsPalette)
        m_hidePartsPalette();
    emit changed();
}

void CToolCommands::CancelPlacement()
{
    m_p.view.CancelPlacement();
}

// Brings the tool panel in line with the document: the map size list, the stretch caption, the
// layer caption and the property preview.
void CToolCommands::InitToolPanel()
{
    ResetTools();
    syncMapSizeList();
    refreshStretchCaption();
    ShowLayerName();
    RefreshPropertyDisplay();
    emit changed();
}

void CToolCommands::ShowLayerName()
{
    // Edit layer 0 gets the underlay/background caption; any other number n is shown as layer n,
    // for example 3 gives "第3層". A full redraw follows.
    const int layer = m_p.doc.PlotInfo().Layers.Layer_Edit2;
    const QString caption = layer == 0 ? tr("下絵・背景層") : tr("第%1層").arg(layer);
    m_p.commands.Action(LayerList)->setText(caption);
    m_p.view.RefreshDrawing();
}

void CToolCommands::RefreshPropertyDisplay()
{
    // The preview is rendered at the panel's preview size and device pixel ratio, over the panel's
    // base colour.
    const PropertyDisplay d = PropertyDisplayFor(m_p.doc);
    CPropertyPanel &panel = m_p.propertyPanel;
    const QColor window = panel.palette().color(QPalette::Base);
    panel.SetPreview(
        RenderPropertyPreview(d, m_p.doc.PlotInfo(), panel.PreviewSize(), panel.devicePixelRatioF(), window));
    panel.SetPropertyCaption(d.editCaption ? tr("編集") : QString());
}

void CToolCommands::SetPrompt(const QString &text)
{
    if (m_p.setPrompt)
        m_p.setPrompt(text);
}

// An index below kCustomScaleEntry picks a listed scale, kCustomScaleEntry asks for one, and any
// other index keeps the old scale.
void CToolCommands::ChooseMapSize(int index)
{
    CPlotInfo &plot = m_p.doc.PlotInfo();
    const int old = plot.PlotScale;
    int scale = old;
    const auto entries = MapSizeEntries();
    if (index >= 0 && index < kCustomScaleEntry) {
        scale = entries[size_t(index)].scale;
    } else if (index == kCustomScaleEntry) {
        using SettingsKeys::Utility::scale_mozisyuku;
        const bool texts = m_p.store.Read(scale_mozisyuku) != 0;
        std::optional<ScaleAnswer> answer;
        // AskScale, when set, replaces the dialog. A cancelled answer stays empty and leaves the
        // scale unchanged, and text that ParseScale rejects keeps the old scale.
        if (AskScale) {
            answer = AskScale(old, texts);
        } else {
            CScaleChangeDlg dlg(old, texts, m_p.view.window());
            if (dlg.exec() == QDialog::Accepted)
                answer = ScaleAnswer{dlg.ScaleText(), dlg.ScaleTexts()};
        }
        if (answer) {
            m_p.store.Write(scale_mozisyuku, answer->scaleTexts ? 1 : 0);
            scale = ParseScale(answer->text).value_or(old);
        }
    }
    if (scale != old) {
        // The setting is read again after the answer may have written it, so the checkbox just
        // chosen applies. For example, going from 25000 to 50000 rescales the texts by 25000/50000
        // = 0.5.
        if (m_p.store.Read(SettingsKeys::Utility::scale_mozisyuku) != 0)
            RescaleTexts(m_p.doc.Unit(), double(old) / double(scale));
        plot.PlotScale = scale;
        m_p.doc.SetModified(true);
    }
    // Runs even when nothing changed, so a cancelled custom choice puts the list back on the
    // current scale.
    syncMapSizeList();
    m_p.view.RefreshDrawing();
    emit changed();
}

void CToolCommands::syncMapSizeList()
{
    m_p.toolPanel.MapSizeList()->setCurrentIndex(MapSizeIndexOf(m_p.doc.PlotInfo().PlotScale));
}

// In select mode a dialog opens only when exactly one object is selected. The spans before and
// after are united, so the layers the object left and the layers it entered are both redrawn.
void CToolCommands::PropertyButton()
{
    const CVokSelection &sel = m_p.doc.Selection();
    // The dialogs change the selected object; its pairs before and after.
    LayerSpan touched = SpanOfSelection(m_p.doc.Unit(), sel);
    if (m_p.doc.ToolMode == 0) {
        if (sel.Count != 1)
            return;
        if (sel.TextIds.size() == 1) {
            // Text goes through the EditText command; shapes and linear objects go through
            // optional callbacks and are skipped when those are unset.
            m_p.commands.Run(EditText);
        } else if (sel.LineIds.size() == 1) {
            if (EditShapeStyle)
                EditShapeStyle(sel.LineIds.front());
        } else if (sel.ObjIds.size() == 1) {
            if (EditLinearObject)
                EditLinearObject(sel.ObjIds.front());
        }
    }
    touched = touched.United(SpanOfSelection(m_p.doc.Unit(), sel));
    RefreshPropertyDisplay();
    m_p.view.RefreshLayers(touched);
}

// Looks in the program folder first, then in the shared resource folder, skipping empty folder
// paths; it returns an empty string when neither folder holds the file.
QString CToolCommands::ReadmePath()
{
    const QString name = QStringLiteral("readme.txt");
    for (const QString &folder : {AppPaths::ProgramFolder(), AppPaths::SharedResourceFolder()}) {
        if (folder.isEmpty())
            continue;
        const QString path = AppPaths::MixPath(folder, name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

void CToolCommands::OpenReadme()
{
    const QString path = ReadmePath();
    // OpenUrl, when set, replaces the desktop service. A missing file and a failed open give the
    // same warning.
    const auto open = OpenUrl ? OpenUrl : [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    if (path.isEmpty() || !open(QUrl::fromLocalFile(path)))
        m_p.prompter.Message(tr("ヘルプが見つからないかメモリ不足です"), UiPrompter::Icon::Warning);
}

// A full redraw follows, since the cross and the feedback depend on the lock.
void CToolCommands::setAxisLock(int lock)
{
    m_p.view.AxisLock = lock;
    m_p.view.RefreshDrawing();
    emit changed();
}

void CToolCommands::refreshStretchCaption()
{
    const bool on = m_p.store.Read(SettingsKeys::Utility::app_strechmode) != 0;
    m_p.commands.Action(StretchRotate)->setText(on ? tr("伸縮・回転ＯＮ") : tr("伸縮・回転ＯＦＦ"));
}

// A stored 0 turns the stretch mode on, and any other value turns it off.
void CToolCommands::flipStretchMode()
{
    SetStretchMode(m_p.store.Read(SettingsKeys::Utility::app_strechmode) == 0);
}

// The setting is stored as 1 or 0, the caption follows it, and the view redraws because
// StretchMode decides whether handles are drawn.
void CToolCommands::SetStretchMode(bool on)
{
    m_p.store.Write(SettingsKeys::Utility::app_strechmode, on ? 1 : 0);
    refreshStretchCaption();
    m_p.view.RefreshDrawing();
    emit changed();
}

// The hide callback is kept for ResetTools. The command calls show only after its reset, so the
// reset's hide does not undo it.
void CToolCommands::SetPartsPalette(std::function<void()> show, std::function<void()> hide)
{
    m_hidePartsPalette = std::move(hide);
    m_p.commands.SetHandler(PartsPalette, [this, show = std::move(show)] {
        ResetTools();
        m_p.view.ClickPoints.clear();
        m_p.doc.ToolMode = 0;
        m_p.view.RefreshDrawing();
        show();
        emit changed();
    });
}

void CToolCommands::SetImageDialog(std::function<void()> dialog)
{
    // The dialog runs after the reset with the mode already 0; the click points are cleared and
    // the prompt emptied after it returns.
    m_p.commands.SetHandler(ImageTool, [this, dialog = std::move(dialog)] {
        ResetTools();
        m_p.doc.ToolMode = 0;
        dialog();
        m_p.view.ClickPoints.clear();
        m_p.view.RefreshDrawing();
        SetPrompt(QString());
        emit changed();
    });
}

void CToolCommands::SetUnderlayDialog(std::function<void()> dialog)
{
    // The mode and the selection are reset after the dialog returns, then the layer caption and
    // the drawing are refreshed.
    m_p.commands.SetHandler(UnderlayTool, [this, dialog = std::move(dialog)] {
        ResetTools();
        dialog();
        m_p.doc.ToolMode = 0;
        m_p.doc.Selection().Clear();
        ShowLayerName();
        m_p.view.RefreshDrawing();
        emit changed();
    });
}

// Copies document, view and settings values into plain counts and flags. The selection counts come
// from the sizes of its id lists, and any nonzero setting becomes true.
EditorState CToolCommands::CaptureState() const
{
    EditorState s;
    const CTesmorDoc &doc = m_p.doc;
    const CVokSelection &sel = doc.Selection();
    s.toolMode = doc.ToolMode;
    s.selected = sel.Count;
    s.selectedLinear = int(sel.ObjIds.size());
    s.selectedGroups = int(sel.GrpIds.size());
    s.selectedShapes = int(sel.LineIds.size());
    s.selectedTexts = int(sel.TextIds.size());
    s.selectedImages = int(sel.ImageIds.size());
    s.hasLinearObject = !doc.Unit().objs.empty();
    const CTesmorView &v = m_p.view;
    s.placingPart = v.PlacingPart;
    s.canUndo = v.History().CanUndo();
    s.canRedo = v.History().CanRedo();
    s.zoom = v.Zoom;
    s.zoomDrag = v.ZoomDrag;
    s.handTool = v.HandTool;
    s.axisLock = v.AxisLock;
    s.transparent = v.Transparent;
    const CPlotInfo &plot = doc.PlotInfo();
    s.gridVisible = doc.Grid().GridVisible != 0;
    s.gridSnap = doc.Grid().GridKyutyaku != 0;
    s.paleLayers = plot.LayerGray != 0;
    s.monochrome = plot.PlotSirokuro != 0;
    s.gradientView = plot.PlotGradation != 0;
    s.shadow = plot.PlotQv3D != 0;
    s.stretchKeepsAspect = m_p.store.Read(SettingsKeys::Utility::app_strecheven) != 0;
    return s;
}
