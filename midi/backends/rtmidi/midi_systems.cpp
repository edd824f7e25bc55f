#include "midi/backends/rtmidi/midi_systems.h"

#include <jack/jack.h>
#include <unistd.h>

#include <mutex>

namespace midi_systems {

namespace {

constexpr const char* kAlsaSequencerDevice = "/dev/snd/seq";
constexpr const char* kProbeClientName = "vexal-probe";

void DropJackText(const char*) {}

} // namespace

const char* SystemName(System system) {
    return system == System::Alsa ? "ALSA" : "JACK";
}

RtMidi::Api ApiOf(System system) {
    return system == System::Alsa ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK;
}

const std::vector<System>& AllSystems() {
    static const std::vector<System> systems{System::Alsa, System::Jack};
    return systems;
}

bool AlsaSequencerPresent() {
    return ::access(kAlsaSequencerDevice, R_OK | W_OK) == 0;
}

bool JackServerRunning() {
    SilenceJack();
    jack_status_t status{};
    jack_client_t* client = jack_client_open(kProbeClientName, JackNoStartServer, &status);
    if (client == nullptr)
        return false;
    jack_client_close(client);
    return true;
}

bool Available(System system) {
    return system == System::Alsa ? AlsaSequencerPresent() : JackServerRunning();
}

void SilenceJack() {
    static std::once_flag once;
    std::call_once(once, [] {
        jack_set_error_function(DropJackText);
        jack_set_info_function(DropJackText);
    });
}

void IgnoreRtMidiError(RtMidiError::Type, const std::string&, void*) {}

} // namespace midi_systems
