/*
 * A modal list of recent paths: the first row starts selected, and OK or a double-click on a row
 * accepts, after which Chosen reads the current row.
 */
#include "editor/RecentListDlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

CRecentListDlg::CRecentListDlg(const QStringList &paths, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("最近使用したファイル一覧"));
    m_list = new QListWidget(this);
    m_list->addItems(paths);
    // With an empty path list there is no row to select, so Chosen returns an empty string.
    m_list->setCurrentRow(0);
    m_list->setMinimumWidth(420);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

QString CRecentListDlg::Chosen() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item ? item->text() : QString();
}
