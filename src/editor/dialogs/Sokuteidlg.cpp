/*
 * Measurement result dialog: it keeps its own copies of the two value strings and shows one of
 * them in an editable field. Clicking a unit button loads that unit's stored string into the
 * field. Text typed into the field is copied back only by accept, and only into the slot of the
 * unit chosen at that moment.
 */
#include "editor/dialogs/Sokuteidlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CSokuteidlg::CSokuteidlg(const Content &content, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Sokuteidlg"));
    setWindowTitle(tr("測定"));
    m_values[0] = content.values[0];
    m_values[1] = content.values[1];
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(content.title, this);
    title->setObjectName(QStringLiteral("titleLine"));
    layout->addWidget(title);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("valueField"));
    // Wide enough for about 24 digits in the current font.
    m_field->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 24);
    layout->addWidget(m_field);
    auto *units = new QGroupBox(tr("単位"), this);
    auto *unitRow = new QHBoxLayout(units);
    for (int i = 0; i < 2; ++i) {
        m_radios[i] = new QRadioButton(content.units[i], units);
        m_radios[i]->setObjectName(QStringLiteral("unit%1").arg(i));
        unitRow->addWidget(m_radios[i]);
        connect(m_radios[i], &QRadioButton::clicked, this, [this, i] { ChooseUnit(i); });
    }
    layout->addWidget(units);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(tr("文字として出力して閉じる"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("outputButton"));
    ok->setDefault(true);
    QPushButton *close = buttons->addButton(tr("閉じる"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Any unit other than 1 becomes 0. ChooseUnit applies the same rule, so ChooseUnit(5) shows
    // unit 0.
    m_unit = content.unit == 1 ? 1 : 0;
    ChooseUnit(m_unit);
    m_field->setFocus();
}

void CSokuteidlg::ChooseUnit(int unit)
{
    m_unit = unit == 1 ? 1 : 0;
    // Checking the button from code does not emit clicked, so this call does not recurse.
    m_radios[m_unit]->setChecked(true);
    m_field->setText(m_values[m_unit]);
}

void CSokuteidlg::accept()
{
    m_values[m_unit] = m_field->text();
    QDialog::accept();
}
