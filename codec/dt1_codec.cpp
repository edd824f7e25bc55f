#include "codec/dt1_codec.h"

#include "codec/count_text.h"
#include "codec/message_fields.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace dt1 {

namespace {

constexpr std::size_t kChecksumOffsetFromEnd = 2; // checksum, then F7
constexpr std::uint8_t kMaxDeviceId = 15;

std::string ByteText(std::uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// The faults of one packet of the stream: `packet` holds its bytes (header, data, checksum, F7),
// `expectedAddress` is where it must land for the stream to be contiguous, `deviceId` the ID the
// first packet carried (a D50 answers only to its own, so a file mixing IDs loads partly).
void CheckPacket(std::span<const std::uint8_t> packet, std::size_t number,
                 std::uint32_t expectedAddress, std::uint8_t deviceId,
                 std::vector<StreamFault>& faults) {
    auto report = [&](std::string message) { faults.push_back({number, std::move(message)}); };

    if (packet[0] != midi_status::kSysExStart) {
        report("does not start with F0 (found " + ByteText(packet[0]) + ")");
    }
    if (packet[kManufacturerAt] != kRolandId) {
        report("manufacturer is " + ByteText(packet[kManufacturerAt]) + ", not Roland (41)");
    }
    // A device ID above 0F is no D50's, but other tools write them and the data stands as it
    // is; only one with the top bit set is no System Exclusive at all.
    if (number == 0 && deviceId > 0x7F) {
        report("device ID " + ByteText(deviceId) + " has the top bit set");
    } else if (packet[kDeviceIdAt] != deviceId) {
        report("device ID " + ByteText(packet[kDeviceIdAt]) + " differs from the first packet's " +
               ByteText(deviceId));
    }
    if (packet[kModelAt] != kD50ModelId) {
        report("model is " + ByteText(packet[kModelAt]) + ", not D50 (14)");
    }
    if (packet[kCommandAt] != kCommandDt1) {
        report("command is " + ByteText(packet[kCommandAt]) + ", not DT1 (12)");
    }

    const auto addressBytes = packet.subspan(kAddressAt, 3);
    const std::uint32_t address = JoinAddress(addressBytes[0], addressBytes[1], addressBytes[2]);
    if (std::any_of(addressBytes.begin(), addressBytes.end(),
                    [](std::uint8_t b) { return b > 0x7F; })) {
        report("address byte with the top bit set");
    } else if (address != expectedAddress) {
        report("address " + AddressText(address) + ", expected " + AddressText(expectedAddress));
    }

    const std::size_t checksumAt = packet.size() - kChecksumOffsetFromEnd;
    const auto body = packet.subspan(kAddressAt, checksumAt - kAddressAt);
    const auto data = packet.subspan(kHeaderSize, checksumAt - kHeaderSize);
    if (std::any_of(data.begin(), data.end(), [](std::uint8_t b) { return b > 0x7F; })) {
        report("data byte with the top bit set");
    }
    const std::uint8_t expectedChecksum = Checksum(body);
    if (packet[checksumAt] != expectedChecksum) {
        report("checksum " + ByteText(packet[checksumAt]) + ", expected " +
               ByteText(expectedChecksum));
    }
    if (packet[packet.size() - 1] != midi_status::kSysExEnd) {
        report("does not end with F7 (found " + ByteText(packet[packet.size() - 1]) + ")");
    }
}

} // namespace

std::string AddressText(std::uint32_t linear) {
    const Address7 a = SplitAddress(linear);
    char text[16];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X", a.high, a.middle, a.low);
    return text;
}

std::uint8_t DeviceIdForChannel(int channel) {
    return static_cast<std::uint8_t>(std::clamp(channel - 1, 0, static_cast<int>(kMaxDeviceId)));
}

Address7 SplitAddress(std::uint32_t linear) {
    return {static_cast<std::uint8_t>((linear >> 14) & 0x7F),
            static_cast<std::uint8_t>((linear >> 7) & 0x7F),
            static_cast<std::uint8_t>(linear & 0x7F)};
}

std::uint32_t JoinAddress(std::uint8_t high, std::uint8_t middle, std::uint8_t low) {
    return (std::uint32_t{high} & 0x7F) << 14 | (std::uint32_t{middle} & 0x7F) << 7 |
           (std::uint32_t{low} & 0x7F);
}

// Roland's rule: address bytes + data bytes + checksum == 0 (mod 128). An 8-bit accumulator is
// enough because only the low seven bits survive.
std::uint8_t Checksum(std::span<const std::uint8_t> addressAndData) {
    std::uint8_t sum = 0;
    for (std::uint8_t b : addressAndData) {
        sum = static_cast<std::uint8_t>(sum + b);
    }
    return static_cast<std::uint8_t>((0x80 - (sum & 0x7F)) & 0x7F);
}

void BuildPacket(const std::uint8_t* data, std::size_t count, std::uint8_t deviceId,
                 std::uint32_t address, std::uint8_t* destination) {
    const Address7 a = SplitAddress(address);
    destination[0] = midi_status::kSysExStart;
    destination[kManufacturerAt] = kRolandId;
    destination[kDeviceIdAt] = deviceId;
    destination[kModelAt] = kD50ModelId;
    destination[kCommandAt] = kCommandDt1;
    destination[kAddressAt] = a.high;
    destination[kAddressAt + 1] = a.middle;
    destination[kAddressAt + 2] = a.low;
    if (count > 0) {
        std::memcpy(destination + kHeaderSize, data, count);
    }
    destination[kHeaderSize + count] =
        Checksum(std::span<const std::uint8_t>(destination + kAddressAt, count + 3));
    destination[kHeaderSize + count + 1] = midi_status::kSysExEnd;
}

std::size_t PacketizedSize(std::size_t count) {
    const std::size_t rest = count % kDataPerPacket;
    return (count / kDataPerPacket) * kPacketSize + (rest > 0 ? rest + kPacketOverhead : 0);
}

std::vector<std::uint8_t> Packetize(const std::uint8_t* data, std::size_t count,
                                    std::uint8_t deviceId, std::uint32_t startAddress) {
    std::vector<std::uint8_t> out(PacketizedSize(count));
    std::size_t offset = 0;
    std::uint32_t address = startAddress;
    for (std::size_t done = 0; done < count; done += kDataPerPacket) {
        const std::size_t n = std::min(kDataPerPacket, count - done);
        BuildPacket(data + done, n, deviceId, address, out.data() + offset);
        offset += n + kPacketOverhead;
        address += static_cast<std::uint32_t>(kDataPerPacket);
    }
    return out;
}

std::size_t ParsedSize(std::size_t streamLength) {
    const std::size_t rest = streamLength % kPacketSize;
    return (streamLength / kPacketSize) * kDataPerPacket +
           (rest > kPacketOverhead ? rest - kPacketOverhead : 0);
}

void ParseDump(const std::uint8_t* stream, std::size_t length, std::uint8_t* destination) {
    const std::size_t full = length / kPacketSize;
    const std::size_t rest = length % kPacketSize;
    for (std::size_t k = 0; k < full; ++k) {
        std::memcpy(destination + k * kDataPerPacket, stream + k * kPacketSize + kHeaderSize,
                    kDataPerPacket);
    }
    // A fragment of ten bytes or fewer cannot hold a data byte beside its framing.
    if (rest > kPacketOverhead) {
        std::memcpy(destination + full * kDataPerPacket, stream + full * kPacketSize + kHeaderSize,
                    rest - kPacketOverhead);
    }
}

std::vector<StreamFault> CheckStream(std::span<const std::uint8_t> stream,
                                     std::uint32_t startAddress) {
    std::vector<StreamFault> faults;
    if (stream.empty()) {
        faults.push_back({0, "empty stream: no packet at all"});
        return faults;
    }
    const std::uint8_t deviceId = stream.size() > 2 ? stream[2] : 0;
    const std::size_t full = stream.size() / kPacketSize;
    const std::size_t rest = stream.size() % kPacketSize;
    for (std::size_t k = 0; k < full; ++k) {
        CheckPacket(stream.subspan(k * kPacketSize, kPacketSize), k,
                    startAddress + static_cast<std::uint32_t>(k * kDataPerPacket), deviceId,
                    faults);
    }
    if (rest > kPacketOverhead) {
        CheckPacket(stream.subspan(full * kPacketSize, rest), full,
                    startAddress + static_cast<std::uint32_t>(full * kDataPerPacket), deviceId,
                    faults);
    } else if (rest > 0) {
        faults.push_back(
            {full, "truncated: " + CountText(static_cast<std::int64_t>(rest), "byte", "bytes") +
                       " left over, too few for a packet"});
    }
    return faults;
}

} // namespace dt1
