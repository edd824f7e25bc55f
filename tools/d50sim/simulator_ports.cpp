#include "tools/d50sim/simulator_ports.h"

#include <RtMidi.h>

#include <thread>

namespace {

// Virtual ports have no "is open" to ask afterwards, so the open calls' errors are kept.
void KeepError(RtMidiError::Type type, const std::string& text, void* userData) {
    if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING) {
        *static_cast<std::string*>(userData) = text;
    }
}

} // namespace

struct SimulatorPorts::System {
    // First, so that it outlives the input whose callback pushes into it.
    RealTimeInputQueue received;
    std::unique_ptr<RtMidiIn> input;
    std::unique_ptr<RtMidiOut> output;
};

SimulatorPorts::SimulatorPorts(SimulatedD50& d50) : m_d50(d50) {
    midi_systems::SilenceJack();
    m_output = std::thread(&SimulatorPorts::OutputLoop, this);
}

SimulatorPorts::~SimulatorPorts() {
    // Inputs first: their messages reach the D50, which outlives us only by contract.
    for (auto& system : m_systems) {
        system->input.reset();
        system->received.Stop();
    }
    {
        const std::lock_guard lock(m_sendMutex);
        m_stop = true;
    }
    m_sendCv.notify_all();
    m_output.join();
    m_systems.clear();
}

std::string SimulatorPorts::Open(midi_systems::System system, const std::string& name) {
    const std::string systemName = midi_systems::SystemName(system);
    if (!midi_systems::Available(system)) {
        return system == midi_systems::System::Jack ? "JACK is not available (no server running)"
                                                    : "ALSA is not available (no sequencer)";
    }
    std::string error; // outlives the ports, whose callbacks write it
    auto ports = std::make_unique<System>();
    try {
        const RtMidi::Api api = midi_systems::ApiOf(system);
        ports->input = std::make_unique<RtMidiIn>(api, name);
        ports->input->setErrorCallback(KeepError, &error);
        // A peer sees everything, clock and active sensing included, and decides itself.
        ports->input->ignoreTypes(false, false, false);
        ports->received.Start(
            [this](const std::uint8_t* bytes, std::size_t length) { Deliver(bytes, length); });
        ports->input->setCallback(&SimulatorPorts::OnInput, &ports->received);
        ports->input->openVirtualPort(name);
        ports->output = std::make_unique<RtMidiOut>(api, name);
        ports->output->setErrorCallback(KeepError, &error);
        ports->output->openVirtualPort(name);
    } catch (const RtMidiError& thrown) {
        error = thrown.getMessage();
    }
    if (!error.empty()) {
        return systemName + ": " + error;
    }
    // Later errors (a full JACK buffer, a vanished server) must not reach the local above.
    ports->input->setErrorCallback(midi_systems::IgnoreRtMidiError, nullptr);
    ports->output->setErrorCallback(midi_systems::IgnoreRtMidiError, nullptr);
    const std::lock_guard lock(m_sendMutex);
    m_systems.push_back(std::move(ports));
    return {};
}

void SimulatorPorts::Send(const std::uint8_t* bytes, std::size_t length) {
    {
        const std::lock_guard lock(m_sendMutex);
        m_queue.emplace_back(bytes, bytes + length);
    }
    m_sendCv.notify_all();
}

void SimulatorPorts::Drain() {
    std::unique_lock lock(m_sendMutex);
    m_sendCv.wait(lock, [this] { return m_stop || (m_queue.empty() && !m_sending); });
}

void SimulatorPorts::OutputLoop() {
    const auto period = std::chrono::milliseconds(SimulatedD50::kActiveSensingPeriodMs);
    auto nextSensing = std::chrono::steady_clock::now() + period;
    std::unique_lock lock(m_sendMutex);
    for (;;) {
        const bool due =
            !m_sendCv.wait_until(lock, nextSensing, [this] { return m_stop || !m_queue.empty(); });
        if (m_stop) {
            return;
        }
        if (due) {
            nextSensing += period;
            // Queued like any other message, so it never lands inside another's wire time.
            lock.unlock();
            m_d50.SendActiveSensing();
            lock.lock();
            continue;
        }
        std::vector<unsigned char> message = std::move(m_queue.front());
        m_queue.pop_front();
        m_sending = true;
        // Sent under the lock, so that Open never adds a system while one is in use.
        for (auto& system : m_systems) {
            system->output->sendMessage(message.data(), message.size());
        }
        lock.unlock();
        std::this_thread::sleep_for(m_perByte * static_cast<long>(message.size()));
        lock.lock();
        m_sending = false;
        m_sendCv.notify_all();
    }
}

void SimulatorPorts::OnInput(double, std::vector<unsigned char>* message, void* received) {
    if (message != nullptr) {
        static_cast<RealTimeInputQueue*>(received)->Push(message->data(), message->size());
    }
}

void SimulatorPorts::Deliver(const std::uint8_t* bytes, std::size_t length) {
    if (m_echo) {
        Send(bytes, length);
    } else {
        m_d50.Receive(bytes, length);
    }
}
