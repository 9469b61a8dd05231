/*
 * A frameless splash dialog with one centred start-up message. It accepts itself shortly after it
 * appears, so a caller's exec() returns without any input.
 */
#include "app/StartUpDg.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

CStartUpDg::CStartUpDg(QWidget *parent) : QDialog(parent, Qt::SplashScreen)
{
    setObjectName(QStringLiteral("StartUpDg"));
    setWindowTitle(tr("テスモア"));
    auto *text = new QLabel(tr("テスモアを起動しています..."), this);
    text->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->addWidget(text);
}

void CStartUpDg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The timer starts when the dialog is shown, not when it is built, so the delay counts from
    // when it appears.
    QTimer::singleShot(kShowMilliseconds, this, &QDialog::accept);
}
