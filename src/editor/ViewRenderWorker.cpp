/*
 * Runs rendering jobs on one background thread. Start replaces the queued job and cancels the
 * running one through the TaskProgress it points at; Loop takes the queued job, draws it into a
 * fresh Result and publishes that only if the pass was not cancelled and no newer job arrived,
 * then calls finished on the worker thread. Take hands the result over under the same mutex.
 */
#include "editor/ViewRenderWorker.h"

#include "platform/TaskProgress.h"

ViewRenderWorker::ViewRenderWorker(std::function<void()> finished)
    : m_finished(std::move(finished)), m_thread([this] { Loop(); })
{
}

ViewRenderWorker::~ViewRenderWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        // Dropping the queued job and cancelling the running one lets join return without a full
        // render.
        m_next.reset();
        if (m_running)
            m_running->Cancel();
    }
    m_wake.notify_all();
    m_thread.join();
}

void ViewRenderWorker::Start(std::unique_ptr<Job> job)
{
    {
        std::lock_guard lock(m_mutex);
        m_next = std::move(job);
        // The old result is dropped, so Take never returns a picture older than the newest job.
        m_done.reset();
        if (m_running)
            m_running->Cancel();
    }
    m_wake.notify_all();
}

std::unique_ptr<ViewRenderWorker::Result> ViewRenderWorker::Take()
{
    std::lock_guard lock(m_mutex);
    return std::move(m_done);
}

bool ViewRenderWorker::Busy() const
{
    std::lock_guard lock(m_mutex);
    return m_next || m_running || m_done;
}

void ViewRenderWorker::Loop()
{
    for (;;) {
        std::unique_ptr<Job> job;
        TaskProgress progress;
        {
            std::unique_lock lock(m_mutex);
            // The predicate survives spurious wake-ups; quitting is checked first, so a queued job
            // is dropped at destruction.
            m_wake.wait(lock, [this] { return m_quit || m_next; });
            if (m_quit)
                return;
            job = std::move(m_next);
            // m_running points at this stack object only until it is reset under the lock below.
            m_running = &progress;
        }
        auto result = std::make_unique<Result>();
        RenderConfig cfg = job->cfg;
        // Only the local copy carries the progress pointer; the job's own cfg, copied into the
        // result, does not.
        cfg.progress = &progress;
        const LayerScene scene{job->ctx, job->unit, job->plot, &job->selection, cfg};
        result->layers.Render(result->picture, job->size, scene, job->filter, LayerSpan::None(), job->hint,
                              job->underlay);
        result->size = job->size;
        result->ctx = job->ctx;
        result->cfg = job->cfg;
        result->filter = job->filter;
        for (const CVokImage &image : job->unit.images)
            result->imageRects.emplace_back(
                image.ImageID, QRect(QPoint(image.DrawLeft, image.DrawTop), QPoint(image.DrawRight, image.DrawBottom)));
        bool ready = false;
        {
            std::lock_guard lock(m_mutex);
            m_running = nullptr;
            // A cancelled pass left its pictures half drawn.
            if (!progress.Cancelled() && !m_next && !m_quit) {
                m_done = std::move(result);
                ready = true;
            }
        }
        // Called outside the lock, so the callback can call Take without deadlocking on the
        // non-recursive mutex.
        if (ready)
            m_finished();
    }
}
