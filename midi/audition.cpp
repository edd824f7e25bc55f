/*
 * Plays one test at a time on a lazily started player thread. Play cuts off the previous test, has
 * the streamer send the pending patch data, then leaves a new score under m_mutex and wakes the
 * player, which copies it, waits for the transport to go idle and sends each message at its time.
 * Play and Stop raise m_generation, and the player compares it with the value it copied to learn
 * that its score is out of date.
 */
#include "midi/audition.h"

#include "codec/midi_status.h"

#include "midi/edit_buffer_streamer.h"
#include "midi/midi_transport.h"

Audition::Audition(MidiTransport& transport, EditBufferStreamer& streamer)
    : m_transport(transport), m_streamer(streamer) {}

Audition::~Audition() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        ++m_generation;
    }
    m_cv.notify_all();
    if (m_player.joinable()) {
        m_player.join();
    }
}

void Audition::ApplyOptions(const MidiOptions& options) {
    m_channel = options.d50Channel;
}

bool Audition::CanPlay() const {
    return m_transport.IsOutputOpen() && !m_transport.IsTransferRunning();
}

bool Audition::Play(const AuditionSettings& settings) {
    if (!CanPlay()) {
        return false;
    }
    {
        const std::lock_guard lock(m_mutex);
        EndSounding();
        ++m_generation;
        // Keeps the player asleep on a score it has not picked up yet while the mutex is released
        // for the streamer; it is raised again only once the new score is in place.
        m_due = false;
        m_playing = false;
    }
    // Queued before the player looks at the ring, so that its wait covers the patch.
    m_streamer.SendPendingNow();
    {
        const std::lock_guard lock(m_mutex);
        m_score = AuditionScore(settings, m_channel);
        m_soundingChannel = m_channel;
        m_due = true;
        m_playing = true;
        if (!m_player.joinable()) {
            m_player = std::thread(&Audition::PlayerLoop, this);
        }
    }
    m_cv.notify_all();
    return true;
}

void Audition::Stop() {
    {
        const std::lock_guard lock(m_mutex);
        EndSounding();
        ++m_generation;
        m_due = false;
        m_playing = false;
    }
    m_cv.notify_all();
}

void Audition::Silence() {
    Stop();
    const std::lock_guard lock(m_mutex);
    // Only after something was played: a window that closes without is no reason to send.
    if (m_transport.TakePlayedLive()) {
        m_transport.SendLive(channel_message::AllNotesOff(m_channel).Bytes());
        // Taken again so that the All Notes Off just sent does not count as something played at
        // the next Silence.
        m_transport.TakePlayedLive();
    }
}

// Sends to m_soundingChannel rather than m_channel, which ApplyOptions may have changed since the
// note-ons went out.
void Audition::EndSounding() {
    for (int note = 0; note < static_cast<int>(m_sounding.size()); ++note) {
        if (m_sounding.test(static_cast<std::size_t>(note))) {
            m_transport.SendLive(channel_message::NoteOff(m_soundingChannel, note).Bytes());
        }
    }
    m_sounding.reset();
}

bool Audition::IsPlaying() const {
    const std::lock_guard lock(m_mutex);
    return m_playing;
}

bool Audition::WaitUntilDone(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(m_mutex);
    return m_cv.wait_until(lock, deadline, [this] { return !m_playing; });
}

void Audition::PlayerLoop() {
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_cv.wait(lock, [this] { return m_stop || m_due; });
        if (m_stop) {
            return;
        }
        m_due = false;
        const unsigned generation = m_generation;
        const std::vector<ScoredMessage> score = m_score;
        const auto superseded = [this, generation] { return m_stop || m_generation != generation; };

        // Released so that Stop need not wait out kPatchWait. If a Stop or Play comes in
        // meanwhile, the first wait_until below returns true at once and no note is sent.
        lock.unlock();
        m_transport.WaitUntilIdle(Clock::now() + kPatchWait);
        lock.lock();

        Clock::time_point start = Clock::now();
        bool anchored = false;
        for (const ScoredMessage& scored : score) {
            if (m_cv.wait_until(lock, start + scored.at, superseded)) {
                break;
            }
            const auto bytes = scored.message.Bytes();
            if (!m_transport.SendLive(bytes)) {
                continue;
            }
            // The score's times count from when its first message went out, not from when it
            // was due: a note is then held for its whole length however long the send took.
            if (!anchored) {
                // If the first message, due at 0 ms, goes out 30 ms late, start moves by those 30
                // ms and a note-off at 1000 still comes 1000 ms after it.
                start = Clock::now() - scored.at;
                anchored = true;
            }
            const std::uint8_t kind = bytes[0] & midi_status::kKindMask;
            if (kind == midi_status::kNoteOn) {
                m_sounding.set(bytes[1]);
            } else if (kind == midi_status::kNoteOff) {
                m_sounding.reset(bytes[1]);
            }
        }
        // When superseded, m_playing already belongs to the Stop or newer Play that raised the
        // generation, so it is left alone.
        if (!superseded()) {
            m_playing = false;
            m_cv.notify_all();
        }
    }
}
