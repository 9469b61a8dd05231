/*
 * Builds the name-box palette and its live preview. The text field, vertical check, colour
 * swatches and font list each repaint the preview. The preview reads the current settings through
 * Request(), builds the box into a scratch unit with NameBox::Build and draws that group scaled to
 * fit. setKind keeps the checked radio, the vertical check's enabled state and both colours in
 * step with the kind. When a settings store is given, the font is read from it at start and
 * written back on each user pick.
 */
#include "editor/dialogs/NameBoxDlg.h"

#include "editor/dialogs/TextPaletteParts.h"
#include "model/PartFile.h"
#include "model/PlotInfo.h"
#include "model/VokUnit.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "render/ObjectRenderers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The box as it would be placed, drawn to fit the preview.
class NameBoxPreview : public QWidget
{
public:
    explicit NameBoxPreview(CNameBoxDlg &dlg) : QWidget(&dlg), m_dlg(dlg)
    {
        setObjectName(QStringLiteral("nameBoxPreview"));
        // The paint leaves 8 pixels on every side, so at this minimum the box is fitted into 134
        // by 64 pixels.
        setMinimumSize(150, 80);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(236, 236, 236));
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        // Works on a copy of the dialog's settings with the size forced to index 2 ("標準"), so the
        // size list never changes the preview.
        NameBox::Request r = m_dlg.Request();
        r.sizeIndex = 2;
        // An empty text is drawn as a placeholder, the translated "駅名" for kind 1 and "1"
        // otherwise, so the preview never shows a bare frame.
        if (r.text.isEmpty())
            r.text = r.kind == 1 ? QObject::tr("駅名") : QStringLiteral("1");
        CVokUnit part;
        // The kind's frame is read from its part file on every paint; if reading fails, only the
        // grey background and border remain.
        if (!ReadPartFile(NameBox::FramePath(r.kind), part))
            return;
        CPlotInfo plot;
        CVokUnit unit;
        DrawContext ctx;
        // The box is built at a fixed scale of 0.5, with pixelsPerMm derived from the default
        // plot's PlotScale.
        ctx.unitsX = ctx.unitsY = 0.5;
        ctx.pixelsPerMm = ctx.unitsX * plot.PlotScale;
        // A negative id means the box could not be built, and nothing more is drawn.
        const int id = NameBox::Build(unit, part, plot, r, ctx);
        if (id < 0)
            return;
        const CVokGroup &g = unit.groups[unit.FindGroup(id)];
        // Each side of the group's extent is at least 1, so a flat or empty group cannot divide by
        // zero.
        const double w = std::max(1.0, g.MGrpmaxX - g.MGrpminX), h = std::max(1.0, g.MGrpmaxY - g.MGrpminY);
        // Fits the box inside the 8-pixel margins; the line below then caps it at twice the build
        // scale, 1.0. Example: a 150 by 80 preview and a 40 by 10 box give min(134/40, 64/10) =
        // 3.35, so k becomes 1.0; a 200 by 10 box gives 0.67, which is kept.
        const double fit = std::min((width() - 16) / w, (height() - 16) / h);
        // Texts are measured at the building scale: draw no larger than it.
        const double k = std::min(fit, ctx.unitsX * 2);
        DrawContext draw;
        draw.unitsX = draw.unitsY = k;
        draw.pixelsPerMm = k * plot.PlotScale;
        draw.centreX = width() / 2;
        draw.centreY = height() / 2;
        p.setRenderHint(QPainter::Antialiasing);
        ColourModes colours;
        RenderConfig cfg;
        // Lines are drawn before texts so the text sits over the frame; ids the unit cannot find
        // are skipped.
        for (int lid : g.MGrpLineID)
            if (const int i = unit.FindLine(lid); i >= 0)
                DrawShape(p, draw, unit.lines[i], plot, cfg, colours, unit);
        for (int tid : g.MGrpTextID)
            if (const int i = unit.FindText(tid); i >= 0)
                DrawTextRecord(p, draw, unit.texts[i], plot, cfg, colours, nullptr);
    }

private:
    CNameBoxDlg &m_dlg;
};

} // namespace

// The store may be null: the font then defaults to "ＭＳ ゴシック" and is never saved.
CNameBoxDlg::CNameBoxDlg(SettingsStore *store, QWidget *parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("CNameBoxDlg"));
    setAutoFillBackground(true);
    auto update = [this] { m_preview->update(); };
    auto *kindBox = new QGroupBox(tr("種類"), this);
    auto *kindGrid = new QGridLayout(kindBox);
    auto *kindGroup = new QButtonGroup(this);
    const char *names[4] = {QT_TR_NOOP("駅・長方形"), QT_TR_NOOP("国道"), QT_TR_NOOP("都道府県道"), QT_TR_NOOP("丸")};
    // Button ids 1 to 4 are the kind numbers themselves, laid out two per row, so kind 3 lands at
    // row 1, column 0.
    for (int k = 1; k <= 4; ++k) {
        auto *r = new QRadioButton(tr(names[k - 1]), kindBox);
        r->setObjectName(QStringLiteral("kind%1").arg(k));
        kindGroup->addButton(r, k);
        kindGrid->addWidget(r, (k - 1) / 2, (k - 1) % 2);
        m_kinds[size_t(k - 1)] = r;
    }
    // idClicked passes the button id, which setKind takes as the kind.
    connect(kindGroup, &QButtonGroup::idClicked, this, &CNameBoxDlg::setKind);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("textField"));
    m_text->setTabChangesFocus(true);
    m_text->setMaximumHeight(56);
    connect(m_text, &QPlainTextEdit::textChanged, this, update);
    m_vertical = new QCheckBox(tr("縦書"), this);
    m_vertical->setObjectName(QStringLiteral("verticalCheck"));
    connect(m_vertical, &QCheckBox::toggled, this, update);
    // These are starting colours only; setKind(1) at the end replaces both with the kind's
    // defaults.
    m_textColour = new CColourSwatch(0, this);
    m_textColour->setObjectName(QStringLiteral("textColour"));
    m_boxColour = new CColourSwatch(0xFFFFFF, this);
    m_boxColour->setObjectName(QStringLiteral("boxColour"));
    connect(m_textColour, &CColourSwatch::colourChanged, this, update);
    connect(m_boxColour, &CColourSwatch::colourChanged, this, update);
    m_faces = new QComboBox(this);
    m_faces->setObjectName(QStringLiteral("fontList"));
    m_faces->addItems(TextFaces::HorizontalFaces());
    const QString face = m_store ? m_store->Read(SettingsKeys::PlotMenu::namebox_font) : QStringLiteral("ＭＳ ゴシック");
    // A stored face that is not among the horizontal faces is put first in the list, so the lookup
    // below always finds it.
    if (m_faces->findText(face) < 0)
        m_faces->insertItem(0, face);
    m_faces->setCurrentIndex(m_faces->findText(face));
    // activated fires only on a user pick, so the setCurrentIndex above writes nothing back to the
    // store.
    connect(m_faces, &QComboBox::activated, this, [this, update](int) {
        if (m_store)
            m_store->Write(SettingsKeys::PlotMenu::namebox_font, m_faces->currentText());
        update();
    });
    m_size = new QComboBox(this);
    m_size->setObjectName(QStringLiteral("sizeList"));
    m_size->addItems({tr("小さめ"), tr("やや小さめ"), tr("標準"), tr("やや大きめ"), tr("大きめ")});
    // Index 2 is "標準", the same size the preview always uses.
    m_size->setCurrentIndex(2);
    m_place = new QPushButton(tr("配置"), this);
    m_place->setObjectName(QStringLiteral("placeButton"));
    connect(m_place, &QPushButton::clicked, this, &CNameBoxDlg::placeRequested);
    // Made after every other control, because the repaint lambda connected above dereferences
    // m_preview and painting reads each control through Request().
    m_preview = new NameBoxPreview(*this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(kindBox);
    layout->addWidget(new QLabel(tr("文字"), this));
    layout->addWidget(m_text);
    layout->addWidget(m_vertical);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("文字色"), this), 0, 0);
    grid->addWidget(m_textColour, 0, 1);
    grid->addWidget(new QLabel(tr("バックの色"), this), 1, 0);
    grid->addWidget(m_boxColour, 1, 1);
    grid->addWidget(new QLabel(tr("フォント"), this), 2, 0);
    grid->addWidget(m_faces, 2, 1);
    grid->addWidget(new QLabel(tr("大きさ"), this), 3, 0);
    grid->addWidget(m_size, 3, 1);
    layout->addLayout(grid);
    layout->addWidget(m_preview);
    layout->addWidget(m_place);
    // Checks the first kind's radio and loads its colours; it calls m_preview->update(), so it
    // must come last.
    setKind(1);
}

void CNameBoxDlg::setKind(int kind)
{
    // Ids outside 1..kKinds are clamped before they index the radios.
    m_kind = std::clamp(kind, 1, NameBox::kKinds);
    m_kinds[size_t(m_kind - 1)]->setChecked(true);
    // Vertical writing exists only for kind 1; the check keeps its state while disabled.
    m_vertical->setEnabled(m_kind == 1);
    // Changing the kind discards any colours picked for the previous kind.
    m_textColour->SetColour(NameBox::DefaultTextColour(m_kind));
    m_boxColour->SetColour(NameBox::DefaultBoxColour(m_kind));
    m_preview->update();
}

NameBox::Request CNameBoxDlg::Request() const
{
    NameBox::Request r;
    r.kind = m_kind;
    r.text = ToRecordText(m_text->toPlainText());
    // A tick left over from kind 1 is ignored for the other kinds.
    r.vertical = m_kind == 1 && m_vertical->isChecked();
    r.textColour = m_textColour->Colour();
    r.boxColour = m_boxColour->Colour();
    r.face = m_faces->currentText();
    r.sizeIndex = m_size->currentIndex();
    return r;
}

void CNameBoxDlg::ClearText()
{
    m_text->clear();
    m_text->setFocus();
}

void CNameBoxDlg::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Focus is set from a zero-delay timer so it happens after the show has been processed; with
    // m_text as the context, the call is dropped if the field is gone.
    QTimer::singleShot(0, m_text, [t = m_text] { t->setFocus(); });
}
