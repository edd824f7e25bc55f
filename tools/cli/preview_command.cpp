// library record and library play: the audio previews of the library's sounds.

#include "audio/audio_input.h"
#include "audio/engine_preview_instrument.h"
#include "audio/preview_codec.h"
#include "codec/count_text.h"
#include "library/preview_pass.h"
#include "library/sound_previews.h"
#include "midi/settings_feed/audition_feed.h"
#include "settings/settings.h"
#include "tools/cli/cli_midi_session.h"
#include "tools/cli/cli_output_file.h"
#include "tools/cli/library_action.h"
#include "tools/cli/signal_cancel.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Rounds to whole seconds before dividing, so the seconds part never reaches 60: 59.6 gives 1:00
// and 125.2 gives 2:05.
std::string TimeText(double seconds) {
    const auto whole = static_cast<long>(std::lround(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

int RunRecord(Library& library, const CliArguments& arguments, CliStreams& streams) {
    const std::string input = Settings::audio_Input().toStdString();
    if (input.empty()) {
        throw CliError(kExitRefused, "vexal-cli: no audio input is chosen: choose the one the "
                                     "D50's output is connected to on the Audio page of "
                                     "Configuration");
    }
    // The audio input setting, the MIDI output, the session's settings and the audio device are
    // all checked before the pass begins, so a missing one stops the action before any sound is
    // recorded.
    CliMidiSession session(arguments, CliMidiSession::Devices::OutputOnly);
    session.RequireOutput();
    session.RequireSettings();
    AudioInput audio;
    if (const std::string problem = audio.Open(input); !problem.empty()) {
        throw CliError(kExitMidi, "vexal-cli: " + problem);
    }

    PreviewPass pass(library, {});
    // Atomic because the callback may set it while the loop reads it. It is declared before
    // cancel, so it is destroyed after it and the callback's reference stays valid.
    std::atomic<bool> cancelled{false};
    const SignalCancel cancel([&cancelled] { cancelled = true; });
    EnginePreviewInstrument audition(session.Engine(), PreviewNoteOf(ReadAuditionSettings()));
    if (pass.Total() > 0) {
        streams.out << "Each sound plays " << RecordedNoteText(audition.Note())
                    << " (the key and velocity of the audition settings)\n"
                    << std::flush;
    }
    // The flag is looked at only between sounds, so a recording under way is finished before the
    // pass stops.
    while (!pass.AtEnd() && !cancelled) {
        // The carriage return rewrites the same line each time, and the spaces after it cover what
        // a longer line left behind. It goes to the error stream, so redirected output holds only
        // the results.
        streams.err << "\rRecording " << pass.Done() + 1 << " of " << pass.Total();
        // No time is shown for the first sound, as nothing has been recorded yet to judge it by.
        if (pass.Done() > 0) {
            streams.err << ", " << TimeText(pass.SecondsLeft()) << " left";
        }
        streams.err << "   " << std::flush;
        pass.RecordNext(audition, audio);
    }
    if (pass.Total() > 0) {
        // Ends the line that was being rewritten, so the messages below start on one of their own.
        streams.err << '\n';
    }
    if (const std::string problems = pass.Problems(); !problems.empty()) {
        streams.err << "vexal-cli: " << problems << '\n';
    }
    const std::string recorded = CountText(pass.Done(), "preview", "previews");
    if (cancelled) {
        streams.out << "Stopped after " << recorded << " of " << pass.Total()
                    << "; library record goes on from there\n";
        // A stopped pass is not a success, even if every preview made so far was good.
        return kExitFaults;
    }
    streams.out << "Recorded " << recorded << '\n';
    // One silent or unsent sound is enough for kExitFaults, although the other previews were
    // recorded.
    return pass.Silent() + pass.Unsent() > 0 ? kExitFaults : kExitOk;
}

int RunPlay(Library& library, const CliArguments& arguments, CliStreams& streams) {
    const std::string text = arguments.positional[0].toStdString();
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size() || id < 0) {
        throw CliError(kExitRefused, "vexal-cli: \"" + text + "\" is not a sound ID");
    }
    const QString db = QString::fromStdString(library.Path());
    // Set up before the sound is looked up, but written to only once the preview has been found
    // and decoded.
    const CliOutputFile output(arguments.outputFile, arguments.force,
                               {db, db + QStringLiteral("-wal"), db + QStringLiteral("-shm")});
    if (!library.Sound(id)) {
        throw CliError(kExitRefused, "vexal-cli: the library holds no sound " + text);
    }
    const std::optional<StoredPreview> preview = SoundPreviews(library.Connection()).Of(id);
    if (!preview) {
        throw CliError(kExitRefused, "vexal-cli: sound " + text +
                                         " has no preview yet: record one with library record");
    }
    const PreviewAudio audio = DecodePreview(preview->audio);
    // A preview without samples is refused here, so no empty WAV file is written and the length
    // below is never worked out from nothing.
    if (audio.samples.empty()) {
        throw CliError(kExitRefused, "vexal-cli: the preview of sound " + text + " is silent (" +
                                         kNoAudioArrives + ")");
    }
    output.Write(WavBytes(audio));
    char seconds[32];
    // The cast keeps the fraction: 66150 samples at a rate of 44100 print as 1.5.
    std::snprintf(seconds, sizeof seconds, "%.1f",
                  static_cast<double>(audio.samples.size()) / audio.sampleRate);
    streams.out << "Wrote " << output.Path().toStdString() << " (" << seconds << " s)\n";
    return kExitOk;
}

} // namespace

extern const CliCommand kRecordCommand = {
    "record", "", kOptionOut,
    "record a preview of every sound without one from the audio input chosen",
    WithLibrary<RunRecord>};
extern const CliCommand kPlayCommand = {"play", "ID", kOptionOutAudio | kOptionForce,
                                        "write the preview of sound ID as a WAV file",
                                        WithLibrary<RunPlay>};
