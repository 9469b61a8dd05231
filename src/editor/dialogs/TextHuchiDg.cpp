/*
 * Presents a decorated text for the palette or for the modal create and correct dialogs, editing
 * its own copies of the font and of the decoration values (thickness, shape, tilt, opacity).
 * syncFields copies those members into the widgets, with m_syncing muting the widget handlers
 * while it runs. CommitFields reads the number fields back with range checks and then calls
 * syncFields. Every accepted change ends in fontChanged, which repaints the preview and emits
 * changed. Preset loads a CVokText into the members, ApplyTo and MakeText write them back out, and
 * the preview paints only through the dialog's public getters.
 */
#include "editor/dialogs/TextHuchiDg.h"

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "render/DecoratedText.h"
#include "render/DrawContext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString number(double v)
{
    // Six significant digits, e.g. 10.0 gives "10" and 3.5277777 gives "3.52778". CommitFields
    // compares field text against this same form to tell an untouched field from an edited one.
    return QString::number(v, 'g', 6);
}

// The preview: the palette's text (or "文字" when empty) drawn by the
// decorated-text renderer, fitted into the box.
class DecoratedPreview : public QWidget
{
public:
    explicit DecoratedPreview(CTextHuchiDg &dlg) : QWidget(&dlg), m_dlg(dlg)
    {
        setObjectName(QStringLiteral("decoratedPreview"));
        setMinimumSize(160, 70);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(236, 236, 236));
        QString text = m_dlg.Text();
        if (text.isEmpty())
            text = QObject::tr("文字");
        CFontMenu font = m_dlg.Font();
        DecoratedStyle style;
        style.outlineMm = m_dlg.Thickness();
        style.warpShape = m_dlg.Shape();
        style.warpStrength = m_dlg.Tilt();
        // Uses the same 2 (outline only) and 1 (filled) codes that ApplyTo stores in
        // MTextHuchiFlg.
        style.fillFlag = m_dlg.OutlineOnly() ? 2 : 1;
        style.fillColour = font.m_Color;
        style.outlineColour = font.m_BackColor;
        style.opacity = m_dlg.Opacity();
        // Letters of about 60 % of the box's height.
        DrawContext ctx;
        // Scale so the font height fills 60 % of the box: a 70 px box and a 10 mm font give
        // 70*0.6/10 = 4.2 px/mm, so letters are 42 px high. Both max calls keep a tiny size from
        // dividing by near zero and keep the scale at least 0.5.
        ctx.pixelsPerMm = std::max(0.5, height() * 0.6 / std::max(0.5, font.m_size));
        DrawDecoratedText(p, ctx, font, text, QPoint(8, 6), style);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    CTextHuchiDg &m_dlg;
};

} // namespace

CTextHuchiDg::CTextHuchiDg(const CFontMenu &font, const QStringList &quotations, SettingsStore *store,
                           UiPrompter *prompter, Use use, QWidget *parent)
    : QDialog(parent), m_font(font), m_store(store), m_prompter(prompter), m_use(use)
{
    using namespace SettingsKeys::PlotMenu;
    setObjectName(QStringLiteral("CTextHuchiDg"));
    setAutoFillBackground(true);
    setWindowTitle(use == Use::Correct ? tr("修飾文字の修正") : tr("修飾文字作成"));
    // As a palette it sits inside its panel, not in a window of its own.
    if (m_use == Use::Palette)
        setWindowFlags(Qt::Widget);
    // Defaults to the widget's screen's logical DPI, or 96 when the widget has no screen yet.
    DpiY = [this] { return screen() ? int(screen()->logicalDotsPerInchY()) : 96; };
    // Stored values are read whenever a store is given, in every use. An unparsable or
    // out-of-range height falls back to 10 mm, and a thickness outside 0.1..21 falls back to 1.
    if (m_store) {
        m_font.m_size = ParseNumber(m_store->Read(text_huchisize)).value_or(10.0);
        if (m_font.m_size < 0.5 || m_font.m_size > 100)
            m_font.m_size = 10.0;
        m_font.m_Color = int32_t(m_store->Read(text_huchicol1).toLongLong());
        m_font.m_BackColor = int32_t(m_store->Read(text_huchicol2).toLongLong());
        m_thickness = ParseNumber(m_store->Read(text_huchiatsumi)).value_or(1.0);
        if (m_thickness < 0.1 || m_thickness > 21)
            m_thickness = 1.0;
    }

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("textField"));
    m_text->setTabChangesFocus(true);
    m_text->setMinimumHeight(56);
    // Unlike the other handlers this one does not pass through fontChanged, so it also fires while
    // m_syncing is set and when Preset replaces the text.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        m_preview->update();
        emit changed();
    });
    m_quotes = new QComboBox(this);
    m_quotes->setObjectName(QStringLiteral("quotationList"));
    m_quotes->addItems(quotations);
    connect(m_quotes, &QComboBox::activated, this, &CTextHuchiDg::takeQuotation);
    auto *fontButton = new QPushButton(tr("フォントの設定..."), this);
    fontButton->setObjectName(QStringLiteral("fontButton"));
    connect(fontButton, &QPushButton::clicked, this, &CTextHuchiDg::ChooseFont);
    m_height = new QLineEdit(this);
    m_height->setObjectName(QStringLiteral("heightEdit"));
    m_vertical = new QCheckBox(tr("縦書き"), this);
    m_vertical->setObjectName(QStringLiteral("verticalCheck"));
    // The guard stops syncFields, which sets this box from the face name, from writing the face
    // name back. SetVertical adds or removes the "@" prefix and the escapement.
    connect(m_vertical, &QCheckBox::toggled, this, [this](bool on) {
        if (m_syncing)
            return;
        TextFaces::SetVertical(m_font, on);
        fontChanged();
    });
    m_colour = new CColourSwatch(m_font.m_Color, this);
    m_colour->setObjectName(QStringLiteral("textColour"));
    // Colours go to the settings only in palette use, so choices made in the modal dialogs leave
    // the stored defaults alone.
    connect(m_colour, &CColourSwatch::colourChanged, this, [this](int32_t c) {
        m_font.m_Color = c;
        if (m_store && m_use == Use::Palette)
            m_store->Write(SettingsKeys::PlotMenu::text_huchicol1, QString::number(c));
        fontChanged();
    });
    m_frameColour = new CColourSwatch(m_font.m_BackColor, this);
    m_frameColour->setObjectName(QStringLiteral("frameColour"));
    connect(m_frameColour, &CColourSwatch::colourChanged, this, [this](int32_t c) {
        m_font.m_BackColor = c;
        if (m_store && m_use == Use::Palette)
            m_store->Write(SettingsKeys::PlotMenu::text_huchicol2, QString::number(c));
        fontChanged();
    });
    m_opacityEdit = new QLineEdit(this);
    m_opacityEdit->setObjectName(QStringLiteral("opacityEdit"));
    m_thicknessEdit = new QLineEdit(this);
    m_thicknessEdit->setObjectName(QStringLiteral("thicknessEdit"));
    m_tiltEdit = new QLineEdit(this);
    m_tiltEdit->setObjectName(QStringLiteral("tiltEdit"));
    // Finishing an edit in any one of these four fields commits all four together.
    for (QLineEdit *e : {m_height, m_opacityEdit, m_thicknessEdit, m_tiltEdit}) {
        e->setMaximumWidth(60);
        connect(e, &QLineEdit::editingFinished, this, [this] { CommitFields(); });
    }
    m_outlineOnly = new QCheckBox(tr("文字枠のみ描画"), this);
    m_outlineOnly->setObjectName(QStringLiteral("outlineOnly"));
    connect(m_outlineOnly, &QCheckBox::toggled, this, [this] { fontChanged(); });
    auto *shapeBox = new QGroupBox(tr("形状"), this);
    auto *shapeGrid = new QGridLayout(shapeBox);
    auto *shapeGroup = new QButtonGroup(this);
    const char *shapeNames[7] = {QT_TR_NOOP("なし"),   QT_TR_NOOP("アーチ上"), QT_TR_NOOP("アーチ下"),
                                 QT_TR_NOOP("手前広"), QT_TR_NOOP("奥広"),     QT_TR_NOOP("右上がり"),
                                 QT_TR_NOOP("右下がり")};
    for (int i = 0; i < 7; ++i) {
        auto *r = new QRadioButton(tr(shapeNames[i]), shapeBox);
        // The group id is the loop index 0..6, and idClicked stores that id as m_shape, so button
        // order must match the shape numbers.
        r->setObjectName(QStringLiteral("shape%1").arg(1928 + i));
        shapeGroup->addButton(r, i);
        // Four buttons per row: indices 0..3 fill row 0 and 4..6 fill row 1.
        shapeGrid->addWidget(r, i / 4, i % 4);
        m_shapes[size_t(i)] = r;
    }
    connect(shapeGroup, &QButtonGroup::idClicked, this, [this](int id) {
        m_shape = id;
        fontChanged();
    });
    m_preview = new DecoratedPreview(*this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_text);
    layout->addWidget(m_quotes);
    layout->addWidget(fontButton);
    auto *grid = new QGridLayout;
    int row = 0;
    auto addRow = [&](const QString &label, QWidget *w, QWidget *extra = nullptr) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(w, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    addRow(tr("文字高さ(印刷mm)"), m_height);
    grid->addWidget(m_vertical, row++, 0, 1, 3);
    addRow(tr("文字の色"), m_colour);
    addRow(tr("文字枠の色"), m_frameColour);
    addRow(tr("不透明度"), m_opacityEdit, new QLabel(QStringLiteral("%"), this));
    addRow(tr("枠の太さ"), m_thicknessEdit, new QLabel(QStringLiteral("mm"), this));
    grid->addWidget(m_outlineOnly, row++, 0, 1, 3);
    layout->addLayout(grid);
    layout->addWidget(shapeBox);
    auto *tiltRow = new QHBoxLayout;
    tiltRow->addWidget(new QLabel(tr("傾き"), this));
    tiltRow->addWidget(m_tiltEdit);
    tiltRow->addWidget(new QLabel(tr("(1～9)"), this));
    tiltRow->addStretch();
    layout->addLayout(tiltRow);
    layout->addWidget(m_preview);
    // Only the create and correct uses get OK and Cancel; the palette applies its changes live.
    if (m_use != Use::Palette) {
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }
    // Copies the initial members (stored height, colours and thickness, default shape 0, tilt 5
    // and opacity 100) into the fields.
    syncFields();
}

void CTextHuchiDg::Preset(const CVokText &text)
{
    m_text->setPlainText(ToFieldText(text.MTextstr));
    m_font = text.MTextFontMenu;
    // A nonzero flag marks a decorated text. Out-of-range stored values are clamped, e.g. a shape
    // of 9 becomes 6. The thickness is copied without a range check.
    if (text.MTextHuchiFlg != 0) {
        m_thickness = text.MTextHuchiAtsumi;
        m_shape = std::clamp(text.MTextHuchiType, 0, 6);
        m_tilt = std::clamp(text.MTextHuchiKeij, 1, 9);
        m_opacity = std::clamp(text.MTextAlpha, 0, 100);
        m_outlineOnly->setChecked(text.MTextHuchiFlg == 2);
    } else {
        // A plain text resets shape, tilt and opacity, but the thickness keeps whatever the dialog
        // already held.
        m_shape = 0;
        m_tilt = 5;
        m_opacity = 100;
        m_outlineOnly->setChecked(false);
    }
    syncFields();
}

// Reads only the members, so text typed into a number field counts only after CommitFields. The
// flag is always written as 1 or 2, so the target always ends up decorated.
void CTextHuchiDg::ApplyTo(CVokText &text, bool withString) const
{
    if (withString)
        text.MTextstr = Text();
    text.MTextFontMenu = m_font;
    text.MTextHuchiFlg = OutlineOnly() ? 2 : 1;
    text.MTextHuchiAtsumi = m_thickness;
    text.MTextHuchiType = m_shape;
    text.MTextHuchiKeij = m_tilt;
    text.MTextAlpha = m_opacity;
}

CVokText CTextHuchiDg::MakeText(const CDbPoint &at) const
{
    CVokText t;
    ApplyTo(t, true);
    t.MTextpntX = at.x;
    t.MTextpntY = at.y;
    return t;
}

QString CTextHuchiDg::Text() const
{
    // Field line breaks become CR LF, the form a record stores.
    return ToRecordText(m_text->toPlainText());
}

void CTextHuchiDg::ClearText()
{
    m_text->clear();
    m_text->setFocus();
}

bool CTextHuchiDg::OutlineOnly() const
{
    return m_outlineOnly->isChecked();
}

bool CTextHuchiDg::CommitFields()
{
    using namespace SettingsKeys::PlotMenu;
    bool ok = true;
    const bool palette = m_use == Use::Palette;
    // The height is taken only when its text differs from the displayed form of the current size.
    // Untouched, a size of 3.5277777 shown as "3.52778" would otherwise be rounded. Out-of-range
    // input is dropped silently, and syncFields restores the field.
    if (const auto h = ParseNumber(m_height->text());
        m_height->text() != number(m_font.m_size) && h && *h >= 0.5 && *h <= 100) {
        m_font.m_size = *h;
        if (m_store && palette)
            m_store->Write(text_huchisize, number(*h));
    }
    // The fraction is truncated, e.g. 50.7 becomes 50.
    if (const auto a = ParseNumber(m_opacityEdit->text()); a && *a >= 0 && *a <= 100)
        m_opacity = int(*a);
    const auto t = ParseNumber(m_thicknessEdit->text());
    if (t && *t >= 0.1 && *t <= 21) {
        m_thickness = *t;
        if (m_store && palette)
            m_store->Write(text_huchiatsumi, number(*t));
    } else if (m_thicknessEdit->text() != number(m_thickness)) {
        ok = false;
        if (m_prompter)
            m_prompter->Message(tr("枠の太さは0.1から21までです。"));
    }
    if (const auto k = ParseNumber(m_tiltEdit->text()); k && *k >= 1 && *k <= 9)
        m_tilt = int(*k);
    // Rewrites every field from the members, so refused or ignored entries show the values still
    // in force.
    syncFields();
    fontChanged();
    return ok;
}

void CTextHuchiDg::ChooseFont()
{
    // Commits first so the font dialog starts from the height just typed.
    CommitFields();
    const int dpi = DpiY ? DpiY() : 96;
    const FontDialogValues before = FontDialogRules::Preset(m_font, dpi);
    // RunFont returns nothing on Cancel, and then the font stays as it was.
    const std::optional<FontDialogValues> after = RunFont(before, this);
    if (!after)
        return;
    FontDialogRules::Apply(m_font, before, *after, dpi);
    syncFields();
    fontChanged();
}

void CTextHuchiDg::accept()
{
    // A refused thickness keeps the modal dialog open.
    if (!CommitFields())
        return;
    QDialog::accept();
}

void CTextHuchiDg::takeQuotation(int index)
{
    // Index 0 is the heading entry and inserts nothing.
    if (index <= 0)
        return;
    m_text->setPlainText(m_text->toPlainText() + m_quotes->itemText(index));
    // Going back to the heading lets the same entry be picked again next time.
    m_quotes->setCurrentIndex(0);
    m_text->setFocus();
    // The cursor goes to the end so typing continues after the appended quotation.
    QTextCursor end = m_text->textCursor();
    end.movePosition(QTextCursor::End);
    m_text->setTextCursor(end);
}

void CTextHuchiDg::syncFields()
{
    m_syncing = true;
    m_height->setText(number(m_font.m_size));
    m_vertical->setChecked(TextFaces::IsVertical(m_font.lfFaceName));
    m_colour->SetColour(m_font.m_Color);
    m_frameColour->SetColour(m_font.m_BackColor);
    m_opacityEdit->setText(QString::number(m_opacity));
    m_thicknessEdit->setText(number(m_thickness));
    // The clamp guards the array index against an out-of-range m_shape.
    m_shapes[size_t(std::clamp(m_shape, 0, 6))]->setChecked(true);
    m_tiltEdit->setText(QString::number(m_tilt));
    m_syncing = false;
}

void CTextHuchiDg::fontChanged()
{
    if (m_syncing)
        return;
    m_preview->update();
    emit changed();
}

void CTextHuchiDg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus is set now and again once the event loop runs after the show. m_text is the context
    // object, so the queued call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_text, [t = m_text] { t->setFocus(); });
    m_text->setFocus();
}
