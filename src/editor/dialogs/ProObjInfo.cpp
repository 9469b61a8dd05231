/*
 * Options page for the line-object presets held in the context's plot info, plus the river-wave
 * setting kept in the settings store. ShowValues copies the presets and m_kasenNami into the
 * fields. OnReset replaces the presets at once with a default-constructed LineObjPresets, sets the
 * wave value to the setting's fallback, and shows the values again. Apply parses each field with
 * OptionRules::PositiveOr, passing the current value and an upper bound, and writes the wave check
 * box to the store.
 */
#include "editor/dialogs/ProObjInfo.h"

#include "editor/dialogs/OptionRules.h"
#include "model/PlotInfo.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Upper bounds passed to PositiveOr: lengths in printed millimetres, speeds in km/h.
constexpr double kMaxLengthMm = 1000.0;
constexpr double kMaxSpeedKmh = 10000.0;

// Six significant digits, so 12.3456789 shows as 12.3457.
QString number(double v)
{
    return QString::number(v, 'g', 6);
}

} // namespace

CProObjInfo::CProObjInfo(OptionsContext &context, QWidget *parent) : COptionsPage(context, parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    // Makes a narrow line edit named after its preset, so it can be looked up by object name.
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaximumWidth(90);
        return e;
    };
    m_centerPitch = edit("c_d_centerlinepich");
    m_trainGap = edit("c_t_dtrainkankaku");
    top->addWidget(new QLabel(tr("センターラインの間隔（印刷上のmm）"), this), 0, 0);
    top->addWidget(m_centerPitch, 0, 1);
    top->addWidget(new QLabel(tr("JR白黒間隔（印刷上のmm）"), this), 1, 0);
    top->addWidget(m_trainGap, 1, 1);
    top->setColumnStretch(2, 1);
    layout->addLayout(top);
    m_waves = new QCheckBox(tr("白黒の時、河川に波をつける"), this);
    m_waves->setObjectName(QStringLiteral("kasen_nami"));
    layout->addWidget(m_waves);

    auto *widthBox = new QGroupBox(tr("幅（印刷上のmm）"), this);
    auto *widths = new QGridLayout(widthBox);
    const char *const names[] = {QT_TR_NOOP("細"), QT_TR_NOOP("やや細"), QT_TR_NOOP("標準"), QT_TR_NOOP("やや太"),
                                 QT_TR_NOOP("太")};
    for (int i = 0; i < 5; ++i) {
        // Names the width fields c_wide0 to c_wide4, in the order of names.
        m_widths[size_t(i)] = edit(QStringLiteral("c_wide%1").arg(i).toLatin1().constData());
        widths->addWidget(new QLabel(tr(names[i]), widthBox), 0, i);
        widths->addWidget(m_widths[size_t(i)], 1, i);
    }
    auto *note = new QLabel(tr("「地図サイズ」が標準以外では、「サイズ縮尺/標準縮尺」で表示します。"), widthBox);
    note->setWordWrap(true);
    widths->addWidget(note, 2, 0, 1, 5);
    layout->addWidget(widthBox);

    auto *speedBox = new QGroupBox(tr("到達時間測定用時速"), this);
    auto *speeds = new QGridLayout(speedBox);
    m_walk = edit("c_toutatu_toho");
    m_car = edit("c_toutatu_car");
    speeds->addWidget(new QLabel(tr("徒歩"), speedBox), 0, 0);
    speeds->addWidget(m_walk, 0, 1);
    speeds->addWidget(new QLabel(tr("km/h"), speedBox), 0, 2);
    speeds->addWidget(new QLabel(tr("車"), speedBox), 1, 0);
    speeds->addWidget(m_car, 1, 1);
    speeds->addWidget(new QLabel(tr("km/h"), speedBox), 1, 2);
    layout->addWidget(speedBox);

    auto *reset = new QPushButton(tr("初期化リセット"), this);
    reset->setObjectName(QStringLiteral("reset"));
    connect(reset, &QPushButton::clicked, this, &CProObjInfo::OnReset);
    layout->addWidget(reset, 0, Qt::AlignLeft);
    layout->addStretch();

    // The wave value is held in a member, so a reset can change what is shown without touching the
    // store before Apply.
    m_kasenNami = m_ctx.store.Read(SettingsKeys::PlotMenu::kasen_nami);
    ShowValues();
}

void CProObjInfo::ShowValues()
{
    const LineObjPresets &p = m_ctx.plot.Presets;
    m_centerPitch->setText(number(p.RoadCenterLinePich));
    m_trainGap->setText(number(p.TrainKankaku));
    m_waves->setChecked(m_kasenNami != 0);
    // Full widths are shown; the presets hold half-widths.
    for (size_t i = 0; i < m_widths.size(); ++i)
        m_widths[i]->setText(number(p.Wide[i] * 2.0));
    m_walk->setText(number(p.SpeedWalk));
    m_car->setText(number(p.SpeedCar));
}

void CProObjInfo::OnReset()
{
    if (m_ctx.prompter.Ask(tr("このページの設定をインストール時に戻しますがよろしいですか？(色もインストール時の設定になります)"),
                           UiPrompter::Buttons::OkCancel, UiPrompter::Icon::Question) != UiPrompter::Answer::Ok)
        return;
    // The presets in the shared context change here, without waiting for Apply.
    m_ctx.plot.Presets = LineObjPresets();
    m_kasenNami = SettingsKeys::PlotMenu::kasen_nami.fallback;
    ShowValues();
}

void CProObjInfo::Apply()
{
    using OptionRules::PositiveOr;
    LineObjPresets &p = m_ctx.plot.Presets;
    p.RoadCenterLinePich = PositiveOr(m_centerPitch->text(), p.RoadCenterLinePich, kMaxLengthMm);
    p.TrainKankaku = PositiveOr(m_trainGap->text(), p.TrainKankaku, kMaxLengthMm);
    for (size_t i = 0; i < m_widths.size(); ++i)
        p.Wide[i] = PositiveOr(m_widths[i]->text(), p.Wide[i] * 2.0, kMaxLengthMm) / 2.0;
    p.SpeedWalk = PositiveOr(m_walk->text(), p.SpeedWalk, kMaxSpeedKmh);
    p.SpeedCar = PositiveOr(m_car->text(), p.SpeedCar, kMaxSpeedKmh);
    // Only the check box's state is written; m_kasenNami itself is never stored.
    m_ctx.store.Write(SettingsKeys::PlotMenu::kasen_nami, m_waves->isChecked() ? 1 : 0);
}
