#include "codec/rq1_request.h"

#include "codec/dt1_codec.h"
#include "codec/message_fields.h"

#include <algorithm>

namespace rq1 {

namespace {

constexpr std::size_t kSizeAt = 8;
constexpr std::size_t kChecksumAt = 11;

} // namespace

Request BuildRequest(std::uint8_t deviceId, std::uint32_t address, std::uint32_t size) {
    const dt1::Address7 a = dt1::SplitAddress(std::min(address, dt1::kMaxAddress));
    const dt1::Address7 s = dt1::SplitAddress(std::min(size, kMaxSize));
    Request request{midi_status::kSysExStart,
                    dt1::kRolandId,
                    static_cast<std::uint8_t>(deviceId & 0x0F),
                    dt1::kD50ModelId,
                    kCommandRq1,
                    a.high,
                    a.middle,
                    a.low,
                    s.high,
                    s.middle,
                    s.low,
                    0,
                    midi_status::kSysExEnd};
    request[kChecksumAt] =
        dt1::Checksum(std::span<const std::uint8_t>(request).subspan(dt1::kAddressAt, 6));
    return request;
}

std::optional<ParsedRequest> ParseRequest(std::span<const std::uint8_t> message) {
    if (message.size() != kRequestSize || message[0] != midi_status::kSysExStart ||
        message[dt1::kManufacturerAt] != dt1::kRolandId ||
        message[dt1::kModelAt] != dt1::kD50ModelId || message[dt1::kCommandAt] != kCommandRq1 ||
        message[kRequestSize - 1] != midi_status::kSysExEnd) {
        return std::nullopt;
    }
    const auto body = message.subspan(1, kRequestSize - 2);
    if (std::any_of(body.begin(), body.end(), [](std::uint8_t b) { return b > 0x7F; })) {
        return std::nullopt;
    }
    ParsedRequest parsed;
    parsed.deviceId = message[dt1::kDeviceIdAt];
    parsed.address = dt1::ThreeDigitsAt(message, dt1::kAddressAt);
    parsed.size = dt1::ThreeDigitsAt(message, kSizeAt);
    parsed.checksumValid =
        dt1::Checksum(message.subspan(dt1::kAddressAt, 6)) == message[kChecksumAt];
    return parsed;
}

} // namespace rq1
