#include "midi/backends/rtmidi/rtmidi_backend.h"
#include "midi/finder/d50_finder.h"
#include "settings/settings.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/progress_bar.h"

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
    if (arguments.timeoutSeconds)
        return std::chrono::seconds(std::max(1, *arguments.timeoutSeconds));
    return std::chrono::milliseconds(
        std::clamp(Settings::midi_FindListenMs(), kShortestListenMs, kLongestListenMs));
}

// Probes every output of both MIDI systems for the D50; exit 1, with what was heard instead,
// when nothing answered. --apply stores the first D50 found (the configured output's, when it
// answered there) as the devices and channel the editor uses.
int RunFind(const CliArguments& arguments, CliStreams& streams) {
    D50Finder finder([] {
        auto backend = std::make_unique<RtMidiBackend>();
        backend->SetPassRealTime(true);
        return backend;
    });
    finder.SetConfiguredOutput(Settings::midi_OutDevice());
    finder.SetListenTime(ListenTime(arguments));
    const int channel = Settings::midi_D50Channel();

    std::unique_ptr<ProgressBar> bar;
    const FindReport report = finder.Run([&](int done, int total) {
        if (!bar)
            bar = std::make_unique<ProgressBar>(streams.err, total);
        bar->Show(done);
    });
    if (bar)
        bar->Finish();
    for (const std::string& line : Diagnose(report, channel))
        streams.out << line << '\n';
    if (report.found.empty())
        return kExitFaults;
    if (arguments.apply) {
        const FoundD50& found = report.found.front();
        Settings::Set_midi_OutDevice(found.output);
        Settings::Set_midi_InDevice(found.input);
        Settings::Set_midi_D50Channel(found.Channel());
        streams.out << "Stored: midi_OutDevice = " << found.output
                    << ", midi_InDevice = " << found.input
                    << ", midi_D50Channel = " << found.Channel() << '\n';
    }
    return kExitOk;
}

} // namespace

extern const CliCommand kFindCommand = {
    "find",
    "",
    kOptionApply | kOptionTimeout,
    "find the D50 on every MIDI port, or say why none answers; --apply stores it",
    RunFind,
};
