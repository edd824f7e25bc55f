#include "app/midi_backend_factory.h"

#include "app/simulated_loopback_backend.h"

#ifdef VEXAL_MIDI_RTMIDI_AVAILABLE
#include "midi/backends/rtmidi/rtmidi_backend.h"
#endif

#include <QString>

std::unique_ptr<MidiBackend> CreateMidiBackend() {
    const QString choice = qEnvironmentVariable(kMidiBackendVariable);
#ifdef VEXAL_MIDI_RTMIDI_AVAILABLE
    if (choice != QStringLiteral("loopback")) {
        return std::make_unique<RtMidiBackend>();
    }
#endif
    return std::make_unique<SimulatedLoopbackBackend>();
}

std::function<std::unique_ptr<MidiBackend>()> ProbeBackendFactory() {
#ifdef VEXAL_MIDI_RTMIDI_AVAILABLE
    if (qEnvironmentVariable(kMidiBackendVariable) != QStringLiteral("loopback")) {
        return [] {
            auto backend = std::make_unique<RtMidiBackend>();
            backend->SetPassRealTime(true);
            return std::unique_ptr<MidiBackend>(std::move(backend));
        };
    }
#endif
    return nullptr;
}
