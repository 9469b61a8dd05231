/*
 * Dialog listing files by their complete base name, with the full path kept in each item's user
 * data and tooltip; Chosen returns the path of the current item.
 */
#include "editor/dialogs/FileListDlg.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QListWidget>
#include <QVBoxLayout>

CFileListDlg::CFileListDlg(const QString &title, const QStringList &paths, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(title);
    m_list = new QListWidget(this);
    for (const QString &path : paths) {
        // The complete base name drops only the last suffix, so plan.v2.tsm is listed as plan.v2.
        auto *item = new QListWidgetItem(QFileInfo(path).completeBaseName(), m_list);
        item->setData(Qt::UserRole, path);
        item->setToolTip(path);
    }
    // Preselects the first file. With no paths there is no current item, and Chosen returns an
    // empty string.
    m_list->setCurrentRow(0);
    m_list->setMinimumWidth(360);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double-click accepts with the clicked item as the current one.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

QString CFileListDlg::Chosen() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}
