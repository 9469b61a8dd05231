#pragma once

#include <QMutex>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

// What long work shares with whoever watches it: how far it has come, what
// it is doing, and whether it was asked to stop. Every member may be called
// from any thread.
//
// Cancel and Finish race for the last word: work calls Finish() just before
// the step that cannot be undone (a rename over the old file, replacing the
// open document); once Finish() has returned true a later Cancel() does
// nothing, and once Cancel() has won Finish() returns false and the work
// drops what it made.
class TaskProgress
{
public:
    // Work's side. Reports done of total within the current stage; the whole
    // runs from 0 to 1000 over all stages.
    void Report(int64_t done, int64_t total);
    // The next reports fill the part of the whole from from to to (0-1).
    void SetStage(double from, double to);
    void SetLabel(const QString &label);
    bool Cancelled() const { return m_state.load(std::memory_order_relaxed) == Stopped; }
    // Claims the end of the work; false when it was cancelled first.
    bool Finish();

    // The watcher's side. Cancel() is false when the work has already finished.
    bool Cancel();
    bool Finished() const { return m_state.load() == Done; }
    int Permille() const { return m_permille.load(std::memory_order_relaxed); }
    QString Label() const;

private:
    enum State { Running, Stopped, Done };
    std::atomic<int> m_state{Running};
    std::atomic<int> m_permille{0};
    std::atomic<double> m_from{0.0}, m_to{1.0};
    mutable QMutex m_mutex;
    QString m_label;
};

// How long work is run. The plain runner runs it at once on the calling
// thread; the editor's runner runs it on a worker thread while the window
// keeps painting, with a progress dialog and a cancel button.
class TaskRunner
{
public:
    enum class Result { Done, Failed, Cancelled };
    using Work = std::function<bool(TaskProgress &)>;

    virtual ~TaskRunner() = default;
    // Runs work, which reads and writes only what it was given, and returns
    // Done when it returned true, Cancelled when it stopped on a cancel, and
    // Failed otherwise. what names the work for the user.
    virtual Result Run(const QString &what, const Work &work);

    // The runner used when none is given.
    static TaskRunner &Plain();
};
