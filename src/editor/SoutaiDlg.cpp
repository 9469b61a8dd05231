/*
 * Moves a clicked point by typed right and up offsets in millimetres, showing the point and a live
 * result with y flipped to point up; each edit of either field recomputes the result label.
 */
#include "editor/SoutaiDlg.h"

#include "platform/NumberText.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
QString Fixed2(double v)
{
    return QString::number(v, 'f', 2);
}
} // namespace

CSoutaiDlg::CSoutaiDlg(const CDbPoint &clicked, QWidget *parent) : QDialog(parent), m_clicked(clicked)
{
    setWindowTitle(tr("相対位置(単位mm)"));
    auto *form = new QFormLayout(this);
    // The shown y is negated: a drawing point (10, -20) shows as 10.00, 20.00.
    form->addRow(tr("クリック位置"), new QLabel(QStringLiteral("%1, %2").arg(Fixed2(clicked.x), Fixed2(-clicked.y))));
    m_right = new QLineEdit(QStringLiteral("0"), this);
    m_up = new QLineEdit(QStringLiteral("0"), this);
    form->addRow(tr("横方向座標→"), m_right);
    form->addRow(tr("縦方向座標↑"), m_up);
    m_result = new QLabel(this);
    form->addRow(tr("結果"), m_result);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_right, &QLineEdit::textChanged, this, &CSoutaiDlg::UpdateResult);
    connect(m_up, &QLineEdit::textChanged, this, &CSoutaiDlg::UpdateResult);
    // Fills the result label before any edit; later updates come from textChanged, which
    // SetOffsets also triggers.
    UpdateResult();
}

CDbPoint CSoutaiDlg::Result() const
{
    const double dx = NumberText::parseDouble(m_right->text().toLatin1());
    const double dy = NumberText::parseDouble(m_up->text().toLatin1());
    // Up is subtracted because drawing y grows downward: clicked (10, -20) with right 5 and up 3
    // gives (15, -23), shown as 15.00, 23.00.
    return {m_clicked.x + dx, m_clicked.y - dy};
}

void CSoutaiDlg::SetOffsets(double right, double up)
{
    m_right->setText(QString::number(right));
    m_up->setText(QString::number(up));
}

void CSoutaiDlg::UpdateResult()
{
    const CDbPoint r = Result();
    m_result->setText(QStringLiteral("%1, %2").arg(Fixed2(r.x), Fixed2(-r.y)));
}
