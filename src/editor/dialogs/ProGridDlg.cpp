/*
 * Grid options page: it fills two spacing fields, the ruler check box and a pair of radio buttons
 * from the context's CGrid. Apply hands the raw field texts and the two flags, as 1 or 0, to
 * OptionRules::ApplyGrid, which is the only place the grid is updated. This page does no parsing
 * or checking of its own.
 */
#include "editor/dialogs/ProGridDlg.h"

#include "editor/dialogs/OptionRules.h"
#include "model/Grid.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

CProGridDlg::CProGridDlg(OptionsContext &context, QWidget *parent) : COptionsPage(context, parent)
{
    const CGrid &g = m_ctx.grid;
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    m_w = new QLineEdit(QString::number(g.GridW), this);
    m_d = new QLineEdit(QString::number(g.GridD), this);
    m_w->setObjectName(QStringLiteral("GridW"));
    m_d->setObjectName(QStringLiteral("GridD"));
    grid->addWidget(new QLabel(tr("グリッドの横間隔"), this), 0, 0);
    grid->addWidget(m_w, 0, 1);
    grid->addWidget(new QLabel(tr("m"), this), 0, 2);
    grid->addWidget(new QLabel(tr("グリッドの縦間隔"), this), 1, 0);
    grid->addWidget(m_d, 1, 1);
    grid->addWidget(new QLabel(tr("m"), this), 1, 2);
    layout->addLayout(grid);
    m_memori = new QCheckBox(tr("グリッドの目盛りの表示"), this);
    m_memori->setObjectName(QStringLiteral("GridMemori"));
    m_memori->setChecked(g.GridMemori != 0);
    m_real = new QRadioButton(tr("実寸を目盛表示"), this);
    m_count = new QRadioButton(tr("目盛の数を表示"), this);
    m_real->setObjectName(QStringLiteral("memoriReal"));
    m_count->setObjectName(QStringLiteral("memoriCount"));
    (g.GridMemoriType == 1 ? m_count : m_real)->setChecked(true);
    layout->addWidget(m_memori);
    layout->addWidget(m_real);
    layout->addWidget(m_count);
    layout->addStretch();
}

void CProGridDlg::Apply()
{
    OptionRules::ApplyGrid(m_ctx.grid, m_w->text(), m_d->text(), m_memori->isChecked() ? 1 : 0,
                           m_count->isChecked() ? 1 : 0);
}
