#include "tools/cli/signal_cancel.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

int g_writeEnd = -1;

void OnSignal(int signal) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const auto written = ::write(g_writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

SignalCancel::SignalCancel(std::function<void()> cancel) : m_cancel(std::move(cancel)) {
    if (::pipe2(m_pipe, O_CLOEXEC) != 0) {
        return;
    }
    g_writeEnd = m_pipe[1];
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &m_oldInterrupt);
    ::sigaction(SIGTERM, &action, &m_oldTerminate);
    m_watcher = std::thread([this] { Watch(); });
}

SignalCancel::~SignalCancel() {
    if (m_pipe[1] < 0) {
        return;
    }
    ::sigaction(SIGINT, &m_oldInterrupt, nullptr);
    ::sigaction(SIGTERM, &m_oldTerminate, nullptr);
    const unsigned char done = 0; // no signal has the number 0
    [[maybe_unused]] const auto written = ::write(m_pipe[1], &done, 1);
    m_watcher.join();
    g_writeEnd = -1;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void SignalCancel::Watch() {
    for (;;) {
        unsigned char byte = 0;
        const auto got = ::read(m_pipe[0], &byte, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got != 1 || byte == 0) {
            return;
        }
        if (m_caught == 0) {
            m_caught = byte;
            m_cancel();
        }
    }
}
