/*
 * Keeps the thread count in one atomic that any thread may read or set. Zero means one thread per
 * core, never fewer than one.
 */
#include "platform/WorkThreads.h"

#include <QThread>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<int> g_threads{0};

} // namespace

int WorkThreads()
{
    const int n = g_threads.load(std::memory_order_relaxed);
    return n > 0 ? n : std::max(1, QThread::idealThreadCount());
}

void SetWorkThreads(int threads)
{
    g_threads.store(std::max(0, threads), std::memory_order_relaxed);
}
