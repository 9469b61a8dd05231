/*
 * Edits the drawing style of one plot kind, chosen by set, together with the plot-wide end-mark
 * size. It runs either as a modal dialog with OK and Cancel or as a palette panel without them.
 * Control changes go through commit and colour picks through applyColour; both write into the
 * style returned by style(), refresh the preview and emit changed. CColourCells draws a grid of
 * colour cells and reports clicks by index. One grid holds the 26 fixed colours; the other holds
 * 26 user colours read from and written to the SettingsStore under ln_orgcolor_N, with the marked
 * slot in ln_orgcolor_cnt. m_loading keeps handlers from writing while load fills the controls.
 */
#include "editor/dialogs/LinePropSetDg.h"

#include "editor/PropertyPreview.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

int32_t rgb(int r, int g, int b)
{
    // Packs red into the low byte, green into the next and blue above it: rgb(255, 128, 0) is 255
    // + 128 × 256 = 33023.
    return int32_t(r | (g << 8) | (b << 16));
}

QColor toQColor(int32_t c)
{
    // Unpacks the same layout as rgb, so toQColor(rgb(r, g, b)) gives back r, g and b.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

int32_t fromQColor(const QColor &c)
{
    return rgb(c.red(), c.green(), c.blue());
}

// The number of user slots, equal to the number of standard colours.
constexpr int kUserColours = 26;

QByteArray userKey(int i)
{
    // Key of user slot i within the PlotMenu section, for example ln_orgcolor_3.
    return QByteArray("ln_orgcolor_") + QByteArray::number(i);
}

} // namespace

// ------------------------------------------------------------ colour cells

CColourCells::CColourCells(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CColourCells::SetColours(const std::vector<int32_t> &colours)
{
    m_colours = colours;
    // The size hint depends on the colour count, so the layout is told it may have changed.
    updateGeometry();
    update();
}

void CColourCells::SetMarked(int index)
{
    m_marked = index;
    update();
}

QSize CColourCells::sizeHint() const
{
    // Rows round up so a last part-row still gets space. The extra pixel leaves room for the right
    // and bottom edges of the cell frames.
    const int rows = (int(m_colours.size()) + kColumns - 1) / kColumns;
    return QSize(kColumns * kCell + 1, rows * kCell + 1);
}

QPoint CColourCells::CellCentre(int index) const
{
    // Centre of a cell in widget coordinates, using the same row-major layout as paintEvent.
    return QPoint((index % kColumns) * kCell + kCell / 2, (index / kColumns) * kCell + kCell / 2);
}

void CColourCells::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (int i = 0; i < int(m_colours.size()); ++i) {
        const QRect cell((i % kColumns) * kCell, (i / kColumns) * kCell, kCell, kCell);
        p.fillRect(cell, toQColor(m_colours[size_t(i)]));
        p.setPen(Qt::gray);
        p.drawRect(cell);
        // The marked cell gets a dotted white inner frame 2 pixels in from its edge.
        if (i == m_marked) {
            p.setPen(QPen(Qt::white, 1, Qt::DotLine));
            p.drawRect(cell.adjusted(2, 2, -2, -2));
        }
    }
}

void CColourCells::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int col = pos.x() / kCell, row = pos.y() / kCell;
    const int index = row * kColumns + col;
    // Integer division rounds toward zero, so a press just left of or above the grid would still
    // map to column or row 0; the sign test rules that out. The index test ignores the empty tail
    // of a last part-row.
    if (pos.x() >= 0 && pos.y() >= 0 && col < kColumns && index < int(m_colours.size()))
        emit cellClicked(index);
}

// ------------------------------------------------------------ palette

const std::vector<int32_t> &CLinePropSetDg::StandardColours()
{
    // Built once on the first call; the standard grid and its click handler both index it by cell,
    // so its 26 entries fix the grid's size.
    static const std::vector<int32_t> colours = {
        rgb(0, 0, 0),       rgb(255, 0, 0),     rgb(0, 255, 0),     rgb(255, 255, 0),   rgb(0, 0, 255),
        rgb(255, 0, 255),   rgb(0, 255, 255),   rgb(255, 128, 0),   rgb(128, 128, 128), rgb(192, 64, 0),
        rgb(192, 192, 0),   rgb(192, 0, 192),   rgb(0, 0, 192),     rgb(255, 255, 255), rgb(255, 192, 192),
        rgb(192, 255, 192), rgb(255, 255, 192), rgb(192, 192, 255), rgb(255, 192, 255), rgb(192, 255, 255),
        rgb(255, 128, 255), rgb(192, 192, 192), rgb(255, 128, 128), rgb(224, 224, 224), rgb(128, 128, 255),
        rgb(0, 192, 192)};
    return colours;
}

// A set outside 0 to KindCount - 1 is pulled to the nearest kind, so a set of -1 edits kind 0.
CLinePropSetDg::CLinePropSetDg(CPlotInfo &plot, int set, SettingsStore *store, Use use, QWidget *parent)
    : QDialog(parent), m_plot(plot), m_set(std::clamp(set, 0, CPlotInfo::KindCount - 1)), m_store(store)
{
    // As a palette it is a panel inside its host, not a window of its own.
    if (use == Use::Palette)
        setWindowFlags(Qt::Widget);
    setObjectName(QStringLiteral("LinePropSetDg"));
    setWindowTitle(tr("線のプロパティ"));
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);

    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setFixedSize(156, 48);
    m_preview->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_preview, 0, Qt::AlignHCenter);

    auto *radios = new QButtonGroup(this);
    m_lineRadio = new QRadioButton(tr("線の色選択"), this);
    m_fillRadio = new QRadioButton(tr("中の色選択"), this);
    m_secondRadio = new QRadioButton(tr("第二色選択"), this);
    for (QRadioButton *r : {m_lineRadio, m_fillRadio, m_secondRadio}) {
        radios->addButton(r);
        layout->addWidget(r);
    }
    m_lineRadio->setChecked(true);

    m_standard = new CColourCells(this);
    m_standard->setObjectName(QStringLiteral("standardColours"));
    m_standard->SetColours(StandardColours());
    layout->addWidget(m_standard);
    m_user = new CColourCells(this);
    m_user->setObjectName(QStringLiteral("userColours"));
    std::vector<int32_t> users;
    using namespace SettingsKeys;
    // Each user slot is read as a decimal number. Without a store, or when the text does not
    // parse, the slot gets 0xFFFFFF, the same value as the stored default.
    for (int i = 0; i < kUserColours; ++i) {
        const QString text = m_store ? m_store->ReadString(PlotMenu::kSection, userKey(i).constData(),
                                                           QStringLiteral("16777215"))
                                     : QStringLiteral("16777215");
        bool ok = false;
        const long v = text.trimmed().toLong(&ok);
        users.push_back(ok ? int32_t(v) : 0xFFFFFF);
    }
    m_user->SetColours(users);
    // The marked user slot is where the next colour from ChooseOtherColour goes; a stored count
    // outside 0 to 25 is pulled into range.
    m_user->SetMarked(m_store ? std::clamp(m_store->Read(PlotMenu::ln_orgcolor_cnt), 0, kUserColours - 1) : 0);
    layout->addWidget(m_user);
    auto *other = new QPushButton(tr("他の色を選択..."), this);
    other->setObjectName(QStringLiteral("otherColour"));
    layout->addWidget(other);

    m_fill = new QCheckBox(tr("中を塗る"), this);
    layout->addWidget(m_fill);

    auto *form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(2);
    m_lineKind = new QComboBox(this);
    m_lineKind->addItems({tr("実線"), tr("破線"), tr("点線"), tr("一点鎖線"), tr("二点鎖線"), tr("補助線(印刷無)")});
    form->addRow(tr("線の種類"), m_lineKind);
    m_width = new QComboBox(this);
    // Widths are listed from 1 to WidthClassCount, so item i stands for width i + 1.
    for (int i = 1; i <= CPlotInfo::WidthClassCount; ++i)
        m_width->addItem(QString::number(i));
    form->addRow(tr("線幅タイプ"), m_width);
    m_end = new QComboBox(this);
    m_endSize = new QComboBox(this);
    QString endCaption = tr("線の端点");
    // Only set 0 has end marks and end sizes, and only set 4 a fill shape. For other sets both
    // lists stay empty and disabled, and load and commit skip them.
    if (m_set == 0) {
        m_end->addItems({tr("なし"), tr("始点←"), tr("終点→"), tr("両方←→"), tr("始点<-"), tr("終点->"),
                         tr("両方<->"), tr("始点●-"), tr("終点-●"), tr("両方●-●"), tr("始点■-"), tr("終点-■"),
                         tr("両方■-■")});
        m_endSize->addItems({tr("小"), tr("普通"), tr("やや大"), tr("大"), tr("極大")});
    } else if (m_set == 4) {
        endCaption = tr("塗り形状");
        m_end->addItems({tr("扇形"), tr("弦")});
    }
    m_end->setEnabled(m_end->count() > 0);
    m_endSize->setEnabled(m_endSize->count() > 0);
    form->addRow(endCaption, m_end);
    form->addRow(tr("端点の大きさ"), m_endSize);
    layout->addLayout(form);

    auto *gradientBox = new QGroupBox(tr("グラデーション"), this);
    auto *g = new QVBoxLayout(gradientBox);
    g->setContentsMargins(4, 2, 4, 2);
    m_gradient = new QCheckBox(tr("有効"), gradientBox);
    m_gradientDir = new QComboBox(gradientBox);
    m_gradientDir->addItems({tr("左から右へ"), tr("左上から右下へ"), tr("上から下へ"), tr("右上から左下へ"),
                             tr("右から左へ"), tr("右下から左上へ"), tr("下から上へ"), tr("左下から右上へ")});
    g->addWidget(m_gradient);
    g->addWidget(m_gradientDir);
    layout->addWidget(gradientBox);

    auto *hatchRow = new QHBoxLayout;
    m_hatch = new QCheckBox(tr("ハッチ"), this);
    m_hatchKind = new QComboBox(this);
    m_hatchKind->addItems({tr("横線"), tr("縦線"), tr("右下がり斜線"), tr("右上がり斜線"), tr("十字"), tr("斜め十字")});
    hatchRow->addWidget(m_hatch);
    hatchRow->addWidget(m_hatchKind, 1);
    layout->addLayout(hatchRow);
    auto *rest = new QFormLayout;
    rest->setContentsMargins(0, 0, 0, 0);
    m_pattern = new QComboBox(this);
    m_pattern->addItem(tr("なし"));
    for (int i = 1; i <= 8; ++i)
        m_pattern->addItem(tr("模様%1").arg(i));
    rest->addRow(tr("パターン"), m_pattern);
    m_opacity = new QLineEdit(this);
    m_opacity->setObjectName(QStringLiteral("opacity"));
    rest->addRow(tr("不透明度"), m_opacity);
    layout->addLayout(rest);

    // The palette has no buttons because every change is already in the plot.
    if (use == Use::Modal) {
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }
    layout->addStretch(1);

    // load runs before the connections below, so filling the controls fires none of these
    // handlers.
    load();

    // Every control writes straight into the set.
    connect(m_standard, &CColourCells::cellClicked, this,
            [this](int i) { applyColour(StandardColours()[size_t(i)]); });
    // A clicked user cell also becomes the marked slot, and the mark is saved, so the next mixed
    // colour overwrites that cell.
    connect(m_user, &CColourCells::cellClicked, this, [this](int i) {
        applyColour(m_user->Colours()[size_t(i)]);
        m_user->SetMarked(i);
        if (m_store)
            m_store->Write(SettingsKeys::PlotMenu::ln_orgcolor_cnt, i);
    });
    connect(other, &QPushButton::clicked, this, &CLinePropSetDg::ChooseOtherColour);
    // Turning the fill on moves colour picking to the fill colour; turning it off moves it back to
    // the line colour.
    connect(m_fill, &QCheckBox::toggled, this, [this](bool on) {
        if (m_loading)
            return;
        (on ? m_fillRadio : m_lineRadio)->setChecked(true);
        commit();
    });
    // Picking the fill colour turns the fill on, which, if it was off, commits through the handler
    // above.
    connect(m_fillRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_loading)
            m_fill->setChecked(true);
    });
    for (QComboBox *c : {m_lineKind, m_width, m_end, m_endSize, m_gradientDir, m_hatchKind, m_pattern})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { commit(); });
    for (QCheckBox *c : {m_gradient, m_hatch})
        connect(c, &QCheckBox::toggled, this, [this] { commit(); });
    // textEdited fires only on typing, not on the setText in load.
    connect(m_opacity, &QLineEdit::textEdited, this, [this] { commit(); });
}

void CLinePropSetDg::load()
{
    m_loading = true;
    const PlotKindStyle &s = Style();
    m_fill->setChecked(s.NakaNuri != 0);
    m_lineKind->setCurrentIndex(std::clamp(s.LineType, 0, 5));
    // LineWide counts from 1 and the list from 0, so width 3 is item 2; an out-of-range width
    // lands on the nearest end.
    m_width->setCurrentIndex(std::clamp(s.LineWide, 1, CPlotInfo::WidthClassCount) - 1);
    if (m_end->count() > 0)
        m_end->setCurrentIndex(std::clamp(s.LineTanten, 0, m_end->count() - 1));
    if (m_endSize->count() > 0)
        m_endSize->setCurrentIndex(std::clamp(m_plot.PlotLineYaWide, 0, m_endSize->count() - 1));
    // The last two digits of Gradiation are the on flag and the rest is the angle times 100. So
    // 9001 is on at 90 degrees, and 9001 / 100 / 45 gives item 2, 上から下へ; 9000 is the same angle
    // switched off.
    m_gradient->setChecked(s.Gradiation % 100 != 0);
    m_gradientDir->setCurrentIndex(std::clamp(s.Gradiation / 100 / 45, 0, 7));
    m_hatch->setChecked(s.Hach != 0);
    m_hatchKind->setCurrentIndex(std::clamp(s.HachT, 0, 5));
    m_pattern->setCurrentIndex(std::clamp(s.Pattern, 0, 8));
    // commit takes the field back only as a whole number from 0 to 100.
    m_opacity->setText(QString::number(s.Alpha));
    m_loading = false;
    refreshPreview();
}

void CLinePropSetDg::commit()
{
    if (m_loading)
        return;
    PlotKindStyle &s = style();
    s.NakaNuri = m_fill->isChecked() ? 1 : 0;
    s.LineType = m_lineKind->currentIndex();
    s.LineWide = m_width->currentIndex() + 1;
    if (m_end->count() > 0)
        s.LineTanten = m_end->currentIndex();
    if (m_endSize->count() > 0)
        m_plot.PlotLineYaWide = m_endSize->currentIndex();
    // The direction is kept only while the gradient is on.
    const bool gradient = m_gradient->isChecked();
    // With the gradient on at item 2 this gives 2 × 45 × 100 + 1 = 9001. Switching it off clears
    // the last two digits to 9000, which load reads as off at the same direction.
    s.Gradiation = gradient ? m_gradientDir->currentIndex() * 45 * 100 + 1 : (s.Gradiation / 100) * 100;
    // The direction list is usable only while the gradient is on.
    m_gradientDir->setEnabled(gradient);
    s.Hach = m_hatch->isChecked() ? 1 : 0;
    s.HachT = m_hatchKind->currentIndex();
    s.Pattern = m_pattern->currentIndex();
    // A whole number 0-100 as typed; other input is ignored.
    bool ok = false;
    const int alpha = m_opacity->text().trimmed().toInt(&ok);
    if (ok && alpha >= 0 && alpha <= 100)
        s.Alpha = alpha;
    refreshPreview();
    emit changed();
}

void CLinePropSetDg::applyColour(int32_t colour)
{
    PlotKindStyle &s = style();
    // The line colour is always taken, but the fill and second colours only while the fill is on.
    // Otherwise the pick is dropped without a refresh or changed signal.
    if (m_lineRadio->isChecked())
        s.Color = colour;
    else if (m_fillRadio->isChecked() && m_fill->isChecked())
        s.NakaColor = colour;
    else if (m_secondRadio->isChecked() && m_fill->isChecked())
        s.NakaColor2 = colour;
    else
        return;
    refreshPreview();
    emit changed();
}

void CLinePropSetDg::ChooseOtherColour()
{
    const PlotKindStyle &s = Style();
    // The chooser opens on the colour that the checked radio would change.
    const int32_t current = m_fillRadio->isChecked() ? s.NakaColor : m_secondRadio->isChecked() ? s.NakaColor2 : s.Color;
    std::optional<QColor> chosen;
    // When PickColour is set it replaces QColorDialog, and an empty result means no colour was
    // chosen.
    if (PickColour) {
        chosen = PickColour(toQColor(current));
    } else {
        const QColor c = QColorDialog::getColor(toQColor(current), this, tr("色の設定"));
        if (c.isValid())
            chosen = c;
    }
    if (!chosen)
        return;
    const int32_t colour = fromQColor(*chosen);
    applyColour(colour);
    // The mixed colour goes into the current user slot, and the slot moves on.
    const int slot = std::clamp(m_user->Marked(), 0, kUserColours - 1);
    std::vector<int32_t> users = m_user->Colours();
    users[size_t(slot)] = colour;
    m_user->SetColours(users);
    // Slots wrap, so after slot 25 the mark returns to slot 0. The colour and the new mark are
    // saved together so the grid reads back the same way next time.
    const int next = (slot + 1) % kUserColours;
    m_user->SetMarked(next);
    if (m_store) {
        m_store->WriteString(SettingsKeys::PlotMenu::kSection, userKey(slot).constData(), QString::number(colour));
        m_store->Write(SettingsKeys::PlotMenu::ln_orgcolor_cnt, next);
    }
}

void CLinePropSetDg::refreshPreview()
{
    PropertyDisplay d;
    d.sample = PropertyDisplay::Sample::Shape;
    // The sample shape takes this set's kind, so ApplyKindStyle draws it with the style just
    // edited.
    d.shape.MLineType = m_set;
    d.shape.ApplyKindStyle(m_plot);
    m_previewImage = RenderPropertyPreview(d, m_plot, m_preview->size(), devicePixelRatioF(),
                                           palette().color(QPalette::Base));
    QPixmap pixmap = QPixmap::fromImage(m_previewImage);
    // The image was rendered at the screen's pixel ratio; giving the pixmap that ratio keeps the
    // label showing it at its logical size rather than enlarged.
    pixmap.setDevicePixelRatio(m_previewImage.devicePixelRatio());
    m_preview->setPixmap(pixmap);
}
