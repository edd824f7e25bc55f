#pragma once
// A run of recordings over the library: each sound sent to the D50, its test note recorded and
// the preview stored with the sound at once, so that a run stopped anywhere loses at most the
// note under way. Without chosen sounds it records every sound that has no preview yet, so the
// next run goes on where the last one stopped; chosen sounds are recorded again. Sounds that
// differ only in their names are recorded once. The caller drives it a sound at a time and so
// pauses or cancels between two.

#include "audio/preview_take.h"
#include "library/library.h"

#include <cstdint>
#include <string>
#include <vector>

// What a run plays and records, for its window and the command line: "the note C5 at velocity
// 100, held 1.5 s".
std::string RecordedNoteText(const PreviewNote& note, const TakeTiming& timing = {});

class PreviewPass {
public:
    PreviewPass(Library& library, std::vector<std::int64_t> chosen);

    int Total() const { return static_cast<int>(m_queue.size()); }
    int Done() const { return m_done; }
    bool AtEnd() const { return m_done >= Total(); }
    // The next sound to record; AtEnd() must be false.
    std::int64_t Next() const { return m_queue[static_cast<std::size_t>(m_done)]; }

    // Records and stores the next sound's preview.
    void RecordNext(PreviewInstrument& audition, AudioSource& source,
                    const TakeTiming& timing = {});

    // From the time the recordings so far took; 0 before the first.
    double SecondsLeft() const;
    // The time the recordings so far took, and the audio they recorded.
    double Seconds() const { return m_seconds; }
    double AudioSeconds() const { return m_audioSeconds; }
    int Silent() const { return m_silent; }
    int Clipped() const { return m_clipped; }
    int Unsent() const { return m_unsent; }
    // What the run says at its end: how many were recorded, and what to check when the
    // previews came out silent or clipped. Empty when nothing went wrong.
    std::string Problems() const;

private:
    Library& m_library;
    std::vector<std::int64_t> m_queue;
    int m_done = 0;
    int m_silent = 0;
    int m_clipped = 0;
    int m_unsent = 0;
    double m_seconds = 0.0;
    double m_audioSeconds = 0.0;
};
