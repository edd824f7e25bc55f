#include "midi/backends/rtmidi/rtmidi_backend.h"
#include "midi/finder/d50_finder.h"
#include "midi/finder/kept_original.h"
#include "midi/finder/transfer_check.h"
#include "settings/settings.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/progress_bar.h"
#include "tools/cli/signal_cancel.h"

#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace {

// A listening time outside this range is a broken setting: too short for any interface to
// carry the answer back, or so long that a search over a few ports seems to hang.
constexpr int kShortestListenMs = 50;
constexpr int kLongestListenMs = 5000;

std::chrono::milliseconds ListenTime(const CliArguments& arguments) {
    if (arguments.timeoutSeconds) {
        return std::chrono::seconds(std::max(1, *arguments.timeoutSeconds));
    }
    return std::chrono::milliseconds(
        std::clamp(Settings::midi_FindListenMs(), kShortestListenMs, kLongestListenMs));
}

std::unique_ptr<MidiBackend> ProbeBackend() {
    auto backend = std::make_unique<RtMidiBackend>();
    backend->SetPassRealTime(true);
    return backend;
}

// Test Transfers on the D50 found; false when its cable spoils full-size packets or it did not
// answer. --apply stores the delay found. Ctrl+C or a SIGTERM ends the trials as Cancel does
// (the D50's patch goes back first); `interrupted` then says by which signal.
bool TestTransfers(const FoundD50& found, bool apply, CliStreams& streams, int& interrupted) {
    streams.out << "Testing transfers with " << found.outputName << "...\n";
    streams.out.flush();
    TransferCheck check(ProbeBackend, found, Settings::midi_IpDelay());
    KeptOriginal keeper(
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
            .toStdString());
    check.SetKeeper(&keeper);
    std::unique_ptr<ProgressBar> bar;
    TransferReport report;
    {
        const SignalCancel onSignal([&check] { check.Cancel(); });
        report = check.Run([&](int done, int total) {
            if (!bar) {
                bar = std::make_unique<ProgressBar>(streams.err, total);
            }
            bar->Show(done);
        });
        interrupted = onSignal.Caught();
    }
    if (bar) {
        bar->Finish();
    }
    for (const std::string& line : DescribeTransfers(report)) {
        streams.out << line << '\n';
    }
    if (const auto delay = SuggestedDelay(report); delay && apply) {
        Settings::Set_midi_IpDelay(*delay);
        streams.out << "Stored: midi_IpDelay = " << *delay << '\n';
    }
    return report.outcome == TransferReport::Outcome::Intact && report.restored;
}

// Probes every output of both MIDI systems for the D50; exit 1, with what was heard instead,
// when nothing answered. --apply stores the first D50 found (the configured output's, when it
// answered there) as the devices and channel the editor uses. --test-transfers then checks
// that D50's cable; exit 1 when it spoils packets at every delay.
int RunFind(const CliArguments& arguments, CliStreams& streams) {
    D50Finder finder(ProbeBackend);
    finder.SetConfiguredOutput(Settings::midi_OutDevice());
    finder.SetListenTime(ListenTime(arguments));
    const int channel = Settings::midi_D50Channel();

    std::unique_ptr<ProgressBar> bar;
    const FindReport report = finder.Run([&](int done, int total) {
        if (!bar) {
            bar = std::make_unique<ProgressBar>(streams.err, total);
        }
        bar->Show(done);
    });
    if (bar) {
        bar->Finish();
    }
    for (const std::string& line : Diagnose(report, channel)) {
        streams.out << line << '\n';
    }
    if (report.found.empty()) {
        return kExitFaults;
    }
    if (arguments.apply) {
        const FoundD50& found = report.found.front();
        Settings::Set_midi_OutDeviceAndName(found.output, QString::fromStdString(found.outputName));
        Settings::Set_midi_InDeviceAndName(found.input, QString::fromStdString(found.inputName));
        Settings::Set_midi_D50Channel(found.Channel());
        streams.out << "Stored: midi_OutDevice = " << found.output
                    << ", midi_InDevice = " << found.input
                    << ", midi_D50Channel = " << found.Channel() << '\n';
    }
    if (!arguments.testTransfers) {
        return kExitOk;
    }
    int interrupted = 0;
    const bool intact = TestTransfers(report.found.front(), arguments.apply, streams, interrupted);
    // As a shell reports a program that a signal ended.
    if (interrupted != 0) {
        return 128 + interrupted;
    }
    return intact ? kExitOk : kExitFaults;
}

} // namespace

extern const CliCommand kFindCommand = {
    "find",
    "",
    kOptionApply | kOptionTimeout | kOptionTestTransfers,
    "find the D50 on every MIDI port, or say why none answers; --apply stores it",
    RunFind,
};
