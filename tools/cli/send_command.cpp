#include "midi/codec/dt1_codec.h"
#include "settings/settings.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/cli_midi_session.h"

#include <algorithm>
#include <thread>

namespace {

constexpr const char* kUsage = "send PATCHFILE [--out N] [--in N]";

// The patch goes where every editing window puts it: into the EditBuffer, from which the
// streaming worker sends it to the D50's temporary patch at its next cycle. The worker runs
// only while the MIDI input is open, so the input must open too.
int RunSend(const QStringList& arguments, CliStreams& streams) {
    const MidiOptions options = ParseMidiOptions(arguments, {"--out", "--in"}, kUsage);
    if (options.positional.size() != 1)
        throw CliError(kExitRefused, std::string("Usage: vexal-cli ") + kUsage);
    const std::vector<std::uint8_t> file = ReadInputFile(options.positional[0]);
    if (file.size() != dt1::kPatchFileSize)
        throw CliError(kExitRefused, kUnexpectedFileFormat);
    std::vector<std::uint8_t> patch(dt1::kPatchDataSize);
    dt1::ParseDump(file.data(), file.size(), patch.data());

    CliMidiSession session(options);
    session.RequireOutput();
    session.RequireInput(": the live edit streaming runs only while the MIDI input is open");
    MidiEngine& engine = session.Engine();
    const int tailBefore = engine.SendTail();
    engine.WriteEditBuffer(patch.data(), patch.size(), 0);

    // Out once the worker has queued the packets (the tail moved) and the output has sent
    // them all (head caught up, chain over). A period, 150 ms of wire time, and room for a
    // slow machine.
    const int period = 1000 / std::max(Settings::midi_UpdateFrequency(), 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(period) +
                          std::chrono::seconds(10);
    while (engine.SendTail() == tailBefore || engine.IsSendBusy() ||
           engine.SendHead() != engine.SendTail()) {
        if (std::chrono::steady_clock::now() >= deadline)
            throw CliError(kExitMidi, "vexal-cli: the patch did not go out");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    streams.out << "Sent " << options.positional[0].toStdString()
                << " to the D50's temporary patch\n";
    return kExitOk;
}

} // namespace

extern const CliCommand kSendCommand = {
    "send", kUsage, "play a patch file on the D50 (its temporary patch)", 1, 5, RunSend,
};
