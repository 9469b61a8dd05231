/*
 * Holds two linear-object property panels. CObjPropModresDg edits m_style: sync pushes it, the
 * view's drawing mode and the view's rounding state into the controls under the m_syncing flag.
 * take reads the controls back into m_style and emits changed only when the panel is used as a
 * tool palette. Bulk use adds a "変更" box per settings group, whose bits CheckedGroups collects.
 * Drawing-mode and rounding controls write straight into the view, which may be null. CBridgeDg
 * edits a preset reference in place and emits changed after each user edit.
 */
#include "editor/dialogs/ObjPropModresDg.h"

#include "editor/TesmorView.h"
#include "editor/tools/LinearTools.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "model/PlotInfo.h"
#include "render/ColourModes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// Fills a button with the colour, converted from its stored integer form by FromColorRef, inside a
// black border.
void paintSwatch(QPushButton *b, int32_t colour)
{
    b->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;")
                         .arg(FromColorRef(colour).name()));
}

// A cancelled dialog gives an invalid colour, which becomes no value.
std::optional<QColor> defaultPick(QWidget *parent, const QColor &initial)
{
    const QColor c = QColorDialog::getColor(initial, parent, QObject::tr("色の設定"));
    if (!c.isValid())
        return std::nullopt;
    return c;
}

} // namespace

int32_t CObjPropModresDg::StandardColour(int kind)
{
    switch (kind) {
    case 0: return 0xC0C0C0;  // RGB(192, 192, 192)
    case 1: return 0;         // black
    default: return 0xFFFF75; // RGB(117, 255, 255)
    }
}

// The kind is clamped to 0..2; below, kind 0 shows the road group and kind 1 the rail group, and
// the view may be null.
CObjPropModresDg::CObjPropModresDg(Use use, int kind, const LineObjEdit::LineObjStyle &style, CTesmorView *view,
                                   bool area, QWidget *parent)
    : QDialog(parent), m_use(use), m_kind(std::clamp(kind, 0, 2)), m_style(style), m_view(view)
{
    setObjectName(QStringLiteral("ObjPropModresDg"));
    setWindowTitle(tr("選択オブジェクトの変更"));
    if (use == Use::Tool) {
        // A palette inside the property panel, not a window of its own.
        setWindowFlags(Qt::Widget);
        setAutoFillBackground(true);
    }
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    box->setSpacing(3);

    // Makes a "変更" box for one group flag and files it at the flag's bit position; for example, a
    // flag of 4 goes to slot 2. The flag must be a single bit within the five slots. Boxes start
    // ticked and show only in bulk use.
    const auto changeBox = [this](int bit, QWidget *parent) {
        auto *c = new QCheckBox(tr("変更"), parent);
        c->setChecked(true);
        c->setVisible(m_use == Use::Bulk);
        int slot = 0;
        while ((1 << slot) != bit)
            ++slot;
        m_change[size_t(slot)] = c;
        return c;
    };

    // Drawing modes (tool use).
    auto *modes = new QGroupBox(tr("作図方法"), this);
    auto *modeRow = new QGridLayout(modes);
    const char *modeTips[5] = {QT_TR_NOOP("オブジェクトを直線で作図"), QT_TR_NOOP("オブジェクトをカーブで作図"),
                               QT_TR_NOOP("オブジェクトを連続直線で作図(Wｸﾘｯｸで終了)"),
                               QT_TR_NOOP("フリーハンドで作図"), QT_TR_NOOP("多角形で作図")};
    const char *modeNames[5] = {QT_TR_NOOP("直線"), QT_TR_NOOP("カーブ"), QT_TR_NOOP("連続"), QT_TR_NOOP("フリー"),
                                QT_TR_NOOP("多角形")};
    // Radio ids 0 to 4 are list positions, not drawing modes; the handler below translates them.
    auto *modeGroup = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        m_modes[size_t(i)] = new QRadioButton(tr(modeNames[i]), modes);
        m_modes[size_t(i)]->setToolTip(tr(modeTips[i]));
        modeGroup->addButton(m_modes[size_t(i)], i);
        // Three radios per row, so position 3 goes to row 1, column 0.
        modeRow->addWidget(m_modes[size_t(i)], i / 3, i % 3);
    }
    m_modes[4]->setVisible(m_kind != 1); // railways have no area form
    modes->setVisible(use == Use::Tool);
    box->addWidget(modes);

    // Visible only in tool use with drawing mode 2, as decided in sync.
    m_roundGroup = new QGroupBox(tr("アール"), this);
    auto *roundRow = new QHBoxLayout(m_roundGroup);
    m_round = new QCheckBox(tr("アール作成"), m_roundGroup);
    m_divisions = new QComboBox(m_roundGroup);
    for (int i = 0; i < 10; ++i)
        m_divisions->addItem(QString::number(12 * i + 12));
    roundRow->addWidget(m_round);
    roundRow->addWidget(new QLabel(tr("分割"), m_roundGroup));
    roundRow->addWidget(m_divisions);
    box->addWidget(m_roundGroup);

    // Width and ends.
    auto *widths = new QGroupBox(tr("幅"), this);
    auto *widthRow = new QGridLayout(widths);
    const char *widthNames[5] = {QT_TR_NOOP("極細"), QT_TR_NOOP("細"), QT_TR_NOOP("標準"), QT_TR_NOOP("太"),
                                 QT_TR_NOOP("極太")};
    auto *widthGroup = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        m_width[size_t(i)] = new QRadioButton(tr(widthNames[i]), widths);
        widthGroup->addButton(m_width[size_t(i)], i);
        widthRow->addWidget(m_width[size_t(i)], i / 3, i % 3);
    }
    // The width radios fill row 0 and columns 0 and 1 of row 1, so the change box takes the free
    // cell at row 1, column 2.
    widthRow->addWidget(changeBox(LineObjEdit::GroupWidth, widths), 1, 2);
    box->addWidget(widths);

    auto *ends = new QGroupBox(tr("端点"), this);
    auto *endRow = new QGridLayout(ends);
    const char *endNames[4] = {QT_TR_NOOP("平"), QT_TR_NOOP("両端丸"), QT_TR_NOOP("始点丸"), QT_TR_NOOP("終点丸")};
    auto *endGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        m_ends[size_t(i)] = new QRadioButton(tr(endNames[i]), ends);
        endGroup->addButton(m_ends[size_t(i)], i);
        endRow->addWidget(m_ends[size_t(i)], i / 2, i % 2);
    }
    // The ends sit two per row in rows 0 and 1, so the change box gets row 2.
    endRow->addWidget(changeBox(LineObjEdit::GroupEnds, ends), 2, 0);
    box->addWidget(ends);
    // For areas, the width and end settings cannot be edited.
    if (area) {
        widths->setEnabled(false);
        ends->setEnabled(false);
    }

    // Colours.
    auto *colours = new QGroupBox(tr("色"), this);
    auto *colourGrid = new QGridLayout(colours);
    colourGrid->addWidget(new QLabel(tr("中の色"), colours), 0, 0);
    m_colour = new QPushButton(colours);
    m_colour->setFixedSize(28, 16);
    auto *colourMore = new QPushButton(tr("▼"), colours);
    m_standardColour = new QPushButton(tr("標準色"), colours);
    colourGrid->addWidget(m_colour, 0, 1);
    colourGrid->addWidget(colourMore, 0, 2);
    colourGrid->addWidget(m_standardColour, 0, 3);
    colourGrid->addWidget(changeBox(LineObjEdit::GroupColour, colours), 0, 4);
    m_edge = new QCheckBox(tr("淵に色をつける"), colours);
    m_edgeColour = new QPushButton(colours);
    m_edgeColour->setFixedSize(28, 16);
    auto *edgeMore = new QPushButton(tr("▼"), colours);
    auto *edgeStandard = new QPushButton(tr("標準色"), colours);
    colourGrid->addWidget(m_edge, 1, 0);
    colourGrid->addWidget(m_edgeColour, 1, 1);
    colourGrid->addWidget(edgeMore, 1, 2);
    colourGrid->addWidget(edgeStandard, 1, 3);
    QCheckBox *edgeChange = changeBox(LineObjEdit::GroupEdge, colours);
    colourGrid->addWidget(edgeChange, 1, 4);
    // The edge row is hidden for kind 1; its change box also needs bulk use.
    for (QWidget *w : std::initializer_list<QWidget *>{m_edge, m_edgeColour, edgeMore, edgeStandard})
        w->setVisible(m_kind != 1);
    edgeChange->setVisible(m_use == Use::Bulk && m_kind != 1);
    box->addWidget(colours);

    // Road markings, train kinds.
    auto *road = new QGroupBox(tr("道路の設定"), this);
    auto *roadRow = new QHBoxLayout(road);
    m_centre = new QCheckBox(tr("センターラインを付ける"), road);
    m_twoLane = new QCheckBox(tr("２車線"), road);
    roadRow->addWidget(m_centre);
    roadRow->addWidget(m_twoLane);
    // The road group shows only for kind 0; the rail group below shows only for kind 1.
    road->setVisible(m_kind == 0);
    if (area) {
        m_centre->setEnabled(false);
        m_twoLane->setEnabled(false);
    }
    auto *rail = new QGroupBox(tr("鉄道の設定"), this);
    auto *railRow = new QHBoxLayout(rail);
    const char *trainNames[3] = {QT_TR_NOOP("JR"), QT_TR_NOOP("私鉄"), QT_TR_NOOP("地下鉄")};
    auto *trainGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_train[size_t(i)] = new QRadioButton(tr(trainNames[i]), rail);
        trainGroup->addButton(m_train[size_t(i)], i);
        railRow->addWidget(m_train[size_t(i)]);
    }
    rail->setVisible(m_kind == 1);
    // One change box serves both marking groups and goes into the row of whichever group the kind
    // shows.
    QCheckBox *markingChange = changeBox(LineObjEdit::GroupMarking, this);
    (m_kind == 1 ? railRow : roadRow)->addWidget(markingChange);
    // Moved under the same group box as its row.
    markingChange->setParent(m_kind == 1 ? static_cast<QWidget *>(rail) : road);
    // setParent leaves a widget hidden, so visibility must be set after it; the box shows only in
    // bulk use and never for kind 2.
    markingChange->setVisible(m_use == Use::Bulk && m_kind != 2);
    box->addWidget(road);
    box->addWidget(rail);

    // Shown outside tool use for kind 0, but editable only in single use.
    m_rittai = new QCheckBox(tr("上面（立体交差）にする"), this);
    m_rittai->setVisible(use != Use::Tool && m_kind == 0);
    m_rittai->setEnabled(use == Use::Single);
    box->addWidget(m_rittai);

    // A tool palette applies changes live and so has no OK and Cancel.
    if (use != Use::Tool) {
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        box->addWidget(buttons);
    }

    // The controls are filled before any handler is connected.
    sync();
    // Radio positions map to drawing modes 0, 1, 2, 4 and 5; mode 3 has no radio of its own.
    connect(modeGroup, &QButtonGroup::idClicked, this, [this](int i) { chooseMode(i < 3 ? i : i + 1); });
    // Any user change to width, ends, train kind or the check boxes reads every control back
    // through take.
    for (QButtonGroup *g : {widthGroup, endGroup, trainGroup})
        connect(g, &QButtonGroup::idClicked, this, &CObjPropModresDg::take);
    for (QCheckBox *c : {m_edge, m_centre, m_twoLane, m_rittai})
        connect(c, &QCheckBox::toggled, this, &CObjPropModresDg::take);
    connect(colourMore, &QPushButton::clicked, this, [this] { pick(m_style.colour); });
    connect(m_colour, &QPushButton::clicked, this, [this] { pick(m_style.colour); });
    connect(edgeMore, &QPushButton::clicked, this, [this] { pick(m_style.edgeColour); });
    connect(m_edgeColour, &QPushButton::clicked, this, [this] { pick(m_style.edgeColour); });
    // Sets the kind's standard colour, then shows and reports it like any other edit.
    connect(m_standardColour, &QPushButton::clicked, this, [this] {
        m_style.colour = StandardColour(m_kind);
        sync();
        take();
    });
    connect(edgeStandard, &QPushButton::clicked, this, [this] {
        m_style.edgeColour = 0;
        sync();
        take();
    });
    // Rounding is allowed only with two or more clicked points; otherwise the box is set back to
    // the view's state with its signals blocked.
    connect(m_round, &QCheckBox::toggled, this, [this](bool on) {
        if (m_syncing || !m_view)
            return;
        m_view->RoundCorners = on && m_view->ClickPoints.size() >= 2;
        if (m_round->isChecked() != m_view->RoundCorners) {
            const QSignalBlocker block(m_round);
            m_round->setChecked(m_view->RoundCorners);
        }
        m_view->viewport()->update();
    });
    // The division count goes to the view and, when Store is set, to the settings; for example,
    // index 3 stores 48.
    connect(m_divisions, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_syncing || !m_view || i < 0)
            return;
        m_view->RoundDivisions = 12 * i + 12;
        if (Store)
            Store->Write(SettingsKeys::Utility::tool_nijyuusen_rbunkatu, m_view->RoundDivisions);
    });
    // A view-side change of mode or rounding refreshes the controls.
    if (m_view)
        connect(m_view, &CTesmorView::toolDisplayChanged, this, &CObjPropModresDg::sync);
}

QRadioButton *CObjPropModresDg::ModeRadio(int roadDrawMode) const
{
    // This reverses the radio handler: modes 0 to 2 keep their index and higher modes drop by one.
    // So mode 3 shows the radio of mode 2, and mode 5 the last radio. Modes below 0 or above 5
    // give null.
    const int i = roadDrawMode < 3 ? roadDrawMode : roadDrawMode - 1;
    return i >= 0 && i < 5 ? m_modes[size_t(i)] : nullptr;
}

QCheckBox *CObjPropModresDg::ChangeCheck(int group) const
{
    // Finds the slot whose bit equals group; any value that is not one of the five single bits
    // gives null.
    for (int slot = 0; slot < 5; ++slot)
        if ((1 << slot) == group)
            return m_change[size_t(slot)];
    return nullptr;
}

int CObjPropModresDg::CheckedGroups() const
{
    // ORs the bits of ticked boxes, then drops groups the kind does not show, because their boxes
    // stay ticked while hidden. For example, kind 2 with every box ticked loses only GroupMarking.
    int groups = 0;
    for (int slot = 0; slot < 5; ++slot)
        if (m_change[size_t(slot)] && m_change[size_t(slot)]->isChecked())
            groups |= 1 << slot;
    if (m_kind == 2)
        groups &= ~LineObjEdit::GroupMarking;
    if (m_kind == 1)
        groups &= ~LineObjEdit::GroupEdge;
    return groups;
}

void CObjPropModresDg::sync()
{
    // While m_syncing is set, take and the rounding handlers ignore the signals fired by these
    // setChecked calls.
    m_syncing = true;
    const int mode = m_view ? m_view->RoadDrawMode : 0;
    if (QRadioButton *r = ModeRadio(mode))
        r->setChecked(true);
    m_roundGroup->setVisible(m_use == Use::Tool && mode == 2);
    if (m_view) {
        m_round->setChecked(m_view->RoundCorners);
        m_divisions->setCurrentIndex(std::clamp(m_view->RoundDivisions / 12 - 1, 0, 9));
    }
    // Clamping keeps each index inside its radio array, even for out-of-range style values.
    m_width[size_t(std::clamp(m_style.wide, 0, 4))]->setChecked(true);
    m_ends[size_t(std::clamp(m_style.ends, 0, 3))]->setChecked(true);
    // The train radios and both road checks read the same marking field. A road marking of 3 ticks
    // both checks and also the third train radio, which is hidden for kind 0.
    m_train[size_t(std::clamp(m_style.marking, 0, 2))]->setChecked(true);
    m_centre->setChecked(m_style.marking == 1 || m_style.marking == 3);
    m_twoLane->setChecked(m_style.marking == 2 || m_style.marking == 3);
    m_edge->setChecked(m_style.edge > 0);
    m_rittai->setChecked(m_style.rittai != 0);
    paintSwatch(m_colour, m_style.colour);
    paintSwatch(m_edgeColour, m_style.edgeColour);
    m_syncing = false;
}

void CObjPropModresDg::take()
{
    // Ignored while sync is filling the controls.
    if (m_syncing)
        return;
    // If no radio is checked, the old value stays.
    for (int i = 0; i < 5; ++i)
        if (m_width[size_t(i)]->isChecked())
            m_style.wide = i;
    for (int i = 0; i < 4; ++i)
        if (m_ends[size_t(i)]->isChecked())
            m_style.ends = i;
    if (m_kind == 0)
        m_style.marking = (m_centre->isChecked() ? 1 : 0) + (m_twoLane->isChecked() ? 2 : 0);
    else if (m_kind == 1)
        for (int i = 0; i < 3; ++i)
            if (m_train[size_t(i)]->isChecked())
                m_style.marking = i;
    // Kind 1 never keeps an edge.
    m_style.edge = m_kind != 1 && m_edge->isChecked() ? 1 : 0;
    m_style.rittai = m_rittai->isChecked() ? 1 : 0;
    // Swatches are repainted here because pick changes a colour field before calling take.
    paintSwatch(m_colour, m_style.colour);
    paintSwatch(m_edgeColour, m_style.edgeColour);
    // Only the tool palette reports each edit.
    if (m_use == Use::Tool)
        emit changed();
}

void CObjPropModresDg::chooseMode(int mode)
{
    if (!m_view)
        return;
    m_view->RoadDrawMode = mode;
    // Switching mode discards the points clicked so far.
    m_view->ClickPoints.clear();
    // Mode 2 always starts with rounding off.
    if (mode == 2)
        m_view->RoundCorners = false;
    // The mode's prompt is translated in the ToolPrompt context.
    m_view->SetPrompt(QCoreApplication::translate("ToolPrompt", LinearObjectTool::ModePrompt(mode)));
    m_view->viewport()->update();
    // Refreshes the radios and shows or hides the rounding group for the new mode.
    sync();
}

void CObjPropModresDg::pick(int32_t &colour)
{
    // A PickColour hook, when set, replaces the colour dialog; a cancelled pick leaves the field
    // unchanged.
    const std::optional<QColor> c =
        PickColour ? PickColour(FromColorRef(colour)) : defaultPick(this, FromColorRef(colour));
    if (!c)
        return;
    colour = ToColorRef(*c);
    take();
}

// ---------------------------------------------------------------- bridges

CBridgeDg::CBridgeDg(LineObjPresets &presets, QWidget *parent) : QWidget(parent), m_presets(presets)
{
    // Builds the bridge and tunnel palette over the given presets, which every handler edits in
    // place.
    setObjectName(QStringLiteral("BridgeDg"));
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    setAutoFillBackground(true);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(3);
    m_bridge = new QRadioButton(tr("橋"), this);
    m_tunnel = new QRadioButton(tr("トンネル"), this);
    auto *kinds = new QButtonGroup(this);
    // The button ids are the BridgeType values: 1 for bridge, 2 for tunnel.
    kinds->addButton(m_bridge, 1);
    kinds->addButton(m_tunnel, 2);
    grid->addWidget(m_bridge, 0, 0);
    grid->addWidget(m_tunnel, 0, 1);
    m_formGroup = new QGroupBox(tr("トンネルの形"), this);
    auto *formRow = new QHBoxLayout(m_formGroup);
    auto *forms = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        m_forms[size_t(i)] = new QRadioButton(QString::number(i + 1), m_formGroup);
        // Tunnel forms use ids 1 to 4, the BridgeTunnelType values.
        forms->addButton(m_forms[size_t(i)], i + 1);
        formRow->addWidget(m_forms[size_t(i)]);
    }
    grid->addWidget(m_formGroup, 1, 0, 1, 3);
    grid->addWidget(new QLabel(tr("線の色"), this), 2, 0);
    m_line = new QPushButton(this);
    m_line->setFixedSize(28, 16);
    auto *lineMore = new QPushButton(tr("▼"), this);
    grid->addWidget(m_line, 2, 1);
    grid->addWidget(lineMore, 2, 2);
    grid->addWidget(new QLabel(tr("中の色"), this), 3, 0);
    m_fill = new QPushButton(this);
    m_fill->setFixedSize(28, 16);
    auto *fillMore = new QPushButton(tr("▼"), this);
    grid->addWidget(m_fill, 3, 1);
    grid->addWidget(fillMore, 3, 2);
    grid->addWidget(new QLabel(tr("線幅"), this), 4, 0);
    m_lineWidth = new QComboBox(this);
    // Width entries 1 to 10: list index i means BridgeHabaType i + 1.
    for (int i = 1; i <= 10; ++i)
        m_lineWidth->addItem(QString::number(i));
    grid->addWidget(m_lineWidth, 4, 1, 1, 2);
    grid->addWidget(new QLabel(tr("全体の横幅"), this), 5, 0);
    m_overall = new QComboBox(this);
    // Five overall sizes, each list index naming an entry of kWidthFactors.
    for (const char *name : {QT_TR_NOOP("かなり小さい"), QT_TR_NOOP("小さい"), QT_TR_NOOP("標準"),
                             QT_TR_NOOP("大きい"), QT_TR_NOOP("かなり大きい")})
        m_overall->addItem(tr(name));
    grid->addWidget(m_overall, 5, 1, 1, 2);
    sync();

    // A kind change resyncs so the tunnel form group shows or hides.
    connect(kinds, &QButtonGroup::idClicked, this, [this](int id) {
        m_presets.BridgeType = id;
        sync();
        emit changed();
    });
    connect(forms, &QButtonGroup::idClicked, this, [this](int id) {
        m_presets.BridgeTunnelType = id;
        emit changed();
    });
    // Shared picker: on a chosen colour it stores it, repaints the swatches and reports the
    // change; cancel does nothing.
    const auto pickInto = [this](int32_t &colour) {
        const QColor initial = FromColorRef(colour);
        const std::optional<QColor> c = PickColour ? PickColour(initial) : defaultPick(this, initial);
        if (!c)
            return;
        colour = ToColorRef(*c);
        sync();
        emit changed();
    };
    connect(lineMore, &QPushButton::clicked, this, [this, pickInto] { pickInto(m_presets.BridgeColor); });
    connect(m_line, &QPushButton::clicked, this, [this, pickInto] { pickInto(m_presets.BridgeColor); });
    connect(fillMore, &QPushButton::clicked, this, [this, pickInto] { pickInto(m_presets.BridgeNakaColor); });
    connect(m_fill, &QPushButton::clicked, this, [this, pickInto] { pickInto(m_presets.BridgeNakaColor); });
    // activated fires only on a user choice, so the setCurrentIndex calls in sync report nothing.
    connect(m_lineWidth, &QComboBox::activated, this, [this](int i) {
        m_presets.BridgeHabaType = i + 1;
        emit changed();
    });
    connect(m_overall, &QComboBox::activated, this, [this](int i) {
        // The index is clamped before it selects a factor.
        m_presets.BridgeHabaiti = kWidthFactors[size_t(std::clamp(i, 0, 4))];
        emit changed();
    });
}

void CBridgeDg::sync()
{
    const bool tunnel = m_presets.BridgeType == 2;
    (tunnel ? m_tunnel : m_bridge)->setChecked(true);
    m_formGroup->setVisible(tunnel);
    // Out-of-range presets are clamped, so a tunnel type of 0 selects form 1.
    m_forms[size_t(std::clamp(m_presets.BridgeTunnelType, 1, 4) - 1)]->setChecked(true);
    paintSwatch(m_line, m_presets.BridgeColor);
    paintSwatch(m_fill, m_presets.BridgeNakaColor);
    m_lineWidth->setCurrentIndex(std::clamp(m_presets.BridgeHabaType, 1, 10) - 1);
    // Shows the size whose factor lies nearest the stored one; ties keep the lower index because
    // the comparison is strict.
    int best = 0;
    for (int i = 1; i < 5; ++i)
        if (std::abs(kWidthFactors[size_t(i)] - m_presets.BridgeHabaiti) <
            std::abs(kWidthFactors[size_t(best)] - m_presets.BridgeHabaiti))
            best = i;
    m_overall->setCurrentIndex(best);
}
