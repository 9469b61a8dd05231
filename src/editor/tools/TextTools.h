#pragma once

#include "editor/ToolController.h"
#include "model/DbPoint.h"
#include "model/VokText.h"

#include <QString>

#include <functional>

class CEditorCommands;
class CPaletteSlots;
class CTesmorDoc;
class CTesmorView;
class CTextEditDlg;
class CTextHuchiDg;
class SettingsStore;
class UiPrompter;
class QWidget;

namespace TextTool {

// The plain text a click of the text tool places: the string, a copy of the
// font; a vertical text gets "@" before its face and escapement 2700; then
// the angle (whole degrees) times 10 is added, wrapping past 3599.
CVokText MakePlainText(const CFontMenu &font, const QString &text, bool vertical, int angle, const CDbPoint &at);

// Adds a finished text on the editing layer pair as one undo step and makes
// it the only selected object. Returns its number, or 0 (unit full).
int AddText(CTesmorView &view, CVokText text);

} // namespace TextTool

// The text tool (mode 11): a click places the palette's text; the text that
// a click would place is drawn at the cursor. The tool stays.
class TextPlaceTool : public ToolController
{
public:
    explicit TextPlaceTool(std::function<CTextEditDlg *()> palette) : m_palette(std::move(palette)) {}
    void Press(CTesmorView &view, const ToolInput &in) override;
    void PaintFeedback(CTesmorView &view, QPainter &p) override;

private:
    std::function<CTextEditDlg *()> m_palette;
};

// The decorated-text tool (mode 49): as the text tool, with the decorated
// palette's text and decoration.
class DecoratedTextPlaceTool : public ToolController
{
public:
    explicit DecoratedTextPlaceTool(std::function<CTextHuchiDg *()> palette) : m_palette(std::move(palette)) {}
    void Press(CTesmorView &view, const ToolInput &in) override;
    void PaintFeedback(CTesmorView &view, QPainter &p) override;

private:
    std::function<CTextHuchiDg *()> m_palette;
};

// Everything the main window needs for texts: the text and decorated-text
// palettes and tools, "選択文字の修正(&F)..." (32797) and "修飾文字に変換..."
// (32927). Dialog runners may be replaced by tests.
class CTextCommands
{
public:
    CTextCommands(CTesmorDoc &doc, CTesmorView &view, SettingsStore &store, UiPrompter &prompter,
                  CEditorCommands &commands, CPaletteSlots &palettes, QWidget *parent,
                  std::function<void()> refreshProperty);

    // The entries of a quotation list: heading, then the quotation file's lines.
    QStringList Quotations() const;

    // 32797: edits the selected texts in the text dialog (or a decorated
    // text in its correction dialog).
    void EditSelectedText();
    // 32927: the selected plain text becomes a decorated text.
    void ConvertToDecorated();

    // The quotation file (the document's unless replaced).
    std::function<QString()> QuotationPath;
    // Run the modal dialogs (exec unless replaced); true on OK.
    std::function<bool(CTextEditDlg &)> RunTextDialog;
    std::function<bool(CTextHuchiDg &)> RunDecoratedDialog;

private:
    bool editDecorated(int textId);
    void finishEdit();

    CTesmorDoc &m_doc;
    CTesmorView &m_view;
    SettingsStore &m_store;
    UiPrompter &m_prompter;
    CPaletteSlots &m_palettes;
    QWidget *m_parent;
    std::function<void()> m_refreshProperty;
};
