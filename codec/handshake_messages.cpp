#include "codec/handshake_messages.h"

#include "codec/count_text.h"
#include "codec/dt1_codec.h"
#include "codec/message_fields.h"

#include <algorithm>

namespace handshake {

namespace {

constexpr std::size_t kRangeBody = 6; // address and size digits

bool IsCommand(std::uint8_t byte) {
    switch (static_cast<Command>(byte)) {
    case Command::Wsd:
    case Command::Rqd:
    case Command::Dat:
    case Command::Ack:
    case Command::Eod:
    case Command::Err:
    case Command::Rjc:
        return true;
    }
    return false;
}

bool SevenBitFramed(std::span<const std::uint8_t> message) {
    return message.back() == midi_status::kSysExEnd &&
           std::all_of(message.begin() + 1, message.end() - 1,
                       [](std::uint8_t b) { return b <= 0x7F; });
}

} // namespace

Message BuildRange(Command command, std::uint8_t deviceId, std::uint32_t address,
                   std::uint32_t size) {
    const dt1::Address7 a = dt1::SplitAddress(std::min(address, dt1::kMaxAddress));
    const dt1::Address7 s = dt1::SplitAddress(std::min(size, dt1::kMaxAddress));
    Message message{midi_status::kSysExStart,
                    dt1::kRolandId,
                    static_cast<std::uint8_t>(deviceId & 0x0F),
                    dt1::kD50ModelId,
                    static_cast<std::uint8_t>(command),
                    a.high,
                    a.middle,
                    a.low,
                    s.high,
                    s.middle,
                    s.low,
                    0,
                    midi_status::kSysExEnd};
    message[kRangeMessageSize - 2] =
        dt1::Checksum(std::span<const std::uint8_t>(message).subspan(dt1::kAddressAt, kRangeBody));
    return message;
}

Message BuildData(std::uint8_t deviceId, std::uint32_t address,
                  std::span<const std::uint8_t> data) {
    const std::size_t count = std::min(data.size(), dt1::kDataPerPacket);
    Message message(count + dt1::kPacketOverhead);
    dt1::BuildPacket(data.data(), count, deviceId, address, message.data());
    // The same layout as DT1 with its own command; the checksum covers neither.
    message[dt1::kCommandAt] = static_cast<std::uint8_t>(Command::Dat);
    return message;
}

Message BuildSignal(Command command, std::uint8_t deviceId) {
    return {midi_status::kSysExStart,
            dt1::kRolandId,
            static_cast<std::uint8_t>(deviceId & 0x0F),
            dt1::kD50ModelId,
            static_cast<std::uint8_t>(command),
            midi_status::kSysExEnd};
}

std::optional<Parsed> Parse(std::span<const std::uint8_t> message) {
    if (message.size() < kSignalSize || message[0] != midi_status::kSysExStart ||
        message[dt1::kManufacturerAt] != dt1::kRolandId ||
        message[dt1::kModelAt] != dt1::kD50ModelId || !IsCommand(message[dt1::kCommandAt])) {
        return std::nullopt;
    }
    Parsed parsed;
    parsed.command = static_cast<Command>(message[dt1::kCommandAt]);
    parsed.deviceId = message[dt1::kDeviceIdAt];
    const bool framed = SevenBitFramed(message);
    switch (parsed.command) {
    case Command::Wsd:
    case Command::Rqd:
        parsed.intact = framed && message.size() == kRangeMessageSize;
        if (parsed.intact) {
            parsed.address = dt1::ThreeDigitsAt(message, dt1::kAddressAt);
            parsed.size = dt1::ThreeDigitsAt(message, dt1::kAddressAt + 3);
            parsed.intact = dt1::Checksum(message.subspan(dt1::kAddressAt, kRangeBody)) ==
                            message[kRangeMessageSize - 2];
        }
        return parsed;
    case Command::Dat: {
        const bool sized =
            message.size() > dt1::kPacketOverhead && message.size() <= dt1::kPacketSize;
        if (message.size() >= dt1::kHeaderSize) {
            parsed.address = dt1::ThreeDigitsAt(message, dt1::kAddressAt);
        }
        parsed.intact =
            framed && sized &&
            dt1::Checksum(message.subspan(dt1::kAddressAt, message.size() - dt1::kAddressAt - 2)) ==
                message[message.size() - 2];
        return parsed;
    }
    default:
        parsed.intact = framed && message.size() == kSignalSize;
        return parsed;
    }
}

const char* CommandName(Command command) {
    switch (command) {
    case Command::Wsd:
        return "WSD";
    case Command::Rqd:
        return "RQD";
    case Command::Dat:
        return "DAT";
    case Command::Ack:
        return "ACK";
    case Command::Eod:
        return "EOD";
    case Command::Err:
        return "ERR";
    case Command::Rjc:
        return "RJC";
    }
    return "?";
}

} // namespace handshake

namespace handshake {

std::string NoAnswerReason(std::chrono::milliseconds timeout) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout).count();
    if (seconds >= 1) {
        return "the D50 sent no answer within " + CountText(seconds, "second", "seconds");
    }
    return "the D50 sent no answer within " + std::to_string(timeout.count()) + " ms";
}

} // namespace handshake
