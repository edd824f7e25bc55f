#pragma once
// One DT1 message on its own, as an instrument or a hardware programmer sends it unasked: any
// length from 1 to 256 data bytes, at any address, checked as the D50 checks what it receives.

#include <cstdint>
#include <optional>
#include <span>

namespace dt1 {

struct Packet {
    std::uint8_t deviceId = 0;
    std::uint32_t address = 0;
    std::span<const std::uint8_t> data; // within the message handed in
};

enum class PacketFault { None, NotDt1, Malformed, BadChecksum };

struct ParsedPacket {
    PacketFault fault = PacketFault::NotDt1;
    Packet packet; // when fault is None
};

// F0 41 dd 14 12 a1 a2 a3 <1..256 data bytes> cs F7, every byte between F0 and F7 7-bit and the
// checksum right. NotDt1 for another maker's, model's or command's message.
ParsedPacket ParsePacket(std::span<const std::uint8_t> message);

} // namespace dt1
