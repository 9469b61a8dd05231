/*
 * Text settings dialog, used either as a modal dialog or as a palette inside a panel. Every widget
 * edit goes through editedFont: the palette changes the given CFontMenu directly, while the modal
 * dialog changes m_font, which accept assigns to m_target. syncFromFont fills the widgets from the
 * font with m_syncing set, so those programmatic changes emit nothing; user edits call
 * fontChanged, which emits changed. Number fields are committed when editing finishes, by
 * CommitFields, before the font dialog opens and on accept.
 */
#include "editor/dialogs/TextEditDlg.h"

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString number(double v)
{
    return QString::number(v, 'g', 6);
}

} // namespace

CTextEditDlg::CTextEditDlg(CFontMenu &font, const QStringList &quotations, SettingsStore *store, Use use,
                           QWidget *parent)
    : QDialog(parent), m_target(font), m_font(font), m_use(use), m_store(store)
{
    setObjectName(QStringLiteral("CTextEditDlg"));
    setAutoFillBackground(true);
    setWindowTitle(tr("文字"));
    // The face list shows faces without "@": vertical writing is the check box.
    editedFont().lfFaceName = TextFaces::Horizontal(editedFont().lfFaceName);
    // As a palette it sits inside its panel, not in a window of its own.
    if (m_use == Use::Palette)
        setWindowFlags(Qt::Widget);
    // Falls back to 96 dots per inch while the dialog is on no screen.
    DpiY = [this] { return screen() ? int(screen()->logicalDotsPerInchY()) : 96; };

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("textField"));
    m_text->setTabChangesFocus(true);
    m_text->setMinimumHeight(64);
    auto *clear = new QPushButton(tr("クリア"), this);
    clear->setObjectName(QStringLiteral("clearButton"));
    connect(clear, &QPushButton::clicked, this, &CTextEditDlg::ClearText);

    m_quotes = new QComboBox(this);
    m_quotes->setObjectName(QStringLiteral("quotationList"));
    m_quotes->addItems(quotations);
    // activated fires only on the user's choice, so filling the list does not append a phrase.
    connect(m_quotes, &QComboBox::activated, this, &CTextEditDlg::takeQuotation);

    m_faces = new QComboBox(this);
    m_faces->setObjectName(QStringLiteral("fontList"));
    m_faces->addItems(TextFaces::HorizontalFaces());
    // The chosen face goes straight into the font; syncFromFont sets the index without firing
    // activated.
    connect(m_faces, &QComboBox::activated, this, [this](int) {
        editedFont().lfFaceName = m_faces->currentText();
        fontChanged();
    });
    auto *fontButton = new QPushButton(tr("フォントの設定..."), this);
    fontButton->setObjectName(QStringLiteral("fontButton"));
    connect(fontButton, &QPushButton::clicked, this, &CTextEditDlg::ChooseFont);

    m_vertical = new QCheckBox(tr("縦書き"), this);
    m_vertical->setObjectName(QStringLiteral("verticalCheck"));
    // Vertical writing is not stored in the font. The check box is read through Vertical, and
    // toggling it only announces the change.
    connect(m_vertical, &QCheckBox::toggled, this, [this] {
        if (!m_syncing)
            emit changed();
    });

    m_angleEdit = new QLineEdit(this);
    m_angleEdit->setObjectName(QStringLiteral("angleEdit"));
    m_angleEdit->setMaximumWidth(60);
    connect(m_angleEdit, &QLineEdit::editingFinished, this, &CTextEditDlg::takeAngle);
    m_height = new QLineEdit(this);
    m_height->setObjectName(QStringLiteral("heightEdit"));
    m_spacing = new QLineEdit(this);
    m_spacing->setObjectName(QStringLiteral("spacingEdit"));
    m_lineSpacing = new QLineEdit(this);
    m_lineSpacing->setObjectName(QStringLiteral("lineSpacingEdit"));
    for (QLineEdit *e : {m_height, m_spacing, m_lineSpacing}) {
        e->setMaximumWidth(60);
        connect(e, &QLineEdit::editingFinished, this, &CTextEditDlg::CommitFields);
    }

    const char *styleNames[4] = {QT_TR_NOOP("太字"), QT_TR_NOOP("斜体"), QT_TR_NOOP("下線"), QT_TR_NOOP("取り消し線")};
    for (int i = 0; i < 4; ++i) {
        auto *c = new QCheckBox(tr(styleNames[i]), this);
        c->setObjectName(QStringLiteral("style%1").arg(1543 + i));
        connect(c, &QCheckBox::toggled, this, [this, i](bool on) {
            if (m_syncing)
                return;
            // Weight is 700 for bold and 400 otherwise; syncFromFont counts any weight of 700 or
            // more as bold.
            if (i == 0)
                editedFont().lfWeight = on ? 700 : 400;
            else if (i == 1)
                editedFont().lfItalic = on ? 1 : 0;
            else if (i == 2)
                editedFont().lfUnderline = on ? 1 : 0;
            else
                editedFont().lfStrikeOut = on ? 1 : 0;
            fontChanged();
        });
        m_styles[size_t(i)] = c;
    }
    m_colour = new CColourSwatch(editedFont().m_Color, this);
    m_colour->setObjectName(QStringLiteral("textColour"));
    connect(m_colour, &CColourSwatch::colourChanged, this, [this](int32_t c) {
        editedFont().m_Color = c;
        fontChanged();
    });
    m_backOff = new QRadioButton(tr("無"), this);
    m_backOff->setObjectName(QStringLiteral("backOff"));
    m_backOn = new QRadioButton(tr("有"), this);
    m_backOn->setObjectName(QStringLiteral("backOn"));
    auto *backGroup = new QButtonGroup(this);
    backGroup->addButton(m_backOff, 0);
    backGroup->addButton(m_backOn, 1);
    // Button id 0 or 1 is stored as the back flag.
    connect(backGroup, &QButtonGroup::idClicked, this, [this](int id) {
        editedFont().m_bBack = id;
        fontChanged();
    });
    m_backColour = new CColourSwatch(editedFont().m_BackColor, this);
    m_backColour->setObjectName(QStringLiteral("backColour"));
    connect(m_backColour, &CColourSwatch::colourChanged, this, [this](int32_t c) {
        editedFont().m_BackColor = c;
        fontChanged();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("文字"), this));
    top->addStretch();
    top->addWidget(clear);
    layout->addLayout(top);
    layout->addWidget(m_text);
    layout->addWidget(m_quotes);
    layout->addWidget(m_faces);
    layout->addWidget(fontButton);
    auto *grid = new QGridLayout;
    grid->addWidget(m_vertical, 0, 0);
    auto *angleRow = new QHBoxLayout;
    angleRow->addWidget(new QLabel(tr("角度"), this));
    angleRow->addWidget(m_angleEdit);
    angleRow->addWidget(new QLabel(tr("度"), this));
    grid->addLayout(angleRow, 0, 1);
    grid->addWidget(new QLabel(tr("文字高さ(印刷mm)"), this), 1, 0);
    grid->addWidget(m_height, 1, 1);
    grid->addWidget(new QLabel(tr("文字間隔(印刷mm)"), this), 2, 0);
    grid->addWidget(m_spacing, 2, 1);
    grid->addWidget(new QLabel(tr("行間隔(印刷mm)"), this), 3, 0);
    grid->addWidget(m_lineSpacing, 3, 1);
    for (int i = 0; i < 4; ++i)
        grid->addWidget(m_styles[size_t(i)], 4 + i / 2, i % 2);
    auto *colourRow = new QHBoxLayout;
    colourRow->addWidget(new QLabel(tr("文字の色"), this));
    colourRow->addWidget(m_colour);
    grid->addLayout(colourRow, 6, 0, 1, 2);
    layout->addLayout(grid);
    auto *back = new QGroupBox(tr("文字バックの色"), this);
    auto *backRow = new QHBoxLayout(back);
    backRow->addWidget(m_backOff);
    backRow->addWidget(m_backOn);
    backRow->addWidget(m_backColour);
    layout->addWidget(back);
    // Only the modal dialog gets OK and Cancel; the palette applies each edit as it happens.
    if (m_use == Use::Modal) {
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    } else {
        layout->addStretch();
    }

    // The angle comes from the stored text angle when a store is given.
    if (m_store)
        SetAngle(m_store->Read(SettingsKeys::PlotMenu::mozi_kakudo));
    else
        SetAngle(0);
    // Runs last, when every widget exists, so the first fill emits no change.
    syncFromFont();
}

QString CTextEditDlg::Text() const
{
    return ToRecordText(m_text->toPlainText());
}

void CTextEditDlg::SetText(const QString &recordText)
{
    m_text->setPlainText(ToFieldText(recordText));
}

bool CTextEditDlg::Vertical() const
{
    return m_vertical->isChecked();
}

void CTextEditDlg::SetVertical(bool on)
{
    m_vertical->setChecked(on);
}

void CTextEditDlg::SetAngle(int degrees)
{
    // Out-of-range angles become 0, so 400 or -1 shows as 0.
    m_angle = degrees >= 0 && degrees <= 359 ? degrees : 0;
    m_angleEdit->setText(QString::number(m_angle));
}

void CTextEditDlg::ClearText()
{
    m_text->clear();
    m_text->setFocus();
}

void CTextEditDlg::CommitFields()
{
    // The angle is committed too, so finishing an edit in any number field also takes the angle.
    takeAngle();
    // Height accepts 0.5 to 100; a value out of range, or no number at all, gives 1.0, so 200
    // becomes 1.
    takeNumber(m_height, editedFont().m_size, 0.5, 100, 1.0);
    // Spacing and line spacing fall back to their own current value, so an out-of-range or
    // unreadable entry keeps the old value and the field shows it again.
    takeNumber(m_spacing, editedFont().m_kankaku, -1e6, 1e6, editedFont().m_kankaku);
    takeNumber(m_lineSpacing, editedFont().m_gyoukan, -1e6, 1e6, editedFont().m_gyoukan);
}

void CTextEditDlg::takeAngle()
{
    const std::optional<double> v = ParseNumber(m_angleEdit->text());
    const int old = m_angle;
    // Whole degrees; anything outside 0 to 359 (or no number) becomes 0.
    SetAngle(v && *v >= 0 && *v < 360 ? int(*v) : 0);
    // Only the palette stores the angle as it changes.
    if (m_store && m_use == Use::Palette)
        m_store->Write(SettingsKeys::PlotMenu::mozi_kakudo, m_angle);
    if (m_angle != old)
        emit changed();
}

void CTextEditDlg::takeNumber(QLineEdit *edit, double &member, double low, double high, double fallback)
{
    // Fields show six significant digits, so without this check 1.23456789 would be replaced by
    // its rounded text 1.23457 just by leaving the field.
    if (edit->text() == number(member))
        return; // untouched: keep the exact value the field rounds
    const std::optional<double> v = ParseNumber(edit->text());
    const double old = member;
    // An unreadable height falls back to 1.0; the other fields keep their value.
    if (!v)
        member = edit == m_height ? fallback : member;
    else
        member = *v < low || *v > high ? fallback : *v;
    edit->setText(number(member));
    // Equal values emit no change: retyping 1.0 gets past the text check because the field
    // normally shows 1, but it parses to the old value.
    if (member != old)
        fontChanged();
}

void CTextEditDlg::takeQuotation(int index)
{
    // Index 0 is treated as the heading and adds nothing.
    if (index <= 0)
        return;
    // The line goes to the end of the text; the list shows its heading again.
    const QString line = m_quotes->itemText(index);
    QString text = m_text->toPlainText();
    // The phrase is appended with no separator, then the cursor is moved to the end.
    text += line;
    m_text->setPlainText(text);
    m_quotes->setCurrentIndex(0);
    m_text->setFocus();
    QTextCursor end = m_text->textCursor();
    end.movePosition(QTextCursor::End);
    m_text->setTextCursor(end);
}

void CTextEditDlg::ChooseFont()
{
    // Typed but uncommitted numbers go into the font first, so the font dialog starts from them.
    CommitFields();
    const int dpi = DpiY ? DpiY() : 96;
    // The font dialog's values are prepared from the font for this resolution, and both the before
    // and after values go to FontDialogRules::Apply.
    const FontDialogValues before = FontDialogRules::Preset(editedFont(), dpi);
    const std::optional<FontDialogValues> after = RunFont(before, this);
    // Cancelling the font dialog changes nothing.
    if (!after)
        return;
    FontDialogRules::Apply(editedFont(), before, *after, dpi);
    // The widgets are refreshed silently, and then one changed signal follows.
    syncFromFont();
    fontChanged();
}

void CTextEditDlg::fontChanged()
{
    // Suppresses changes caused by syncFromFont setting widgets.
    if (m_syncing)
        return;
    emit changed();
}

CFontMenu &CTextEditDlg::editedFont()
{
    // The palette edits the current font settings in place, so that it never
    // holds a stale copy; the modal dialog edits its copy until OK.
    return m_use == Use::Palette ? m_target : m_font;
}

void CTextEditDlg::syncFromFont()
{
    // Stays set for the whole fill, so the toggled handlers skip their writes back into the font.
    m_syncing = true;
    int i = m_faces->findText(editedFont().lfFaceName);
    // A face missing from the list is added at the top so the combo box can show it.
    if (i < 0) {
        m_faces->insertItem(0, editedFont().lfFaceName);
        i = 0;
    }
    m_faces->setCurrentIndex(i);
    m_height->setText(number(editedFont().m_size));
    m_spacing->setText(number(editedFont().m_kankaku));
    m_lineSpacing->setText(number(editedFont().m_gyoukan));
    m_styles[0]->setChecked(editedFont().lfWeight >= 700);
    m_styles[1]->setChecked(editedFont().lfItalic != 0);
    m_styles[2]->setChecked(editedFont().lfUnderline != 0);
    m_styles[3]->setChecked(editedFont().lfStrikeOut != 0);
    m_colour->SetColour(editedFont().m_Color);
    m_backColour->SetColour(editedFont().m_BackColor);
    (editedFont().m_bBack ? m_backOn : m_backOff)->setChecked(true);
    m_syncing = false;
}

void CTextEditDlg::accept()
{
    // Numbers still being typed are committed before the dialog closes.
    CommitFields();
    if (m_use == Use::Modal)
        m_target = m_font;
    QDialog::accept();
}

void CTextEditDlg::showEvent(QShowEvent *event)
{
    // The base handling runs first, so the dialog is shown before focus is moved.
    QDialog::showEvent(event);
    // The text field takes the keys at once (after the window is active).
    QTimer::singleShot(0, m_text, [t = m_text] { t->setFocus(); });
    m_text->setFocus();
}
