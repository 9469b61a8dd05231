/*
 * Dialog with a slider and a spin box kept in step for a fill opacity from 0 to 100 percent;
 * Percent reads the spin box.
 */
#include "editor/dialogs/AlphaChangeDg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

CAlphaChangeDg::CAlphaChangeDg(int percent, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("不透明度の変更"));
    auto *box = new QVBoxLayout(this);
    box->addWidget(new QLabel(tr("塗りつぶしの不透明度"), this));
    auto *row = new QHBoxLayout;
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(0, 100);
    m_value = new QSpinBox(this);
    m_value->setObjectName(QStringLiteral("opacity"));
    m_value->setRange(0, 100);
    m_value->setSuffix(QStringLiteral(" %"));
    row->addWidget(m_slider, 1);
    row->addWidget(m_value);
    box->addLayout(row);
    // The links run both ways. Qt emits valueChanged only on a real change, so an update settles
    // after one round.
    connect(m_slider, &QSlider::valueChanged, m_value, &QSpinBox::setValue);
    connect(m_value, &QSpinBox::valueChanged, m_slider, &QSlider::setValue);
    // Set after the links so the slider follows. A percent outside 0 to 100 is clamped by the spin
    // box.
    m_value->setValue(percent);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CAlphaChangeDg::Percent() const
{
    return m_value->value();
}
