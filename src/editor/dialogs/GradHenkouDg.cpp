/*
 * Dialog offering eight gradient directions in 45-degree steps and, when asked for, an option to
 * grade by part; Angle maps the list position to degrees.
 */
#include "editor/dialogs/GradHenkouDg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

CGradHenkouDg::CGradHenkouDg(bool offerByPart, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("選択物のグラデーション変更"));
    auto *box = new QVBoxLayout(this);
    m_direction = new QComboBox(this);
    m_direction->setObjectName(QStringLiteral("direction"));
    m_direction->addItems(DirectionNames());
    box->addWidget(m_direction);
    m_byPart = new QCheckBox(tr("選択部品の要素を部品の大きさでグラデーションをつける"), this);
    m_byPart->setObjectName(QStringLiteral("byPart"));
    // Hidden rather than left out, so ByPart can test isHidden.
    m_byPart->setVisible(offerByPart);
    box->addWidget(m_byPart);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QStringList CGradHenkouDg::DirectionNames()
{
    // The order matters: position times 45 is the angle, so 上から下へ at position 2 is 90 degrees.
    return {tr("左から右へ"), tr("左上から右下へ"), tr("上から下へ"), tr("右上から左下へ"),
            tr("右から左へ"), tr("右下から左上へ"), tr("下から上へ"), tr("左下から右上へ")};
}

int CGradHenkouDg::Angle() const
{
    // With no current entry the index is -1, which counts as 0 degrees.
    return std::max(0, m_direction->currentIndex()) * 45;
}

bool CGradHenkouDg::ByPart() const
{
    // isHidden tests the explicit hiding set in the constructor, which holds even before the
    // dialog is shown; a hidden box always reads false.
    return !m_byPart->isHidden() && m_byPart->isChecked();
}
