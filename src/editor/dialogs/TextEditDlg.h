#pragma once

#include "editor/dialogs/TextPaletteParts.h"
#include "model/FontMenu.h"

#include <QDialog>
#include <QStringList>

#include <array>

class CColourSwatch;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class SettingsStore;

// The text palette ("文字"): the text to place, the quotation list, the font
// with its dialog, vertical writing, the angle, the character height and
// spacings in printed millimetres, the styles and the colours.
//
// As the text tool's palette it edits the document's current font settings
// directly; as the modal dialog of "選択文字の修正" it edits a copy, taken
// on OK. Its own members are the text, the vertical flag and the angle.
class CTextEditDlg : public QDialog
{
    Q_OBJECT
public:
    enum class Use { Palette, Modal };

    // font: the settings edited (kept by the caller); quotations: the
    // entries of the quotation list, heading first.
    CTextEditDlg(CFontMenu &font, const QStringList &quotations, SettingsStore *store, Use use,
                 QWidget *parent = nullptr);

    // The text as a record stores it (CR LF between lines).
    QString Text() const;
    void SetText(const QString &recordText);
    bool Vertical() const;
    void SetVertical(bool on);
    int Angle() const { return m_angle; }
    void SetAngle(int degrees);
    const CFontMenu &Font() const { return m_use == Use::Palette ? m_target : m_font; }

    // Empties the text field and gives it the keyboard focus.
    void ClearText();
    // Takes what is typed in the number fields (as leaving them does).
    void CommitFields();

    // Replaced by tests: the font dialog and the screen's vertical dots per inch.
    FontDialogRunner RunFont = RunFontDialog;
    std::function<int()> DpiY;

    QPlainTextEdit *TextField() const { return m_text; }
    QComboBox *QuotationList() const { return m_quotes; }
    QComboBox *FontList() const { return m_faces; }
    QCheckBox *VerticalCheck() const { return m_vertical; }
    QLineEdit *AngleEdit() const { return m_angleEdit; }
    QLineEdit *HeightEdit() const { return m_height; }
    QLineEdit *SpacingEdit() const { return m_spacing; }
    QLineEdit *LineSpacingEdit() const { return m_lineSpacing; }
    // Bold, italic, underline, strike-out.
    QCheckBox *StyleCheck(int i) const { return m_styles[size_t(i)]; }
    CColourSwatch *TextColour() const { return m_colour; }
    QRadioButton *BackOn() const { return m_backOn; }
    QRadioButton *BackOff() const { return m_backOff; }
    CColourSwatch *BackColour() const { return m_backColour; }

    void accept() override;
    // Opens the font dialog on the palette's font.
    void ChooseFont();

signals:
    // The font settings, vertical flag or angle changed (the preview follows).
    void changed();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void syncFromFont();
    void takeQuotation(int index);
    void takeAngle();
    void takeNumber(QLineEdit *edit, double &member, double low, double high, double fallback);
    void fontChanged();
    CFontMenu &editedFont();

    CFontMenu &m_target;
    CFontMenu m_font;
    Use m_use;
    SettingsStore *m_store;
    int m_angle = 0;
    bool m_syncing = false;
    QPlainTextEdit *m_text = nullptr;
    QComboBox *m_quotes = nullptr;
    QComboBox *m_faces = nullptr;
    QCheckBox *m_vertical = nullptr;
    QLineEdit *m_angleEdit = nullptr;
    QLineEdit *m_height = nullptr;
    QLineEdit *m_spacing = nullptr;
    QLineEdit *m_lineSpacing = nullptr;
    std::array<QCheckBox *, 4> m_styles{};
    CColourSwatch *m_colour = nullptr;
    QRadioButton *m_backOff = nullptr;
    QRadioButton *m_backOn = nullptr;
    CColourSwatch *m_backColour = nullptr;
};
