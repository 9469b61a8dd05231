/*
 * Builds the version dialog: the application's window icon at 48 pixels beside the
 * name-and-version line and a notice, above an OK button that accepts.
 */
#include "editor/AboutDlg.h"

#include "tesmor_version.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDlg"));
    setWindowTitle(tr("テスモアのバージョン情報"));

    auto *icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().pixmap(48, 48));
    auto *name = new QLabel(NameAndVersion(), this);
    name->setObjectName(QStringLiteral("nameAndVersion"));
    auto *notice = new QLabel(tr("Copyright (C) Tesmor の開発者"), this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(notice);
    auto *row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addSpacing(12);
    row->addLayout(texts, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // With a fixed size, the dialog takes the size its contents ask for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString CAboutDlg::NameAndVersion()
{
    // The version comes from TESMOR_VERSION, a string macro from tesmor_version.h.
    return tr("テスモア Version %1").arg(QStringLiteral(TESMOR_VERSION));
}
