/*
 * Builds the application options page from the kBoxes table: one check box per settings key,
 * checked when the stored value is nonzero, plus an editable combo box for the undo count. Each
 * box is recorded with its key in m_rows, which Box searches and Apply walks to write 1 or 0 back.
 * ShowResetValues changes only what the boxes show, so a reset on the general page takes effect
 * when Apply later writes those boxes.
 */
#include "editor/dialogs/ProCon2Dlg.h"

#include "editor/dialogs/OptionRules.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

namespace U = SettingsKeys::Utility;

// Pairs a settings key with its untranslated label, which tr translates when the box is built.
struct BoxText
{
    const SettingsIntKey *key;
    const char *text;
};

// Each box shows its first-run value in brackets.
const BoxText kBoxes[] = {
    {&U::app_linetyoku, QT_TRANSLATE_NOOP("CProCon2Dlg", "線ツール選択時に自動で縦横モードにする(off)")},
    {&U::app_mousekyori, QT_TRANSLATE_NOOP("CProCon2Dlg", "一点目からの距離をマウス横に表示する(off)")},
    {&U::app_gridallpita, QT_TRANSLATE_NOOP("CProCon2Dlg", "グリッド吸着ＯＮ時、必ずグリッドに吸着(on)")},
    {&U::app_backup, QT_TRANSLATE_NOOP("CProCon2Dlg", "ﾊﾞｯｸｱｯﾌﾟﾌｧｲﾙを作成する(on)")},
    {&U::app_strecheven, QT_TRANSLATE_NOOP("CProCon2Dlg", "部品を縦横比固定で引き伸ばす(on)")},
    {&U::app_gazousita, QT_TRANSLATE_NOOP("CProCon2Dlg", "画像表示を最下層にする(off)")},
    {&U::app_text_sirokuro_wit, QT_TRANSLATE_NOOP("CProCon2Dlg", "文字の色が白の時、白黒時にも白にする(off)")},
    {&U::app_pattern_printbai,
     QT_TRANSLATE_NOOP("CProCon2Dlg", "図形のパターンを印刷時に大きく表示するように調整する(前ver互換用)(off)")},
    {&U::app_hojonuriprt, QT_TRANSLATE_NOOP("CProCon2Dlg", "補助線使用の多角形等で、塗りつぶしがあるものは印刷する(on)")},
    {&U::objhabascale, QT_TRANSLATE_NOOP("CProCon2Dlg", "「地図サイズ」を変えても道路や鉄道の幅を変えない(off)")},
    {&U::app_gazou_outzoom, QT_TRANSLATE_NOOP("CProCon2Dlg", "画像出力時に全体表示にする(on)")},
    {&U::zoomupold, QT_TRANSLATE_NOOP("CProCon2Dlg", "ズーム「拡大」を１クリック動作にする(off)")},
    {&U::app_saveoldver, QT_TRANSLATE_NOOP("CProCon2Dlg", "テスモア３形式で保存する(off)")},
    {&U::obj_nameraka_notsyusei, QT_TRANSLATE_NOOP("CProCon2Dlg", "道路などのなめらか曲線作成時、補正しない(off)")},
};

// The keys of this page that the general page's reset returns.
const SettingsIntKey *const kResetByGeneralPage[] = {&U::app_pattern_printbai, &U::app_hojonuriprt,
                                                     &U::objhabascale,         &U::app_gazou_outzoom,
                                                     &U::zoomupold,            &U::obj_nameraka_notsyusei};

} // namespace

CProCon2Dlg::CProCon2Dlg(OptionsContext &context, QWidget *parent) : COptionsPage(context, parent)
{
    auto *layout = new QVBoxLayout(this);
    for (const BoxText &b : kBoxes) {
        auto *box = new QCheckBox(tr(b.text), this);
        // The key's own name becomes the object name, so each box can be found by its key string.
        box->setObjectName(QString::fromLatin1(b.key->key));
        box->setChecked(m_ctx.store.Read(*b.key) != 0);
        layout->addWidget(box);
        m_rows.push_back({b.key, box});
    }
    auto *undoRow = new QHBoxLayout;
    undoRow->addWidget(new QLabel(tr("元に戻すの回数"), this));
    m_undo = new QComboBox(this);
    m_undo->setObjectName(QStringLiteral("app_undonum"));
    m_undo->setEditable(true);
    m_undo->addItems({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("40")});
    // The combo box is editable, so a stored count other than 10, 20 or 40 still shows as its
    // number.
    m_undo->setCurrentText(QString::number(m_ctx.store.Read(U::app_undonum)));
    undoRow->addWidget(m_undo);
    undoRow->addStretch();
    layout->addLayout(undoRow);
    layout->addStretch();
}

QCheckBox *CProCon2Dlg::Box(const SettingsIntKey &key) const
{
    // Matches by address, so the argument must be the same key object from SettingsKeys that
    // kBoxes points to, not a copy.
    for (const Row &r : m_rows)
        if (r.key == &key)
            return r.box;
    return nullptr;
}

void CProCon2Dlg::ShowResetValues()
{
    for (const SettingsIntKey *key : kResetByGeneralPage)
        if (QCheckBox *box = Box(*key))
            box->setChecked(key->fallback != 0);
}

void CProCon2Dlg::Apply()
{
    for (const Row &r : m_rows)
        m_ctx.store.Write(*r.key, r.box->isChecked() ? 1 : 0);
    // The combo box's text goes to OptionRules::UndoCount together with the currently stored
    // count, and the result is what gets written.
    m_ctx.store.Write(U::app_undonum, OptionRules::UndoCount(m_undo->currentText(), m_ctx.store.Read(U::app_undonum)));
}
