#pragma once
// One event of a MIDI service may carry several messages: JACK hands over whatever a client
// wrote as one event, so short messages can arrive packed, and a sender may leave out repeated
// status bytes (running status). The engine looks at one message at a time.

#include <cstdint>
#include <functional>
#include <span>

using MidiMessageVisitor = std::function<void(std::span<const std::uint8_t> message)>;

// Calls visit for every complete message of event, in order:
// - a short message (channel voice or system common), with its status byte also when the
//   event relied on running status;
// - a System Exclusive message from F0 through the next F7, or to the end of the event when no
//   F7 follows, with its bytes as they stand.
// Real-time bytes (F8..FF) are skipped wherever they stand outside System Exclusive. Data bytes
// without a status, a short message cut off by another status byte or by the end of the event,
// a stray F7 and the undefined F4 and F5 yield nothing. Nothing is kept from one event to the
// next.
void SplitMidiEvent(std::span<const std::uint8_t> event, const MidiMessageVisitor& visit);
