#include "tools/cli/cli_midi_session.h"

#include "midi/settings_feed/midi_settings_feed.h"
#include "settings/settings.h"
#include "tools/cli/cli_settings_watch.h"

#include <algorithm>

namespace {

constexpr const char* kPortsHint = " (vexal-cli ports lists the devices)";

// A packet takes 85 ms on the cable plus the pause; no report for this long means the output
// is stuck.
std::chrono::milliseconds StallTimeout() {
    return std::chrono::seconds(10) +
           std::chrono::milliseconds(2 * (std::max(Settings::midi_IpDelay(), 0) + 1));
}

} // namespace

CliError MidiFailed(MidiFailure failure) {
    return CliError(kExitMidi, "vexal-cli: " + UserSentence(failure));
}

CliMidiSession::CliMidiSession(const CliArguments& arguments, Devices devices)
    : m_engine(m_backend, m_poster) {
    // The stored options, with this run's devices: nothing is stored for them.
    MidiOptions options = ReadMidiOptions();
    // A number given here means that port of today's list, not one found by a stored name.
    if (arguments.input) {
        options.inputDevice = *arguments.input;
        options.inputDeviceName.clear();
    }
    if (arguments.output) {
        options.outputDevice = *arguments.output;
        options.outputDeviceName.clear();
    }
    options.openInput = devices == Devices::Both;
    m_inputDevice = options.inputDevice;
    m_outputDevice = options.outputDevice;
    m_engine.ApplyOptions(options);
    m_engine.SetErrorHook([this](const std::string& message) { m_errors.push_back(message); });
    m_engine.Open();
}

CliMidiSession::~CliMidiSession() {
    m_engine.Close();
}

void CliMidiSession::RequireOutput() {
    if (!m_engine.IsOutputOpen()) {
        throw CliError(kExitMidi, "vexal-cli: " + UserSentence(MidiFailure::OutputOpen) +
                                      " (device " + std::to_string(m_outputDevice) + ")" +
                                      kPortsHint);
    }
}

void CliMidiSession::RequireInput() {
    if (m_engine.IsInputOpen()) {
        return;
    }
    // The engine's own text: it could not open the device, or could not start it.
    const std::string failure =
        m_errors.empty() ? UserSentence(MidiFailure::InputOpen) : m_errors.back();
    throw CliError(kExitMidi, "vexal-cli: " + failure + " (device " +
                                  std::to_string(m_inputDevice) + ")" + kPortsHint);
}

void CliMidiSession::RequireSettings() {
    Settings::midi_D50Channel();
    Settings::midi_IpDelay();
    ThrowIfSettingsFailed();
}

std::optional<QueuedPoster::Message> CliMidiSession::Next(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        auto message = m_poster.Take(std::max(left, std::chrono::milliseconds(0)));
        if (!message || message->target == kTarget) {
            return message;
        }
    }
}

bool CliMidiSession::UsesHandshake(const CliArguments& arguments) {
    return arguments.handshake || Settings::midi_Handshake();
}

bool CliMidiSession::AwaitChain(const std::function<void(int packets)>& progress) {
    int packets = 0;
    for (;;) {
        const auto message = Next(StallTimeout());
        if (!message) {
            return false;
        }
        if (message->message == WM_MIDI_PROGRESS) {
            progress(++packets);
        } else if (message->message == WM_MIDI_DONE) {
            return true;
        }
    }
}
