#pragma once
// What the MIDI commands of vexal-cli share: the MidiEngine on the RtMidi backend, opened as
// the application opens it, and the engine's posted messages taken on the command's thread as
// the Download and Upload dialogs take theirs. `--in N` / `--out N` choose the devices for
// this run only: the settings the editor uses are left as they are.

#include "midi/backends/rtmidi/rtmidi_backend.h"
#include "midi/midi_engine.h"
#include "tools/cli/cli_command.h"
#include "tools/cli/device_override_backend.h"
#include "tools/cli/queued_poster.h"

#include <QStringList>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

struct MidiOptions {
    QStringList positional;
    std::optional<int> input;          // --in N
    std::optional<int> output;         // --out N
    std::optional<int> timeoutSeconds; // --timeout S
};

// Splits the arguments into positional ones and the options the command allows ("--in",
// "--out", "--timeout"); throws CliError (kExitRefused) with the usage for anything else.
MidiOptions ParseMidiOptions(const QStringList& arguments,
                             std::initializer_list<const char*> allowed, const std::string& usage);

class CliMidiSession {
public:
    // The one window the engine reports to: the command itself.
    static constexpr ReceiverHandle kTarget = 1;

    // Opens the engine (both devices, as the application does).
    explicit CliMidiSession(const MidiOptions& options);
    ~CliMidiSession();
    CliMidiSession(const CliMidiSession&) = delete;
    CliMidiSession& operator=(const CliMidiSession&) = delete;

    MidiEngine& Engine() { return m_engine; }

    // Throw CliError (kExitMidi) with the engine's message when that device did not open.
    void RequireOutput();
    void RequireInput(const std::string& why = {});

    // The next message the engine posted to kTarget, waiting up to timeout; none on timeout.
    std::optional<QueuedPoster::Message> Next(std::chrono::milliseconds timeout);

private:
    RtMidiBackend m_rtmidi;
    DeviceOverrideBackend m_backend;
    QueuedPoster m_poster;
    std::vector<std::string> m_errors;
    int m_inputDevice;
    int m_outputDevice;
    MidiEngine m_engine; // last: closed before the rest goes
};
