#include "midi/backends/rtmidi/rtmidi_backend.h"

#include "midi/backends/rtmidi/midi_systems.h"

#include <RtMidi.h>

#include <cctype>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

namespace {

constexpr const char* kInputPortName = "input";
constexpr const char* kOutputPortName = "output";

// The ports of one system as one RtMidi object sees them: the RtMidi port numbers that are
// not ours, with the names the user sees.
struct SystemPorts {
    std::vector<unsigned> indexes;
    std::vector<std::string> names;
};

// A fresh RtMidi object on the system, or none when the system is not there. A fresh one every
// time: a JACK client left from an earlier listing would outlive a server restart as a zombie.
template <class Port>
std::unique_ptr<Port> MakePort(midi_systems::System system, const std::string& clientName) {
    if (!midi_systems::Available(system)) {
        return nullptr;
    }
    try {
        auto port = std::make_unique<Port>(midi_systems::ApiOf(system), clientName);
        port->setErrorCallback(midi_systems::IgnoreRtMidiError, nullptr);
        return port;
    } catch (const RtMidiError&) {
        return nullptr;
    }
}

template <class Port>
SystemPorts ListPorts(Port& port, midi_systems::System system, const std::string& clientName) {
    SystemPorts ports;
    const unsigned count = port.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        const std::string name = port.getPortName(i);
        if (name.empty() || RtMidiBackend::IsOwnPort(name, clientName)) {
            continue;
        }
        ports.indexes.push_back(i);
        ports.names.push_back(std::string(midi_systems::SystemName(system)) + ": " + name);
    }
    return ports;
}

// RtMidi reports a JACK client that the server turned away for a moment, or a port that went
// while it was read, only as a warning: a list read meanwhile is not to be trusted.
void NoteTrouble(RtMidiError::Type, const std::string&, void* trouble) {
    *static_cast<bool*>(trouble) = true;
}

template <class Port>
std::optional<SystemPorts> TrustedPorts(Port& port, midi_systems::System system,
                                        const std::string& clientName) {
    bool trouble = false;
    port.setErrorCallback(NoteTrouble, &trouble);
    SystemPorts ports = ListPorts(port, system, clientName);
    port.setErrorCallback(midi_systems::IgnoreRtMidiError, nullptr);
    if (trouble) {
        return std::nullopt;
    }
    return ports;
}

// A JACK server on a busy machine can turn a new client away for a moment (even one of another
// server: a client's name also names its socket), and its ports are then missing from the
// list: a list that was not read whole, or a device that is not found or does not open, is
// tried again shortly, for up to about a second: on a loaded machine with several servers a
// refusal was seen to outlast three tries 100 ms apart.
constexpr int kOpenAttempts = 10;
constexpr auto kOpenRetryDelay = std::chrono::milliseconds(100);

template <class Port> std::vector<std::string> DeviceNames(const std::string& clientName) {
    std::vector<std::string> names;
    for (midi_systems::System system : midi_systems::AllSystems()) {
        for (int attempt = 1; attempt <= kOpenAttempts; ++attempt) {
            auto port = MakePort<Port>(system, clientName);
            if (!port) {
                break;
            }
            if (const auto ports = TrustedPorts(*port, system, clientName)) {
                names.insert(names.end(), ports->names.begin(), ports->names.end());
                break;
            }
            if (attempt < kOpenAttempts) {
                std::this_thread::sleep_for(kOpenRetryDelay);
            }
        }
    }
    return names;
}

// Opens device number `device` of the combined list on a new RtMidi object; none when there is
// no such device or it would not open.
template <class Port>
std::unique_ptr<Port> OpenDeviceOnce(int device, const std::string& clientName,
                                     const std::string& portName) {
    auto remaining = static_cast<std::size_t>(device);
    for (midi_systems::System system : midi_systems::AllSystems()) {
        auto port = MakePort<Port>(system, clientName);
        if (!port) {
            continue;
        }
        // A list not read whole would shift the numbers of the systems after it.
        const auto ports = TrustedPorts(*port, system, clientName);
        if (!ports) {
            return nullptr;
        }
        if (remaining >= ports->indexes.size()) {
            remaining -= ports->indexes.size();
            continue;
        }
        port->openPort(ports->indexes[remaining], portName);
        return port->isPortOpen() ? std::move(port) : nullptr;
    }
    return nullptr;
}

template <class Port>
std::unique_ptr<Port> OpenDevice(int device, const std::string& clientName,
                                 const std::string& portName) {
    if (device < 0) {
        return nullptr;
    }
    for (int attempt = 1;; ++attempt) {
        if (auto port = OpenDeviceOnce<Port>(device, clientName, portName)) {
            return port;
        }
        if (attempt == kOpenAttempts) {
            return nullptr;
        }
        std::this_thread::sleep_for(kOpenRetryDelay);
    }
}

} // namespace

RtMidiBackend::RtMidiBackend(std::string clientName) : m_clientName(std::move(clientName)) {
    midi_systems::SilenceJack();
}

RtMidiBackend::~RtMidiBackend() {
    CloseInput();
    CloseOutput();
}

bool RtMidiBackend::IsOwnPort(const std::string& portName, const std::string& clientName) {
    const std::size_t colon = portName.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    const std::string client = portName.substr(0, colon);
    if (client == clientName) {
        return true;
    }
    // JACK renames a second client of the same name to "name-01", "name-02", ...
    if (client.size() <= clientName.size() + 1 ||
        client.compare(0, clientName.size(), clientName) != 0 || client[clientName.size()] != '-') {
        return false;
    }
    for (std::size_t i = clientName.size() + 1; i < client.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(client[i]))) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> RtMidiBackend::InputDevices() {
    return DeviceNames<RtMidiIn>(m_clientName);
}

std::vector<std::string> RtMidiBackend::OutputDevices() {
    return DeviceNames<RtMidiOut>(m_clientName);
}

bool RtMidiBackend::OpenOutput(int device) {
    CloseOutput();
    m_output = OpenDevice<RtMidiOut>(device, m_clientName, kOutputPortName);
    return m_output != nullptr;
}

bool RtMidiBackend::OpenInput(int device, InputHandler handler) {
    CloseInput();
    auto input = OpenDevice<RtMidiIn>(device, m_clientName, kInputPortName);
    if (!input) {
        return false;
    }
    // The D50's dumps are System Exclusive; clock and active sensing from a keyboard on the
    // same cable would only interleave with them.
    input->ignoreTypes(false, !m_passRealTime, !m_passRealTime);
    m_queue.Start(std::move(handler));
    input->setCallback(&RtMidiBackend::OnRtMidiInput, this);
    m_input = std::move(input);
    return true;
}

bool RtMidiBackend::StartInput() {
    if (!m_input) {
        return false;
    }
    m_inputStarted.store(true, std::memory_order_release);
    return true;
}

void RtMidiBackend::CloseInput() {
    m_inputStarted.store(false, std::memory_order_release);
    // Destroying the RtMidi object closes its client, which waits for a running callback; then
    // nothing more is queued, and once the delivery thread has ended the handler may go.
    m_input.reset();
    m_queue.Stop();
}

void RtMidiBackend::CloseOutput() {
    m_output.reset();
}

void RtMidiBackend::SendMessage(const std::uint8_t* bytes, std::size_t length) {
    if (m_output && length > 0) {
        m_output->sendMessage(bytes, length);
    }
}

void RtMidiBackend::OnRtMidiInput(double, std::vector<unsigned char>* message, void* self) {
    auto* backend = static_cast<RtMidiBackend*>(self);
    if (message == nullptr || !backend->m_inputStarted.load(std::memory_order_acquire)) {
        return;
    }
    backend->m_queue.Push(message->data(), message->size());
}
