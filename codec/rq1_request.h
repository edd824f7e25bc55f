#pragma once
// Roland Request Data 1 (RQ1), the one-way request that makes the D50 send part of its memory:
//
//   F0 41 dd 14 11 a1 a2 a3 s1 s2 s3 cs F7
//
// a1-a2-a3 is the linear address of the first byte wanted and s1-s2-s3 the number of bytes,
// both three 7-bit digits; cs is the Roland checksum over address and size bytes. The D50
// answers with DT1 packets of at most 256 data bytes from that address on, and with nothing
// when the range is not one it holds or the checksum is wrong.

#include "codec/dt1_codec.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace rq1 {

inline constexpr std::uint8_t kCommandRq1 = 0x11;
inline constexpr std::size_t kRequestSize = 13;
inline constexpr std::uint32_t kMaxSize = dt1::kMaxAddress; // the same three 7-bit digits

using Request = std::array<std::uint8_t, kRequestSize>;

// size is clamped to kMaxSize and the address to the three digits, so every byte stays 7-bit.
Request BuildRequest(std::uint8_t deviceId, std::uint32_t address, std::uint32_t size);

struct ParsedRequest {
    std::uint8_t deviceId = 0;
    std::uint32_t address = 0;
    std::uint32_t size = 0;
    bool checksumValid = false;
};

// A D50 RQ1 message of exactly 13 bytes with 7-bit contents; none for anything else. A wrong
// checksum is reported, not refused, so that a receiver can count it.
std::optional<ParsedRequest> ParseRequest(std::span<const std::uint8_t> message);

} // namespace rq1
