#include "app/midi_backend_factory.h"

#include "app/simulated_loopback_backend.h"

#include "midi/backends/rtmidi/rtmidi_backend.h"
#include "midi/backends/switching/switching_backend.h"
#include "settings/settings.h"

#include <QString>

std::unique_ptr<MidiBackend> CreateMidiBackend() {
    const QString choice = qEnvironmentVariable(kMidiBackendVariable);
    auto simulated = std::make_unique<SimulatedLoopbackBackend>();
    simulated->LoadFactoryMemory();
    simulated->PlayTestSignal();
    if (choice != QStringLiteral("loopback")) {
        // "Work without an instrument" puts the simulated D50 in the instrument's place, and
        // may be switched on and off while the program runs.
        return std::make_unique<SwitchingBackend>(std::make_unique<RtMidiBackend>(),
                                                  std::move(simulated), Settings::midi_Simulated());
    }
    return simulated;
}

std::function<std::unique_ptr<MidiBackend>()> ProbeBackendFactory() {
    if (qEnvironmentVariable(kMidiBackendVariable) != QStringLiteral("loopback")) {
        return [] {
            auto backend = std::make_unique<RtMidiBackend>();
            backend->SetPassRealTime(true);
            return std::unique_ptr<MidiBackend>(std::move(backend));
        };
    }
    return nullptr;
}

bool CanFindD50() {
    return static_cast<bool>(ProbeBackendFactory());
}
