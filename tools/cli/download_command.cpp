#include "codec/dt1_codec.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/cli_midi_session.h"
#include "tools/cli/cli_output_file.h"
#include "tools/cli/progress_bar.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kBufferSize = static_cast<int>(dt1::kPacketSize);
constexpr int kBufferCount = static_cast<int>(dt1::kBankPacketCount);

// As the Download dialog: a receive of 136 buffers of 266 bytes, each reported buffer's
// recorded bytes appended to a 36048-byte dump (what would pass its end is dropped), and the
// dump kept once WM_MIDI_DONE arrives. Without --timeout it waits as long as the dialog does.
// Everything that could keep the dump from its file is settled before the receive is armed:
// the D50 sends a dump once, on the user's button presses.
int RunDownload(const CliArguments& options, CliStreams& streams) {
    const CliOutputFile output(options.positional[0], options.force);

    CliMidiSession session(options, CliMidiSession::Devices::Both);
    session.RequireInput();
    session.RequireSettings();
    MidiEngine& engine = session.Engine();
    if (engine.StartReceive(CliMidiSession::kTarget, kBufferSize, kBufferCount) != 0)
        throw CliError(kExitMidi, std::string("vexal-cli: ") + MidiEngine::kInputStartFailed);

    streams.err << "Waiting for the D50's bulk dump: while holding [DATA TRANSFER], push "
                   "[KEY MODE], then push [ENTER].\n";
    std::vector<std::uint8_t> dump(dt1::kBankDumpSize, 0);
    std::size_t bytes = 0;
    int packets = 0;
    ProgressBar bar(streams.err, kBufferCount);
    bar.Show(0);
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(options.timeoutSeconds.value_or(0));
    for (;;) {
        const auto wait =
            options.timeoutSeconds
                ? std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                : std::chrono::milliseconds(1000);
        const auto message = session.Next(std::max(wait, std::chrono::milliseconds(0)));
        if (!message) {
            if (options.timeoutSeconds && Clock::now() >= deadline) {
                engine.AbandonReceive();
                bar.Finish();
                throw CliError(kExitFaults, "vexal-cli: no complete bulk dump within " +
                                                std::to_string(*options.timeoutSeconds) +
                                                " seconds (" + std::to_string(packets) +
                                                " of 136 packets); nothing written");
            }
            continue;
        }
        if (message->message == WM_MIDI_PROGRESS) {
            const auto received = engine.ReceivedBuffer(message->wParam);
            const std::size_t take = std::min(received.size(), dump.size() - bytes);
            if (take > 0)
                std::memcpy(dump.data() + bytes, received.data(), take);
            bytes += take;
            bar.Show(++packets);
        } else if (message->message == WM_MIDI_DONE) {
            break;
        }
    }
    bar.Finish();
    if (bytes < dump.size())
        streams.err << "vexal-cli: warning: only " << bytes << " of " << dump.size()
                    << " bytes arrived; the rest of the file is zero\n";
    output.Write(dump);
    streams.out << "Received " << packets << " packets (" << bytes << " bytes) into "
                << output.Path().toStdString() << "\n";
    return kExitOk;
}

} // namespace

extern const CliCommand kDownloadCommand = {
    "download",
    "OUTFILE",
    kOptionIn | kOptionTimeout | kOptionForce,
    "receive the D50's bulk dump into a bank file",
    RunDownload,
};
