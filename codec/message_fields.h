#pragma once
// Where the fields of the D50's exclusive messages stand, whatever their command (DT1, RQ1 and
// the handshake's): F0 41 dd 14 cc a1 a2 a3 ... Every reader of such a message takes its
// offsets from here.

#include "codec/dt1_codec.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace dt1 {

inline constexpr std::size_t kManufacturerAt = 1;
inline constexpr std::size_t kDeviceIdAt = 2;
inline constexpr std::size_t kModelAt = 3;
inline constexpr std::size_t kCommandAt = 4;
inline constexpr std::size_t kAddressAt = 5;

// The 21-bit address or size written as three 7-bit digits from `at`; the caller has checked
// that the message is long enough.
inline std::uint32_t ThreeDigitsAt(std::span<const std::uint8_t> message, std::size_t at) {
    return JoinAddress(message[at], message[at + 1], message[at + 2]);
}

} // namespace dt1
