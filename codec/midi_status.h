#pragma once
// The status bytes of MIDI messages as this program tells them apart: in what arrives from an
// instrument, in MIDI files and in what the simulated D50 sends. A status byte has its top bit
// set; a channel message carries its kind in the high four bits and its channel 0..15 in the low.

#include <cstdint>

namespace midi_status {

inline constexpr std::uint8_t kNoteOff = 0x80;
inline constexpr std::uint8_t kNoteOn = 0x90;
inline constexpr std::uint8_t kPolyPressure = 0xA0;
inline constexpr std::uint8_t kControlChange = 0xB0;
inline constexpr std::uint8_t kProgramChange = 0xC0;
inline constexpr std::uint8_t kChannelPressure = 0xD0;
inline constexpr std::uint8_t kPitchBend = 0xE0;
inline constexpr std::uint8_t kFirstSystem = 0xF0; // F0..FF carry no channel
inline constexpr std::uint8_t kSysExStart = 0xF0;
inline constexpr std::uint8_t kSysExEnd = 0xF7;
inline constexpr std::uint8_t kFirstRealTime = 0xF8; // F8..FF: one byte each, even inside others
inline constexpr std::uint8_t kTimingClock = 0xF8;
inline constexpr std::uint8_t kActiveSensing = 0xFE;

// Controller numbers of a control change that this program sends or hears.
inline constexpr std::uint8_t kSustainController = 64;
inline constexpr std::uint8_t kAllNotesOffController = 123;

inline constexpr std::uint8_t kKindMask = 0xF0;
inline constexpr std::uint8_t kChannelMask = 0x0F;

inline constexpr bool IsStatus(std::uint8_t byte) {
    return (byte & 0x80) != 0;
}

inline constexpr std::uint8_t KindOf(std::uint8_t status) {
    return status & kKindMask;
}

// The data bytes after a channel message's status: one for program change and channel
// pressure, two for the rest.
inline constexpr int ChannelDataCount(std::uint8_t status) {
    const std::uint8_t kind = KindOf(status);
    return kind == kProgramChange || kind == kChannelPressure ? 1 : 2;
}

} // namespace midi_status
