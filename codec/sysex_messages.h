#pragma once
// System Exclusive messages found in a byte stream of any framing: a raw dump (as recorded by
// any MIDI tool, with other MIDI bytes between the messages) or a Standard MIDI File (format 0
// or 1), whose tracks carry them as F0 events, possibly continued in F7 packets.
//
// Each message is handed to a callback as it ends and is gone after it returns, so a stream of
// millions of messages costs no more memory than its longest one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace sysex {

struct Message {
    std::size_t offset = 0;              // where its first byte lies in the input
    std::span<const std::uint8_t> bytes; // F0 ... F7, or F0 ... up to where it broke off
    bool complete = false;               // false when the stream cut it short
};

// Valid only during the call: the bytes are reused for the next message.
using MessageSink = std::function<void(const Message&)>;

struct Scan {
    std::size_t otherMessages = 0; // short messages and meta events passed over
    bool midiFile = false;
    bool malformed = false; // a MIDI file whose chunks or events end early
};

// Raw bytes: every F0 starts a message that F7 ends; real-time bytes inside one are dropped as
// a receiver would, and any other status byte cuts it short.
Scan SplitRaw(std::span<const std::uint8_t> bytes, const MessageSink& sink);

// True for a stream that starts with a Standard MIDI File header.
bool IsMidiFile(std::span<const std::uint8_t> bytes);

// The System Exclusive messages of a Standard MIDI File's tracks, in track order.
Scan SplitMidiFile(std::span<const std::uint8_t> bytes, const MessageSink& sink);

// SplitMidiFile for a MIDI file, SplitRaw for anything else.
Scan SplitAny(std::span<const std::uint8_t> bytes, const MessageSink& sink);

} // namespace sysex
