/*
 * Asks for a new scale in thousands: the current value is shown as text, the new one comes from an
 * editable combo box seeded with the current value and fixed presets, and a check box says whether
 * texts scale too. The caller reads both after exec.
 */
#include "editor/ScaleChangeDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CScaleChangeDlg::CScaleChangeDlg(int currentScale, bool scaleTexts, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("縮尺の変更"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;

    // The value and its unit read as one number ("20000分の1"): no gap
    // between them that would look like a thousands separator.
    auto *currentValue = new QLabel(QString::number(currentScale) + tr("000分の1"), this);
    currentValue->setObjectName(QStringLiteral("currentScale"));
    form->addRow(tr("現在の縮尺"), currentValue);

    auto *next = new QHBoxLayout;
    // Zero spacing puts the unit label right against the combo box, so a typed 20 reads as
    // 20000分の1.
    next->setSpacing(0);
    m_scale = new QComboBox(this);
    m_scale->setObjectName(QStringLiteral("newScale"));
    m_scale->setEditable(true);
    // The current scale comes first and is preselected; if it equals a preset below, it appears
    // twice.
    m_scale->addItem(QString::number(currentScale));
    for (const char *v : {"1", "5", "10", "15", "20", "30", "50", "100"})
        m_scale->addItem(QString::fromLatin1(v));
    m_scale->setCurrentIndex(0);
    next->addWidget(m_scale);
    next->addWidget(new QLabel(tr("000分の1"), this));
    next->addStretch(1);
    form->addRow(tr("変更後の縮尺"), next);
    layout->addLayout(form);

    m_texts = new QCheckBox(tr("文字も均等に縮尺を変える"), this);
    m_texts->setChecked(scaleTexts);
    layout->addWidget(m_texts);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString CScaleChangeDlg::ScaleText() const
{
    // The raw text, unchecked: the box is editable, so it can hold anything typed.
    return m_scale->currentText();
}

bool CScaleChangeDlg::ScaleTexts() const
{
    return m_texts->isChecked();
}
