#pragma once

#include "model/PlotInfo.h"
#include "model/VokSelection.h"
#include "model/VokUnit.h"
#include "render/LayerCache.h"

#include <QRect>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class TaskProgress;

// Draws the view's whole scene on a thread of its own, over a snapshot of
// the document, so that redrawing a big map never holds up the window. One
// job runs at a time: a job started while another runs cancels it. The
// thread lives as long as the worker, so the letters it keeps are reused
// from one job to the next.
class ViewRenderWorker
{
public:
    struct Job
    {
        QSize size;
        DrawContext ctx;
        RenderConfig cfg;
        CPlotInfo plot;
        CVokUnit unit;
        CVokSelection selection;
        DrawFilter filter = DrawFilter::All;
        LayerSpan hint;
        // Reads only what it captured: it runs on the worker's thread.
        LayerCache::Underlay underlay;
    };

    struct Result
    {
        LayerCache layers;
        QImage picture;
        QSize size;
        DrawContext ctx;
        RenderConfig cfg;
        DrawFilter filter = DrawFilter::All;
        // The screen rectangles the pass gave the image records, by number.
        std::vector<std::pair<int, QRect>> imageRects;
    };

    // finished is called on the worker's thread when a job's result is
    // ready to be taken.
    explicit ViewRenderWorker(std::function<void()> finished);
    ~ViewRenderWorker();
    ViewRenderWorker(const ViewRenderWorker &) = delete;
    ViewRenderWorker &operator=(const ViewRenderWorker &) = delete;

    // Queues job in place of any queued one and cancels the running one.
    void Start(std::unique_ptr<Job> job);
    // The result of the last job started, once it is done; null while it
    // runs or when a later job replaced it.
    std::unique_ptr<Result> Take();
    // Whether a job is queued or running, or its result not yet taken.
    bool Busy() const;

private:
    void Loop();

    std::function<void()> m_finished;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::unique_ptr<Job> m_next;
    std::unique_ptr<Result> m_done;
    TaskProgress *m_running = nullptr;
    bool m_quit = false;
    std::thread m_thread;
};
