/*
 * Turns clamped settings into a list of note-ons and note-offs ordered by time, which a player can
 * send from front to back. Chord and single note share one helper that holds all their notes for
 * the full length, while a phrase gives each note its own slice.
 */
#include "midi/audition_score.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kHighestNote = 127;
constexpr std::array kTriad{0, 4, 7};
constexpr std::array kArpeggio{0, 4, 7, 12};
constexpr int kPhraseSteps = static_cast<int>(kArpeggio.size());

} // namespace

std::vector<ScoredMessage> AuditionScore(const AuditionSettings& settings, int channel) {
    using std::chrono::milliseconds;
    const int key = std::clamp(settings.key, 0, kHighestNote);
    // The lower bound is 1 because MIDI reads a note-on with velocity 0 as a note-off.
    const int velocity = std::clamp(settings.velocity, 1, kHighestNote);
    const int length = std::clamp(settings.lengthMs, kShortestAuditionMs, kLongestAuditionMs);

    std::vector<ScoredMessage> score;
    const auto held = [&](auto intervals) {
        for (const int interval : intervals) {
            if (key + interval <= kHighestNote) {
                score.push_back(
                    {milliseconds(0), channel_message::NoteOn(channel, key + interval, velocity)});
            }
        }
        for (const int interval : intervals) {
            // The same test as for the note-ons, so both loops drop the same notes: a chord on key
            // 124 keeps 124 and loses 128 and 131.
            if (key + interval <= kHighestNote) {
                score.push_back(
                    {milliseconds(length), channel_message::NoteOff(channel, key + interval)});
            }
        }
    };
    switch (settings.kind) {
    case AuditionKind::Chord:
        held(kTriad);
        break;
    case AuditionKind::Phrase:
        for (int step = 0; step < kPhraseSteps; ++step) {
            const int note = key + kArpeggio[static_cast<std::size_t>(step)];
            if (note > kHighestNote) {
                // kArpeggio ascends, so the later steps would be too high as well.
                break;
            }
            // Each note ends as the next begins: the off goes first.
            score.push_back({milliseconds(length * step / kPhraseSteps),
                             channel_message::NoteOn(channel, note, velocity)});
            // Multiplying before dividing makes the last off fall exactly on length: 50 ms gives
            // 12, 25, 37 and 50.
            score.push_back({milliseconds(length * (step + 1) / kPhraseSteps),
                             channel_message::NoteOff(channel, note)});
        }
        // Stable, because an off and the next on share a time and must keep the order they were
        // pushed in.
        std::stable_sort(
            score.begin(), score.end(),
            [](const ScoredMessage& a, const ScoredMessage& b) { return a.at < b.at; });
        break;
    case AuditionKind::Note:
    default:
        held(std::array{0});
        break;
    }
    return score;
}
