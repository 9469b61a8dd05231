/*
 * Installs handlers for SIGTERM, SIGHUP and SIGINT that write each signal's number as one byte
 * into a non-blocking socket pair. A socket notifier on the other end wakes the event loop, which
 * reads the bytes and emits received() for each one.
 */
#include "app/UnixSignalWatcher.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

int g_fds[2] = {-1, -1}; // [0] written by the handler, [1] read by the notifier
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

void handler(int sig)
{
    // errno is saved and restored so the interrupted code sees its own value, whatever write()
    // does.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(g_fds[0], &byte, 1);
    errno = saved;
}

} // namespace

UnixSignalWatcher::UnixSignalWatcher(QObject *parent) : QObject(parent)
{
    // A second watcher finds the pair already made and stays inactive.
    if (g_fds[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_fds) != 0)
        return;
    struct sigaction sa = {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : kSignals)
        if (::sigaction(sig, &sa, nullptr) != 0)
            return;
    m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UnixSignalWatcher::OnReadable);
}

UnixSignalWatcher::~UnixSignalWatcher()
{
    if (!m_notifier)
        return;
    struct sigaction sa = {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals)
        ::sigaction(sig, &sa, nullptr);
}

void UnixSignalWatcher::OnReadable()
{
    unsigned char byte = 0;
    // Reads until the non-blocking socket is empty, so signals that arrived together each emit
    // once.
    while (::read(g_fds[1], &byte, 1) == 1)
        emit received(byte);
}
