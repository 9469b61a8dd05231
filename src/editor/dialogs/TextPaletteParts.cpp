/*
 * Holds the pieces the text palettes share: a colour swatch button, face-name helpers for the "@"
 * prefix that marks a vertical face, and the font dialog. A font change runs through
 * FontDialogRules::Preset (font to dialog values, millimetres to pixels), then RunFontDialog
 * showing CFontSetDlg, then FontDialogRules::Apply back into the font. The remaining helpers
 * convert line endings between edit fields and records and parse numbers typed into fields.
 */
#include "editor/dialogs/TextPaletteParts.h"

#include "render/ColourModes.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

CColourSwatch::CColourSwatch(int32_t colour, QWidget *parent) : QToolButton(parent), m_colour(colour)
{
    setText(QStringLiteral("▼"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(22, 14));
    SetColour(colour);
    // Clicking opens the colour choice, and colourChanged is emitted only when a colour is chosen.
    connect(this, &QToolButton::clicked, this, [this] { Choose(); });
}

// Redraws the icon as a filled rectangle with a black border. It emits nothing, so setting the
// colour from code never triggers colourChanged.
void CColourSwatch::SetColour(int32_t colour)
{
    m_colour = colour;
    QPixmap swatch(iconSize());
    swatch.fill(FromColorRef(colour));
    QPainter p(&swatch);
    p.setPen(Qt::black);
    p.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    p.end();
    setIcon(QIcon(swatch));
}

bool CColourSwatch::Choose()
{
    std::optional<QColor> chosen;
    // PickColour, when set, replaces the platform colour dialog. An invalid colour from that
    // dialog means Cancel and changes nothing.
    if (PickColour) {
        chosen = PickColour(FromColorRef(m_colour));
    } else {
        const QColor c = QColorDialog::getColor(FromColorRef(m_colour), this, tr("色の設定"));
        if (c.isValid())
            chosen = c;
    }
    if (!chosen)
        return false;
    SetColour(ToColorRef(*chosen));
    emit colourChanged(m_colour);
    return true;
}

namespace TextFaces {

QStringList HorizontalFaces()
{
    QStringList faces;
    // "@" faces are left out of the list; vertical writing is chosen with the checkbox instead.
    for (const QString &f : QFontDatabase::families())
        if (!IsVertical(f))
            faces << f;
    return faces;
}

bool IsVertical(const QString &face)
{
    return face.startsWith(QLatin1Char('@'));
}

QString Horizontal(const QString &face)
{
    return IsVertical(face) ? face.mid(1) : face;
}

void SetVertical(CFontMenu &font, bool vertical)
{
    // Stripping the prefix first keeps repeated calls from stacking "@@". A vertical face gets an
    // escapement of 2700, a horizontal one 0.
    const QString face = Horizontal(font.lfFaceName);
    font.lfFaceName = vertical ? QStringLiteral("@") + face : face;
    font.lfEscapement = vertical ? 2700 : 0;
}

} // namespace TextFaces

namespace FontDialogRules {

FontDialogValues Preset(const CFontMenu &font, int dpiY)
{
    FontDialogValues v;
    v.face = TextFaces::Horizontal(font.lfFaceName);
    // Converts millimetres to pixels at 25.4 mm per inch: 10 mm at 96 dpi is 37.8, rounded to 38
    // px.
    v.heightPx = int(std::lround(font.m_size * dpiY / 25.4));
    v.bold = font.lfWeight >= 700;
    v.italic = font.lfItalic != 0;
    v.underline = font.lfUnderline != 0;
    v.strikeOut = font.lfStrikeOut != 0;
    v.colour = font.m_Color;
    return v;
}

void Apply(CFontMenu &font, const FontDialogValues &before, const FontDialogValues &after, int dpiY)
{
    // The vertical state comes from the current font, not from the chosen face, and an empty face
    // keeps the old name.
    const bool vertical = TextFaces::IsVertical(font.lfFaceName);
    const QString face = TextFaces::Horizontal(after.face);
    if (!face.isEmpty())
        font.lfFaceName = vertical ? QStringLiteral("@") + face : face;
    // Weights are reduced to 700 or 400, so any other weight is lost.
    font.lfWeight = after.bold ? 700 : 400;
    font.lfItalic = after.italic ? 1 : 0;
    font.lfUnderline = after.underline ? 1 : 0;
    font.lfStrikeOut = after.strikeOut ? 1 : 0;
    font.m_Color = after.colour;
    // The size changes only if the pixel height was edited. Otherwise 10 mm would come back as
    // 38*25.4/96 = 10.054 mm. A dpiY of 0 leaves the size as it was.
    if (after.heightPx != before.heightPx && dpiY > 0)
        font.m_size = after.heightPx * 25.4 / dpiY;
}

} // namespace FontDialogRules

CFontSetDlg::CFontSetDlg(const FontDialogValues &values, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CFontSetDlg"));
    setWindowTitle(tr("フォント"));
    m_faces = new QListWidget(this);
    m_faces->addItems(TextFaces::HorizontalFaces());
    const QString face = TextFaces::Horizontal(values.face);
    const QList<QListWidgetItem *> found = m_faces->findItems(face, Qt::MatchExactly);
    if (!found.isEmpty()) {
        m_faces->setCurrentItem(found.front());
    } else if (!face.isEmpty()) {
        // A face that is not installed stays the choice until another is picked.
        m_faces->insertItem(0, face);
        m_faces->setCurrentRow(0);
    }
    m_size = new QComboBox(this);
    m_size->setEditable(true);
    for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72, 96, 120, 148})
        m_size->addItem(QString::number(s));
    // The validator still accepts incomplete input while typing, so accept checks the range again.
    m_size->setValidator(new QIntValidator(FontDialogRules::kMinSize, FontDialogRules::kMaxSize, m_size));
    m_size->setEditText(QString::number(values.heightPx));
    m_bold = new QCheckBox(tr("太字"), this);
    m_bold->setChecked(values.bold);
    m_italic = new QCheckBox(tr("斜体"), this);
    m_italic->setChecked(values.italic);
    m_underline = new QCheckBox(tr("下線"), this);
    m_underline->setChecked(values.underline);
    m_strike = new QCheckBox(tr("取り消し線"), this);
    m_strike->setChecked(values.strikeOut);
    m_colour = new CColourSwatch(values.colour, this);
    m_colour->setObjectName(QStringLiteral("fontColour"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("フォント名:"), this), 0, 0);
    grid->addWidget(m_faces, 1, 0, 6, 1);
    grid->addWidget(new QLabel(tr("サイズ:"), this), 0, 1);
    grid->addWidget(m_size, 1, 1);
    grid->addWidget(m_bold, 2, 1);
    grid->addWidget(m_italic, 3, 1);
    grid->addWidget(m_underline, 4, 1);
    grid->addWidget(m_strike, 5, 1);
    auto *colourRow = new QHBoxLayout;
    colourRow->addWidget(new QLabel(tr("色:"), this));
    colourRow->addWidget(m_colour);
    grid->addLayout(colourRow, 6, 1);
    grid->addWidget(buttons, 7, 0, 1, 2);
}

FontDialogValues CFontSetDlg::Values() const
{
    FontDialogValues v;
    // With no current item the face stays empty, and Apply then keeps the font's face.
    if (QListWidgetItem *item = m_faces->currentItem())
        v.face = item->text();
    v.heightPx = m_size->currentText().toInt();
    v.bold = m_bold->isChecked();
    v.italic = m_italic->isChecked();
    v.underline = m_underline->isChecked();
    v.strikeOut = m_strike->isChecked();
    v.colour = m_colour->Colour();
    return v;
}

void CFontSetDlg::accept()
{
    bool ok = false;
    const int size = m_size->currentText().toInt(&ok);
    if (!ok || size < FontDialogRules::kMinSize || size > FontDialogRules::kMaxSize) {
        // The size list allows 1 to 148 only; the dialog stays open.
        m_size->setFocus();
        m_size->lineEdit()->selectAll();
        return;
    }
    QDialog::accept();
}

std::optional<FontDialogValues> RunFontDialog(const FontDialogValues &preset, QWidget *parent)
{
    CFontSetDlg dlg(preset, parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.Values();
}

// Carriage returns are removed before expanding, so "a\r\nb" becomes "a\nb" and then "a\r\nb",
// never CR CR LF.
QString ToRecordText(const QString &fieldText)
{
    QString s = fieldText;
    s.remove(QLatin1Char('\r'));
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

QString ToFieldText(const QString &recordText)
{
    QString s = recordText;
    s.remove(QLatin1Char('\r'));
    return s;
}

// Leading and trailing spaces are ignored, and infinities and NaN are refused. E.g. " 2.5 " gives
// 2.5, and "abc" gives nothing.
std::optional<double> ParseNumber(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}
