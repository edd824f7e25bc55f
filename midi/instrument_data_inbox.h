#pragma once
// DT1 packets that the D50 (or a hardware programmer on its input) sends without being asked:
// an edit on the instrument's side. The transport hands over every System Exclusive message that
// no armed receive takes; the inbox keeps the D50's own DT1 packets (Roland, D50 model, DT1,
// the D50's device ID) and posts WM_INSTRUMENT_DATA to its target, which takes them all at once.
// Checksums and addresses are for the taker to judge: the inbox only sorts out what is not
// the D50's.
//
// Thread contract
// ---------------
// Input thread (the backend's): Offer, which only copies and posts.
// UI thread: SetTarget, TakeAll.
// Any thread: ApplyOptions (on the thread that stores a setting), Target.
//
// m_mutex guards the queue; one notice is posted for each run of packets until TakeAll empties
// it, so a burst of packets costs the UI thread one wake-up.

#include "midi/message_poster.h"
#include "midi/midi_options.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

class InstrumentDataInbox {
public:
    // A whole patch from the D50's panel is two packets; a programmer's knob sends one packet a
    // value. Beyond this many packets not yet taken, the oldest go: a taker that fell this far
    // behind is not keeping up with a flood, and the newest values are the ones that count.
    static constexpr std::size_t kMaxQueued = 256;

    // The poster must outlive the inbox.
    explicit InstrumentDataInbox(MessagePoster& poster);

    void ApplyOptions(const MidiOptions& options); // the D50's device ID

    // One System Exclusive message as it arrived (input thread).
    void Offer(std::span<const std::uint8_t> message);

    // Drops what was kept for the last target. kNoReceiver: packets are dropped.
    void SetTarget(ReceiverHandle target);
    ReceiverHandle Target() const;
    // The packets kept since the last call, oldest first.
    std::vector<std::vector<std::uint8_t>> TakeAll();

private:
    MessagePoster& m_poster;
    std::atomic<std::uint8_t> m_deviceId{0};
    std::atomic<ReceiverHandle> m_target{kNoReceiver};
    std::mutex m_mutex;
    std::vector<std::vector<std::uint8_t>> m_queue;
    bool m_noticePosted = false;
};
