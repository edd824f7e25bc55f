#pragma once
// What the MIDI commands of vexal-cli share: the MidiEngine on the RtMidi backend, opened as
// the application opens it, and the engine's posted messages taken on the command's thread as
// the Download and Upload dialogs take theirs. `--in N` / `--out N` choose the devices for
// this run only: the settings the editor uses are left as they are.

#include "codec/handshake_messages.h"
#include "midi/backends/rtmidi/rtmidi_backend.h"
#include "midi/midi_engine.h"
#include "midi/midi_failure.h"
#include "tools/cli/cli_command.h"
#include "tools/cli/queued_poster.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The error a MIDI command ends with when the devices failed it.
CliError MidiFailed(MidiFailure failure);

class CliMidiSession {
public:
    // The one window the engine reports to: the command itself.
    static constexpr ReceiverHandle kTarget = 1;

    // A command that only sends leaves the input closed, so that it runs on an interface
    // without one (and no streaming worker starts).
    enum class Devices { Both, OutputOnly };

    // Opens the engine, both devices as the application does unless OutputOnly.
    CliMidiSession(const CliArguments& arguments, Devices devices);
    ~CliMidiSession();
    CliMidiSession(const CliMidiSession&) = delete;
    CliMidiSession& operator=(const CliMidiSession&) = delete;

    MidiEngine& Engine() { return m_engine; }

    // Throw CliError (kExitMidi) with the engine's message when that device did not open.
    void RequireOutput();
    void RequireInput();

    // Reads the settings every packet sent uses, then throws CliError (kExitFileError) when
    // any setting failed so far: nothing may reach the D50 with a stand-in device ID.
    void RequireSettings();

    // The next message the engine posted to kTarget, waiting up to timeout; none on timeout.
    std::optional<QueuedPoster::Message> Next(std::chrono::milliseconds timeout);

    // Follows the chain this command started until WM_MIDI_DONE, calling progress with the
    // count of packets sent so far after each; false when the output stalled before the end.
    bool AwaitChain(const std::function<void(int packets)>& progress);

    // True when this run transfers by the D50's handshake: --handshake, or midi_Handshake.
    static bool UsesHandshake(const CliArguments& arguments);

    // Drives a handshake transfer (d50::HandshakeDownload or d50::HandshakeUpload) that has
    // been started, with a receive armed for kTarget: each message of the D50 is answered at
    // once, and an overdue answer is checked for at least every kHandshakeTick, until the
    // transfer no longer runs. stepped is called after each message.
    template <typename Transfer>
    void Converse(Transfer& transfer, const std::function<void()>& stepped);

    static constexpr std::chrono::milliseconds kHandshakeTick{100};

private:
    RtMidiBackend m_backend;
    QueuedPoster m_poster;
    std::vector<std::string> m_errors;
    int m_inputDevice = 0;
    int m_outputDevice = 0;
    MidiEngine m_engine; // last: closed before the rest goes
};

template <typename Transfer>
void CliMidiSession::Converse(Transfer& transfer, const std::function<void()>& stepped) {
    using Clock = typename Transfer::Clock;
    while (transfer.IsRunning()) {
        const auto message = Next(kHandshakeTick);
        if (message && message->message == WM_MIDI_PROGRESS) {
            m_engine.SendHandshake(
                transfer.Take(m_engine.ReceivedBuffer(message->wParam), Clock::now()));
            stepped();
        }
        // Also while other messages keep coming (clock, another device's traffic).
        m_engine.SendHandshake(transfer.Tick(Clock::now()));
    }
}
