#pragma once
// A small studio of in-process loopback ports for tests of Find D50: three outputs and three
// inputs, the second pair the D50's place and the third a loop, with whatever the test routes
// behind them. Every backend it makes sees the same ports; what is sent on output o goes to
// route(o, ...), and Deliver puts a message on one input of every backend listening there.

#include "midi/backends/loopback/loopback_backend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class LoopbackStudio {
public:
    using Bytes = std::vector<std::uint8_t>;
    static constexpr int kSilent = 0;
    static constexpr int kD50 = 1;
    static constexpr int kEcho = 2;

    std::function<void(int output, const Bytes& message)> route;

    // Leaves the studio when the finder is done with it.
    class Port : public LoopbackBackend {
    public:
        explicit Port(LoopbackStudio& studio) : m_studio(studio) {}
        ~Port() override {
            CloseInput();
            const std::lock_guard lock(m_studio.m_mutex);
            std::erase(m_studio.m_backends, this);
        }

    private:
        LoopbackStudio& m_studio;
    };

    std::unique_ptr<MidiBackend> Make() {
        auto backend = std::make_unique<Port>(*this);
        backend->SetOutputDevices({"Silent in", "D50 in", "Echo in"});
        backend->SetInputDevices({"Silent out", "D50 out", "Echo out"});
        LoopbackBackend* raw = backend.get();
        backend->SetOutputPeer([this, raw](const std::uint8_t* bytes, std::size_t length) {
            const int output = raw->OpenedOutputDevice();
            {
                const std::lock_guard lock(m_mutex);
                outputsSent.push_back(output);
            }
            if (route) {
                route(output, Bytes(bytes, bytes + length));
            }
        });
        const std::lock_guard lock(m_mutex);
        m_backends.push_back(raw);
        return backend;
    }

    void Deliver(int input, const Bytes& message) {
        const std::lock_guard lock(m_mutex);
        for (LoopbackBackend* backend : m_backends) {
            if (backend->OpenedInputDevice() == input) {
                backend->InjectInput(message);
            }
        }
    }

    std::vector<int> outputsSent;

private:
    std::mutex m_mutex;
    std::vector<LoopbackBackend*> m_backends; // live while the finder runs
};
