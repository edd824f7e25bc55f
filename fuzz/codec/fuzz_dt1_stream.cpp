// Any bytes as a DT1 packet stream: ParseDump must stay within the destination its length
// calls for, CheckStream must report without reading past the stream, and a stream it finds
// clean must come back byte for byte from Packetize of its data.
#include "codec/dt1_codec.h"
#include "codec/message_fields.h"

#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Exactly the size ParseDump asks for, so that AddressSanitizer sees a write past it.
    std::vector<std::uint8_t> parsed(dt1::ParsedSize(size));
    dt1::ParseDump(data, size, parsed.data());

    const std::span<const std::uint8_t> stream(data, size);
    const std::uint32_t start =
        size >= dt1::kHeaderSize ? dt1::ThreeDigitsAt(stream, dt1::kAddressAt) : 0;
    const auto faults = dt1::CheckStream(stream, start);
    for (const dt1::StreamFault& fault : faults) {
        if (fault.message.empty() || fault.packet > size / dt1::kPacketSize) {
            std::abort();
        }
    }
    if (faults.empty()) {
        const auto again = dt1::Packetize(parsed.data(), parsed.size(), data[2], start);
        if (!std::equal(again.begin(), again.end(), stream.begin(), stream.end())) {
            std::abort();
        }
    }
    return 0;
}
