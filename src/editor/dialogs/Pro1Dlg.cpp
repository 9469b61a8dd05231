/*
 * Builds the general options page. It has spin boxes bound to the sheet's plot copy, check boxes
 * and fields bound to settings-store keys, buttons that open the line table dialogs, and
 * maintenance buttons that act at once. The constructor fills the controls through ShowPlotValues
 * and ShowOptions, and Apply writes them back on the sheet's OK. A chosen reset sets
 * m_resetChosen, which makes ShowOptions display each key's default. It also makes Apply first
 * write every key in kResetInts and kResetStrings to its fallback, then write the controls' values
 * over the keys this page shows.
 */
#include "editor/dialogs/Pro1Dlg.h"

#include "editor/DataMaintenance.h"
#include "editor/dialogs/ConvertPathSetDg.h"
#include "editor/dialogs/KeijyouPitchDg.h"
#include "editor/dialogs/LinePichDlg.h"
#include "editor/dialogs/LineWideSetDg.h"
#include "editor/dialogs/OptionRules.h"
#include "editor/dialogs/PathSetDg.h"
#include "model/PlotInfo.h"
#include "model/TesmorDoc.h"
#include "platform/AppPaths.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

namespace U = SettingsKeys::Utility;
namespace P = SettingsKeys::PlotMenu;

// The options "全設定初期化" returns to their defaults.
const SettingsIntKey *const kResetInts[] = {
    &P::config_gazouchoise, &P::config_format,      &U::app_gazoubai,         &P::gazou_toukagif,
    &P::gazou_size,         &P::gazou_size_w,       &P::gazou_size_h,         &P::gazou_hoseinasi,
    &U::gazou_jpeg_atu,     &U::app_pattern_printbai, &U::path_data_flg,      &U::path_inyou_flg,
    &U::path_back_flg,      &U::path_itizi_flg,     &U::path_assyuku_flg,     &U::app_printrealmode,
    &U::app_soutaimode,     &U::app_hojonuriprt,    &U::app_gazou_justsize,   &U::objhabascale,
    &U::buhin_selectidx,    &U::buhin_nowpage,      &U::app_strechmode,       &U::app_gazou_outzoom,
    &U::zoomupold,          &U::obj_nameraka_notsyusei};
// On reset both string keys are written as their fallbacks. In the same Apply, config_formatpath
// may then be overwritten by a non-empty typed path.
const SettingsStringKey *const kResetStrings[] = {&P::config_formatpath, &U::path_set_forda};
// These are the five end-point keys, and Apply writes EndMarkDiameter[i] of the plot copy to entry
// i.
const SettingsStringKey *const kEndPointKeys[] = {&P::keij_pich_1, &P::keij_pich_2, &P::keij_pich_3,
                                                   &P::keij_pich_4, &P::keij_pich_5};

// Each helper sets the object name from a Latin-1 literal. spin also fixes the range that can be
// entered, for example 1 to 1000 for the move steps.
QSpinBox *spin(QWidget *parent, const char *name, int lo, int hi)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(lo, hi);
    return box;
}

QCheckBox *check(QWidget *parent, const QString &text, const char *name)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLineEdit *field(QWidget *parent, const char *name, int width)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(width);
    return edit;
}

} // namespace

CPro1Dlg::CPro1Dlg(OptionsContext &context, QWidget *parent) : COptionsPage(context, parent)
{
    auto *layout = new QGridLayout(this);

    auto *moveBox = new QGroupBox(tr("キーボードカーソル移動量(印刷mm)"), this);
    auto *move = new QHBoxLayout(moveBox);
    m_moveX = spin(moveBox, "PlotMoveX", 1, 1000);
    m_moveY = spin(moveBox, "PlotMoveY", 1, 1000);
    move->addWidget(new QLabel(tr("←→"), moveBox));
    move->addWidget(m_moveX);
    move->addWidget(new QLabel(tr("↑\n↓"), moveBox));
    move->addWidget(m_moveY);
    layout->addWidget(moveBox, 0, 0);

    auto *imageBox = new QGroupBox(tr("呼び出した画像の大きさ"), this);
    auto *image = new QGridLayout(imageBox);
    // Button ids 0 to 2 are the values stored under config_gazouchoise; ShowOptions reads them
    // back and Apply writes them.
    m_imageChoice = new QButtonGroup(this);
    const char *const choices[] = {QT_TR_NOOP("画像のオリジナルの大きさで読み込む"), QT_TR_NOOP("下記の大きさで読み込む"),
                                   QT_TR_NOOP("画面いっぱいに読み込む")};
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(tr(choices[i]), imageBox);
        radio->setObjectName(QStringLiteral("gazouchoise%1").arg(i));
        m_imageChoice->addButton(radio, i);
        image->addWidget(radio, i, 0, 1, 4);
    }
    m_imageW = spin(imageBox, "PlotImageWidth", 1, 10000);
    m_imageH = spin(imageBox, "PlotImageHeight", 1, 10000);
    image->addWidget(new QLabel(tr("幅"), imageBox), 3, 0);
    image->addWidget(m_imageW, 3, 1);
    image->addWidget(new QLabel(tr("高さ(印刷mm)"), imageBox), 3, 2);
    image->addWidget(m_imageH, 3, 3);
    layout->addWidget(imageBox, 1, 0);

    auto *formatBox = new QGroupBox(tr("フォーマット"), this);
    auto *format = new QGridLayout(formatBox);
    m_useFormat = check(formatBox, tr("フォーマット使用"), "config_format");
    m_formatPath = field(formatBox, "config_formatpath", 16777215);
    auto *browse = new QPushButton(tr("参照..."), formatBox);
    connect(browse, &QPushButton::clicked, this, &CPro1Dlg::OnBrowseFormat);
    format->addWidget(m_useFormat, 0, 0, 1, 2);
    format->addWidget(m_formatPath, 1, 0);
    format->addWidget(browse, 1, 1);
    layout->addWidget(formatBox, 2, 0);

    auto *exportBox = new QGroupBox(tr("画像出力設定"), this);
    auto *exp = new QGridLayout(exportBox);
    m_jpeg = field(exportBox, "gazou_jpeg_atu", 60);
    exp->addWidget(new QLabel(tr("出力JPEG圧縮率"), exportBox), 0, 0);
    exp->addWidget(m_jpeg, 0, 1);
    m_double = check(exportBox, tr("画像出力のサイズを倍にする"), "app_gazoubai");
    m_transparentGif = check(exportBox, tr("GIF出力時、透過GIFにする"), "gazou_toukagif");
    m_sizeOn = check(exportBox, tr("画像出力サイズ指定"), "gazou_size");
    m_sizeW = field(exportBox, "gazou_size_w", 70);
    m_sizeH = field(exportBox, "gazou_size_h", 70);
    m_asShown = check(exportBox, tr("画面表示どおりに出力する(道路補正なし)"), "gazou_hoseinasi");
    m_justSize = check(exportBox, tr("指定サイズピッタリに出力"), "app_gazou_justsize");
    exp->addWidget(m_double, 1, 0, 1, 4);
    exp->addWidget(m_transparentGif, 2, 0, 1, 4);
    exp->addWidget(m_sizeOn, 3, 0, 1, 4);
    exp->addWidget(new QLabel(tr("幅"), exportBox), 4, 0);
    exp->addWidget(m_sizeW, 4, 1);
    exp->addWidget(new QLabel(tr("高さ(pixel)"), exportBox), 4, 2);
    exp->addWidget(m_sizeH, 4, 3);
    exp->addWidget(m_asShown, 5, 0, 1, 4);
    exp->addWidget(m_justSize, 6, 0, 1, 4);
    layout->addWidget(exportBox, 0, 1, 3, 1);
    // Toggling the size switch re-runs UpdateEnabled, so the doubling box follows it.
    connect(m_sizeOn, &QCheckBox::toggled, this, &CPro1Dlg::UpdateEnabled);

    auto *linesBox = new QGroupBox(tr("線"), this);
    auto *lines = new QGridLayout(linesBox);
    m_edgeFactor = spin(linesBox, "linehutosa", 1, 100);
    lines->addWidget(new QLabel(tr("印刷時の道路の端の太さ"), linesBox), 0, 0);
    lines->addWidget(m_edgeFactor, 0, 1);
    lines->addWidget(new QLabel(tr("倍にする"), linesBox), 0, 2);
    auto *pitch = new QPushButton(tr("線種のピッチ"), linesBox);
    auto *widths = new QPushButton(tr("線幅タイプ(印刷時の線の太さ)のピッチ"), linesBox);
    auto *ends = new QPushButton(tr("端点形状のピッチ"), linesBox);
    connect(pitch, &QPushButton::clicked, this, &CPro1Dlg::OnLinePitch);
    connect(widths, &QPushButton::clicked, this, &CPro1Dlg::OnLineWidths);
    connect(ends, &QPushButton::clicked, this, &CPro1Dlg::OnEndPoints);
    lines->addWidget(pitch, 1, 0, 1, 3);
    lines->addWidget(widths, 2, 0, 1, 3);
    lines->addWidget(ends, 3, 0, 1, 3);
    layout->addWidget(linesBox, 3, 0);

    auto *upkeep = new QVBoxLayout;
    const struct
    {
        const char *text;
        const char *name;
        void (CPro1Dlg::*slot)();
    } buttons[] = {
        {QT_TR_NOOP("全設定初期化"), "resetAll", &CPro1Dlg::OnResetAll},
        {QT_TR_NOOP("設定ファイル場所変更"), "settingsFolder", &CPro1Dlg::OnSettingsFolder},
        {QT_TR_NOOP("画像取り込み一時ファイルの削除"), "cleanTemp", &CPro1Dlg::OnCleanTempImages},
        {QT_TR_NOOP("データ移行フォルダ作成"), "makeMigration", &CPro1Dlg::OnMakeMigrationFolder},
        {QT_TR_NOOP("データ移行フォルダから部品移行"), "migrateParts", &CPro1Dlg::OnMigrateParts},
    };
    for (const auto &b : buttons) {
        auto *button = new QPushButton(tr(b.text), this);
        button->setObjectName(QString::fromLatin1(b.name));
        // Each row's member pointer is connected as the slot, so adding a row to the table adds a
        // button.
        connect(button, &QPushButton::clicked, this, b.slot);
        upkeep->addWidget(button);
    }
    upkeep->addStretch();
    layout->addLayout(upkeep, 3, 1);

    // No reset is pending at construction, so the options show the stored values.
    ShowPlotValues();
    ShowOptions();
}

void CPro1Dlg::ShowPlotValues()
{
    const CPlotInfo &p = m_ctx.plot;
    m_moveX->setValue(p.PlotMoveX);
    m_moveY->setValue(p.PlotMoveY);
    m_imageW->setValue(p.PlotImageWidth);
    m_imageH->setValue(p.PlotImageHeight);
    m_edgeFactor->setValue(p.LineHutosa);
}

void CPro1Dlg::ShowOptions()
{
    const SettingsStore &s = m_ctx.store;
    // Values are read through the keys unless a reset is waiting for OK.
    auto read = [&](const SettingsIntKey &k) { return m_resetChosen ? k.fallback : s.Read(k); };
    // A stored value outside 0 to 2 has no button, so for example 5 falls back to the third radio,
    // id 2.
    if (QAbstractButton *b = m_imageChoice->button(read(P::config_gazouchoise)))
        b->setChecked(true);
    else
        m_imageChoice->button(2)->setChecked(true);
    m_useFormat->setChecked(read(P::config_format) != 0);
    // On reset the path shows empty, so Apply's non-empty check does not overwrite the default it
    // has just written for config_formatpath.
    m_formatPath->setText(m_resetChosen ? QString() : s.Read(P::config_formatpath));
    m_jpeg->setText(QString::number(read(U::gazou_jpeg_atu)));
    m_double->setChecked(read(U::app_gazoubai) != 0);
    m_transparentGif->setChecked(read(P::gazou_toukagif) != 0);
    m_sizeOn->setChecked(read(P::gazou_size) != 0);
    m_sizeW->setText(QString::number(read(P::gazou_size_w)));
    m_sizeH->setText(QString::number(read(P::gazou_size_h)));
    m_asShown->setChecked(read(P::gazou_hoseinasi) != 0);
    m_justSize->setChecked(read(U::app_gazou_justsize) != 0);
    UpdateEnabled();
}

void CPro1Dlg::UpdateEnabled()
{
    // Doubling is greyed out while an explicit size is set, but its check state is still written
    // by Apply.
    m_double->setEnabled(!m_sizeOn->isChecked());
}

void CPro1Dlg::OnResetAll()
{
    if (m_ctx.prompter.Ask(tr("このページの設定をインストール時に戻しますがよろしいですか？"),
                           UiPrompter::Buttons::OkCancel, UiPrompter::Icon::Question) != UiPrompter::Answer::Ok)
        return;
    // A default-constructed CPlotInfo supplies the first-run values. Only the fields listed below
    // are copied, so the other plot settings in the copy keep their values.
    const CPlotInfo first;
    CPlotInfo &p = m_ctx.plot;
    p.PlotMoveX = first.PlotMoveX;
    p.PlotMoveY = first.PlotMoveY;
    p.PlotImageWidth = first.PlotImageWidth;
    p.PlotImageHeight = first.PlotImageHeight;
    p.LineHutosa = first.LineHutosa;
    p.DashPattern = first.DashPattern;
    p.DotPattern = first.DotPattern;
    p.DashDotPattern = first.DashDotPattern;
    p.DashDotDotPattern = first.DashDotDotPattern;
    p.LineWidthScreen = first.LineWidthScreen;
    p.LineWidthPrint = first.LineWidthPrint;
    p.EndMarkDiameter = first.EndMarkDiameter;
    // Only the copy changes here and the store waits for Apply, so the sheet's Cancel discards the
    // whole reset.
    m_resetChosen = true;
    ShowPlotValues();
    ShowOptions();
    emit resetChosen();
}

void CPro1Dlg::OnBrowseFormat()
{
    // The dialog opens in the folder of the current path, and an empty answer keeps the field as
    // it is.
    const QString path = m_ctx.prompter.AskPath(tr("フォ－マットファイル設定"), UiPrompter::PathMode::Open,
                                                AppPaths::FolderOf(m_formatPath->text()),
                                                tr("テスモアファイル (*.q_v)"));
    if (!path.isEmpty())
        m_formatPath->setText(path);
}

void CPro1Dlg::OnLinePitch()
{
    // These dialogs are given the sheet's plot copy rather than the document's, so whatever they
    // keep there reaches the document only through the sheet's OK.
    CLinePichDlg dlg(m_ctx.plot, this);
    dlg.exec();
}

void CPro1Dlg::OnLineWidths()
{
    CLineWideSetDg dlg(m_ctx.plot, this);
    dlg.exec();
}

void CPro1Dlg::OnEndPoints()
{
    CKeijyouPitchDg dlg(m_ctx.plot, this);
    // Only an accepted end-point dialog sets the flag that makes Apply write the five diameters to
    // the store.
    if (dlg.exec() == QDialog::Accepted)
        m_endPointsEdited = true;
}

void CPro1Dlg::OnSettingsFolder()
{
    // The folder dialog writes the store on its own OK, not on the sheet's, so the sheet's Cancel
    // does not undo it. If a reset is pending, this page's Apply later writes the path keys back
    // to their fallbacks.
    if (m_ctx.prompter.Ask(tr("正常に部品データの保存やバックアップ、画像取り込みができている場合はキャンセルを押してください。"),
                           UiPrompter::Buttons::OkCancel, UiPrompter::Icon::Warning) != UiPrompter::Answer::Ok)
        return;
    CPathSetDg dlg(m_ctx.store, m_ctx.prompter, this);
    dlg.exec();
}

// The maintenance commands run immediately with the document and the prompter; nothing of theirs
// waits for Apply.
void CPro1Dlg::OnCleanTempImages()
{
    DataMaintenance::CleanTempImages(m_ctx.doc, m_ctx.prompter);
}

void CPro1Dlg::OnMakeMigrationFolder()
{
    DataMaintenance::MakeMigrationFolder(m_ctx.doc, m_ctx.prompter);
}

void CPro1Dlg::OnMigrateParts()
{
    CConvertPathSetDg dlg(m_ctx.doc, m_ctx.prompter, this);
    dlg.exec();
}

void CPro1Dlg::Apply()
{
    SettingsStore &s = m_ctx.store;
    // The fallbacks are written first so that the control values written below win for every key
    // this page shows. Keys found only in the reset list, such as the path flags, keep their
    // fallbacks.
    if (m_resetChosen) {
        for (const SettingsIntKey *k : kResetInts)
            s.Write(*k, k->fallback);
        for (const SettingsStringKey *k : kResetStrings)
            s.Write(*k, QString::fromUtf8(k->fallback));
    }
    CPlotInfo &p = m_ctx.plot;
    // Spin box values go into the plot copy, which the sheet copies back to the document after
    // every page has applied.
    p.PlotMoveX = m_moveX->value();
    p.PlotMoveY = m_moveY->value();
    p.PlotImageWidth = m_imageW->value();
    p.PlotImageHeight = m_imageH->value();
    p.LineHutosa = m_edgeFactor->value();
    // checkedId is -1 when no button is checked, and max turns that into 0.
    s.Write(P::config_gazouchoise, std::max(0, m_imageChoice->checkedId()));
    s.Write(P::config_format, m_useFormat->isChecked() ? 1 : 0);
    // An empty or blank path leaves the stored path unchanged rather than clearing it.
    if (!m_formatPath->text().trimmed().isEmpty())
        s.Write(P::config_formatpath, m_formatPath->text().trimmed());
    // An out-of-range quality becomes 100, so both 0 and 150 store 100.
    s.Write(U::gazou_jpeg_atu, OptionRules::JpegQuality(m_jpeg->text()));
    s.Write(U::app_gazoubai, m_double->isChecked() ? 1 : 0);
    s.Write(P::gazou_toukagif, m_transparentGif->isChecked() ? 1 : 0);
    s.Write(P::gazou_size, m_sizeOn->isChecked() ? 1 : 0);
    // The size fields go through ExportSizePx: 40000 is kept, 60000 stores 20000, and 0 or a
    // negative value stores 0.
    s.Write(P::gazou_size_w, OptionRules::ExportSizePx(m_sizeW->text()));
    s.Write(P::gazou_size_h, OptionRules::ExportSizePx(m_sizeH->text()));
    s.Write(P::gazou_hoseinasi, m_asShown->isChecked() ? 1 : 0);
    s.Write(U::app_gazou_justsize, m_justSize->isChecked() ? 1 : 0);
    // Without an accepted end-point edit or a reset, the end-point keys are left as stored. With a
    // reset, they receive the first-run diameters that OnResetAll copied into the plot copy.
    if (m_endPointsEdited || m_resetChosen)
        for (size_t i = 0; i < std::size(kEndPointKeys); ++i)
            s.WriteTextDouble(*kEndPointKeys[i], p.EndMarkDiameter[i], 2);
}
