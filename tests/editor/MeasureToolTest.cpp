/*
 * Drives the measuring tools of a shown main frame with real mouse events on the view's viewport,
 * then checks the result dialog CSokuteidlg, the text added to the document, the prompt line and
 * the settings store. The fixture snaps clicks to a 100 grid, so points mapped to pixels and back
 * land exactly on the drawing points the tests name. The result dialog is modal, so answerWith
 * queues a zero-delay timer that only runs inside the dialog's exec loop; it has to be set up
 * before the click that opens the dialog. The drawing-centre tool and the dialog on its own are
 * covered as well.
 */
#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/MainFrame.h"
#include "editor/TesmorView.h"
#include "editor/dialogs/Sokuteidlg.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

using namespace CommandId;
using SettingsKeys::Utility::sokutei_tou;
using SettingsKeys::Utility::sokuteitani;

// What a result dialog showed when it opened.
struct Shown
{
    // Stays false when no CSokuteidlg was the active modal widget by the time the timer fired.
    bool opened = false;
    QString title, field;
    // Texts of the two unit radio buttons, unit0 and unit1.
    QString units[2];
    // Left at -1 when neither radio button is checked.
    int checked = -1;
};

class MeasureToolTest : public ::testing::Test
{
protected:
    QString ini = TestEnv::freshDir("measure") + "/Tesmor.ini";
    std::unique_ptr<SettingsStore> store = std::make_unique<SettingsStore>(ini);
    CTesmorDoc doc;
    ScriptedPrompter prompter;
    // Built in SetUp rather than as a member initialiser, so it is created after the store and
    // document and can be shown and resized there.
    std::unique_ptr<CMainFrame> frame;
    Shown shown;

    void SetUp() override
    {
        frame = std::make_unique<CMainFrame>(doc, *store, prompter);
        frame->resize(1100, 760);
        frame->show();
        // Lets the show and resize settle so the viewport has its final size before any point is
        // mapped to pixels.
        QApplication::processEvents();
        // Clicks snap to a 100 m grid, so that they land on whole metres.
        doc.Grid().GridVisible = 1;
        doc.Grid().GridKyutyaku = 1;
        doc.Grid().GridW = doc.Grid().GridD = 100;
        // Redraws so that the new grid settings apply to the clicks that follow.
        view().RefreshDrawing();
    }

    CTesmorView &view() { return *frame->View(); }
    QWidget *vp() { return view().viewport(); }
    // Converts drawing coordinates to viewport pixels through the view's own drawing context.
    QPoint at(CDbPoint p) { return view().Context().Map(p); }
    void click(CDbPoint p) { QTest::mouseClick(vp(), Qt::LeftButton, {}, at(p)); }

    // The next result dialog is answered by act (which may edit it and pick
    // a unit) and then closed with the output button (ok) or "閉じる".
    void answerWith(bool ok, std::function<void(CSokuteidlg &)> act = {})
    {
        // A zero-delay single shot is delivered by the next event loop to run, which is the
        // dialog's exec loop once the following click opens it.
        QTimer::singleShot(0, [this, ok, act] {
            auto *dlg = qobject_cast<CSokuteidlg *>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            shown.opened = true;
            // Widgets are found by object name, so renaming titleLine, unit0/unit1, outputButton
            // or closeButton in the dialog breaks these lookups.
            shown.title = dlg->findChild<QLabel *>("titleLine")->text();
            shown.field = dlg->ValueField()->text();
            for (int i = 0; i < 2; ++i) {
                auto *radio = dlg->findChild<QRadioButton *>(QStringLiteral("unit%1").arg(i));
                shown.units[i] = radio->text();
                if (radio->isChecked())
                    shown.checked = i;
            }
            // act runs after the opening state is recorded, so shown never reflects act's own
            // changes.
            if (act)
                act(*dlg);
            // ok picks the output button, which adds the text to the drawing, while closeButton
            // adds nothing.
            dlg->findChild<QPushButton *>(ok ? "outputButton" : "closeButton")->click();
        });
    }

    void chooseUnit(CSokuteidlg &dlg, int unit)
    {
        // Uses click() rather than setChecked() so the same signals as a user's click are emitted.
        dlg.findChild<QRadioButton *>(QStringLiteral("unit%1").arg(unit))->click();
    }

    // Measures (0,0) → (300,400), ending with a double-click at (300,400).
    void measureRoute(int command)
    {
        frame->Commands()->Run(command);
        click({0, 0});
        click({300, 400});
        // The double-click at the last point ends the route; with both legs, the total comes to
        // the 500 of a 300-400-500 triangle.
        QTest::mouseDClick(vp(), Qt::LeftButton, {}, at({300, 400}));
    }
};

TEST_F(MeasureToolTest, DistanceSumByClicksOffersTheSumAndPutsItOnTheMap)
{
    frame->Commands()->Run(DistanceSum);
    EXPECT_EQ(doc.ToolMode, 37);
    EXPECT_EQ(frame->PromptText(), "一点目をクリック");
    click({0, 0});
    EXPECT_EQ(frame->PromptText(), "ｸﾘｯｸしていき長さ累計する（ﾀﾞﾌﾞﾙｸﾘｯｸで終了）");
    click({300, 400});
    // sqrt(300² + 400²) = 500, summed as soon as the second point is clicked.
    EXPECT_DOUBLE_EQ(view().MeasureTotal, 500.0);
    // Nothing is added to the drawing until the result dialog is answered.
    EXPECT_TRUE(doc.Unit().texts.empty());

    // Switching to unit 1 replaces the field with the metre value, which is the text that output
    // then places.
    answerWith(true, [this](CSokuteidlg &dlg) {
        chooseUnit(dlg, 1);
        EXPECT_EQ(dlg.ValueField()->text(), "500.00m");
    });
    QTest::mouseDClick(vp(), Qt::LeftButton, {}, at({300, 400}));
    ASSERT_TRUE(shown.opened);
    EXPECT_EQ(shown.title, "長さ累計");
    // With sokuteitani unset the dialog opens on unit 0: 500 m is shown as 0.5000 km, with four
    // decimals for km against two for m.
    EXPECT_EQ(shown.field, "0.5000km");
    EXPECT_EQ(shown.units[0], "km");
    EXPECT_EQ(shown.units[1], "m");
    EXPECT_EQ(shown.checked, 0);

    // The text stands at the first point, selected, on the editing layer.
    ASSERT_EQ(doc.Unit().texts.size(), 1);
    const CVokText &t = doc.Unit().texts[0];
    EXPECT_EQ(t.MTextstr, "500.00m");
    EXPECT_EQ(t.MTextpntX, 0.0);
    EXPECT_EQ(t.MTextpntY, 0.0);
    // The text goes on the layer held in Layer_Edit2.
    EXPECT_EQ(t.MTextLayer2, doc.PlotInfo().Layers.Layer_Edit2);
    EXPECT_EQ(doc.Selection().TextIds, std::vector<int>{t.MTextID});
    EXPECT_TRUE(doc.IsModified());
    // The measurement ended in the select tool, and the unit is remembered.
    EXPECT_EQ(doc.ToolMode, 0);
    EXPECT_TRUE(view().ClickPoints.empty());
    EXPECT_EQ(frame->PromptText(), "選択モード");
    // The unit chosen in the dialog, 1, is written to the store when output is pressed.
    EXPECT_EQ(store->Read(sokuteitani), 1);
}

TEST_F(MeasureToolTest, OneUndoRemovesTheMeasuredText)
{
    answerWith(true);
    measureRoute(DistanceSum);
    ASSERT_EQ(doc.Unit().texts.size(), 1);
    QAction *undo = frame->Commands()->Action(Undo);
    ASSERT_TRUE(undo->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Z"))));
    // Brings the enabled states of the actions up to date before the undo action is checked.
    frame->RefreshCommandMarks();
    ASSERT_TRUE(undo->isEnabled());
    // A single undo step covers the whole measurement, so the text added by output goes away with
    // it.
    undo->trigger();
    EXPECT_TRUE(doc.Unit().texts.empty());
}

TEST_F(MeasureToolTest, TheUnitChoiceIsRememberedEvenWhenClosed)
{
    // Presetting unit 1 makes the dialog open on metres.
    store->Write(sokuteitani, 1);
    answerWith(false, [this](CSokuteidlg &dlg) { chooseUnit(dlg, 0); });
    measureRoute(DistanceSum);
    ASSERT_TRUE(shown.opened);
    EXPECT_EQ(shown.checked, 1); // opened on "m"
    EXPECT_EQ(shown.field, "500.00m");
    EXPECT_TRUE(doc.Unit().texts.empty()); // "閉じる" outputs nothing
    EXPECT_EQ(doc.ToolMode, 0);
    // The choice is stored even though the dialog was closed without output.
    EXPECT_EQ(store->Read(sokuteitani), 0);

    // Clears the record so the next dialog's state is not mixed with this one.
    shown = {};
    answerWith(false);
    measureRoute(DistanceSum);
    // The next dialog opens on the unit 0 stored by the previous, closed one.
    EXPECT_EQ(shown.checked, 0);
}

TEST_F(MeasureToolTest, ArrivalTimeOffersBothSpeedsAndOutputsTheEditedText)
{
    answerWith(true, [this](CSokuteidlg &dlg) {
        chooseUnit(dlg, 1);
        // Each unit has its own prepared text, which the field shows when that unit is chosen.
        EXPECT_EQ(dlg.ValueField()->text(), "車で0.7分");
        dlg.ValueField()->setText(QStringLiteral("車で約1分"));
    });
    measureRoute(ArrivalTime);
    ASSERT_TRUE(shown.opened);
    EXPECT_EQ(shown.title, "到達時間測定");
    EXPECT_EQ(shown.units[0], "徒歩");
    EXPECT_EQ(shown.units[1], "車");
    EXPECT_EQ(shown.field, "徒歩で7.5分");
    ASSERT_EQ(doc.Unit().texts.size(), 1);
    // The field's edited text, not the prepared value, becomes the map text.
    EXPECT_EQ(doc.Unit().texts[0].MTextstr, "車で約1分");
    EXPECT_EQ(store->Read(sokutei_tou), 1);
    // ArrivalTime stores its unit under sokutei_tou and leaves the distance tools' key alone.
    EXPECT_EQ(store->Read(sokuteitani), 0); // the distance's choice is its own
}

TEST_F(MeasureToolTest, AngleFromTwoClicksAndRightClickEndsTheTool)
{
    frame->Commands()->Run(AngleMeasure);
    EXPECT_EQ(frame->PromptText(), "角度計測点をクリック");
    click({0, 0});
    EXPECT_EQ(frame->PromptText(), "二点目をクリック");
    answerWith(true);
    // The angle tool finishes on its second click, with no double-click needed.
    click({100, -100});
    ASSERT_TRUE(shown.opened);
    EXPECT_EQ(shown.title, "測定角度");
    EXPECT_EQ(shown.field, "45.000°");
    EXPECT_EQ(shown.units[0], "度");
    // The angle offers just one unit; the second radio button has an empty label.
    EXPECT_EQ(shown.units[1], "");
    ASSERT_EQ(doc.Unit().texts.size(), 1);
    EXPECT_EQ(doc.Unit().texts[0].MTextstr, "45.000°");
    EXPECT_EQ(doc.ToolMode, 0);

    // Along the x axis: never "-0.000°".
    shown = {};
    frame->Commands()->Run(AngleMeasure);
    click({0, 0});
    // Must be set up before the second click, since that click opens the dialog and blocks until
    // it is answered.
    answerWith(false);
    click({300, 0});
    EXPECT_EQ(shown.field, "0.000°");

    frame->Commands()->Run(AngleMeasure);
    click({0, 0});
    // A right press ends the tool; the release is then handled by the select tool.
    QTest::mousePress(vp(), Qt::RightButton, {}, at({100, 0}));
    // The release opens the select tool's context menu: close it.
    QTimer::singleShot(0, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    QTest::mouseRelease(vp(), Qt::RightButton, {}, at({100, 0}));
    EXPECT_EQ(doc.ToolMode, 0);
    EXPECT_TRUE(view().ClickPoints.empty());
    // Only the first angle was output: the second dialog was closed and the third measurement was
    // abandoned.
    EXPECT_EQ(doc.Unit().texts.size(), 1);
}

TEST_F(MeasureToolTest, DrawingCentreMovesEverythingOnlyWhenConfirmed)
{
    // A line and a text in the drawing, to show the move reaches both kinds of object.
    CVokLine s;
    s.MLineID = doc.Unit().NewLineId();
    s.MLinePnt = {{100, 200}, {300, 200}};
    doc.Unit().lines.Append(std::move(s));
    CVokText t;
    t.MTextID = doc.Unit().NewTextId();
    t.MTextstr = QStringLiteral("駅");
    t.MTextpntX = 400;
    t.MTextpntY = -100;
    doc.Unit().texts.Append(std::move(t));
    view().RefreshDrawing();

    frame->Commands()->Run(DrawingCentre);
    EXPECT_EQ(doc.ToolMode, 29);
    EXPECT_EQ(frame->PromptText(), "画面中心となる位置をクリック");
    prompter.answers = {UiPrompter::Answer::Cancel};
    click({100, 200});
    ASSERT_EQ(prompter.asked.size(), 1);
    // The question shows the clicked point with its y value negated relative to the drawing
    // coordinates used in the click.
    EXPECT_EQ(prompter.asked[0], "中心点を現在の(100.00,-200.00)に変更しますがよろしいですか？");
    EXPECT_EQ(doc.Unit().lines[0].MLinePnt[0], (CDbPoint{100, 200}));
    EXPECT_EQ(doc.ToolMode, 29); // cancelled: the tool stays

    prompter.answers = {UiPrompter::Answer::Ok};
    click({100, 200});
    // Confirming moves everything by (-100, -200): the line's ends go from (100,200) and (300,200)
    // to (0,0) and (200,0), and the text from (400,-100) to (300,-300).
    EXPECT_EQ(doc.Unit().lines[0].MLinePnt[0], (CDbPoint{0, 0}));
    EXPECT_EQ(doc.Unit().lines[0].MLinePnt[1], (CDbPoint{200, 0}));
    EXPECT_EQ(doc.Unit().texts[0].MTextpntX, 300.0);
    EXPECT_EQ(doc.Unit().texts[0].MTextpntY, -300.0);
    EXPECT_EQ(doc.ToolMode, 0);
    EXPECT_TRUE(doc.IsModified());
}

TEST(Sokuteidlg, ChoosingAUnitShowsItsValueAndOkKeepsTheEditedText)
{
    CSokuteidlg::Content c;
    c.title = QStringLiteral("長さ累計");
    c.units[0] = QStringLiteral("km");
    c.units[1] = QStringLiteral("m");
    c.values[0] = QStringLiteral("0.5000km");
    c.values[1] = QStringLiteral("500.00m");
    // The dialog opens with unit 1 chosen, so the field starts with values[1].
    c.unit = 1;
    CSokuteidlg dlg(c);
    EXPECT_EQ(dlg.ValueField()->text(), "500.00m");
    dlg.ValueField()->setText(QStringLiteral("約500m"));
    // Choosing a unit puts that unit's prepared value into the field, discarding the typed
    // "約500m".
    dlg.ChooseUnit(0);
    EXPECT_EQ(dlg.ValueField()->text(), "0.5000km");
    dlg.ChooseUnit(1);
    // Retyped after switching back, because the switch had already discarded the earlier edit.
    dlg.ValueField()->setText(QStringLiteral("約500m"));
    dlg.accept();
    EXPECT_EQ(dlg.Unit(), 1);
    // On accept the field's typed text is kept, while Value(0) still returns the prepared text.
    EXPECT_EQ(dlg.ChosenText(), "約500m");
    EXPECT_EQ(dlg.Value(0), "0.5000km");
}

} // namespace
