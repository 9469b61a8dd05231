/*
 * Keeps a task's progress in atomics, so work and watcher can update and read it without locking;
 * only the label sits behind a mutex. Report scales its fraction into the range set by SetStage.
 * Finish and Cancel settle the end with one compare-exchange on the shared state.
 */
#include "platform/TaskProgress.h"

#include <QMutexLocker>

#include <algorithm>

void TaskProgress::Report(int64_t done, int64_t total)
{
    const double part = total > 0 ? std::clamp(double(done) / double(total), 0.0, 1.0) : 0.0;
    const double from = m_from.load(std::memory_order_relaxed), to = m_to.load(std::memory_order_relaxed);
    // For a stage from 0.5 to 0.9 with 3 of 4 done, part is 0.75, which gives 0.5 + 0.4 × 0.75 =
    // 0.8, stored as 800. The int conversion truncates.
    m_permille.store(int((from + (to - from) * part) * 1000.0), std::memory_order_relaxed);
}

void TaskProgress::SetStage(double from, double to)
{
    m_from.store(std::clamp(from, 0.0, 1.0), std::memory_order_relaxed);
    m_to.store(std::clamp(to, 0.0, 1.0), std::memory_order_relaxed);
    Report(0, 1);
}

void TaskProgress::SetLabel(const QString &label)
{
    QMutexLocker lock(&m_mutex);
    m_label = label;
}

QString TaskProgress::Label() const
{
    QMutexLocker lock(&m_mutex);
    return m_label;
}

bool TaskProgress::Finish()
{
    int expected = Running;
    // On failure, expected receives the current state, so a second Finish after a successful one
    // still returns true.
    return m_state.compare_exchange_strong(expected, Done) || expected == Done;
}

bool TaskProgress::Cancel()
{
    int expected = Running;
    return m_state.compare_exchange_strong(expected, Stopped) || expected == Stopped;
}

TaskRunner::Result TaskRunner::Run(const QString &, const Work &work)
{
    TaskProgress progress;
    // The plain runner ignores the name and runs the work on the caller's thread with a fresh
    // progress object.
    if (work(progress))
        return Result::Done;
    return progress.Cancelled() ? Result::Cancelled : Result::Failed;
}

TaskRunner &TaskRunner::Plain()
{
    static TaskRunner runner;
    return runner;
}
