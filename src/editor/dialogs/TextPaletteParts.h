#pragma once

#include "model/FontMenu.h"

#include <QColor>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QToolButton>

#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QListWidget;

// Pieces shared by the text, decorated-text and name-box palettes.

// A colour swatch with its "▼" button: shows a COLORREF colour and opens the
// colour dialog (PickColour when set, for tests) on a click.
class CColourSwatch : public QToolButton
{
    Q_OBJECT
public:
    explicit CColourSwatch(int32_t colour, QWidget *parent = nullptr);

    int32_t Colour() const { return m_colour; }
    void SetColour(int32_t colour);
    // Opens the colour dialog; true when a colour was chosen.
    bool Choose();

    std::function<std::optional<QColor>(const QColor &initial)> PickColour;

signals:
    void colourChanged(int32_t colour);

private:
    int32_t m_colour;
};

namespace TextFaces {

// The installed font faces a palette offers: no vertical ("@") faces.
QStringList HorizontalFaces();
// A face without its vertical "@" prefix.
QString Horizontal(const QString &face);
bool IsVertical(const QString &face);
// Puts the vertical form on (prefix "@", escapement 2700) or takes it off
// (escapement 0), keeping the rest of the font.
void SetVertical(CFontMenu &font, bool vertical);

} // namespace TextFaces

// What the font dialog shows and returns: the horizontal face, the height
// in screen pixels, the styles, the effects and the colour.
struct FontDialogValues
{
    QString face;
    int heightPx = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int32_t colour = 0;

    bool operator==(const FontDialogValues &) const = default;
};

namespace FontDialogRules {

inline constexpr int kMinSize = 1;
inline constexpr int kMaxSize = 148;

// The dialog's preset from a font: the character height converted to pixels
// of a screen with dpiY vertical dots per inch (rounded), the face shown
// without "@".
FontDialogValues Preset(const CFontMenu &font, int dpiY);
// Takes the dialog's answer into font: face (a vertical text keeps its "@"),
// weight, style, effects and colour; the character height only when the
// height was changed in the dialog.
void Apply(CFontMenu &font, const FontDialogValues &before, const FontDialogValues &after, int dpiY);

} // namespace FontDialogRules

// The font dialog of the text palettes ("フォントの設定..."): faces without
// vertical ones, sizes 1 to 148, bold and italic, underline and strike-out,
// and the colour.
class CFontSetDlg : public QDialog
{
    Q_OBJECT
public:
    CFontSetDlg(const FontDialogValues &values, QWidget *parent = nullptr);

    FontDialogValues Values() const;
    QListWidget *FaceList() const { return m_faces; }
    QComboBox *SizeBox() const { return m_size; }

    void accept() override;

private:
    QListWidget *m_faces = nullptr;
    QComboBox *m_size = nullptr;
    QCheckBox *m_bold = nullptr;
    QCheckBox *m_italic = nullptr;
    QCheckBox *m_underline = nullptr;
    QCheckBox *m_strike = nullptr;
    CColourSwatch *m_colour = nullptr;
};

// Runs the font dialog on font (exec unless a test replaces it): returns the
// answer, or nothing when it was cancelled.
using FontDialogRunner = std::function<std::optional<FontDialogValues>(const FontDialogValues &preset, QWidget *parent)>;
std::optional<FontDialogValues> RunFontDialog(const FontDialogValues &preset, QWidget *parent);

// Text field contents as a text record stores them (line breaks CR LF) and back.
QString ToRecordText(const QString &fieldText);
QString ToFieldText(const QString &recordText);

// Parses a number typed in a palette; nothing when it is not a number.
std::optional<double> ParseNumber(const QString &text);
