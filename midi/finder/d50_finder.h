#pragma once
// Find D50: which of the MIDI ports the instrument hangs on, with which device ID, and, when
// it does not answer, what was heard instead.
//
// For every output device in turn (the configured one first) the D50's data request RQ1 for
// the temporary patch's name (00-03-00, 18 bytes) goes out with each device ID 00H-0FH, while
// every input device listens; a D50 answers only the request with its own ID, with one DT1
// packet. After the last request the inputs get the listening time to answer.
//
// Threads: Run blocks its caller (the CLI's thread, or a worker of the dialog) for about
// (outputs x (16 requests' wire time + listening time)); Cancel may be called from any thread
// and ends Run at its next step. The progress callback runs on Run's thread.
// One search per object: a cancelled finder stays cancelled.

#include "midi/backends/midi_backend.h"
#include "midi/finder/find_report.h"
#include "midi/finder/probe_listener.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class D50Finder {
public:
    // A new backend for each port the search holds open at once: one per input, one for the
    // output. Inputs must pass Active Sensing and clock on, which tell of a connected device.
    using BackendFactory = std::function<std::unique_ptr<MidiBackend>()>;
    // Outputs probed so far and their count; called before the first and after each.
    using Progress = std::function<void(int done, int total)>;

    static constexpr std::chrono::milliseconds kDefaultListenTime{300};
    static constexpr std::uint32_t kNameAddress = 0x180; // 00-03-00
    static constexpr std::uint32_t kNameSize = 18;

    explicit D50Finder(BackendFactory factory);

    void SetListenTime(std::chrono::milliseconds listen) { m_listen = listen; }
    // The devices of the settings: that output is probed first.
    void SetConfiguredOutput(int output) { m_configuredOutput = output; }

    FindReport Run(const Progress& progress = nullptr);
    void Cancel();

private:
    // Waits, returning early (false) once cancelled.
    bool Wait(std::chrono::steady_clock::duration time);
    std::vector<std::unique_ptr<ProbeListener>> OpenListeners(std::size_t count);
    template <class Port> void CloseLater(std::unique_ptr<Port> port) {
        m_threads.emplace_back([gone = std::move(port)]() mutable { gone.reset(); });
    }

    BackendFactory m_factory;
    std::chrono::milliseconds m_listen = kDefaultListenTime;
    int m_configuredOutput = -1;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_cancelled = false;
    std::vector<std::jthread> m_threads; // Run's openers and closers; joined before it returns
};
