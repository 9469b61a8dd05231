/*
 * Builds the "移動距離" dialog: two fields for metres to the right and upwards, with accept and cancel
 * buttons, read back as numbers.
 */
#include "editor/dialogs/ObjMoveDlg.h"

#include "platform/NumberText.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CObjMoveDlg::CObjMoveDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("移動距離"));
    auto *grid = new QGridLayout(this);
    // Both distances start at 0.
    m_right = new QLineEdit(QStringLiteral("0"), this);
    m_up = new QLineEdit(QStringLiteral("0"), this);
    m_right->setObjectName(QStringLiteral("right"));
    m_up->setObjectName(QStringLiteral("up"));
    grid->addWidget(new QLabel(tr("→の方向へ"), this), 0, 0);
    grid->addWidget(m_right, 0, 1);
    grid->addWidget(new QLabel(tr("m移動"), this), 0, 2);
    grid->addWidget(new QLabel(tr("↑の方向へ"), this), 1, 0);
    grid->addWidget(m_up, 1, 1);
    grid->addWidget(new QLabel(tr("m移動"), this), 1, 2);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("移動する"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("キャンセル"), QDialogButtonBox::RejectRole);
    grid->addWidget(buttons, 2, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The right distance is preselected so typing replaces it.
    m_right->selectAll();
}

double CObjMoveDlg::Right() const
{
    // The text is trimmed and converted to Latin-1 before NumberText::parseDouble reads it.
    return NumberText::parseDouble(m_right->text().trimmed().toLatin1());
}

double CObjMoveDlg::Up() const
{
    return NumberText::parseDouble(m_up->text().trimmed().toLatin1());
}

void CObjMoveDlg::SetDistances(double right, double up)
{
    // QString::number keeps six significant digits, so 1234.5678 shows as 1234.57.
    m_right->setText(QString::number(right));
    m_up->setText(QString::number(up));
}
