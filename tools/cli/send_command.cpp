#include "codec/d50_memory.h"
#include "codec/dt1_codec.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/cli_midi_session.h"

namespace {

// The patch goes to the D50's temporary patch as the same two DT1 packets the streaming worker
// would send for a whole-patch edit, but directly, so that no input is needed: the worker runs
// only while an input is open.
int RunSend(const CliArguments& arguments, CliStreams& streams) {
    const QString& path = arguments.positional[0];
    const std::vector<std::uint8_t> file = ReadInputFile(path, dt1::kPatchFileSize);
    if (file.size() != dt1::kPatchFileSize) {
        throw CliError(kExitRefused, kUnexpectedFileFormat);
    }
    std::vector<std::uint8_t> patch(kPatchSize);
    dt1::ParseDump(file.data(), file.size(), patch.data());

    CliMidiSession session(arguments, CliMidiSession::Devices::OutputOnly);
    session.RequireOutput();
    session.RequireSettings();
    if (session.Engine().Send(CliMidiSession::kTarget, patch.data(), patch.size(),
                              dt1::kTemporaryPatchAddress) != 0) {
        throw CliError(kExitMidi, "vexal-cli: the MIDI output is busy and refused the patch");
    }
    if (!session.AwaitChain([](int) {})) {
        throw CliError(kExitMidi, "vexal-cli: the patch did not go out");
    }
    streams.out << "Sent " << path.toStdString() << " to the D50's temporary patch\n";
    return kExitOk;
}

} // namespace

extern const CliCommand kSendCommand = {
    "send", "PATCHFILE", kOptionOut, "play a patch file on the D50 (its temporary patch)", RunSend,
};
