#pragma once
// A keyboard passed through to the D50: the channel messages of the keyboard's input port
// (notes, key and channel pressure, pitch bend, sustain and the other controllers) go to the
// D50's output on the D50's channel, at once and each whole, between the messages the engine
// sends. Not passed on: what arrives while a transfer runs, program changes (they would take
// the D50 away from the patch being played), controllers that Learn Controller assigned to a
// parameter, and the remote control's keys, which keep their meaning. A note whose release
// was held back by a transfer is released before the next message that gets through.
//
// Thread contract
// ---------------
// The keyboard port's input thread: TakeEvent. Any thread: ApplyOptions,
// SetLearnedControllers. m_mutex guards the notes' state and the learned controllers; every
// message is sent with it held, so they leave in the order they came.

#include "midi/midi_options.h"

#include <atomic>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

// A controller as Learn Controller names it: its channel 1..16 and its number 0..127.
struct LearnedController {
    int channel = 1;
    int controller = 0;
};

class KeyboardThru {
public:
    // Sends one message live; false when it could not go now (a transfer runs, no output).
    using LiveSender = std::function<bool(std::span<const std::uint8_t> message)>;
    // A note-on for the remote control and note capture; true when it served the remote
    // control and must not sound.
    using RemoteKeys = std::function<bool(int note, int velocity)>;

    KeyboardThru(LiveSender send, RemoteKeys remoteKeys);

    void ApplyOptions(const MidiOptions& options); // the D50's channel, from the next message
    void SetLearnedControllers(const std::vector<LearnedController>& controllers);

    // One input event of the keyboard's port, split into its messages.
    void TakeEvent(const std::uint8_t* bytes, std::size_t length);

private:
    void OnMessage(std::span<const std::uint8_t> message); // m_mutex held
    // Sends on the D50's channel; true when it went.
    bool Forward(std::span<const std::uint8_t> message); // m_mutex held
    void ReleaseHeldBack();                              // m_mutex held

    LiveSender m_send;
    RemoteKeys m_remoteKeys;
    std::atomic<int> m_channel{1};

    std::mutex m_mutex;
    std::bitset<16 * 128> m_learned;
    std::bitset<128> m_sounding;       // forwarded note-ons not yet released
    std::bitset<128> m_releaseHeld;    // sounding notes whose release a transfer held back
    std::bitset<128> m_remoteHeld;     // remote-control keys down, whose release stays here
    bool m_sustainReleaseHeld = false; // a sustain pedal let go during a transfer
    int m_soundingChannel = 1;         // where the sounding notes were sent
};
