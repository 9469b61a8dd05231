/*
 * Implements UiPrompter with Qt dialogs. Ask shows a modal message box and maps the pressed
 * standard button to an Answer. AskPath runs a file dialog and returns the chosen path. Both check
 * the platform name first, so no dialog is made under the offscreen platform.
 */
#include "editor/MessageBoxPrompter.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTextStream>

MessageBoxPrompter::MessageBoxPrompter(QWidget *parent) : m_parent(parent)
{
}

UiPrompter::Answer MessageBoxPrompter::Ask(const QString &text, Buttons buttons, Icon icon)
{
    // Here the text goes to standard error with a "tesmor: " prefix, and an answer is returned at
    // once, without blocking.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        QTextStream(stderr) << "tesmor: " << text << "\n";
        switch (buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::YesNo:
            return Answer::No;
        case Buttons::OkCancel:
        case Buttons::YesNoCancel:
            return Answer::Cancel;
        }
        // Reached only for a Buttons value outside the listed ones.
        return Answer::Cancel;
    }

    // m_parent is a QPointer, so the box has no parent once the parent widget has been destroyed.
    QMessageBox box(m_parent);
    box.setWindowTitle(QObject::tr("テスモア"));
    box.setText(text);
    switch (icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // exec() blocks until the box closes. Any result other than Ok, Yes or No, such as closing the
    // box by other means, counts as Cancel.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

QString MessageBoxPrompter::AskPath(const QString &title, PathMode mode, const QString &start, const QString &filter)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return QString();
    QFileDialog dialog(m_parent, title, start, filter);
    // Save mode accepts any file name, Folder mode only directories, and any other mode only an
    // existing file.
    dialog.setAcceptMode(mode == PathMode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(mode == PathMode::Save     ? QFileDialog::AnyFile
                       : mode == PathMode::Folder ? QFileDialog::Directory
                                                  : QFileDialog::ExistingFile);
    if (mode == PathMode::Folder)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    // A rejected dialog, or one with nothing selected, returns an empty string, as on the
    // offscreen platform, so callers can treat an empty path as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
