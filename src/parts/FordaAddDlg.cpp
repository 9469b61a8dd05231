/*
 * Asks for a folder name and, when a parent name is given, whether to nest the new folder inside
 * it; the caller reads FolderName and Inside after the dialog is accepted.
 */
#include "parts/FordaAddDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CFordaAddDlg::CFordaAddDlg(const QString &parentName, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("フォルダの追加"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("追加フォルダ名"), this));
    m_name = new QLineEdit(this);
    layout->addWidget(m_name);
    m_inside = new QCheckBox(this);
    // With no parent the checkbox is disabled and left without text, so Inside returns false
    // whatever its checked state.
    if (parentName.isEmpty())
        m_inside->setEnabled(false);
    else
        m_inside->setText(tr("%1のフォルダの中に追加").arg(parentName));
    layout->addWidget(m_inside);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString CFordaAddDlg::FolderName() const
{
    return m_name->text().trimmed();
}

bool CFordaAddDlg::Inside() const
{
    return m_inside->isEnabled() && m_inside->isChecked();
}
