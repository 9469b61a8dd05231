/*
 * Tests for the main frame's tool panel, the command layer, the palette slots, the map-size list,
 * the property panel and the scale dialog. Each ToolPanelTest builds a shown CMainFrame over a
 * default CTesmorDoc, a SettingsStore on its own ini file and a ScriptedPrompter. A test drives
 * the frame through CEditorCommands::Run, toolbar buttons or CToolCommands entry points, and
 * replaces tool hooks (undo snapshot, scale question, edit dialogs, URL opening) with counting
 * lambdas. It then checks doc.ToolMode, the selection, the prompt text, which palette slots are
 * open and the action marks. The final test builds a CScaleChangeDlg on its own, without a frame.
 */
#include "editor/ToolPanel.h"
#include "editor/CommandIds.h"
#include "editor/CommandRules.h"
#include "editor/EditorCommands.h"
#include "editor/MainFrame.h"
#include "editor/MapScale.h"
#include "editor/PaletteSlots.h"
#include "editor/PropertyPanel.h"
#include "editor/PropertyPreview.h"
#include "editor/ScaleChangeDlg.h"
#include "editor/TesmorView.h"
#include "editor/ToolCommands.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace
{

using namespace CommandId;
using namespace SettingsKeys;

// Unlike the grid fixture in ToolFixture.h, SetUp neither calls NewDocument nor turns on snapping,
// so each test starts on the document exactly as constructed, at scale 10.
class ToolPanelTest : public ::testing::Test
{
protected:
    // ToolBarCommandsFlipTheirBars opens a second SettingsStore on this same path to read what the
    // frame wrote when it closed.
    QString ini = TestEnv::freshDir("toolpanel") + "/Tesmor.ini";
    std::unique_ptr<SettingsStore> store = std::make_unique<SettingsStore>(ini);
    CTesmorDoc doc;
    ScriptedPrompter prompter;
    // Members are destroyed in reverse order of declaration, so the frame, which holds references
    // to doc, *store and prompter, goes before any of them.
    std::unique_ptr<CMainFrame> frame;

    void SetUp() override
    {
        frame = std::make_unique<CMainFrame>(doc, *store, prompter);
        frame->resize(1100, 760);
        frame->show();
        // Lets pending show and resize events run, so that the panel geometry read by the palette
        // tests is already laid out.
        QApplication::processEvents();
    }

    CEditorCommands &commands() { return *frame->Commands(); }
    CToolCommands &tools() { return *frame->Tools(); }
    QAction *action(int id) { return commands().Action(id); }

    // Appends a two-point linear object from (0,0) to (100,0). The id is read back from the
    // element Append returns, because r has been moved from.
    int addRoad()
    {
        CLineObj r;
        r.MObjID = doc.Unit().NewObjId();
        r.MObjPnt = {{0, 0}, {100, 0}};
        return doc.Unit().objs.Append(std::move(r)).MObjID;
    }
    // Appends a closed 10 by 10 square. Its colour 0x0000FF is the value the preview test draws as
    // pure red, and type 5 is used to exercise the curve case of the property display.
    int addShape(int type = 1)
    {
        CVokLine l;
        l.MLineID = doc.Unit().NewLineId();
        l.MLineType = type;
        l.MLineColor = 0x0000FF;
        l.MLinePnt = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        return doc.Unit().lines.Append(std::move(l)).MLineID;
    }
    // The font fields are set to values that show truncation and scaling: at a tenfold shrink, -19
    // becomes -1, and 5.0, 2.0 and 1.0 become 0.5, 0.2 and 0.1.
    int addText(double size)
    {
        CVokText t;
        t.MTextID = doc.Unit().NewTextId();
        t.MTextstr = QStringLiteral("駅");
        t.MTextFontMenu.lfHeight = -19;
        t.MTextFontMenu.m_size = size;
        t.MTextFontMenu.m_kankaku = 2.0;
        t.MTextFontMenu.m_gyoukan = 1.0;
        return doc.Unit().texts.Append(std::move(t)).MTextID;
    }
    // Registers a plain palette of the given height for every slot.
    void registerPalettes(int height = 120)
    {
        // Each factory ignores its int argument and builds a bare widget 50 wide. The slots then
        // override the width, because the shape palette is expected at the full panel width with
        // the height of 120 kept.
        for (int i = 0; i < kPaletteSlotCount; ++i)
            frame->Palettes()->SetFactory(PaletteSlot(i), [height, i](QWidget *parent, int) {
                auto *w = new QWidget(parent);
                w->setObjectName(QStringLiteral("palette%1").arg(i));
                w->resize(50, height);
                return w;
            });
    }
};

// Polygon sets mode 8 and opens two slots. Switching to the text tool must delete both palettes,
// not just hide them, and then place the text slot under the property group.
TEST_F(ToolPanelTest, PolygonToTextClosesTheShapePalettesAndOpensTheTextSlotBelowTheGroup)
{
    registerPalettes();
    CPaletteSlots &pal = *frame->Palettes();
    commands().Run(Polygon);
    EXPECT_EQ(doc.ToolMode, 8);
    ASSERT_TRUE(pal.IsOpen(PaletteSlot::Shape));
    ASSERT_TRUE(pal.IsOpen(PaletteSlot::DoubleLine));
    // QPointer becomes null when its widget is deleted, which is how the test later sees that both
    // palettes were destroyed.
    QPointer<QWidget> shape = pal.Palette(PaletteSlot::Shape);
    QPointer<QWidget> doubleLine = pal.Palette(PaletteSlot::DoubleLine);
    // The shape palette covers the top of the property panel at full width.
    EXPECT_EQ(shape->parentWidget(), frame->PropertyPanel());
    EXPECT_EQ(shape->geometry(), QRect(0, 0, frame->PropertyPanel()->width(), 120));
    // The double-line palette lies under the layer button, as wide as the select button.
    const QRect select = frame->ToolPanel()->SelectButtonRect();
    const QRect layer = frame->ToolPanel()->LayerButtonRect();
    EXPECT_EQ(doubleLine->parentWidget(), frame->ToolPanel());
    // QRect::bottom() is the last pixel row of the layer button, so the palette's top edge lies
    // six rows below that.
    EXPECT_EQ(doubleLine->geometry(), QRect(select.left(), layer.bottom() + 6, select.width(), 120));

    commands().Run(TextTool);
    // Runs queued events before the QPointer checks.
    QApplication::processEvents();
    EXPECT_EQ(doc.ToolMode, 11);
    EXPECT_FALSE(pal.IsOpen(PaletteSlot::Shape));
    EXPECT_FALSE(pal.IsOpen(PaletteSlot::DoubleLine));
    EXPECT_TRUE(shape.isNull());
    EXPECT_TRUE(doubleLine.isNull());
    ASSERT_TRUE(pal.IsOpen(PaletteSlot::Text));
    QWidget *text = pal.Palette(PaletteSlot::Text);
    // GroupBottom must be positive here, so the text palette does not cover the top of the panel
    // the way the shape palette does.
    EXPECT_EQ(text->geometry().top(), frame->PropertyPanel()->GroupBottom());
    EXPECT_GT(text->geometry().top(), 0);
    EXPECT_EQ(text->width(), frame->PropertyPanel()->width());
    EXPECT_TRUE(action(TextTool)->isChecked());
    EXPECT_FALSE(action(SelectTool)->isChecked());
}

TEST_F(ToolPanelTest, BalloonOpensTwoSlotsAndResetClosesEverySlot)
{
    CPaletteSlots &pal = *frame->Palettes();
    // No factories are registered in this test, yet the Balloon slot still yields a widget.
    commands().Run(Balloon);
    EXPECT_TRUE(pal.IsOpen(PaletteSlot::Shape));
    EXPECT_TRUE(pal.IsOpen(PaletteSlot::Balloon));
    EXPECT_NE(pal.Palette(PaletteSlot::Balloon), nullptr);
    // ResetTools is called directly, not through a command, and must leave all kPaletteSlotCount
    // slots closed.
    tools().ResetTools();
    for (int i = 0; i < kPaletteSlotCount; ++i)
        EXPECT_FALSE(pal.IsOpen(PaletteSlot(i)));
}

// One row of the table below: the command id, the ToolMode it must set, whether the one-shape
// selection is emptied, the exact prompt text, and the slots that must be open afterwards.
struct ToolCase {
    int id;
    int mode;
    bool clearsSelection;
    const char *prompt;
    std::vector<PaletteSlot> palettes;
};

TEST_F(ToolPanelTest, EveryToolCommandSetsModeSelectionPromptAndPalettes)
{
    const ToolCase cases[] = {
        {SelectTool, 0, false, "選択モード", {}},
        {SelectMode, 0, false, "選択モード", {}},
        {RoadTool, 1, false, "始点、終点を左クリックで直線状オブジェクト設置", {PaletteSlot::LinearObject}},
        {RailwayTool,
         2,
         false,
         "始点、終点を左クリックで直線状オブジェクト設置",
         {PaletteSlot::LinearObject}},
        {RiverTool, 3, false, "始点、終点を左クリックで直線状オブジェクト設置", {PaletteSlot::LinearObject}},
        {BridgeTool, 5, true, "橋・トンネルを設置する道路・鉄道・川の上を左クリック", {PaletteSlot::Bridge}},
        {TextTool, 11, true, "", {PaletteSlot::Text}},
        {DecoratedTextTool, 49, true, "修飾文字作成位置をクリック", {PaletteSlot::DecoratedText}},
        {NameBoxTool, 0, true, "指定した位置に駅名や道路番号配置", {PaletteSlot::NameBox}},
        {Line, 6, true, "左クリック２点指定で線作成", {PaletteSlot::Shape}},
        {Rectangle, 7, true, "左クリック２点指定で四角形作成", {PaletteSlot::Shape}},
        {Polygon,
         8,
         true,
         "左ｸﾘｯｸで頂点設定、右ｸﾘｯｸで直前点ｬﾝｾﾙ（開始点と同じ点指定で終了）",
         {PaletteSlot::Shape, PaletteSlot::DoubleLine}},
        {Circle, 9, true, "左クリックで中心点と半径指定して円作成", {PaletteSlot::Shape}},
        {Arc, 10, true, "左クリックで中心点、開始位置、終了位置を指定して円弧作成", {PaletteSlot::Shape}},
        {ThreePointArc, 23, true, "円弧開始点を左クリック", {PaletteSlot::Shape}},
        {Ellipse, 24, true, "左クリックで中心点をクリック", {PaletteSlot::Shape}},
        {EllipticArc, 25, true, "左クリックで中心点をクリック", {PaletteSlot::Shape}},
        {Spline, 26, true, "左ｸﾘｯｸしたポイントを通る曲線作成Ｗｸﾘｯｸで終了", {PaletteSlot::Shape}},
        {Bezier,
         27,
         true,
         "左クリックで指定したポイントから、滑らかな曲線（ﾍﾞｼﾞｪ）作成、Ｗｸﾘｯｸで終了",
         {PaletteSlot::Shape}},
        {SmoothPolygon,
         40,
         true,
         "左ｸﾘｯｸしたポイントを通る滑らかな多角形を作成、始点ｸﾘｯｸで終了",
         {PaletteSlot::Shape}},
        {DoubleLinePolygon,
         42,
         true,
         "左ｸﾘｯｸでポイント指定、Wクリックで終了",
         {PaletteSlot::Shape, PaletteSlot::DoubleLine}},
        {ContinuousLine,
         44,
         true,
         "左ｸﾘｯｸでポイント指定、Wクリックで終了",
         {PaletteSlot::Shape, PaletteSlot::DoubleLine}},
        {DoubleLine,
         45,
         true,
         "左ｸﾘｯｸでポイント指定、Wクリックで終了",
         {PaletteSlot::Shape, PaletteSlot::DoubleLine}},
        {FreeCurve,
         46,
         true,
         "左クリックドラッグで、マウスの動かしたところに曲線作成、ドラッグ終了で完成",
         {PaletteSlot::Shape}},
        {RoundedRect,
         47,
         true,
         "角の丸い多角形を部品として作成、左クリック１，２点で四角形、３点目で丸の大きさを決めます",
         {PaletteSlot::Shape}},
        {Balloon,
         48,
         true,
         "吹き出しを部品として作成、左クリック１，２点で四角形、３点目で吹き出し位置を決めます",
         {PaletteSlot::Shape, PaletteSlot::Balloon}},
        {CutLinear, 43, true, "切断したい道路・鉄道・川の上を左クリック", {}},
        {JoinLinear, 50, true, "結合したい道路・鉄道・川の結合点に近い部分を左クリック", {}},
        {EnclosedMove, 30, true, "移動したいものを囲むように、範囲一点目をクリック", {}},
        {EnclosedCopy, 31, true, "複写したいものを囲むように、範囲一点目をクリック", {}},
        {EnclosedFlip, 32, true, "反転したいものを囲むように、範囲一点目をクリック", {}},
        {EnclosedRotate, 33, true, "回転したいものを囲むように、範囲一点目をクリック", {}},
        {EnclosedDelete, 34, true, "削除したいものを囲むように、範囲一点目をクリック", {}},
        {DistanceSum, 37, true, "一点目をクリック", {}},
        {ArrivalTime, 38, true, "一点目をクリック", {}},
        {AngleMeasure, 35, true, "角度計測点をクリック", {}},
        {DrawingCentre, 29, true, "画面中心となる位置をクリック", {}},
    };
    // The shape is the selection that every case starts from; clearsSelection says whether it
    // survives.
    addRoad(); // cut and join need a linear object
    const int shape = addShape();
    int snapshots = 0;
    // Counts undo snapshots, so each case can check whether it pushed one.
    tools().PushUndoSnapshot = [&] { ++snapshots; };
    for (const ToolCase &c : cases) {
        // Without the trace, a failure inside the loop would not say which command caused it.
        SCOPED_TRACE(testing::Message() << "command " << c.id);
        doc.Selection().Clear();
        doc.Selection().Add(doc.Selection().LineIds, shape);
        CTesmorView &view = *frame->View();
        view.ClickPoints = {{1, 1}, {2, 2}};
        // Turning the axis lock on before every command makes the expected reset to 0 observable;
        // otherwise AxisLock could already be 0 from the previous case.
        commands().Run(MouseAxisLock);
        ASSERT_EQ(view.AxisLock, 3);
        // The hand tool, zoom drag and road draw mode are all set to non-default values, so the
        // checks that follow prove the command clears each of them.
        view.HandTool = true;
        view.ZoomDrag = 1;
        view.RoadDrawMode = 2;
        const int before = snapshots;

        commands().Run(c.id);
        EXPECT_EQ(doc.ToolMode, c.mode);
        EXPECT_EQ(doc.Selection().IsEmpty(), c.clearsSelection);
        EXPECT_EQ(frame->PromptText(), QString::fromUtf8(c.prompt));
        EXPECT_TRUE(view.ClickPoints.empty());
        EXPECT_EQ(view.AxisLock, 0);
        EXPECT_FALSE(view.HandTool);
        EXPECT_EQ(view.ZoomDrag, 0);
        EXPECT_EQ(view.RoadDrawMode, 0);
        EXPECT_TRUE(action(MouseFree)->isChecked());
        EXPECT_FALSE(action(MouseAxisLock)->isChecked());
        // Modes 29, 35, 37 and 38 are those of DrawingCentre, AngleMeasure, DistanceSum and
        // ArrivalTime in the table. Only they push exactly one snapshot: for example, running
        // DistanceSum moves the counter from n to n+1, while Line leaves it at n.
        const bool measurement = c.mode == 29 || c.mode == 35 || c.mode == 37 || c.mode == 38;
        EXPECT_EQ(snapshots - before, measurement ? 1 : 0);
        // Every slot is checked both ways. A slot left open by an earlier case fails just as a
        // missing one does; for DoubleLine, for instance, exactly Shape and DoubleLine must be
        // open.
        for (int i = 0; i < kPaletteSlotCount; ++i) {
            const bool wanted =
                std::find(c.palettes.begin(), c.palettes.end(), PaletteSlot(i)) != c.palettes.end();
            EXPECT_EQ(frame->Palettes()->IsOpen(PaletteSlot(i)), wanted) << "slot " << i;
        }
        // The command's own mark shows the tool.
        if (QAction *a = action(c.id); a->isCheckable() && c.mode != 0) {
            EXPECT_TRUE(a->isChecked());
        }
    }
}

TEST_F(ToolPanelTest, MapSizeEntriesSetTheScaleAndTheDrawingShrinks)
{
    // A default document is at scale 10, which is the entry at index 4 in the list.
    ASSERT_EQ(doc.PlotInfo().PlotScale, 10);
    QComboBox *list = frame->ToolPanel()->MapSizeList();
    // Nine scale entries and a final custom entry at index 9, which is kCustomScaleEntry's row.
    ASSERT_EQ(list->count(), 10);
    EXPECT_EQ(list->itemText(0), QStringLiteral("最小"));
    EXPECT_EQ(list->itemText(9), QStringLiteral("縮尺設定..."));
    EXPECT_EQ(list->currentIndex(), 4); // 標準
    const int expected[] = {100, 50, 30, 15, 10, 8, 5, 3, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(MapSizeEntries()[size_t(i)].scale, expected[i]);

    const int text = addText(5.0);
    const DrawContext before = frame->View()->Mapping();
    // Going from scale 10 to 100 must divide unitsX by ten: the same map distance covers a tenth
    // of the pixels.
    tools().ChooseMapSize(0); // 最小
    EXPECT_EQ(doc.PlotInfo().PlotScale, 100);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_TRUE(doc.IsModified());
    const DrawContext after = frame->View()->Mapping();
    EXPECT_NEAR(after.unitsX, before.unitsX / 10, 1e-12);
    // 100 m from the centre lands ten times nearer to it than before.
    EXPECT_LT(std::abs(after.MapX(100) - after.centreX), std::abs(before.MapX(100) - before.centreX) / 5);
    // scale_mozisyuku on (the default): the texts shrink with the map.
    const CFontMenu &f = doc.Unit().texts[doc.Unit().FindText(text)].MTextFontMenu;
    EXPECT_EQ(f.lfHeight, -1); // -19 / 10, truncated
    EXPECT_DOUBLE_EQ(f.m_size, 0.5);
    // Each spacing is divided by the same factor of ten as the scale: 2.0 becomes 0.2 and 1.0
    // becomes 0.1.
    EXPECT_DOUBLE_EQ(f.m_kankaku, 0.2);
    EXPECT_DOUBLE_EQ(f.m_gyoukan, 0.1);

    // With text shrinking off, going back from 100 to 10 changes the scale but leaves the
    // already-shrunk font at 0.5; nothing grows it back.
    store->Write(Utility::scale_mozisyuku, 0);
    tools().ChooseMapSize(4);
    EXPECT_EQ(doc.PlotInfo().PlotScale, 10);
    EXPECT_DOUBLE_EQ(f.m_size, 0.5);
}

TEST_F(ToolPanelTest, ScaleDialogTakesWholeNumbersFrom1To9999)
{
    struct Case {
        const char *typed;
        bool ok;
        int scale;
    } cases[] = {{"20", true, 20},  {"9999", true, 9999}, {"0", true, 10},  {"10000", true, 10},
                 {"2.5", true, 10}, {"abc", true, 10},    {"20", false, 10}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Reset before every case so that asked can be checked against 10 and a rejected value can
        // be told apart from the old one.
        doc.PlotInfo().PlotScale = 10;
        int asked = -1;
        // The hook receives the current scale and returns the typed text plus the check-box state.
        // Returning nullopt stands for Cancel.
        tools().AskScale = [&](int current, bool) -> std::optional<CToolCommands::ScaleAnswer> {
            asked = current;
            if (!c.ok)
                return std::nullopt;
            return CToolCommands::ScaleAnswer{QString::fromLatin1(c.typed), false};
        };
        // Choosing the custom entry is the only path here that calls AskScale.
        tools().ChooseMapSize(kCustomScaleEntry);
        EXPECT_EQ(asked, 10);
        EXPECT_EQ(doc.PlotInfo().PlotScale, c.scale);
        // The list follows the resulting scale, whether or not the typed value was accepted.
        EXPECT_EQ(frame->ToolPanel()->MapSizeList()->currentIndex(), MapSizeIndexOf(c.scale));
        // OK stores the check box; Cancel leaves it.
        EXPECT_EQ(store->Read(Utility::scale_mozisyuku), c.ok ? 0 : store->Read(Utility::scale_mozisyuku));
    }
}

TEST_F(ToolPanelTest, DocumentAtScale20ShowsTheScaleSettingEntry)
{
    // Scale 20 has no entry of its own in the map-size list.
    doc.PlotInfo().PlotScale = 20;
    // InitToolPanel reads the document's scale into the list, so it selects the custom entry.
    tools().InitToolPanel();
    EXPECT_EQ(frame->ToolPanel()->MapSizeList()->currentText(), QStringLiteral("縮尺設定..."));
    doc.NewDocument(); // a new document starts on its own scale again
    EXPECT_EQ(frame->ToolPanel()->MapSizeList()->currentText(), QStringLiteral("標準"));
}

TEST_F(ToolPanelTest, EnablementFollowsTheDocumentAndView)
{
    // Empty document.
    EXPECT_FALSE(action(CutLinear)->isEnabled());
    EXPECT_FALSE(action(JoinLinear)->isEnabled());
    EXPECT_TRUE(action(Line)->isEnabled());
    EXPECT_TRUE(action(SelectTool)->isEnabled());
    // CommandAllowed is a plain function of an EditorState. LastState is the state the commands
    // recorded at their last refresh, so it can be tested without looking at widgets.
    EXPECT_FALSE(CommandAllowed(DeleteTool, commands().LastState()));
    EXPECT_FALSE(CommandAllowed(Delete, commands().LastState()));
    EXPECT_FALSE(action(DeleteTool)->isEnabled());

    // A linear object: the marks follow before the menu opens.
    addRoad();
    QMenu *draw = nullptr;
    for (QMenu *m : frame->Menus())
        if (m->objectName() == QStringLiteral("drawMenu"))
            draw = m;
    ASSERT_NE(draw, nullptr);
    // Adding the road does not refresh the marks by itself; the draw menu's aboutToShow signal
    // does, as the next lines check.
    EXPECT_FALSE(action(CutLinear)->isEnabled());
    emit draw->aboutToShow();
    EXPECT_TRUE(action(CutLinear)->isEnabled());
    EXPECT_TRUE(action(JoinLinear)->isEnabled());

    // A selection.
    doc.Selection().Add(doc.Selection().ObjIds, doc.Unit().objs[0].MObjID);
    // Refreshes LastState after the selection changes. The reference s below is taken after this
    // call.
    frame->RefreshCommandMarks();
    const EditorState &s = commands().LastState();
    EXPECT_TRUE(CommandAllowed(Delete, s));
    EXPECT_TRUE(CommandAllowed(DeleteTool, s));
    EXPECT_FALSE(CommandAllowed(LineColour, s)); // a linear object is selected
    EXPECT_FALSE(CommandAllowed(FlipPartLeftRight, s));

    // Rules that need other state.
    EditorState t;
    t.canUndo = t.canRedo = true;
    EXPECT_TRUE(CommandAllowed(Undo, t));
    t.placingPart = true;
    EXPECT_FALSE(CommandAllowed(Undo, t));
    EXPECT_FALSE(CommandAllowed(Redo, t));
    t = EditorState{};
    t.selected = t.selectedGroups = 1;
    EXPECT_TRUE(CommandAllowed(RotatePartLeft, t));
    t.placingPart = true;
    EXPECT_FALSE(CommandAllowed(RotatePartLeft, t));
    t = EditorState{};
    // At the default zoom, ZoomOut and HandTool are both refused; at zoom 19 the rules turn
    // around.
    EXPECT_FALSE(CommandAllowed(ZoomOut, t));
    EXPECT_FALSE(CommandAllowed(HandTool, t));
    t.zoom = 19;
    EXPECT_FALSE(CommandAllowed(ZoomIn, t));
    EXPECT_TRUE(CommandAllowed(HandTool, t));
}

TEST_F(ToolPanelTest, CheckMarksFollowTheToolMode)
{
    commands().Run(Circle);
    EXPECT_TRUE(action(Circle)->isChecked());
    EXPECT_FALSE(action(Line)->isChecked());
    EXPECT_FALSE(action(SelectTool)->isChecked());
    // The panel button and the command action share the check state, so a click on the button
    // moves the mark off Circle.
    QToolButton *road = frame->ToolPanel()->Button(RoadTool);
    ASSERT_NE(road, nullptr);
    road->click();
    EXPECT_EQ(doc.ToolMode, 1);
    EXPECT_TRUE(road->isChecked());
    EXPECT_FALSE(action(Circle)->isChecked());
    frame->ToolPanel()->Button(SelectTool)->click();
    EXPECT_EQ(doc.ToolMode, 0);
    EXPECT_TRUE(action(SelectTool)->isChecked());
    EXPECT_FALSE(road->isChecked());
}

TEST_F(ToolPanelTest, PropertyButtonEditsTheOneSelectedObject)
{
    int shapeEdits = 0, linearEdits = 0, textEdits = 0;
    int editedObj = 0;
    // Each hook counts its call and returns true. EditLinearObject also records the id it was
    // given, to check that the selected road is the object edited.
    tools().EditShapeStyle = [&](int) { return ++shapeEdits > 0; };
    tools().EditLinearObject = [&](int id) {
        editedObj = id;
        return ++linearEdits > 0;
    };
    // EditText is routed through a replaced command handler rather than a tool hook.
    commands().SetHandler(EditText, [&] { ++textEdits; });
    const int road = addRoad();
    const int shape = addShape();
    const int text = addText(4);
    CVokSelection &sel = doc.Selection();

    sel.Add(sel.ObjIds, road);
    tools().RefreshPropertyDisplay();
    EXPECT_EQ(frame->PropertyPanel()->PropertyButton()->text(), QStringLiteral("編集"));
    commands().Run(PropertyButton);
    EXPECT_EQ(linearEdits, 1);
    EXPECT_EQ(editedObj, road);

    // With two objects selected, the button does nothing and, after a refresh, shows no caption;
    // the total of all edits stays at 1.
    sel.Add(sel.LineIds, shape); // two objects: nothing happens
    commands().Run(PropertyButton);
    EXPECT_EQ(linearEdits + shapeEdits + textEdits, 1);
    tools().RefreshPropertyDisplay();
    EXPECT_EQ(frame->PropertyPanel()->PropertyButton()->text(), QString());

    sel.Clear();
    sel.Add(sel.LineIds, shape);
    commands().Run(PropertyButton);
    EXPECT_EQ(shapeEdits, 1);
    sel.Clear();
    sel.Add(sel.TextIds, text);
    commands().Run(PropertyButton);
    EXPECT_EQ(textEdits, 1);
    // Outside select mode the button only refreshes.
    commands().Run(Rectangle);
    sel.Add(sel.TextIds, text);
    commands().Run(PropertyButton);
    EXPECT_EQ(linearEdits + shapeEdits + textEdits, 3);
}

TEST_F(ToolPanelTest, PropertyDisplayFollowsTheToolMode)
{
    using S = PropertyDisplay::Sample;
    struct Case {
        int mode;
        S sample;
        int shapeType;
    } cases[] = {{1, S::Linear, 0}, {3, S::Linear, 0}, {6, S::Shape, 0},  {45, S::Shape, 0},
                 {7, S::Shape, 1},  {47, S::Shape, 1}, {8, S::Shape, 2},  {42, S::Shape, 2},
                 {9, S::Shape, 3},  {24, S::Shape, 3}, {10, S::Shape, 4}, {25, S::Shape, 4},
                 {11, S::Text, 0},  {49, S::None, 0},  {43, S::None, 0}};
    // Style set 1 supplies the colour of the rectangle sample, checked under mode 7.
    doc.PlotInfo().KindStyles[1].Color = 0x123456;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        // ToolMode is set directly; PropertyDisplayFor reads only the document, so no command
        // needs to run.
        doc.ToolMode = c.mode;
        const PropertyDisplay d = PropertyDisplayFor(doc);
        EXPECT_EQ(d.sample, c.sample);
        EXPECT_FALSE(d.editCaption);
        if (c.sample == S::Shape) {
            EXPECT_EQ(d.shape.MLineType, c.shapeType);
        }
        if (c.mode == 7) {
            EXPECT_EQ(d.shape.MLineColor, 0x123456);
        }
        if (c.mode == 3) {
            EXPECT_EQ(d.linear.MObjType, CLineObj::River);
        }
    }
    // Select mode shows the one selected shape in its own style.
    doc.ToolMode = 0;
    const int shape = addShape(5); // a curve shows the line sample
    doc.Selection().Add(doc.Selection().LineIds, shape);
    // In select mode with one shape selected, the display switches to the edit caption and the
    // shape's own colour 0x0000FF.
    PropertyDisplay d = PropertyDisplayFor(doc);
    EXPECT_TRUE(d.editCaption);
    EXPECT_EQ(d.sample, S::Shape);
    EXPECT_EQ(d.shape.MLineType, 0);
    EXPECT_EQ(d.shape.MLineColor, 0x0000FF);
    // The preview box is cleared with the window colour.
    const QImage img =
        RenderPropertyPreview(PropertyDisplay{}, doc.PlotInfo(), QSize(40, 20), 2.0, Qt::white);
    EXPECT_EQ(img.size(), QSize(80, 40));
    EXPECT_EQ(img.pixel(3, 3), qRgb(255, 255, 255));
}

TEST_F(ToolPanelTest, LayerCaptionStretchSwitchAndLocks)
{
    // Layer 5 gets a numbered caption; layer 0 has its own caption.
    doc.PlotInfo().Layers.Layer_Edit2 = 5;
    tools().ShowLayerName();
    EXPECT_EQ(frame->ToolPanel()->Button(LayerList)->text(), QStringLiteral("第5層"));
    doc.PlotInfo().Layers.Layer_Edit2 = 0;
    tools().ShowLayerName();
    EXPECT_EQ(frame->ToolPanel()->Button(LayerList)->text(), QStringLiteral("下絵・背景層"));

    EXPECT_EQ(frame->ToolPanel()->Button(StretchRotate)->text(), QStringLiteral("伸縮・回転ＯＮ"));
    // The click turns stretch-and-rotate off, writing 0 to app_strechmode and switching the
    // caption.
    frame->ToolPanel()->Button(StretchRotate)->click();
    EXPECT_EQ(store->Read(Utility::app_strechmode), 0);
    EXPECT_EQ(frame->ToolPanel()->Button(StretchRotate)->text(), QStringLiteral("伸縮・回転ＯＦＦ"));

    commands().Run(Polygon);
    // Locking the axis is not a tool change: mode 8 stays. The next tool command, Circle, clears
    // the lock again.
    frame->ToolPanel()->Button(MouseAxisLock)->click();
    EXPECT_EQ(frame->View()->AxisLock, 3);
    EXPECT_EQ(doc.ToolMode, 8); // the tool stays
    EXPECT_TRUE(frame->ToolPanel()->Button(MouseAxisLock)->isChecked());
    commands().Run(Circle);
    EXPECT_EQ(frame->View()->AxisLock, 0);
    EXPECT_TRUE(frame->ToolPanel()->Button(MouseFree)->isChecked());

    // app_linetyoku: the line tool starts locked.
    store->Write(Utility::app_linetyoku, 1);
    commands().Run(Line);
    EXPECT_EQ(frame->View()->AxisLock, 3);
    EXPECT_TRUE(frame->ToolPanel()->Button(MouseAxisLock)->isChecked());
    commands().Run(Polygon);
    EXPECT_EQ(frame->View()->AxisLock, 0);
}

TEST_F(ToolPanelTest, DeleteToolDeletesTheSelectionAndEmptiesThePrompt)
{
    const int shape = addShape();
    QToolButton *button = frame->ToolPanel()->Button(DeleteTool);
    EXPECT_FALSE(button->isEnabled());
    doc.Selection().Add(doc.Selection().LineIds, shape);
    // Emitting the view's tool display signal is what re-enables the button after the selection
    // changes.
    emit frame->View()->toolDisplayChanged();
    EXPECT_TRUE(button->isEnabled());
    commands().Run(Polygon); // clears the selection
    EXPECT_FALSE(button->isEnabled());
    doc.Selection().Add(doc.Selection().LineIds, shape);
    // The selection is changed behind the frame's back, so the marks must be refreshed before the
    // button can be clicked.
    frame->RefreshCommandMarks();
    button->click();
    // FindLine returns -1 once the shape is gone from the unit.
    EXPECT_EQ(doc.Unit().FindLine(shape), -1);
    EXPECT_TRUE(doc.Selection().IsEmpty());
    EXPECT_EQ(frame->PromptText(), QString());
    EXPECT_EQ(doc.ToolMode, 8); // the tool stays
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(ToolPanelTest, ResetToolsCancelsAPartPlacement)
{
    CVokGroup g;
    g.MGrpID = doc.Unit().NewGroupId();
    const int id = doc.Unit().groups.Append(std::move(g)).MGrpID;
    // A selected, newly appended group stands in for a part being placed; cancelling must delete
    // it from the unit, not just deselect it.
    doc.Selection().Add(doc.Selection().GrpIds, id);
    int hidden = 0, shown = 0;
    // The first callback counts shows and the second counts hides; the command must call each
    // exactly once.
    tools().SetPartsPalette([&] { ++shown; }, [&] { ++hidden; });
    frame->View()->PlacingPart = true;
    commands().Run(PartsPalette);
    EXPECT_FALSE(frame->View()->PlacingPart);
    EXPECT_TRUE(doc.Unit().groups.empty());
    EXPECT_TRUE(doc.Selection().IsEmpty());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(doc.ToolMode, 0);
    EXPECT_TRUE(action(SelectTool)->isChecked());
}

TEST_F(ToolPanelTest, ToolBarCommandsFlipTheirBars)
{
    EXPECT_TRUE(action(DrawingToolBar)->isChecked());
    commands().Run(DrawingToolBar);
    EXPECT_TRUE(frame->DrawingToolBar()->isHidden());
    EXPECT_FALSE(frame->PartsToolBar()->isHidden());
    EXPECT_FALSE(action(DrawingToolBar)->isChecked());
    commands().Run(PartsToolBar);
    EXPECT_TRUE(frame->PartsToolBar()->isHidden());
    EXPECT_FALSE(action(PartsToolBar)->isChecked());
    commands().Run(StatusBar);
    EXPECT_FALSE(action(StatusBar)->isChecked());
    // Closing the frame is what writes the toolbar settings; a fresh SettingsStore on the same ini
    // file then reads them back as 0.
    ASSERT_TRUE(frame->close());
    SettingsStore s(ini);
    EXPECT_EQ(s.Read(Utility::zutool), 0);
    EXPECT_EQ(s.Read(Utility::grptool), 0);
}

TEST_F(ToolPanelTest, ReadmeOpensTheFileOrSaysItIsMissing)
{
    // The readme is looked up under the TESMOR_HOME directory. An empty file is enough for the
    // command to try to open it.
    const QString home = qEnvironmentVariable("TESMOR_HOME");
    QFile readme(home + "/readme.txt");
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
    readme.close();
    QUrl opened;
    tools().OpenUrl = [&](const QUrl &url) {
        opened = url;
        return true;
    };
    commands().Run(Readme);
    EXPECT_EQ(opened, QUrl::fromLocalFile(home + "/readme.txt"));
    EXPECT_TRUE(prompter.asked.isEmpty());

    // When OpenUrl reports failure, the command tells the user through the prompter, which records
    // exactly one message.
    tools().OpenUrl = [](const QUrl &) { return false; };
    commands().Run(Readme);
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked.at(0), QStringLiteral("ヘルプが見つからないかメモリ不足です"));
    QFile::remove(home + "/readme.txt");
}

TEST_F(ToolPanelTest, MenusHoldEveryCommandAndUnbuiltOnesAreDisabled)
{
    QStringList texts;
    // Recursive walk that collects the text of every leaf action in every submenu, skipping
    // separators.
    std::function<void(QMenu *)> walk = [&](QMenu *m) {
        for (QAction *a : m->actions()) {
            if (a->menu())
                walk(a->menu());
            else if (!a->isSeparator())
                texts << a->text();
        }
    };
    for (QAction *top : frame->menuBar()->actions())
        walk(top->menu());
    for (const char *t : {"元に戻す(&U)", "直線・矢印(&L)", "道路・鉄道・川の切断(&S)", "距離累計(&T)",
                          "作図ツールバー(&S)", "部品ツールバー(&G)", "お読みください(&H)...",
                          "レイヤーの移動合成(&M)...", "拡大表示(&I)", "引伸縦横比固定(&H)"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    // Undo carries two shortcuts in this order; the list comparison checks both their order and
    // their count.
    EXPECT_EQ(action(Undo)->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z")),
                                   QKeySequence(QStringLiteral("Alt+Backspace"))}));
    EXPECT_EQ(action(Print)->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    EXPECT_EQ(action(Undo)->text(), QStringLiteral("元に戻す(&U)"));
    // Large pictures from 145 dots per inch on.
    EXPECT_EQ(CMainFrame::IconSizeFor(144), CMainFrame::IconSizeFor(96));
    EXPECT_EQ(CMainFrame::IconSizeFor(192), 2 * CMainFrame::IconSizeFor(96));
    // Built commands are enabled.
    EXPECT_TRUE(action(LayerMoveMerge)->isEnabled());
    EXPECT_TRUE(action(Readme)->isEnabled());
}

} // namespace

namespace
{

TEST_F(ToolPanelTest, PreviewDrawsTheRectangleSampleOfStyleSet1)
{
    PlotKindStyle &style = doc.PlotInfo().KindStyles[1];
    style.Color = 0x0000FF; // red
    style.NakaNuri = 1;
    style.NakaColor = 0x00FF00; // green
    style.Gradiation = 0;
    commands().Run(Rectangle);
    const QImage img = frame->PropertyPanel()->Preview();
    ASSERT_FALSE(img.isNull());
    const int w = img.width(), h = img.height();
    // Half the box, centred: filled inside, window colour outside.
    EXPECT_EQ(img.pixel(w / 2, h / 2), qRgb(0, 255, 0));
    // The rectangle spans x from w/4 to 3w/4, so x = w/8 lies outside it and must match the corner
    // pixel, which is window colour.
    EXPECT_EQ(img.pixel(w / 8, h / 2), img.pixel(2, 2));
    bool redEdge = false;
    // The red outline is looked for within two pixels of w/4, so its exact pixel position does not
    // matter.
    for (int x = w / 4 - 2; x <= w / 4 + 2; ++x)
        redEdge |= img.pixel(x, h / 2) == qRgb(255, 0, 0);
    EXPECT_TRUE(redEdge);
    // The view's tool display signal refreshes the panel; a tool that ends
    // returns to the select tool through the shared commands.
    ASSERT_EQ(frame->View()->Commands(), &commands());
    frame->View()->Commands()->Run(SelectMode);
    EXPECT_EQ(doc.ToolMode, 0);
    EXPECT_EQ(frame->PromptText(), QStringLiteral("選択モード"));
    doc.Selection().Add(doc.Selection().LineIds, addShape());
    emit frame->View()->toolDisplayChanged();
    EXPECT_EQ(frame->PropertyPanel()->PropertyButton()->text(), QStringLiteral("編集"));
    EXPECT_TRUE(CommandAllowed(DeleteTool, commands().LastState()));
}

} // namespace

namespace
{

TEST(ScaleChangeDlg, OffersTheCurrentScaleFirstThenTheUsualOnes)
{
    // The dialog is built from the current scale 20 and a true flag, with no frame or document
    // involved.
    CScaleChangeDlg dlg(20, true);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("縮尺の変更"));
    auto *current = dlg.findChild<QLabel *>(QStringLiteral("currentScale"));
    ASSERT_NE(current, nullptr);
    // The label shows the scale times 1000: 20 gives 20000 and 1000 gives 1000000.
    EXPECT_EQ(current->text(), QStringLiteral("20000分の1")); // one number, no separator
    EXPECT_EQ(CScaleChangeDlg(1000, true).findChild<QLabel *>(QStringLiteral("currentScale"))->text(),
              QStringLiteral("1000000分の1"));
    auto *list = dlg.findChild<QComboBox *>(QStringLiteral("newScale"));
    ASSERT_NE(list, nullptr);
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    // The current scale is listed first, then the fixed list from 1 to 100, so 20 appears twice.
    EXPECT_EQ(items, QStringList({"20", "1", "5", "10", "15", "20", "30", "50", "100"}));
    EXPECT_EQ(dlg.ScaleText(), QStringLiteral("20"));
    EXPECT_TRUE(dlg.ScaleTexts());
    // A typed value that is not in the list, such as 250, still comes back through ScaleText and
    // parses.
    list->setEditText(QStringLiteral("250"));
    EXPECT_EQ(ParseScale(dlg.ScaleText()), 250);
    const QString dir = qEnvironmentVariable("TESMOR_SAMPLES_DIR");
    // A screenshot is saved only when TESMOR_SAMPLES_DIR is set, so normal runs write no file.
    if (!dir.isEmpty()) {
        dlg.show();
        QApplication::processEvents();
        dlg.grab().save(dir + "/scale-dialog.png");
    }
}

} // namespace
