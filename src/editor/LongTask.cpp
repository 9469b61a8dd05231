/*
 * Runs work on a worker thread while a nested event loop on the GUI thread keeps the window
 * painting. A progress dialog is created at once but shown only after the delay, and it polls the
 * shared TaskProgress every 100 ms. An application-wide event filter swallows input outside that
 * dialog and refuses to close the window. A second run while one is active, or a run off the GUI
 * thread, goes to TaskRunner::Run instead.
 */
#include "editor/LongTask.h"

#include "model/VokUnit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>

namespace
{

// Set only for the span of a threaded run; a nested run sees it and falls back.
bool s_running = false;

QString tr(const char *text)
{
    return QCoreApplication::translate("LongTask", text);
}

// The dialog of running work: what it is, how far, and the cancel button.
class ProgressDialog : public QDialog
{
public:
    ProgressDialog(QWidget *parent, const QString &what, TaskProgress &progress)
        : QDialog(parent), m_progress(progress)
    {
        setObjectName(QString::fromLatin1(LongTask::kDialogName));
        setWindowTitle(tr("テスモア"));
        setWindowModality(Qt::WindowModal);
        // Without the close button, only Escape and the cancel button reach reject.
        setWindowFlag(Qt::WindowCloseButtonHint, false);
        auto *layout = new QVBoxLayout(this);
        m_label = new QLabel(what, this);
        m_label->setMinimumWidth(320);
        layout->addWidget(m_label);
        m_bar = new QProgressBar(this);
        m_bar->setRange(0, 1000);
        m_bar->setTextVisible(false);
        layout->addWidget(m_bar);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        m_cancel = new QPushButton(tr("キャンセル"), this);
        m_cancel->setObjectName(QStringLiteral("cancelButton"));
        buttons->addWidget(m_cancel);
        layout->addLayout(buttons);
        connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
        m_what = tr("%1中...").arg(what);
        m_label->setText(m_what);
    }

    // Shows how far the work is.
    void Refresh()
    {
        // The bar's 0–1000 range matches Permille; once the work is cancelled, the label keeps the
        // cancelling text instead of the work's own label.
        m_bar->setValue(m_progress.Permille());
        if (m_progress.Cancelled())
            return;
        const QString label = m_progress.Label();
        m_label->setText(label.isEmpty() ? m_what : label);
        if (m_progress.Finished())
            m_cancel->setEnabled(false);
    }

    // Escape and the cancel button stop the work; the dialog stays until it has.
    void reject() override
    {
        // Never calls QDialog::reject, so the dialog stays open until Run deletes it after the
        // thread ends; when Cancel reports false, nothing changes.
        if (!m_progress.Cancel())
            return;
        m_label->setText(tr("キャンセルしています..."));
        m_cancel->setEnabled(false);
    }

private:
    TaskProgress &m_progress;
    QString m_what;
    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancel = nullptr;
};

// Keeps input away from everything but the progress dialog while work runs.
class InputGate : public QObject
{
public:
    InputGate(QWidget *window, QString note) : m_window(window), m_note(std::move(note))
    {
        qApp->installEventFilter(this);
        ShowNote();
    }
    ~InputGate() override
    {
        qApp->removeEventFilter(this);
        if (auto *main = qobject_cast<QMainWindow *>(m_window.data()))
            main->statusBar()->clearMessage();
    }

    QPointer<QWidget> dialog;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Close:
            // A close of the main window is refused and the note is shown again; other windows may
            // still close.
            if (watched == m_window) {
                event->ignore();
                ShowNote();
                return true;
            }
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TabletPress: {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (!widget && watched->isWindowType())
                return false; // the window system's own object: its widget sees the event next
            // Input for any widget inside the progress dialog passes, so its cancel button and
            // Escape still work.
            if (widget && dialog && widget->window() == dialog)
                return false;
            // Only presses bring the note back, so pointer motion does not keep rewriting the
            // status bar.
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
                ShowNote();
            return true;
        }
        // Paint, timer and all other events pass, which keeps the window drawing.
        default:
            return false;
        }
    }

private:
    void ShowNote()
    {
        if (auto *main = qobject_cast<QMainWindow *>(m_window.data()))
            main->statusBar()->showMessage(m_note);
    }

    QPointer<QWidget> m_window;
    QString m_note;
};

} // namespace

LongTask::LongTask(QWidget *window) : m_window(window) {}

bool LongTask::Running()
{
    return s_running;
}

TaskRunner::Result LongTask::Run(const QString &what, const Work &work)
{
    // Falls back to the base class's run when a run is already active, when there is no
    // application, or when the call comes from another thread.
    if (s_running || !qApp || QThread::currentThread() != qApp->thread())
        return TaskRunner::Run(what, work);
    s_running = true;

    TaskProgress progress;
    std::atomic<bool> ok{false};
    // The worker's lambda refers to locals of this frame, and the wait below keeps them alive
    // until the worker ends; ok is atomic because the worker writes it.
    QThread *thread = QThread::create([&] { ok = work(progress); });
    QEventLoop loop;
    // finished is emitted on the worker thread; the queued connection posts quit to this loop, and
    // a quit posted before exec starts is still handled once exec runs.
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);

    InputGate gate(m_window, tr("%1中です。終わるまでお待ちください。").arg(what));
    // Work that ends within kDialogDelayMs (500 ms) never shows the dialog; the show timer calls
    // Refresh before show, so the first view of the dialog is current.
    ProgressDialog *dialog = new ProgressDialog(m_window, what, progress);
    gate.dialog = dialog;
    QTimer showTimer;
    showTimer.setSingleShot(true);
    QObject::connect(&showTimer, &QTimer::timeout, dialog, [dialog] {
        dialog->Refresh();
        dialog->show();
    });
    QTimer refreshTimer;
    QObject::connect(&refreshTimer, &QTimer::timeout, dialog, [dialog] { dialog->Refresh(); });

    thread->start();
    showTimer.start(kDialogDelayMs);
    refreshTimer.start(100);
    loop.exec();
    // The thread is joined before it is deleted, and the timers are stopped before the dialog
    // goes, so no refresh reaches a deleted dialog.
    thread->wait();
    delete thread;
    refreshTimer.stop();
    showTimer.stop();
    delete dialog;
    s_running = false;

    // Work that reports success counts as done even if cancel was pressed; otherwise a set cancel
    // flag gives Cancelled, and anything else gives Failed.
    if (ok)
        return Result::Done;
    return progress.Cancelled() ? Result::Cancelled : Result::Failed;
}

void CopyForWork(CVokUnit &copy, const CVokUnit &unit)
{
    copy.Assign(unit);
    for (CVokImage &image : copy.images)
        (void)image; // handing out a record for writing makes it the copy's own
}
