#include "tools/d50sim/audio_output.h"

#include <jack/jack.h>

#include <cstring>

AudioOutput::AudioOutput(SimulatedD50& d50) : m_d50(d50) {}

AudioOutput::~AudioOutput() {
    if (m_client != nullptr) {
        jack_deactivate(m_client);
        jack_client_close(m_client);
    }
}

std::string AudioOutput::Open(const std::string& simulatorName) {
    const std::string name = simulatorName + " audio";
    jack_status_t status{};
    m_client = jack_client_open(name.c_str(), JackNoStartServer, &status);
    if (m_client == nullptr) {
        return "JACK audio: cannot open the client \"" + name + "\" (no server running?)";
    }
    m_signal = std::make_unique<TestSignal>(jack_get_sample_rate(m_client));
    m_port = jack_port_register(m_client, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    if (m_port == nullptr) {
        return "JACK audio: cannot register the output port";
    }
    jack_set_process_callback(m_client, &AudioOutput::Process, this);
    if (jack_activate(m_client) != 0) {
        return "JACK audio: cannot activate the client";
    }
    return {};
}

void AudioOutput::Play(int key, int velocity) {
    const auto patch = m_d50.TemporaryPatch();
    const std::lock_guard lock(m_mutex);
    if (!m_signal) {
        return;
    }
    if (velocity > 0) {
        m_signal->NoteOn(key, velocity, patch);
    } else {
        m_signal->NoteOff(key);
    }
}

int AudioOutput::Process(unsigned frames, void* self) {
    auto* output = static_cast<AudioOutput*>(self);
    auto* buffer = static_cast<float*>(jack_port_get_buffer(output->m_port, frames));
    std::unique_lock lock(output->m_mutex, std::try_to_lock);
    if (lock.owns_lock() && output->m_signal) {
        output->m_signal->Render(buffer, frames);
    } else {
        std::memset(buffer, 0, frames * sizeof(float));
    }
    return 0;
}
