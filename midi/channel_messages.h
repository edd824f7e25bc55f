#pragma once
// The channel messages Vexal plays itself (test notes, a keyboard passed through): their
// status kinds and how one is moved to another channel.

#include "codec/midi_status.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace channel_message {

// One message of up to three bytes.
struct ShortMessage {
    std::array<std::uint8_t, 3> bytes{};
    std::size_t length = 0;

    std::span<const std::uint8_t> Bytes() const { return {bytes.data(), length}; }
    bool operator==(const ShortMessage&) const = default;
};

// Channels 1..16; a channel out of range counts as the nearest.
inline std::uint8_t Status(std::uint8_t kind, int channel) {
    const int clamped = channel < 1 ? 1 : (channel > 16 ? 16 : channel);
    return static_cast<std::uint8_t>(kind | (clamped - 1));
}

inline ShortMessage NoteOn(int channel, int note, int velocity) {
    return {{Status(midi_status::kNoteOn, channel), static_cast<std::uint8_t>(note & 0x7F),
             static_cast<std::uint8_t>(velocity & 0x7F)},
            3};
}

// A note-off with release velocity 64, the value a keyboard without release sensing sends.
inline ShortMessage NoteOff(int channel, int note) {
    return {{Status(midi_status::kNoteOff, channel), static_cast<std::uint8_t>(note & 0x7F), 64},
            3};
}

inline ShortMessage ControlChange(int channel, int controller, int value) {
    return {{Status(midi_status::kControlChange, channel),
             static_cast<std::uint8_t>(controller & 0x7F), static_cast<std::uint8_t>(value & 0x7F)},
            3};
}

inline ShortMessage AllNotesOff(int channel) {
    return ControlChange(channel, midi_status::kAllNotesOffController, 0);
}

} // namespace channel_message
