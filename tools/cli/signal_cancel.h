#pragma once
// While one of these lives, SIGINT and SIGTERM do not end the program: they call `cancel` on a
// thread of its own, so a command can end its work the way its Cancel does (Test Transfers
// writes the D50's patch back first). A signal handler may not lock or notify; it only writes
// the signal's number into a pipe that the thread waits on.
//
// One at a time per process. The handlers before it come back when it goes.

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

class SignalCancel {
public:
    explicit SignalCancel(std::function<void()> cancel);
    ~SignalCancel();
    SignalCancel(const SignalCancel&) = delete;
    SignalCancel& operator=(const SignalCancel&) = delete;

    // The first signal that came, or 0.
    int Caught() const { return m_caught; }

private:
    void Watch();

    std::function<void()> m_cancel;
    int m_pipe[2] = {-1, -1};
    struct sigaction m_oldInterrupt {};
    struct sigaction m_oldTerminate {};
    std::atomic<int> m_caught = 0;
    std::thread m_watcher;
};
