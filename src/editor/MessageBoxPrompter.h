#pragma once

#include "platform/UiPrompter.h"

#include <QPointer>
#include <QWidget>

// Asks through a modal QMessageBox titled "テスモア".
//
// On the offscreen platform nobody can answer a box: the text goes to
// standard error and the answer that changes least is taken (Cancel when
// offered, else No, else Ok), so that headless runs never hang.
class MessageBoxPrompter : public UiPrompter
{
public:
    explicit MessageBoxPrompter(QWidget *parent = nullptr);
    void SetParent(QWidget *parent) { m_parent = parent; }

    Answer Ask(const QString &text, Buttons buttons, Icon icon) override;
    // A file dialog; on the offscreen platform the question is cancelled.
    QString AskPath(const QString &title, PathMode mode, const QString &start, const QString &filter) override;

private:
    QPointer<QWidget> m_parent;
};
