#include "midi/backends/rtmidi/midi_systems.h"

#include <jack/jack.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace midi_systems {

namespace {

constexpr const char* kAlsaSequencerDevice = "/dev/snd/seq";
constexpr int kProbeAttempts = 3;
constexpr std::chrono::milliseconds kProbeRetryPause{50};

void DropJackText(const char*) {}

// A client's name is unique on its server, and also names the socket by which any server
// reaches it: two programs probing at once under one name, even on two servers, take each
// other's socket away and the server refuses one of them. So each program probes under a name
// of its own.
const std::string& ProbeClientName() {
    static const std::string name = "vexal-probe-" + std::to_string(::getpid());
    return name;
}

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
    for (int attempt = 0; attempt < kProbeAttempts; ++attempt) {
        jack_status_t status{};
        jack_client_t* client =
            jack_client_open(ProbeClientName().c_str(), JackNoStartServer, &status);
        if (client != nullptr) {
            jack_client_close(client);
            return true;
        }
        // No server to talk to: that is the answer. Anything else is a server that is there but
        // refused this client for now (on a loaded machine a slow client can make the server's
        // new-client notification fail), so look again.
        if ((status & JackServerFailed) != 0) {
            return false;
        }
        std::this_thread::sleep_for(kProbeRetryPause);
    }
    return false;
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
