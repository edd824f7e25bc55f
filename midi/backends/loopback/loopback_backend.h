#pragma once
// An in-process MidiBackend for tests and for the simulated D50: configurable device lists and
// open/start failures, a record of every message sent with the time it was handed over, a peer
// that sees each sent message, and injected input delivered on a thread of its own as a
// driver's would be.

#include "midi/backends/midi_backend.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackBackend : public MidiBackend {
public:
    using Clock = std::chrono::steady_clock;

    struct SentMessage {
        std::vector<std::uint8_t> bytes;
        Clock::time_point time; // when SendMessage was called
    };

    // Sees every sent message, on the thread that sent it (the engine's output thread). It may
    // call InjectInput; it must not call back into the engine.
    using OutputPeer = std::function<void(const std::uint8_t* bytes, std::size_t length)>;

    // One input and one output device named "Loopback" until told otherwise.
    LoopbackBackend();
    ~LoopbackBackend() override;

    void SetInputDevices(std::vector<std::string> names);
    void SetOutputDevices(std::vector<std::string> names);
    // Make the next opens or starts fail (until set back to false).
    void SetFailOpenOutput(bool fail);
    void SetFailOpenInput(bool fail);
    void SetFailStartInput(bool fail);
    void SetOutputPeer(OutputPeer peer);

    // Queues one incoming message for the input thread. Dropped, as a driver would, while the
    // input is not open and started.
    void InjectInput(std::vector<std::uint8_t> message);
    void InjectInput(const std::uint8_t* bytes, std::size_t length);
    // Runs the input handler on the calling thread (for fuzzers and deterministic tests);
    // dropped while the input is not open and started.
    void DeliverInput(const std::uint8_t* bytes, std::size_t length);
    // Waits until every injected message has been handled (false on timeout).
    bool WaitInputIdle(std::chrono::milliseconds timeout = std::chrono::seconds(5));

    std::vector<SentMessage> Sent() const;
    std::size_t SentCount() const;
    void ClearSent();
    // Waits until at least count messages have been sent (false on timeout).
    bool WaitForSent(std::size_t count,
                     std::chrono::milliseconds timeout = std::chrono::seconds(5));

    bool IsInputOpen() const;
    bool IsInputStarted() const;
    bool IsOutputOpen() const;
    int OpenedInputDevice() const;  // -1 when closed
    int OpenedOutputDevice() const; // -1 when closed

    // MidiBackend
    std::vector<std::string> InputDevices() override;
    std::vector<std::string> OutputDevices() override;
    bool OpenOutput(int device) override;
    bool OpenInput(int device, InputHandler handler) override;
    bool StartInput() override;
    void CloseInput() override;
    void CloseOutput() override;
    void SendMessage(const std::uint8_t* bytes, std::size_t length) override;

private:
    void InputLoop();
    void StopInputThread(std::unique_lock<std::mutex>& lock);

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<std::string> m_inputNames{"Loopback"};
    std::vector<std::string> m_outputNames{"Loopback"};
    bool m_failOpenOutput = false;
    bool m_failOpenInput = false;
    bool m_failStartInput = false;
    OutputPeer m_peer;

    int m_inputDevice = -1;
    int m_outputDevice = -1;
    bool m_inputStarted = false;
    InputHandler m_handler;
    std::deque<std::vector<std::uint8_t>> m_pending;
    bool m_delivering = false;
    bool m_inputStop = false;
    std::thread m_inputThread;

    std::vector<SentMessage> m_sent;
};
