/*
 * Dialog that takes a migration folder, typed or browsed, and after a confirmation passes it to
 * DataMaintenance::ImportFromMigrationFolder with the document's quotation file path and plot
 * group path. It then reports the result and closes. The folder is shown with native separators
 * and converted back before use.
 */
#include "editor/dialogs/ConvertPathSetDg.h"

#include "editor/DataMaintenance.h"
#include "model/TesmorDoc.h"
#include "platform/UiPrompter.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CConvertPathSetDg::CConvertPathSetDg(const CTesmorDoc &doc, UiPrompter &prompter, QWidget *parent)
    : QDialog(parent), m_doc(doc), m_prompter(prompter)
{
    setWindowTitle(tr("部品コンバート用前バージョンパス設定"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("「qv3_conv（qv4_conv）」を作成した場合はそれを指定)"), this));
    auto *row = new QHBoxLayout;
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("path"));
    m_path->setMinimumWidth(360);
    auto *browse = new QPushButton(tr("参照..."), this);
    connect(browse, &QPushButton::clicked, this, &CConvertPathSetDg::OnBrowse);
    row->addWidget(m_path);
    row->addWidget(browse);
    layout->addLayout(row);
    // Cancel is the only standard button. The start button has ActionRole, so the dialog closes
    // only through accept in OnStart.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    auto *start = buttons->addButton(tr("データコンバート開始"), QDialogButtonBox::ActionRole);
    start->setObjectName(QStringLiteral("start"));
    connect(start, &QPushButton::clicked, this, &CConvertPathSetDg::OnStart);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CConvertPathSetDg::OnBrowse()
{
    const QString folder = m_prompter.AskPath(tr("部品コンバート用前バージョンパス設定"), UiPrompter::PathMode::Folder,
                                              m_path->text(), QString());
    // An empty answer, as from a cancelled prompt, leaves the field unchanged.
    if (!folder.isEmpty())
        m_path->setText(QDir::toNativeSeparators(folder));
}

void CConvertPathSetDg::OnStart()
{
    const QString folder = QDir::fromNativeSeparators(m_path->text().trimmed());
    // With no folder given, a message is shown and the dialog stays open.
    if (folder.isEmpty()) {
        m_prompter.Message(tr("「qv4_conv」のフォルダをご指定ください。"), UiPrompter::Icon::Information);
        return;
    }
    // Any answer but OK returns with the dialog still open and nothing copied.
    if (m_prompter.Ask(tr("ＰＣの引越しや、テスモア（1～3）をお持ちの方でデータを作成している方のコンバート用です。"
                          "新規のお客様はキャンセルを押してください\n処理には数分かかる場合があります"),
                       UiPrompter::Buttons::OkCancel, UiPrompter::Icon::Question) != UiPrompter::Answer::Ok)
        return;
    const DataMaintenance::CopyResult result = DataMaintenance::ImportFromMigrationFolder(
        folder, m_doc.QuotationFilePath(), m_doc.PlotInfo().PlotGroupPath);
    m_prompter.Message(DataMaintenance::MigrationMessage(result), UiPrompter::Icon::Information);
    // The dialog closes whatever the copy result was; the message above reports it.
    accept();
}
