/*
 * Drives the text palette, decorated-text palette, balloon tool and name-box tool through
 * commands, widget signals and simulated clicks, then checks the texts, groups and lines they add
 * to the document. Every fixture test starts from ToolFixture, which supplies the frame, document,
 * view, settings store, prompter and the run and click helpers; commands are issued with run
 * before a palette is fetched from its slot. Dialogs are never shown: each test swaps in lambdas
 * for the font, text and decorated dialogs and for the colour picker. A few plain tests check the
 * font-dialog conversions and size limits with no frame at all.
 */
#include "editor/CommandIds.h"
#include "editor/PaletteSlots.h"
#include "editor/dialogs/HukidashiDg.h"
#include "editor/dialogs/NameBoxDlg.h"
#include "editor/dialogs/TextEditDlg.h"
#include "editor/dialogs/TextHuchiDg.h"
#include "editor/tools/NameBox.h"
#include "editor/tools/TextTools.h"
#include "model/PartFile.h"
#include "model/QuotationFile.h"
#include "platform/SettingsKeys.h"

#include "ToolFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include "render/ObjectRenderers.h"

namespace
{

using namespace CommandId;

// Adds helpers for the text palettes and a quotation file of its own, so each test sees an empty
// quotation list until it saves one.
class TextToolsTest : public ToolFixture
{
protected:
    // The file lives in a fresh directory and is not created here; until a test saves to it, the
    // palette finds no file.
    QString quotes = TestEnv::freshDir("quotes") + "/voktex.txt";

    void SetUp() override
    {
        // The base set-up must run first, since frame is only usable after it.
        ToolFixture::SetUp();
        // Points the text commands at this test's file; the lambda reads quotes each time it is
        // called.
        frame->TextCommands()->QuotationPath = [this] { return quotes; };
    }
    CTextEditDlg *textPalette()
    {
        // Null when the palette in that slot is of another type.
        return qobject_cast<CTextEditDlg *>(frame->Palettes()->Palette(PaletteSlot::Text));
    }
    CTextHuchiDg *decoratedPalette()
    {
        return qobject_cast<CTextHuchiDg *>(frame->Palettes()->Palette(PaletteSlot::DecoratedText));
    }
    const CVokText *selectedText()
    {
        // Null unless exactly one item is selected and that item is a text, which lets tests
        // assert on a single placed text.
        const CVokSelection &sel = doc.Selection();
        if (sel.Count != 1 || sel.TextIds.size() != 1)
            return nullptr;
        return &doc.Unit().texts[doc.Unit().FindText(sel.TextIds.front())];
    }
    // Types into a line edit and leaves it, as a user does.
    static void typeInto(QLineEdit *edit, const QString &text)
    {
        // setText alone does not emit editingFinished, so the signal is emitted by hand to make
        // the palette commit the field.
        edit->setText(text);
        emit edit->editingFinished();
    }
};

TEST_F(TextToolsTest, TypedTwoLineTextIsPlacedSelectedAndTheFieldEmptiesKeepingTheFocus)
{
    // The palette is expected to come up with its text field focused, so the user can type
    // straight away.
    run(CommandId::TextTool);
    CTextEditDlg *pal = textPalette();
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ(doc.ToolMode, 11);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), pal->TextField());

    // A click with nothing typed places nothing.
    click({0, 0});
    // The empty field makes the click a no-op rather than placing an empty text.
    EXPECT_TRUE(doc.Unit().texts.empty());

    QTest::keyClicks(pal->TextField(), "Ekimae");
    // Return inside the plain-text field starts a new line; the placed text stores it as a CR LF
    // pair.
    QTest::keyClick(pal->TextField(), Qt::Key_Return);
    QTest::keyClicks(pal->TextField(), "Dori");
    // The colour is changed just before the click, which shows the placed text takes the document
    // font at the time of placing.
    doc.DefaultFont().m_Color = 0x0000FF;
    click({100, -50});
    const CVokText *t = selectedText();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->MTextstr, QStringLiteral("Ekimae\r\nDori"));
    // Texts are placed where clicked, without snapping.
    EXPECT_NEAR(t->MTextpntX, 100, 2 * metresPerPixel());
    // The tolerance is two pixels in drawing units, covering only the rounding of the click to a
    // pixel.
    EXPECT_NEAR(t->MTextpntY, -50, 2 * metresPerPixel());
    EXPECT_EQ(t->MTextFontMenu.m_Color, 0x0000FF);
    EXPECT_EQ(t->MTextLayer2, doc.PlotInfo().Layers.Layer_Edit2);
    EXPECT_TRUE(pal->TextField()->toPlainText().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), pal->TextField());
    EXPECT_EQ(doc.ToolMode, 11); // the tool stays
    // Undo removing the text shows the placing was one undo step.
    EXPECT_TRUE(view().Undo());
    EXPECT_TRUE(doc.Unit().texts.empty());
}

TEST_F(TextToolsTest, AngleAndVerticalGiveTheEscapement)
{
    // Refused angles (over 359, negative or not a number) are expected to give 0. Horizontal text
    // gives ten times the angle, so 359 gives 3590. Vertical text adds 270 and wraps at 360 before
    // the factor of ten, so 10 gives 2800 and 350 gives (620 - 360) * 10 = 2600, and its face
    // gains a leading '@'.
    struct Case {
        const char *typed;
        bool vertical;
        int angle;
        int escapement;
        const char *face;
    } cases[] = {
        {"400", false, 0, 0, "ＭＳ 明朝"},  {"-5", false, 0, 0, "ＭＳ 明朝"},   {"x", false, 0, 0, "ＭＳ 明朝"},
        {"359", false, 359, 3590, "ＭＳ 明朝"}, {"10", true, 10, 2800, "@ＭＳ 明朝"}, {"350", true, 350, 2600, "@ＭＳ 明朝"},
    };
    run(CommandId::TextTool);
    CTextEditDlg *pal = textPalette();
    ASSERT_NE(pal, nullptr);
    doc.DefaultFont().lfFaceName = QStringLiteral("ＭＳ 明朝");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        typeInto(pal->AngleEdit(), QString::fromUtf8(c.typed));
        EXPECT_EQ(pal->Angle(), c.angle);
        EXPECT_EQ(pal->AngleEdit()->text(), QString::number(c.angle));
        // The angle is also written to the settings store under the palette's key.
        EXPECT_EQ(store->Read(SettingsKeys::PlotMenu::mozi_kakudo), c.angle);
        pal->VerticalCheck()->setChecked(c.vertical);
        pal->TextField()->setPlainText("A");
        // Each case places a new text at the origin; selectedText finds it because the new text
        // becomes the selection.
        click({0, 0});
        const CVokText *t = selectedText();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->MTextFontMenu.lfEscapement, c.escapement);
        EXPECT_EQ(t->MTextFontMenu.lfFaceName, QString::fromUtf8(c.face));
    }
    // The document's font keeps its horizontal face.
    EXPECT_EQ(doc.DefaultFont().lfFaceName, QStringLiteral("ＭＳ 明朝"));
}

TEST_F(TextToolsTest, PaletteNumbersAndStylesEditTheCurrentFont)
{
    run(CommandId::TextTool);
    CTextEditDlg *pal = textPalette();
    ASSERT_NE(pal, nullptr);
    struct Case {
        const char *typed;
        double size;
    } heights[] = {{"0.3", 1}, {"2.5", 2.5}, {"101", 1}, {"abc", 1}, {"100", 100}};
    for (const Case &c : heights) {
        SCOPED_TRACE(c.typed);
        typeInto(pal->HeightEdit(), QString::fromUtf8(c.typed));
        EXPECT_DOUBLE_EQ(doc.DefaultFont().m_size, c.size);
    }
    typeInto(pal->SpacingEdit(), "0.5");
    typeInto(pal->LineSpacingEdit(), "1.5");
    // Style box 0 gives weight 700 and box 3 strike-out, while italic stays off; box 1 is the
    // italic one, as the font-button test shows.
    pal->StyleCheck(0)->setChecked(true);
    pal->StyleCheck(3)->setChecked(true);
    pal->BackOn()->click();
    const CFontMenu &f = doc.DefaultFont();
    EXPECT_DOUBLE_EQ(f.m_kankaku, 0.5);
    EXPECT_DOUBLE_EQ(f.m_gyoukan, 1.5);
    EXPECT_EQ(f.lfWeight, 700);
    EXPECT_EQ(f.lfStrikeOut, 1);
    EXPECT_EQ(f.lfItalic, 0);
    EXPECT_EQ(f.m_bBack, 1);
    // The picker is replaced by a lambda so no colour dialog opens; the green it returns is
    // expected to be stored as 0x008000.
    pal->TextColour()->PickColour = [](const QColor &) { return QColor(0, 128, 0); };
    pal->TextColour()->click();
    EXPECT_EQ(doc.DefaultFont().m_Color, 0x008000);
}

TEST_F(TextToolsTest, QuotationListAppendsChosenLinesAndAMissingFileLeavesTheHeading)
{
    run(CommandId::TextTool);
    // With no file present the list holds only the heading entry.
    ASSERT_EQ(textPalette()->QuotationList()->count(), 1);
    EXPECT_EQ(textPalette()->QuotationList()->itemText(0), QuotationFile::Heading());

    ASSERT_TRUE(QuotationFile::Save(quotes, {QStringLiteral("駅前通り"), QStringLiteral("市役所")}, nullptr));
    // Leaving the tool and running it again rebuilds the palette list, which now holds the heading
    // plus the two saved lines.
    run(SelectTool);
    run(CommandId::TextTool);
    CTextEditDlg *pal = textPalette();
    QComboBox *list = pal->QuotationList();
    ASSERT_EQ(list->count(), 3);
    pal->TextField()->setPlainText("A");
    // Activating the heading inserts nothing.
    emit list->activated(0);
    EXPECT_EQ(pal->TextField()->toPlainText(), "A");
    list->setCurrentIndex(2);
    // Each activation of a saved line appends it at the end of the field, so choosing the same
    // line twice adds it twice; the list then goes back to the heading.
    emit list->activated(2);
    list->setCurrentIndex(2);
    emit list->activated(2);
    EXPECT_EQ(pal->TextField()->toPlainText(), QStringLiteral("A市役所市役所"));
    EXPECT_EQ(list->currentIndex(), 0);
}

TEST(FontDialogRulesTest, HeightConvertsThroughTheScreenAndOnlyAChangedHeightIsTaken)
{
    CFontMenu f;
    f.lfFaceName = QStringLiteral("@ＭＳ 明朝");
    f.m_size = 5.0;
    // Preset strips the vertical '@' from the face and turns millimetres into pixels at the given
    // dots per inch.
    const FontDialogValues v = FontDialogRules::Preset(f, 96);
    EXPECT_EQ(v.face, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(v.heightPx, 19); // 5 * 96 / 25.4 = 18.9

    FontDialogValues same = v;
    same.face = QStringLiteral("ＭＳ ゴシック");
    same.bold = true;
    same.underline = true;
    // Apply is given the values before and after the dialog; the height is equal in both, so the
    // size stays exactly 5.0 instead of becoming 19 * 25.4 / 96 = 5.03. The face gains back its
    // '@' because the font was vertical.
    FontDialogRules::Apply(f, v, same, 96);
    EXPECT_DOUBLE_EQ(f.m_size, 5.0);
    EXPECT_EQ(f.lfFaceName, QStringLiteral("@ＭＳ ゴシック"));
    EXPECT_EQ(f.lfWeight, 700);
    EXPECT_EQ(f.lfUnderline, 1);

    FontDialogValues bigger = same;
    bigger.heightPx = 24;
    FontDialogRules::Apply(f, same, bigger, 96);
    // Only a changed pixel height is converted back: 24 px at 96 dpi gives 6.35 mm.
    EXPECT_NEAR(f.m_size, 24 * 25.4 / 96, 1e-9);
}

TEST(FontSetDlgTest, SizesOutside1To148AreRefusedAndVerticalFacesAreNotOffered)
{
    FontDialogValues preset;
    preset.face = QStringLiteral("@ＭＳ 明朝");
    preset.heightPx = 20;
    CFontSetDlg dlg(preset);
    // Faces that start with '@' are vertical ones and must not be listed.
    for (int i = 0; i < dlg.FaceList()->count(); ++i)
        EXPECT_FALSE(dlg.FaceList()->item(i)->text().startsWith('@'));
    EXPECT_EQ(dlg.Values().face, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(dlg.Values().heightPx, 20);
    // Sizes 0 and 149 and an empty box are refused, so accept leaves the dialog unaccepted; 148 is
    // the largest size taken.
    for (const char *size : {"0", "149", ""}) {
        dlg.SizeBox()->setEditText(size);
        dlg.accept();
        EXPECT_NE(dlg.result(), QDialog::Accepted) << size;
    }
    dlg.SizeBox()->setEditText("148");
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Values().heightPx, 148);
}

TEST_F(TextToolsTest, FontButtonTakesTheDialogAnswer)
{
    run(CommandId::TextTool);
    CTextEditDlg *pal = textPalette();
    // Both the screen resolution and the font dialog are replaced so the test is independent of
    // the display.
    pal->DpiY = [] { return 96; };
    pal->RunFont = [](const FontDialogValues &preset, QWidget *) {
        FontDialogValues v = preset;
        v.italic = true;
        v.heightPx = 38;
        return std::optional<FontDialogValues>(v);
    };
    // 38 px at 96 dpi gives 38 * 25.4 / 96 = 10.05 mm, and the italic answer also ticks style box
    // 1 on the palette.
    pal->ChooseFont();
    EXPECT_EQ(doc.DefaultFont().lfItalic, 1);
    EXPECT_NEAR(doc.DefaultFont().m_size, 38 * 25.4 / 96, 1e-9);
    EXPECT_TRUE(pal->StyleCheck(1)->isChecked());
    // Cancelled: nothing changes.
    const CFontMenu before = doc.DefaultFont();
    // An empty optional stands for a cancelled dialog.
    pal->RunFont = [](const FontDialogValues &, QWidget *) { return std::optional<FontDialogValues>(); };
    pal->ChooseFont();
    EXPECT_EQ(doc.DefaultFont(), before);
}

TEST_F(TextToolsTest, EditSelectedTextTakesTheDialogOrCancelsWithoutAChange)
{
    run(CommandId::TextTool);
    textPalette()->TextField()->setPlainText("Old");
    click({0, 0});
    run(SelectTool);
    ASSERT_NE(selectedText(), nullptr);
    const int id = selectedText()->MTextID;

    CTextCommands &texts = *frame->TextCommands();
    // The dialog is edited and then refused; a false return must drop all of these edits.
    texts.RunTextDialog = [](CTextEditDlg &dlg) {
        EXPECT_EQ(dlg.Text(), "Old");
        dlg.SetText("New\r\nLine");
        dlg.AngleEdit()->setText("90");
        dlg.VerticalCheck()->setChecked(false);
        dlg.HeightEdit()->setText("0.2");
        return false;
    };
    run(EditText);
    EXPECT_EQ(selectedText()->MTextstr, "Old");
    // No undo step either: the only one is the placing.
    EXPECT_TRUE(view().Undo());
    EXPECT_TRUE(doc.Unit().texts.empty());
    EXPECT_TRUE(view().Redo());
    // The selection is rebuilt by id so the next run of the command finds the text again.
    doc.Selection().Clear();
    doc.Selection().Add(doc.Selection().TextIds, id);

    texts.RunTextDialog = [](CTextEditDlg &dlg) {
        dlg.SetText("New\r\nLine");
        dlg.AngleEdit()->setText("90");
        dlg.HeightEdit()->setText("0.2");
        // Accepted: the height 0.2 is refused and becomes 1, and the angle 90 gives escapement
        // 900.
        dlg.accept();
        return true;
    };
    run(EditText);
    const CVokText *t = selectedText();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->MTextstr, "New\r\nLine");
    EXPECT_EQ(t->MTextFontMenu.lfEscapement, 900);
    EXPECT_DOUBLE_EQ(t->MTextFontMenu.m_size, 1.0);
    // The edit is one undo step that restores the old string.
    EXPECT_TRUE(view().Undo());
    EXPECT_EQ(doc.Unit().texts[0].MTextstr, "Old");
}

TEST_F(TextToolsTest, DecoratedTextToolPlacesTheDecorationAndRefusesABadThickness)
{
    run(DecoratedTextTool);
    CTextHuchiDg *pal = decoratedPalette();
    ASSERT_NE(pal, nullptr);
    // The decorated tool sets its own mode number and palette caption.
    EXPECT_EQ(doc.ToolMode, 49);
    EXPECT_EQ(pal->windowTitle(), QStringLiteral("修飾文字作成"));

    pal->ThicknessEdit()->setText("2.5");
    EXPECT_TRUE(pal->CommitFields());
    // 25 is refused with a prompt; the value, the field and the stored setting all keep the last
    // good thickness of 2.5.
    pal->ThicknessEdit()->setText("25");
    EXPECT_FALSE(pal->CommitFields());
    EXPECT_EQ(prompter.asked.value(0), QStringLiteral("枠の太さは0.1から21までです。"));
    EXPECT_DOUBLE_EQ(pal->Thickness(), 2.5);
    EXPECT_EQ(pal->ThicknessEdit()->text(), "2.5");
    EXPECT_EQ(store->Read(SettingsKeys::PlotMenu::text_huchiatsumi), "2.5");

    pal->ShapeRadio(3)->click();
    pal->TiltEdit()->setText("12"); // refused: stays 5
    pal->OpacityEdit()->setText("60");
    // With outline-only ticked the decoration flag is expected to be 2; a plain text converted by
    // command gets 1.
    pal->OutlineOnlyCheck()->setChecked(true);
    pal->VerticalCheck()->setChecked(true);
    pal->TextField()->setPlainText("Kawa");
    click({20, 30});
    const CVokText *t = selectedText();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->MTextstr, "Kawa");
    EXPECT_EQ(t->MTextHuchiFlg, 2);
    EXPECT_DOUBLE_EQ(t->MTextHuchiAtsumi, 2.5);
    EXPECT_EQ(t->MTextHuchiType, 3);
    EXPECT_EQ(t->MTextHuchiKeij, 5);
    EXPECT_EQ(t->MTextAlpha, 60);
    EXPECT_TRUE(t->MTextFontMenu.lfFaceName.startsWith('@'));
    // Vertical text at angle 0 gives (0 + 270) * 10 = 2700 and a face with a leading '@'.
    EXPECT_EQ(t->MTextFontMenu.lfEscapement, 2700);
    EXPECT_TRUE(pal->TextField()->toPlainText().isEmpty());
}

TEST_F(TextToolsTest, ConvertingAPlainTextMakesItDecoratedAndADecoratedOneOpensItsCorrection)
{
    run(CommandId::TextTool);
    textPalette()->TextField()->setPlainText("Eki");
    click({0, 0});
    run(SelectTool);
    CTextCommands &texts = *frame->TextCommands();
    QString caption;
    // On a plain text the command opens the dialog with the creation caption and the text's string
    // filled in.
    texts.RunDecoratedDialog = [&](CTextHuchiDg &dlg) {
        caption = dlg.windowTitle();
        EXPECT_EQ(dlg.Text(), "Eki");
        dlg.ShapeRadio(1)->click();
        return true;
    };
    run(ToDecoratedText);
    EXPECT_EQ(caption, QStringLiteral("修飾文字作成"));
    const CVokText *t = selectedText();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->MTextHuchiFlg, 1);
    EXPECT_EQ(t->MTextHuchiType, 1);
    EXPECT_EQ(t->MTextHuchiKeij, 5);
    // Values not set in the dialog take defaults: shape setting 5 and opacity 100.
    EXPECT_EQ(t->MTextAlpha, 100);

    // Now decorated: both commands open the correction dialog.
    for (int command : {ToDecoratedText, EditText}) {
        caption.clear();
        texts.RunDecoratedDialog = [&](CTextHuchiDg &dlg) {
            caption = dlg.windowTitle();
            EXPECT_TRUE(dlg.ShapeRadio(1)->isChecked());
            return false;
        };
        run(command);
        EXPECT_EQ(caption, QStringLiteral("修飾文字の修正"));
    }
}

TEST_F(TextToolsTest, BalloonOfEveryFormIsOnePartAndARepeatedCornerKeepsWaiting)
{
    run(Balloon);
    EXPECT_EQ(doc.ToolMode, 48);
    auto *pal = qobject_cast<CHukidashiDg *>(frame->Palettes()->Palette(PaletteSlot::Balloon));
    ASSERT_NE(pal, nullptr);
    // The position labels follow the side.
    pal->SideRadio(0)->click();
    EXPECT_EQ(pal->PositionRadio(0)->text(), QStringLiteral("右"));
    pal->SideRadio(3)->click();
    EXPECT_EQ(pal->PositionRadio(0)->text(), QStringLiteral("下"));
    pal->SideRadio(2)->click();
    for (int form = 0; form < 3; ++form) {
        SCOPED_TRACE(form);
        pal->FormRadio(form)->click();
        const int groups = int(doc.Unit().groups.size());
        click({-100, -100});
        // A click on the corner already collected is ignored, so only one point is held.
        click({-100, -100}); // the same corner again: ignored
        EXPECT_EQ(view().ClickPoints.size(), 1u);
        click({100, 0});
        // The third distinct click ends the balloon: the points are cleared and one new group is
        // added.
        click({0, 100});
        EXPECT_TRUE(view().ClickPoints.empty());
        ASSERT_EQ(int(doc.Unit().groups.size()), groups + 1);
        const CVokGroup &g = doc.Unit().groups[groups];
        ASSERT_EQ(g.MGrpLineID.size(), 1u);
        const CVokLine &outline = doc.Unit().lines[doc.Unit().FindLine(g.MGrpLineID.front())];
        // The outline is a single line of type 2, and the tip clicked last must be one of its
        // points.
        EXPECT_EQ(outline.MLineType, 2);
        // The tip is a point of the outline.
        EXPECT_NE(std::find(outline.MLinePnt.begin(), outline.MLinePnt.end(), CDbPoint{0, 100}),
                  outline.MLinePnt.end());
        EXPECT_EQ(doc.Selection().GrpIds.size(), 1u);
    }
    // The tool stays active after each balloon.
    EXPECT_EQ(doc.ToolMode, 48);
}

class NameBoxTest : public TextToolsTest
{
protected:
    CNameBoxDlg *palette()
    {
        // Null when the palette in that slot is of another type.
        return qobject_cast<CNameBoxDlg *>(frame->Palettes()->Palette(PaletteSlot::NameBox));
    }
    const CVokGroup *selectedGroup()
    {
        // Null unless exactly one item is selected and that item is a group.
        const CVokSelection &sel = doc.Selection();
        if (sel.Count != 1 || sel.GrpIds.size() != 1)
            return nullptr;
        return &doc.Unit().groups[doc.Unit().FindGroup(sel.GrpIds.front())];
    }
};

TEST_F(NameBoxTest, TwoLineStationBoxFollowsTheCursorAndDropsAsOnePart)
{
    run(NameBoxTool);
    CNameBoxDlg *pal = palette();
    ASSERT_NE(pal, nullptr);
    // The name-box tool keeps tool mode 0; placing is driven by the palette button instead.
    EXPECT_EQ(doc.ToolMode, 0);
    pal->KindRadio(1)->click();
    // Reference: the box of a one-letter name.
    pal->TextField()->setPlainText(QStringLiteral("駅"));
    // The button builds the part, selects it and starts placing it; the field is emptied.
    pal->PlaceButton()->click();
    ASSERT_TRUE(view().PlacingPart);
    const CVokGroup *small = selectedGroup();
    ASSERT_NE(small, nullptr);
    const double smallW = small->MGrpmaxX - small->MGrpminX, smallH = small->MGrpmaxY - small->MGrpminY;
    EXPECT_TRUE(pal->TextField()->toPlainText().isEmpty());
    // Cancelling removes the part that was being placed.
    view().CancelPlacement();
    EXPECT_TRUE(doc.Unit().groups.empty());

    pal->TextField()->setPlainText(QStringLiteral("新宿三丁目駅\n地下鉄"));
    pal->PlaceButton()->click();
    ASSERT_TRUE(view().PlacingPart);
    const CVokGroup *g = selectedGroup();
    ASSERT_NE(g, nullptr);
    // A longer, two-line name must widen and heighten the box well past the one-letter box.
    EXPECT_GT(g->MGrpmaxX - g->MGrpminX, smallW * 3);
    EXPECT_GT(g->MGrpmaxY - g->MGrpminY, smallH * 1.3);
    // Centred on the origin until it moves.
    EXPECT_NEAR((g->MGrpminX + g->MGrpmaxX) / 2, 0, 1e-6);
    const CVokText &t = doc.Unit().texts[doc.Unit().FindText(g->MGrpTextID.front())];
    // The newline typed in the field is stored as CR LF.
    EXPECT_EQ(t.MTextstr, QStringLiteral("新宿三丁目駅\r\n地下鉄"));

    QTest::mouseMove(vp(), at({200, 100}));
    // The part follows the cursor, so after a move the click drops it centred on that point within
    // 2 units; the drop keeps one frame line and one text.
    click({200, 100});
    EXPECT_FALSE(view().PlacingPart);
    ASSERT_EQ(doc.Unit().groups.size(), 1);
    const CVokGroup &dropped = doc.Unit().groups[0];
    EXPECT_NEAR((dropped.MGrpminX + dropped.MGrpmaxX) / 2, 200, 2.0);
    EXPECT_NEAR((dropped.MGrpminY + dropped.MGrpmaxY) / 2, 100, 2.0);
    EXPECT_EQ(doc.Unit().lines.size(), 1);
    EXPECT_EQ(doc.Unit().texts.size(), 1);
}

TEST_F(NameBoxTest, KindsTakeTheirColoursSizesAndVerticalText)
{
    run(NameBoxTool);
    CNameBoxDlg *pal = palette();
    ASSERT_NE(pal, nullptr);
    struct Case {
        int kind;
        int32_t text, box;
    } cases[] = {{1, 0, 0xFFFFFF}, {2, 0xFFFFFF, 0xFF0000}, {3, 0xFFFFFF, 0xFF0000}, {4, 0, 0xFFFFFF}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        pal->KindRadio(c.kind)->click();
        EXPECT_EQ(pal->VerticalCheck()->isEnabled(), c.kind == 1);
        pal->TextField()->setPlainText("246");
        pal->PlaceButton()->click();
        ASSERT_TRUE(view().PlacingPart);
        const CVokGroup *g = selectedGroup();
        ASSERT_NE(g, nullptr);
        const CVokText &t = doc.Unit().texts[doc.Unit().FindText(g->MGrpTextID.front())];
        const CVokLine &f = doc.Unit().lines[doc.Unit().FindLine(g->MGrpLineID.front())];
        EXPECT_EQ(t.MTextFontMenu.m_Color, c.text);
        EXPECT_EQ(f.MLineNakaColor, c.box);
        EXPECT_EQ(f.MLinebNakanuri, 1);
        // The text sits in the middle of the box.
        QPoint corners[4];
        TextBoxCorners(view().Context(), t, corners);
        const QPoint mid = view().Context().Map({(g->MGrpminX + g->MGrpmaxX) / 2, 0});
        // Corners 0 and 3 are averaged to find the text's horizontal middle, which must lie within
        // 3 pixels of the box's middle.
        EXPECT_NEAR((corners[0].x() + corners[3].x()) / 2.0, mid.x(), 3);
        // The click drops the part so the next case starts with nothing being placed.
        click({0, 0});
    }
    // Sizes scale the standard box.
    pal->KindRadio(1)->click();
    double widths[2] = {};
    for (int i : {0, 1}) {
        // Size entries 2 and 4 are expected to give widths in the ratio 1.5, within 2 percent.
        pal->SizeList()->setCurrentIndex(i == 0 ? 2 : 4);
        pal->TextField()->setPlainText("Eki");
        pal->PlaceButton()->click();
        const CVokGroup *g = selectedGroup();
        ASSERT_NE(g, nullptr);
        widths[i] = g->MGrpmaxX - g->MGrpminX;
        click({0, 0});
    }
    EXPECT_NEAR(widths[1], widths[0] * 1.5, widths[0] * 0.02);
    // Vertical: the box grows downwards and the face is vertical.
    pal->SizeList()->setCurrentIndex(2);
    pal->VerticalCheck()->setChecked(true);
    pal->TextField()->setPlainText(QStringLiteral("東京駅前"));
    pal->PlaceButton()->click();
    const CVokGroup *g = selectedGroup();
    ASSERT_NE(g, nullptr);
    // A vertical name makes the box more than twice as tall as wide.
    EXPECT_GT(g->MGrpmaxY - g->MGrpminY, (g->MGrpmaxX - g->MGrpminX) * 2);
    const CVokText &t = doc.Unit().texts[doc.Unit().FindText(g->MGrpTextID.front())];
    EXPECT_TRUE(t.MTextFontMenu.lfFaceName.startsWith('@'));
    EXPECT_EQ(t.MTextFontMenu.lfEscapement, 2700);
}

TEST_F(NameBoxTest, RefusedInAnotherToolAndWithAnIncompleteFrame)
{
    NameBox::Request r;
    r.text = "A";
    doc.ToolMode = 7;
    // Placing is refused with a prompt unless the document is in tool mode 0.
    EXPECT_FALSE(NameBox::Place(view(), prompter, r));
    EXPECT_EQ(prompter.asked.value(0), QStringLiteral("選択モードにしてください"));
    doc.ToolMode = 0;
    // A frame without a text cannot be fitted.
    CVokUnit part;
    CVokGroup g;
    g.MGrpID = part.NewGroupId();
    CVokLine box;
    box.MLineID = part.NewLineId();
    box.MLineType = 1;
    box.MLinePnt = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    box.MLineGrpID = g.MGrpID;
    g.MGrpLineID.push_back(box.MLineID);
    part.lines.Append(std::move(box));
    part.groups.Append(std::move(g));
    // A frame group holding only a line and no text is not usable, and Build returns -1 without
    // adding a group.
    EXPECT_FALSE(NameBox::FrameUsable(part, 1));
    EXPECT_EQ(NameBox::Build(doc.Unit(), part, doc.PlotInfo(), r, view().Context()), -1);
    EXPECT_TRUE(doc.Unit().groups.empty());
    // The shipped frames are all usable.
    for (int kind = 1; kind <= 4; ++kind) {
        CVokUnit frameUnit;
        // Each of the four frame files must read back and pass the same check.
        ASSERT_TRUE(ReadPartFile(NameBox::FramePath(kind), frameUnit)) << kind;
        EXPECT_TRUE(NameBox::FrameUsable(frameUnit, kind)) << kind;
    }
}

} // namespace

namespace
{

// Plain, vertical and turned texts, a decorated text of every shape,
// balloons of every form and the four name boxes, all placed through the
// palettes and clicks. With TESMOR_SAMPLES_DIR set the drawing is saved there
// as texts.q_v.
TEST_F(NameBoxTest, SheetOfTextsBalloonsAndNameBoxes)
{
    // The grid is turned off and hidden so clicks land exactly where asked and the saved drawing
    // has no grid.
    doc.Grid().GridVisible = 0;
    doc.Grid().GridKyutyaku = 0;
    view().RefreshDrawing();
    run(CommandId::TextTool);
    CTextEditDlg *text = textPalette();
    ASSERT_NE(text, nullptr);
    struct Plain {
        const char *s;
        bool vertical;
        int angle;
        CDbPoint at;
    } plains[] = {{"駅前通り\nEkimae-dori", false, 0, {-1300, -900}},
                  {"縦書きの文字", true, 0, {-700, -950}},
                  {"30度の文字", false, 30, {-1300, -500}}};
    for (const Plain &p : plains) {
        text->TextField()->setPlainText(QString::fromUtf8(p.s));
        text->SetVertical(p.vertical);
        text->SetAngle(p.angle);
        click(p.at);
    }
    run(DecoratedTextTool);
    CTextHuchiDg *deco = decoratedPalette();
    ASSERT_NE(deco, nullptr);
    deco->FrameColour()->PickColour = [](const QColor &) { return QColor(255, 230, 0); };
    deco->FrameColour()->click();
    deco->TextColour()->PickColour = [](const QColor &) { return QColor(190, 0, 0); };
    deco->TextColour()->click();
    // Seven shapes are laid out four to a row, 450 units apart, with 300 units between rows.
    for (int shape = 0; shape < 7; ++shape) {
        deco->ShapeRadio(shape)->click();
        deco->TextField()->setPlainText(QStringLiteral("修飾%1").arg(shape));
        click({-400.0 + (shape % 4) * 450.0, -900.0 + (shape / 4) * 300.0});
    }
    // Three plain texts plus seven decorated ones.
    EXPECT_EQ(doc.Unit().texts.size(), 10);
    run(Balloon);
    auto *balloon = qobject_cast<CHukidashiDg *>(frame->Palettes()->Palette(PaletteSlot::Balloon));
    ASSERT_NE(balloon, nullptr);
    for (int form = 0; form < 3; ++form) {
        balloon->FormRadio(form)->click();
        balloon->SideRadio(form + 1)->click();
        const double x = -1300 + form * 500;
        click({x, 0});
        click({x + 350, 200});
        // The third point of the last form is 100 units further right than for the other forms.
        click({x + 400 + (form == 2 ? 100 : 0), 380});
    }
    run(NameBoxTool);
    CNameBoxDlg *box = palette();
    ASSERT_NE(box, nullptr);
    const char *names[4] = {"わかば台駅", "246", "12", "3"};
    for (int kind = 1; kind <= 4; ++kind) {
        box->KindRadio(kind)->click();
        box->SizeList()->setCurrentIndex(4);
        box->TextField()->setPlainText(QString::fromUtf8(names[kind - 1]));
        box->PlaceButton()->click();
        const CDbPoint at{-1200.0 + kind * 450.0, 700};
        // The mouse is moved first because the part follows the cursor, as in the drop test above.
        QTest::mouseMove(vp(), this->at(at));
        click(at);
    }
    box->KindRadio(1)->click();
    box->VerticalCheck()->setChecked(true);
    box->TextField()->setPlainText(QStringLiteral("縦の駅名"));
    box->PlaceButton()->click();
    QTest::mouseMove(vp(), at({1200, 100}));
    click({1200, 100});
    // Three balloons and five name boxes, each one group.
    EXPECT_EQ(doc.Unit().groups.size(), 3 + 5);
    EXPECT_FALSE(view().PlacingPart);

    const QByteArray dir = qgetenv("TESMOR_SAMPLES_DIR");
    // The file is written only when the variable is set; the directory is created first.
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        QString error;
        EXPECT_TRUE(doc.SaveFile(QString::fromLocal8Bit(dir) + "/texts.q_v", &error)) << error.toStdString();
    }
}

} // namespace
