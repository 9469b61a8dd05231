/*
 * Dialog for a free turn angle. A reduced copy of the picture is shown in a fixed 240-pixel label.
 * OnUpdate parses the text, records the angle and redraws the preview with it, and accept closes
 * the dialog only when the typed angle is 0 or equals the recorded one. Angle() returns that
 * recorded value.
 */
#include "editor/GazouKaitenDg.h"

#include "geometry/ImageOps.h"
#include "platform/UiPrompter.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

namespace
{
constexpr int kPreviewSide = 240;
}

GazouKaitenDg::GazouKaitenDg(const QImage &picture, UiPrompter &prompter, QWidget *parent)
    : QDialog(parent), m_prompter(prompter)
{
    setWindowTitle(tr("画像の回転"));
    // Turned pictures fit the preview when the picture leaves room to turn.
    const int side = kPreviewSide * 7 / 10;
    // A null picture gives a null reduced image, and the preview then shows an empty pixmap.
    m_small = picture.isNull() ? QImage()
                               : picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    m_view = new QLabel(this);
    m_view->setFixedSize(kPreviewSide, kPreviewSide);
    m_view->setAlignment(Qt::AlignCenter);
    m_view->setFrameShape(QFrame::StyledPanel);

    m_edit = new QLineEdit(QStringLiteral("0"), this);
    m_update = new QPushButton(tr("更新"), this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("角度"), this));
    row->addWidget(m_edit);
    row->addWidget(new QLabel(tr("度"), this));
    row->addWidget(m_update);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &GazouKaitenDg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_update, &QPushButton::clicked, this, &GazouKaitenDg::OnUpdate);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 0, Qt::AlignHCenter);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // The first preview shows the picture unturned, matching the "0" in the edit field.
    ShowPreview(0);
}

bool GazouKaitenDg::ParseAngle(const QString &text, double &degrees)
{
    // Accepted forms are an optional sign with digits and at most one decimal, or ".5";
    // surrounding blanks are allowed. "12.5" and "12." pass, while "12.55" and "1e2" fail.
    static const QRegularExpression form(QStringLiteral("^\\s*[-+]?(\\d+(\\.\\d?)?|\\.\\d)\\s*$"));
    if (!form.match(text).hasMatch())
        return false;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // The range is closed, so "90" and "-90" pass and "90.5" fails. On failure, degrees is left
    // untouched.
    if (!ok || !std::isfinite(v) || v < -90 || v > 90)
        return false;
    degrees = v;
    return true;
}

void GazouKaitenDg::OnUpdate()
{
    double degrees = 0;
    if (!ParseAngle(m_edit->text(), degrees)) {
        m_prompter.Message(tr("角度は-90～90度をご指定下さい（小数点第一位まで）"));
        return;
    }
    // The shown angle is recorded so that accept can compare the typed text with it.
    m_previewed = degrees;
    m_hasPreview = true;
    ShowPreview(degrees);
}

void GazouKaitenDg::accept()
{
    double typed = 0;
    const bool valid = ParseAngle(m_edit->text(), typed);
    // An angle of 0 needs no preview. m_previewed is reset so that Angle gives 0 even after an
    // earlier preview: for example, preview 30, then type 0 and press OK, and the result is 0.
    if (valid && typed == 0) {
        m_previewed = 0;
        QDialog::accept();
        return;
    }
    // Example: preview 15, then change the text to 20 and the message appears while the dialog
    // stays open. Both values are parsed from text the same way, so "15" and "15.0" compare equal.
    if (!valid || !m_hasPreview || typed != m_previewed) {
        m_prompter.Message(tr("「更新」を押して角度をご確認ください。"));
        return;
    }
    QDialog::accept();
}

void GazouKaitenDg::ShowPreview(double degrees)
{
    // The palette's Base colour is passed as the background of the turned picture.
    m_preview = ImageOps::Turned(m_small, degrees, palette().color(QPalette::Base).rgb(), false);
    m_view->setPixmap(m_preview.isNull() ? QPixmap() : QPixmap::fromImage(m_preview));
}
