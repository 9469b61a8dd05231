/*
 * Dialog asking for the angle by which enclosed contents are turned counterclockwise. OK closes it
 * only when RegionOps::ParseRegionAngle accepts the text, and the parsed value is then kept for
 * Angle().
 */
#include "editor/dialogs/AllKaitenDg.h"

#include "geometry/RegionOps.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CAllKaitenDg::CAllKaitenDg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("囲った内容の回転角度"));
    auto *box = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    m_edit = new QLineEdit(QStringLiteral("0"), this);
    m_edit->setObjectName(QStringLiteral("angle"));
    row->addWidget(new QLabel(tr("反時計回りに"), this));
    row->addWidget(m_edit);
    row->addWidget(new QLabel(tr("度回転"), this));
    box->addLayout(row);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAllKaitenDg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Pre-selected so that typing replaces the initial 0.
    m_edit->selectAll();
}

void CAllKaitenDg::SetText(const QString &text)
{
    m_edit->setText(text);
}

void CAllKaitenDg::accept()
{
    int degrees = 0;
    // On rejection the text is selected and focused so the next keystrokes replace it, and Angle()
    // keeps its earlier value.
    if (!RegionOps::ParseRegionAngle(m_edit->text(), degrees)) {
        m_edit->selectAll();
        m_edit->setFocus();
        return; // stays open
    }
    m_angle = degrees;
    QDialog::accept();
}
