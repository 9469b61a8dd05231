/*
 * Dialog of two percentage spin boxes, horizontal and vertical, each from 1 to 10000 and starting
 * at 100.
 */
#include "editor/dialogs/GroupsinsyukuDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace {

QSpinBox *percentBox(QWidget *parent, const char *name)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // The lower bound of 1 rules out 0 and negative stretches.
    box->setRange(1, 10000);
    box->setValue(100);
    box->setSuffix(QStringLiteral(" %"));
    return box;
}

} // namespace

CGroupsinsyukuDlg::CGroupsinsyukuDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("選択部品の伸縮"));
    auto *form = new QFormLayout(this);
    m_x = percentBox(this, "percentX");
    m_y = percentBox(this, "percentY");
    form->addRow(tr("横方向"), m_x);
    form->addRow(tr("縦方向"), m_y);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CGroupsinsyukuDlg::PercentX() const
{
    return m_x->value();
}

int CGroupsinsyukuDlg::PercentY() const
{
    return m_y->value();
}

void CGroupsinsyukuDlg::SetPercents(int x, int y)
{
    // Values outside 1 to 10000 are clamped by the spin boxes.
    m_x->setValue(x);
    m_y->setValue(y);
}
