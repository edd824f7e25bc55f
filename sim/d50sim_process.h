#pragma once
// The d50sim program as a child process, driven through its line protocol, so that tests and
// benchmarks talk to a simulated D50 over real MIDI ports, exactly as Vexal talks to an
// instrument.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

class D50SimProcess {
public:
    // Starts the program at programPath with the arguments and waits for its "ready" line.
    D50SimProcess(const std::string& programPath, const std::vector<std::string>& arguments,
                  std::chrono::milliseconds readyTimeout = std::chrono::seconds(30));
    // Asks it to quit; kills it when it does not.
    ~D50SimProcess();
    D50SimProcess(const D50SimProcess&) = delete;
    D50SimProcess& operator=(const D50SimProcess&) = delete;

    bool IsReady() const { return m_ready; }
    // What went wrong when it is not ready (the lines it printed, or why it did not start).
    const std::string& StartError() const { return m_startError; }

    // Sends one command line and returns the answer line, or "timeout" / "eof".
    std::string Command(const std::string& line,
                        std::chrono::milliseconds timeout = std::chrono::seconds(60));

    // The key=value pairs of the "state" answer.
    std::map<std::string, std::string> State();
    int Counter(const std::string& key);

    // The 448 bytes of the temporary patch ("patch"); empty on failure.
    std::vector<std::uint8_t> Patch();

private:
    bool ReadLine(std::string& line, std::chrono::milliseconds timeout);

    pid_t m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
    std::string m_buffer;
    bool m_ready = false;
    std::string m_startError;
};

// Polls until the check passes or the time is up; true when it passed. For waits on another
// process over a loaded machine, where a fixed sleep would be either slow or flaky.
template <class Check>
bool Eventually(Check check, std::chrono::milliseconds timeout,
                std::chrono::milliseconds interval = std::chrono::milliseconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!check()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(interval);
    }
    return true;
}
