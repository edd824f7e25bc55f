// The simulated D50's MIDI input: any bytes from any peer, cut into messages at each F7 as a
// MIDI parser would hand them over. Nothing may crash, the counters must add up, and what it
// sends in answer must be whole DT1 packets (to a data request) or handshake messages (in
// bulk-load mode, where it speaks the handshake).

#include "codec/handshake_messages.h"
#include "codec/message_fields.h"
#include "sim/simulated_d50.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    SimulatedD50 d50([](const std::uint8_t* bytes, std::size_t length) {
        const bool dt1Packet = length >= 11 && length <= 266 &&
                               bytes[0] == midi_status::kSysExStart &&
                               bytes[dt1::kCommandAt] == dt1::kCommandDt1 &&
                               bytes[length - 1] == midi_status::kSysExEnd;
        if (!dt1Packet && !handshake::Parse({bytes, length})) {
            std::abort();
        }
    });
    d50.SetDeviceId(data[0] & 0x0F);
    if (data[0] & 0x10) {
        d50.EnterBulkLoad();
    }
    int messages = 0;
    std::size_t start = 1;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0xF7 || i + 1 == size) {
            d50.Receive(data + start, i - start + 1);
            ++messages;
            start = i + 1;
        }
    }
    const SimulatedD50::Counters c = d50.GetCounters();
    const int sorted = c.accepted + c.badChecksums + c.otherDevice + c.foreign + c.malformed +
                       c.requests + c.refusedRequests;
    // Handshake messages have counters of their own (and a DAT counts as accepted or with a
    // bad checksum as a DT1 packet does), so the sorted ones cover at most every message.
    if (c.messages != messages || sorted > messages) {
        std::abort();
    }
    if (c.patchBytes + c.memoryBytes + c.droppedBytes > c.accepted * 256) {
        std::abort();
    }
    return 0;
}
