/*
 * Sorts a single message into one of the packet faults or a parsed packet, first by whose message
 * it is, then by its form and finally by its checksum.
 */
#include "codec/dt1_packet.h"

#include "codec/dt1_codec.h"
#include "codec/message_fields.h"
#include "codec/midi_status.h"

#include <algorithm>

namespace dt1 {

ParsedPacket ParsePacket(std::span<const std::uint8_t> message) {
    // The length test comes first because the others index up to the command byte. A D50 DT1
    // message cut short after that byte is therefore Malformed, not NotDt1.
    if (message.size() <= kCommandAt || message[0] != midi_status::kSysExStart ||
        message[kManufacturerAt] != kRolandId || message[kModelAt] != kD50ModelId ||
        message[kCommandAt] != kCommandDt1) {
        return {};
    }
    if (message.size() < kPacketOverhead + 1 || message.size() > kPacketSize ||
        message.back() != midi_status::kSysExEnd ||
        std::any_of(message.begin() + 1, message.end() - 1,
                    [](std::uint8_t b) { return b > 0x7F; })) {
        return {PacketFault::Malformed, {}};
    }
    const std::size_t checksumAt = message.size() - 2;
    if (Checksum(message.subspan(kAddressAt, checksumAt - kAddressAt)) != message[checksumAt]) {
        return {PacketFault::BadChecksum, {}};
    }
    return {PacketFault::None,
            {message[kDeviceIdAt], ThreeDigitsAt(message, kAddressAt),
             message.subspan(kHeaderSize, message.size() - kPacketOverhead)}};
}

} // namespace dt1
