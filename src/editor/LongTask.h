#pragma once

#include "platform/TaskProgress.h"

#include <QPointer>
#include <QString>

class CVokUnit;
class QWidget;

// Runs long work on a worker thread while the window goes on painting.
// Work that lasts longer than half a second shows a progress dialog with
// what is being done and a "キャンセル" button. While work runs the window
// takes no input (clicks, keys and closing wait, with a note in the status
// bar), so nothing can change the document underneath it; the work itself
// should still read only its own snapshot. A run started while another is
// running is run at once on the calling thread.
class LongTask : public TaskRunner
{
public:
    explicit LongTask(QWidget *window);

    Result Run(const QString &what, const Work &work) override;

    // Whether work is running.
    static bool Running();

    static constexpr int kDialogDelayMs = 500;
    // The progress dialog's object name.
    static constexpr char kDialogName[] = "longTaskDialog";

private:
    QPointer<QWidget> m_window;
};

// Makes copy a picture of unit that work may read on a worker thread while
// the window goes on drawing unit: the records are shared, except the image
// records, whose drawn rectangle every drawing pass writes.
void CopyForWork(CVokUnit &copy, const CVokUnit &unit);
