/*
 * Builds a queue of sound ids once, then records one sound per RecordNext call and keeps running
 * counts and times. The count of finished sounds is also the index of the next one, so progress,
 * the estimate of time left and the closing text all rest on the same few totals.
 */
#include "library/preview_pass.h"

#include "library/sound_previews.h"
#include "model/param_catalogue.h"

#include <chrono>
#include <cstdio>
#include <set>

PreviewPass::PreviewPass(Library& library, std::vector<std::int64_t> chosen) : m_library(library) {
    SoundPreviews previews(library.Connection());
    // An empty choice means every sound without a preview, not an empty run.
    if (chosen.empty()) {
        m_queue = previews.SoundsWithout();
        return;
    }
    std::set<std::int64_t> keys;
    for (const std::int64_t id : chosen) {
        const std::optional<std::int64_t> key = previews.KeyOf(id);
        // Ids without a key are skipped, and the first id of each key stands for the others that
        // share it.
        if (key && keys.insert(*key).second) {
            m_queue.push_back(id);
        }
    }
}

void PreviewPass::RecordNext(PreviewInstrument& audition, AudioSource& source,
                             const TakeTiming& timing) {
    const std::int64_t id = Next();
    // Advanced before anything can return or throw, so a sound that fails is passed over, not
    // tried again.
    ++m_done;
    const std::optional<d50::PatchData> bytes = m_library.SoundBytes(id);
    if (!bytes) {
        return; // gone meanwhile
    }
    const auto started = std::chrono::steady_clock::now();
    const PreviewTake take = RecordPreview(audition, source, *bytes, timing);
    if (take.sent) {
        m_silent += (take.flags & kPreviewSilent) != 0;
        m_clipped += (take.flags & kPreviewClipped) != 0;
        m_audioSeconds += take.seconds;
        SoundPreviews(m_library.Connection()).Store(id, {take.encoded, take.features, take.flags});
    } else {
        ++m_unsent;
    }
    m_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

double PreviewPass::SecondsLeft() const {
    if (m_done == 0) {
        return 0.0;
    }
    // The average so far times what remains: 3 of 10 done in 12 s gives 12 / 3 * 7 = 28 s.
    return m_seconds / m_done * (Total() - m_done);
}

std::string PreviewPass::Problems() const {
    std::string text;
    const auto add = [&](int count, const std::string& what) {
        if (count == 0) {
            return;
        }
        if (!text.empty()) {
            text += "; ";
        }
        text += std::to_string(count) + (count == 1 ? " preview is " : " previews are ") + what;
    };
    add(m_silent, std::string("silent: ") + kNoAudioArrives);
    add(m_clipped, "clipped (turn the D50's output or the input's gain down)");
    add(m_unsent, "not recorded (the sound could not be sent to the D50)");
    return text;
}

std::string RecordedNoteText(const PreviewNote& note, const TakeTiming& timing) {
    char held[32];
    std::snprintf(held, sizeof held, "%.1f", static_cast<double>(timing.hold.count()) / 1000.0);
    return "the note " + NoteName::FromNumber(note.key) + " at velocity " +
           std::to_string(note.velocity) + ", held " + held + " s";
}
