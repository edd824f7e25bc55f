/*
 * Records one sound and turns it into a preview: RecordPreview sends the patch, plays the note and
 * waits for the release to fade, then MeasureTake flags, trims, analyses and encodes what was
 * kept.
 */
#include "audio/preview_take.h"

#include "audio/sound_analysis.h"

#include <thread>

namespace {

constexpr std::chrono::milliseconds kPoll{2};

std::size_t Samples(std::chrono::milliseconds time, double rate) {
    return static_cast<std::size_t>(static_cast<double>(time.count()) * rate / 1000.0);
}

} // namespace

PreviewTake MeasureTake(const std::vector<float>& recorded, double sampleRate,
                        std::size_t releaseAt) {
    PreviewTake take;
    take.sent = true;
    take.seconds = static_cast<double>(recorded.size()) / sampleRate;
    take.flags = PreviewFlags(recorded);
    const TrimmedRange range = AudibleRange(recorded, sampleRate);
    // A silent take still carries its flags and length, but no encoding and default features.
    if (range.end <= range.begin) {
        return take;
    }
    const std::span<const float> audible =
        std::span<const float>(recorded).subspan(range.begin, range.end - range.begin);
    // The release moves with the trimmed start: a key up at 72000 with 4800 samples cut off lies
    // at 67200.
    const std::size_t release = releaseAt > range.begin ? releaseAt - range.begin : 0;
    take.features = Analyse(audible, sampleRate, release);
    take.encoded = EncodePreview({std::vector<float>(audible.begin(), audible.end()), sampleRate});
    return take;
}

PreviewTake RecordPreview(PreviewInstrument& audition, AudioSource& source,
                          const d50::PatchData& patch, const TakeTiming& timing) {
    if (!audition.SendSound(patch)) {
        return {};
    }
    const double rate = source.SampleRate();
    source.Begin();
    audition.NoteOn();
    std::this_thread::sleep_for(timing.hold);
    audition.NoteOff();
    const std::size_t releaseAt = source.Kept();
    const std::size_t quiet = Samples(timing.quiet, rate);
    const std::size_t limit = releaseAt + Samples(timing.releaseLimit, rate);
    // Quiet counts only when it lasts past the key up: 60 ms at 48 kHz are 2880 samples after
    // releaseAt. Without the first condition, a sound that had died before the release would end
    // the take at once.
    while (source.Kept() < limit &&
           !(source.Kept() >= releaseAt + quiet && source.QuietTail() >= quiet)) {
        std::this_thread::sleep_for(kPoll);
    }
    return MeasureTake(source.End(), rate, releaseAt);
}
