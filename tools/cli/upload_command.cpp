#include "midi/codec/dt1_codec.h"
#include "settings/settings.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/cli_midi_session.h"
#include "tools/cli/progress_bar.h"

#include <algorithm>

namespace {

constexpr const char* kUsage = "upload BANKFILE [--out N]";

// A packet takes 85 ms on the cable plus the pause; no report for this long means the output
// is stuck.
std::chrono::milliseconds StallTimeout() {
    return std::chrono::seconds(10) +
           std::chrono::milliseconds(2 * (std::max(Settings::midi_IpDelay(), 0) + 1));
}

// As the Upload dialog once Start is pressed: live edits suspended, the bank's image to
// SendBank, one step per WM_MIDI_PROGRESS, done at WM_MIDI_DONE (the engine has resumed the
// streaming by then). The D50 must be in bulk load mode already.
int RunUpload(const QStringList& arguments, CliStreams& streams) {
    const MidiOptions options = ParseMidiOptions(arguments, {"--out"}, kUsage);
    if (options.positional.size() != 1)
        throw CliError(kExitRefused, std::string("Usage: vexal-cli ") + kUsage);
    const BankImage image = BankFromFile(ReadInputFile(options.positional[0])).MakeImage();

    CliMidiSession session(options);
    session.RequireOutput();
    MidiEngine& engine = session.Engine();
    engine.SuspendStreaming();
    if (engine.SendBank(CliMidiSession::kTarget, image) != 0) {
        engine.ResumeStreaming();
        throw CliError(kExitMidi, "vexal-cli: the MIDI output is busy and refused the bank");
    }

    ProgressBar bar(streams.err, static_cast<int>(dt1::kBankPacketCount));
    bar.Show(0);
    int packets = 0;
    for (;;) {
        const auto message = session.Next(StallTimeout());
        if (!message) {
            bar.Finish();
            throw CliError(kExitMidi, "vexal-cli: the upload stopped after " +
                                          std::to_string(packets) + " of 136 packets");
        }
        if (message->message == WM_MIDI_PROGRESS)
            bar.Show(++packets);
        else if (message->message == WM_MIDI_DONE)
            break;
    }
    bar.Finish();
    streams.out << "Sent " << packets << " packets (" << dt1::kBankDumpSize << " bytes) from "
                << options.positional[0].toStdString() << "\n";
    return kExitOk;
}

} // namespace

extern const CliCommand kUploadCommand = {
    "upload", kUsage, "send a bank file to the D50 in bulk load mode", 1, 3, RunUpload,
};
