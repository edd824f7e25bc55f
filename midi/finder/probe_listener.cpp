#include "midi/finder/probe_listener.h"

#include "codec/midi_status.h"
#include "midi/midi_event_splitter.h"

#include <span>
#include <utility>

ProbeListener::ProbeListener(std::unique_ptr<MidiBackend> backend, int device)
    : m_backend(std::move(backend)), m_device(device) {
    m_open = m_backend->OpenInput(device, [this](const std::uint8_t* bytes, std::size_t length) {
        OnInput(bytes, length);
    }) && m_backend->StartInput();
}

ProbeListener::~ProbeListener() {
    // Closed here, not by the backend's destructor: OnInput must not run on a half-gone object.
    m_backend->CloseInput();
}

ProbeListener::Heard ProbeListener::Take() {
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_heard, Heard{});
}

void ProbeListener::OnInput(const std::uint8_t* bytes, std::size_t length) {
    const std::span<const std::uint8_t> event(bytes, length);
    const std::lock_guard lock(m_mutex);
    // The splitter drops real-time bytes, but they are what tells of a connected D50 that says
    // nothing else. They may stand anywhere, even inside System Exclusive, whose data bytes
    // are all 7-bit, so no data byte is mistaken for one.
    for (const std::uint8_t byte : event) {
        m_heard.activeSensing = m_heard.activeSensing || byte == midi_status::kActiveSensing;
        m_heard.clock = m_heard.clock || byte == midi_status::kTimingClock;
    }
    SplitMidiEvent(event, [this](std::span<const std::uint8_t> message) {
        m_heard.messages.emplace_back(message.begin(), message.end());
    });
}
