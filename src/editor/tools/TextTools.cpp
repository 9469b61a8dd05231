/*
 * Builds text records and places them in the drawing, either by clicking with one of two placing
 * tools or through menu commands that edit the selected texts. Each tool asks a callback for its
 * palette dialog on every call, so it does nothing while that palette is absent. The CTextCommands
 * constructor wires everything: it sets the palette factories, the two tool controllers and the
 * two command handlers. The edit commands run a modal dialog first and push an undo snapshot only
 * after OK. They then find the text again by id, apply the change and end in finishEdit.
 */
#include "editor/tools/TextTools.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/PaletteSlots.h"
#include "editor/TesmorView.h"
#include "editor/dialogs/TextEditDlg.h"
#include "editor/dialogs/TextHuchiDg.h"
#include "model/QuotationFile.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsStore.h"
#include "render/LayerSpan.h"
#include "render/ObjectRenderers.h"

#include <QPainter>
#include <QPlainTextEdit>

namespace TextTool {

CVokText MakePlainText(const CFontMenu &font, const QString &text, bool vertical, int angle, const CDbPoint &at)
{
    CVokText t;
    t.MTextstr = text;
    t.MTextFontMenu = font;
    TextFaces::SetVertical(t.MTextFontMenu, vertical);
    // The wrap subtracts 3600 once. For example, a vertical face's 2700 plus an angle of 135 gives
    // 2700 + 1350 = 4050, which is stored as 450.
    int esc = t.MTextFontMenu.lfEscapement + angle * 10;
    if (esc > 3599)
        esc -= 3600;
    t.MTextFontMenu.lfEscapement = esc;
    t.MTextpntX = at.x;
    t.MTextpntY = at.y;
    return t;
}

int AddText(CTesmorView &view, CVokText text)
{
    CTesmorDoc &doc = view.Document();
    CVokUnit &unit = doc.Unit();
    view.PushUndoSnapshot();
    const int id = unit.NewTextId();
    if (id == 0)
        return 0;
    const auto &layers = doc.PlotInfo().Layers;
    text.MTextID = id;
    // Whatever group and layers the caller set are replaced: the new text joins no group and sits
    // on the current editing layer pair.
    text.MTextGrpID = 0;
    text.MTextLayer1 = layers.Layer_Edit1;
    text.MTextLayer2 = layers.Layer_Edit2;
    unit.texts.Append(std::move(text));
    CVokSelection &sel = doc.Selection();
    sel.Clear();
    sel.Add(sel.TextIds, id);
    // Only the editing layer pair is redrawn, since that is the only place the new text can be.
    view.DrawingChanged(LayerSpan::Pair(layers.Layer_Edit1, layers.Layer_Edit2));
    emit view.toolDisplayChanged();
    return id;
}

// Draws a text record at the cursor over the drawing.
static void PaintTextAtCursor(CTesmorView &view, QPainter &p, CVokText text)
{
    // The record is a by-value copy, so moving it to the cursor leaves the caller's record and the
    // document unchanged.
    text.MTextpntX = view.CursorPoint.x;
    text.MTextpntY = view.CursorPoint.y;
    const CPlotInfo &plot = view.Document().PlotInfo();
    // The preview follows the plot's monochrome and gradation settings, so it looks like the
    // placed text will.
    ColourModes colours;
    colours.monochrome = plot.PlotSirokuro != 0;
    colours.whiteStaysWhite = true;
    colours.gradients = plot.PlotGradation != 0;
    DrawTextRecord(p, view.Context(), text, plot, view.ScreenConfig(), colours, nullptr);
}

} // namespace TextTool

void TextPlaceTool::Press(CTesmorView &view, const ToolInput &in)
{
    // The palette is looked up on each press, and a missing palette makes the click do nothing.
    CTextEditDlg *pal = m_palette();
    if (!pal)
        return;
    // The palette's fields are committed before they are read, so text still being typed is
    // included.
    pal->CommitFields();
    const QString text = pal->Text();
    if (text.isEmpty())
        return;
    TextTool::AddText(view, TextTool::MakePlainText(view.Document().DefaultFont(), text, pal->Vertical(),
                                                    pal->Angle(), in.paper));
    // The palette text is cleared after placing, so the next click places nothing until new text
    // is entered.
    pal->ClearText();
}

void TextPlaceTool::PaintFeedback(CTesmorView &view, QPainter &p)
{
    CTextEditDlg *pal = m_palette();
    // The preview appears only with non-empty palette text and with the mouse over the viewport.
    if (!pal || pal->Text().isEmpty() || !view.viewport()->underMouse())
        return;
    TextTool::PaintTextAtCursor(view, p,
                                TextTool::MakePlainText(view.Document().DefaultFont(), pal->Text(), pal->Vertical(),
                                                        pal->Angle(), view.CursorPoint));
}

void DecoratedTextPlaceTool::Press(CTesmorView &view, const ToolInput &in)
{
    CTextHuchiDg *pal = m_palette();
    if (!pal)
        return;
    pal->CommitFields();
    if (pal->Text().isEmpty())
        return;
    // The palette's MakeText builds the whole record, decoration included, at the clicked paper
    // point; AddText then sets the id, group and layers.
    TextTool::AddText(view, pal->MakeText(in.paper));
    pal->ClearText();
}

void DecoratedTextPlaceTool::PaintFeedback(CTesmorView &view, QPainter &p)
{
    CTextHuchiDg *pal = m_palette();
    if (!pal || pal->Text().isEmpty() || !view.viewport()->underMouse())
        return;
    TextTool::PaintTextAtCursor(view, p, pal->MakeText(view.CursorPoint));
}

CTextCommands::CTextCommands(CTesmorDoc &doc, CTesmorView &view, SettingsStore &store, UiPrompter &prompter,
                             CEditorCommands &commands, CPaletteSlots &palettes, QWidget *parent,
                             std::function<void()> refreshProperty)
    : m_doc(doc), m_view(view), m_store(store), m_prompter(prompter), m_palettes(palettes), m_parent(parent),
      m_refreshProperty(std::move(refreshProperty))
{
    // The defaults are set before any factory or handler can use them, so replacing them later
    // changes every later call.
    QuotationPath = [this] { return m_doc.QuotationFilePath(); };
    RunTextDialog = [](CTextEditDlg &dlg) { return dlg.exec() == QDialog::Accepted; };
    RunDecoratedDialog = [](CTextHuchiDg &dlg) { return dlg.exec() == QDialog::Accepted; };
    // The shared repaint refreshes the property display (when one was given) and then the
    // viewport, so tool previews follow palette edits.
    auto repaint = [this] {
        if (m_refreshProperty)
            m_refreshProperty();
        m_view.viewport()->update();
    };
    palettes.SetFactory(PaletteSlot::Text, [this, repaint](QWidget *p, int) -> QWidget * {
        auto *dlg = new CTextEditDlg(m_doc.DefaultFont(), Quotations(), &m_store, CTextEditDlg::Use::Palette, p);
        // Each dialog is the connection's context, so the connections end when that palette is
        // destroyed.
        QObject::connect(dlg, &CTextEditDlg::changed, dlg, repaint);
        QObject::connect(dlg->TextField(), &QPlainTextEdit::textChanged, dlg, repaint);
        return dlg;
    });
    palettes.SetFactory(PaletteSlot::DecoratedText, [this, repaint](QWidget *p, int) -> QWidget * {
        auto *dlg = new CTextHuchiDg(m_doc.DefaultFont(), Quotations(), &m_store, &m_prompter,
                                     CTextHuchiDg::Use::Palette, p);
        QObject::connect(dlg, &CTextHuchiDg::changed, dlg, repaint);
        return dlg;
    });
    // The tools get lookups rather than dialog pointers; qobject_cast yields null when the slot
    // holds no dialog of that type, which the tools treat as "no palette".
    view.SetController(11, std::make_unique<TextPlaceTool>(
                               [this] { return qobject_cast<CTextEditDlg *>(m_palettes.Palette(PaletteSlot::Text)); }));
    view.SetController(49, std::make_unique<DecoratedTextPlaceTool>([this] {
                           return qobject_cast<CTextHuchiDg *>(m_palettes.Palette(PaletteSlot::DecoratedText));
                       }));
    commands.SetHandler(CommandId::EditText, [this] { EditSelectedText(); });
    commands.SetHandler(CommandId::ToDecoratedText, [this] { ConvertToDecorated(); });
}

QStringList CTextCommands::Quotations() const
{
    // If QuotationPath has been emptied, the document's own quotation file is used instead.
    return QuotationFile::PaletteEntries(QuotationPath ? QuotationPath() : m_doc.QuotationFilePath());
}

// This is the common ending of every dialog edit: it marks the document modified, redraws the
// whole drawing rather than a layer span, then refreshes the property display and the tool
// display.
void CTextCommands::finishEdit()
{
    m_doc.SetModified(true);
    m_view.RefreshDrawing();
    if (m_refreshProperty)
        m_refreshProperty();
    emit m_view.toolDisplayChanged();
}

bool CTextCommands::editDecorated(int textId)
{
    // The index is used only to preset the dialog. After the dialog and the snapshot, the text is
    // found again by id, and the edit is dropped if it no longer exists.
    const int i = m_doc.Unit().FindText(textId);
    if (i < 0)
        return false;
    CTextHuchiDg dlg(m_doc.DefaultFont(), Quotations(), &m_store, &m_prompter, CTextHuchiDg::Use::Correct, m_parent);
    dlg.Preset(m_doc.Unit().texts[i]);
    if (!RunDecoratedDialog(dlg))
        return false;
    m_view.PushUndoSnapshot();
    const int j = m_doc.Unit().FindText(textId);
    if (j < 0)
        return false;
    dlg.ApplyTo(m_doc.Unit().texts[j], true);
    finishEdit();
    return true;
}

// Targets are the selected texts, or else the first text of the first selected group that has one.
// A single decorated text opens its correction dialog. Several texts that include any decorated
// one are left alone. Otherwise the plain text dialog is shown with the first text's font, string
// and orientation.
void CTextCommands::EditSelectedText()
{
    const CVokUnit &unit = m_doc.Unit();
    const CVokSelection &sel = m_doc.Selection();
    std::vector<int> ids(sel.TextIds.begin(), sel.TextIds.end());
    if (ids.empty()) {
        // A selected group: its first text.
        for (int g : sel.GrpIds) {
            const int gi = unit.FindGroup(g);
            if (gi >= 0 && !unit.groups[gi].MGrpTextID.empty()) {
                ids.push_back(unit.groups[gi].MGrpTextID.front());
                break;
            }
        }
    }
    // Ids that no longer name a text are dropped, so later FindText calls are valid.
    std::erase_if(ids, [&](int id) { return unit.FindText(id) < 0; });
    if (ids.empty())
        return;
    const bool single = ids.size() == 1;
    const auto decorated = [&](int id) { return unit.texts[unit.FindText(id)].MTextHuchiFlg != 0; };
    if (single && decorated(ids.front())) {
        editDecorated(ids.front());
        return;
    }
    if (std::any_of(ids.begin(), ids.end(), decorated))
        return;
    const CVokText &first = unit.texts[unit.FindText(ids.front())];
    CFontMenu font = first.MTextFontMenu;
    const bool vertical = TextFaces::IsVertical(font.lfFaceName);
    CTextEditDlg dlg(font, Quotations(), &m_store, CTextEditDlg::Use::Modal, m_parent);
    dlg.SetText(first.MTextstr);
    dlg.SetVertical(vertical);
    if (single) {
        // The angle shown is the escapement without the vertical offset, normalised to 0 to 359
        // degrees. For example, a vertical text at 3150 gives 450, which shows as 45. An
        // escapement of -900 gives ((-900 % 3600) + 3600) % 3600 = 2700, which shows as 270.
        const int esc = first.MTextFontMenu.lfEscapement - (vertical ? 2700 : 0);
        dlg.SetAngle(((esc % 3600) + 3600) % 3600 / 10);
    }
    if (!RunTextDialog(dlg))
        return;
    // With several texts, the dialog's string is never used, so only the single case checks it.
    if (single && dlg.Text().isEmpty())
        return; // an empty text is never stored
    m_view.PushUndoSnapshot();
    CVokUnit &live = m_doc.Unit();
    for (int id : ids) {
        const int i = live.FindText(id);
        if (i < 0)
            continue;
        CVokText &t = live.texts[i];
        // A single text is rebuilt from a fresh record. Its id, group, layers and position are
        // kept, and its other fields return to the defaults of a new CVokText.
        if (single) {
            const CVokText keep = t;
            t = TextTool::MakePlainText(dlg.Font(), dlg.Text(), dlg.Vertical(), dlg.Angle(),
                                        CDbPoint{keep.MTextpntX, keep.MTextpntY});
            t.MTextID = keep.MTextID;
            t.MTextGrpID = keep.MTextGrpID;
            t.MTextLayer1 = keep.MTextLayer1;
            t.MTextLayer2 = keep.MTextLayer2;
        } else {
            // With several texts, only the font changes. Each text keeps its own string and
            // escapement. Its face is made horizontal and then gets "@" back if the text was
            // vertical, so each text keeps its orientation.
            const bool wasVertical = TextFaces::IsVertical(t.MTextFontMenu.lfFaceName);
            const int esc = t.MTextFontMenu.lfEscapement;
            t.MTextFontMenu = dlg.Font();
            t.MTextFontMenu.lfFaceName = TextFaces::Horizontal(dlg.Font().lfFaceName);
            if (wasVertical)
                t.MTextFontMenu.lfFaceName.prepend(QLatin1Char('@'));
            t.MTextFontMenu.lfEscapement = esc;
        }
    }
    finishEdit();
}

void CTextCommands::ConvertToDecorated()
{
    const CVokSelection &sel = m_doc.Selection();
    // The command needs exactly one selected object, and it must be a text.
    if (sel.Count != 1 || sel.TextIds.size() != 1)
        return;
    const int id = sel.TextIds.front();
    const int i = m_doc.Unit().FindText(id);
    if (i < 0)
        return;
    // A text that is already decorated gets the correction dialog instead of conversion.
    if (m_doc.Unit().texts[i].MTextHuchiFlg != 0) {
        editDecorated(id);
        return;
    }
    CTextHuchiDg dlg(m_doc.DefaultFont(), Quotations(), &m_store, &m_prompter, CTextHuchiDg::Use::Create, m_parent);
    CVokText preset = m_doc.Unit().texts[i];
    dlg.Preset(preset);
    if (!RunDecoratedDialog(dlg))
        return;
    m_view.PushUndoSnapshot();
    const int j = m_doc.Unit().FindText(id);
    if (j < 0)
        return;
    // ApplyTo is called here with false, whereas editDecorated passes true.
    dlg.ApplyTo(m_doc.Unit().texts[j], false);
    finishEdit();
}
