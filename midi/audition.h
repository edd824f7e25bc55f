#pragma once
// Plays the test of a sound on the D50's channel, after the patch written to the EditBuffer
// has reached the instrument, and ends it: at the end of its length, when the next one starts,
// or at once on Stop. Whatever plays the test (the Play command of the windows, a recorder of
// previews) goes through the one object the engine owns, so no two tests overlap and nothing
// is left sounding.
//
// Thread contract
// ---------------
// Any thread: Play, Stop, Silence, WaitUntilDone, CanPlay, IsPlaying, ApplyOptions.
// Player thread (started by the first Play, joined by the destructor): waits until the send
// ring has sent the patch (at most kPatchWait), then sends each message of the score at its
// time, live (MidiTransport::SendLive), so that an end asked for by Stop is never overtaken by
// a note-on still queued.
// m_mutex guards the score, the notes sounding, the generation and the thread's flags; every
// message is sent with it held, so a Stop and the player never interleave.

#include "midi/audition_score.h"
#include "midi/midi_options.h"

#include <atomic>
#include <bitset>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class EditBufferStreamer;
class MidiTransport;

class Audition {
public:
    // The longest wait for the patch before the notes play anyway (a patch window whose edits
    // keep the ring busy).
    static constexpr std::chrono::milliseconds kPatchWait{2000};

    // Both must outlive the audition.
    Audition(MidiTransport& transport, EditBufferStreamer& streamer);
    ~Audition();
    Audition(const Audition&) = delete;
    Audition& operator=(const Audition&) = delete;

    // The D50's channel, from the next Play.
    void ApplyOptions(const MidiOptions& options);

    // Ends what sounds, sends the EditBuffer's changes now and plays the score after them.
    // False, and nothing played, while a transfer runs or when the output is closed.
    bool Play(const AuditionSettings& settings);
    // Note-offs for the notes of the test that sound, and nothing more of it plays.
    void Stop();
    // Stop, then All Notes Off on the D50's channel when anything was played live since the
    // last Silence (this test or a keyboard): a window or the program closing.
    void Silence();

    // Whether Play would play now: the output is open and no transfer runs.
    bool CanPlay() const;
    bool IsPlaying() const;
    // True when the test ended (played out or stopped) before the deadline.
    bool WaitUntilDone(std::chrono::steady_clock::time_point deadline);

private:
    void PlayerLoop();
    void EndSounding(); // m_mutex held

    MidiTransport& m_transport;
    EditBufferStreamer& m_streamer;
    std::atomic<int> m_channel{1};

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<ScoredMessage> m_score;
    std::bitset<128> m_sounding;
    int m_soundingChannel = 1;
    unsigned m_generation = 0; // raised by every Play and Stop
    bool m_due = false;        // a score waits for the player
    bool m_playing = false;
    bool m_stop = false;
    std::thread m_player;
};
