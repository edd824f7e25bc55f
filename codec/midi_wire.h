#pragma once
// How long a message takes on a MIDI cable: 31250 baud, 10 bits a byte (start, 8 data, stop).
// Whatever paces messages as a cable would (the engine's output, the finder, the transfer
// check, the simulated D50's ports) counts with this.

#include <chrono>
#include <cstddef>

namespace midi_wire {

inline constexpr std::chrono::microseconds kTimePerByte{320};

inline constexpr std::chrono::microseconds WireTime(std::size_t bytes) {
    return kTimePerByte * static_cast<long>(bytes);
}

} // namespace midi_wire
