/*
 * Shows the settings folder and five file-group flags read from the settings store. The folder can
 * be chosen through the prompter. On OK, the folder and the flags are written straight to the
 * store. kFlags pairs each flag's setting key with its label, in the order of m_flags and Flag(i).
 */
#include "editor/dialogs/PathSetDg.h"

#include "platform/AppPaths.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

namespace U = SettingsKeys::Utility;

// Entry i drives the check box m_flags[i]. The constructor and accept walk both arrays by the same
// index, so the two must keep five entries in the same order.
const struct
{
    const SettingsIntKey *key;
    const char *text;
} kFlags[] = {
    {&U::path_data_flg, QT_TRANSLATE_NOOP("CPathSetDg", "dataフォルダ(data)")},
    {&U::path_inyou_flg, QT_TRANSLATE_NOOP("CPathSetDg", "引用文ファイル（voktex.txt）")},
    {&U::path_back_flg, QT_TRANSLATE_NOOP("CPathSetDg", "バックアップファイル(vokbkfl.dat)")},
    {&U::path_itizi_flg, QT_TRANSLATE_NOOP("CPathSetDg", "コピー用ファイル(vokitizi.txt)及び画像取り込み一時作成ファイル")},
    {&U::path_assyuku_flg,
     QT_TRANSLATE_NOOP("CPathSetDg", "ファイル圧縮保存一時保管（圧縮ファイルが開かない（保存できない場合）")},
};

} // namespace

CPathSetDg::CPathSetDg(SettingsStore &store, UiPrompter &prompter, QWidget *parent)
    : QDialog(parent), m_store(store), m_prompter(prompter)
{
    setWindowTitle(tr("設定ファイルの場所"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    QString folder = store.Read(U::path_set_forda);
    // An empty stored folder stands for the program folder, which is shown in its place.
    if (folder.isEmpty())
        folder = AppPaths::ProgramFolder();
    m_folder = new QLineEdit(QDir::toNativeSeparators(folder), this);
    m_folder->setObjectName(QStringLiteral("path_set_forda"));
    m_folder->setMinimumWidth(360);
    auto *browse = new QPushButton(tr("参照..."), this);
    connect(browse, &QPushButton::clicked, this, &CPathSetDg::OnBrowse);
    row->addWidget(m_folder);
    row->addWidget(browse);
    layout->addLayout(row);
    for (size_t i = 0; i < m_flags.size(); ++i) {
        m_flags[i] = new QCheckBox(tr(kFlags[i].text), this);
        // Each check box is named after its setting key.
        m_flags[i]->setObjectName(QString::fromLatin1(kFlags[i].key->key));
        m_flags[i]->setChecked(store.Read(*kFlags[i].key) != 0);
        layout->addWidget(m_flags[i]);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CPathSetDg::OnBrowse()
{
    const QString folder =
        m_prompter.AskPath(tr("設定ファイルの場所"), UiPrompter::PathMode::Folder, m_folder->text(), QString());
    // An empty answer leaves the typed folder as it is.
    if (!folder.isEmpty())
        m_folder->setText(QDir::toNativeSeparators(folder));
}

void CPathSetDg::accept()
{
    const QString folder = QDir::fromNativeSeparators(m_folder->text().trimmed());
    // The program folder is the setting's own default: kept as empty.
    const bool isProgramFolder = QDir(folder) == QDir(AppPaths::ProgramFolder());
    m_store.Write(U::path_set_forda, isProgramFolder ? QString() : folder);
    for (size_t i = 0; i < m_flags.size(); ++i)
        m_store.Write(*kFlags[i].key, m_flags[i]->isChecked() ? 1 : 0);
    QDialog::accept();
}
