/*
 * Dialog for a part's angle in degrees that calls the optional preview callback with the parsed
 * angle on each user edit and on SetAngleText.
 */
#include "editor/dialogs/GrpKaitenDlg.h"

#include "platform/NumberText.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CGrpKaitenDlg::CGrpKaitenDlg(double angle, std::function<void(double)> preview, QWidget *parent)
    : QDialog(parent), m_preview(std::move(preview))
{
    setWindowTitle(tr("部品の角度"));
    auto *box = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    m_angle = new QLineEdit(QString::number(angle), this);
    m_angle->setObjectName(QStringLiteral("angle"));
    row->addWidget(m_angle);
    row->addWidget(new QLabel(tr("度"), this));
    box->addLayout(row);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // textEdited fires only for user edits and not for setText, so SetAngleText calls the preview
    // itself.
    connect(m_angle, &QLineEdit::textEdited, this, [this] {
        if (m_preview)
            m_preview(Angle());
    });
    m_angle->selectAll();
}

double CGrpKaitenDlg::Angle() const
{
    const double a = NumberText::parseDouble(m_angle->text().trimmed().toLatin1());
    // A value outside 0 to 360, such as 400 or -10, counts as 0.
    return a >= 0.0 && a <= 360.0 ? a : 0.0;
}

void CGrpKaitenDlg::SetAngleText(const QString &text)
{
    m_angle->setText(text);
    // The preview callback is optional; an empty one is skipped.
    if (m_preview)
        m_preview(Angle());
}
