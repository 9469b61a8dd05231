#pragma once

#include "editor/dialogs/TextPaletteParts.h"
#include "model/DbPoint.h"
#include "model/FontMenu.h"
#include "model/VokText.h"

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
class UiPrompter;

// The decorated-text palette ("修飾文字作成"), also the modal dialog that
// corrects a decorated text ("修飾文字の修正") or converts a plain one: the
// text, the quotation list, the font dialog, the character height, vertical
// writing, the letter and frame colours, the opacity, the frame thickness,
// outline only, the warp shape and its tilt, and a preview drawn as the
// drawing draws decorated texts.
//
// It keeps its own copy of the font settings: the letter colour is the
// font's colour, the frame colour its background-colour slot.
class CTextHuchiDg : public QDialog
{
    Q_OBJECT
public:
    enum class Use { Palette, Create, Correct };

    // font: the settings the copy starts from; the palette then takes the
    // stored height, colours and thickness.
    CTextHuchiDg(const CFontMenu &font, const QStringList &quotations, SettingsStore *store, UiPrompter *prompter,
                 Use use, QWidget *parent = nullptr);

    // Presets the dialog from a text: string, font, and the decoration when
    // the text is decorated (else outline 1, shape 0, tilt 5, opacity 100).
    void Preset(const CVokText &text);
    // The decorated text the palette describes, at a point of the drawing.
    CVokText MakeText(const CDbPoint &at) const;
    // Gives text the dialog's font (its vertical state by the "@" prefix and
    // escapement) and decoration; the string too when withString.
    void ApplyTo(CVokText &text, bool withString) const;

    QString Text() const;
    void ClearText();
    // Takes what is typed in the number fields; false when a value was refused.
    bool CommitFields();

    const CFontMenu &Font() const { return m_font; }
    double Thickness() const { return m_thickness; }
    int Shape() const { return m_shape; }
    int Tilt() const { return m_tilt; }
    int Opacity() const { return m_opacity; }
    bool OutlineOnly() const;

    FontDialogRunner RunFont = RunFontDialog;
    std::function<int()> DpiY;

    QPlainTextEdit *TextField() const { return m_text; }
    QComboBox *QuotationList() const { return m_quotes; }
    QLineEdit *HeightEdit() const { return m_height; }
    QCheckBox *VerticalCheck() const { return m_vertical; }
    CColourSwatch *TextColour() const { return m_colour; }
    CColourSwatch *FrameColour() const { return m_frameColour; }
    QLineEdit *OpacityEdit() const { return m_opacityEdit; }
    QLineEdit *ThicknessEdit() const { return m_thicknessEdit; }
    QCheckBox *OutlineOnlyCheck() const { return m_outlineOnly; }
    QRadioButton *ShapeRadio(int i) const { return m_shapes[size_t(i)]; }
    QLineEdit *TiltEdit() const { return m_tiltEdit; }
    QWidget *PreviewBox() const { return m_preview; }

    void ChooseFont();
    void accept() override;

signals:
    void changed();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void syncFields();
    void fontChanged();
    void takeQuotation(int index);

    CFontMenu m_font;
    SettingsStore *m_store;
    UiPrompter *m_prompter;
    Use m_use;
    double m_thickness = 1.0;
    int m_shape = 0;
    int m_tilt = 5;
    int m_opacity = 100;
    bool m_syncing = false;
    QPlainTextEdit *m_text = nullptr;
    QComboBox *m_quotes = nullptr;
    QLineEdit *m_height = nullptr;
    QCheckBox *m_vertical = nullptr;
    CColourSwatch *m_colour = nullptr;
    CColourSwatch *m_frameColour = nullptr;
    QLineEdit *m_opacityEdit = nullptr;
    QLineEdit *m_thicknessEdit = nullptr;
    QCheckBox *m_outlineOnly = nullptr;
    std::array<QRadioButton *, 7> m_shapes{};
    QLineEdit *m_tiltEdit = nullptr;
    QWidget *m_preview = nullptr;
};
