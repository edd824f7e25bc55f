#pragma once
// Roland's handshake messages as the D50 speaks them for bulk dumps and loads. Every message
// waits for the other side's answer, so a packet lost or damaged on the way stops the transfer
// instead of passing unnoticed.
//
//   WSD  F0 41 dd 14 40 a1 a2 a3 s1 s2 s3 cs F7   want to send data: address, size
//   RQD  F0 41 dd 14 41 a1 a2 a3 s1 s2 s3 cs F7   request data: address, size
//   DAT  F0 41 dd 14 42 a1 a2 a3 <1..256 data> cs F7   data set, laid out as a DT1 packet
//   ACK  F0 41 dd 14 43 F7   acknowledge: the last message arrived whole, send the next
//   EOD  F0 41 dd 14 45 F7   end of data
//   ERR  F0 41 dd 14 4E F7   communication error: the last message arrived damaged
//   RJC  F0 41 dd 14 4F F7   rejection: the other side ends the transfer at once
//
// dd is the device ID (MIDI channel - 1); address and size are three 7-bit digits; cs is the
// Roland checksum over the address and size (WSD, RQD) or address and data (DAT) bytes. The
// D50's whole memory is 02-00-00 with size 34688, sent as 136 DAT packets.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace handshake {

enum class Command : std::uint8_t {
    Wsd = 0x40,
    Rqd = 0x41,
    Dat = 0x42,
    Ack = 0x43,
    Eod = 0x45,
    Err = 0x4E,
    Rjc = 0x4F,
};

inline constexpr std::size_t kRangeMessageSize = 13; // WSD, RQD
inline constexpr std::size_t kSignalSize = 6;        // ACK, EOD, ERR, RJC

using Message = std::vector<std::uint8_t>;

// WSD or RQD for size bytes from the linear address.
Message BuildRange(Command command, std::uint8_t deviceId, std::uint32_t address,
                   std::uint32_t size);
// DAT carrying data (1..256 bytes) for the linear address.
Message BuildData(std::uint8_t deviceId, std::uint32_t address, std::span<const std::uint8_t> data);
// ACK, EOD, ERR or RJC.
Message BuildSignal(Command command, std::uint8_t deviceId);

struct Parsed {
    Command command = Command::Ack;
    std::uint8_t deviceId = 0;
    std::uint32_t address = 0; // WSD, RQD, DAT
    std::uint32_t size = 0;    // WSD, RQD
    // WSD, RQD, DAT: framing, 7-bit contents and checksum hold. A DAT that is not intact must
    // be answered with ERR.
    bool intact = true;
};

// A D50 handshake message (Roland, model 14, one of the seven commands); none for anything
// else, DT1 and RQ1 included. Signals must be exactly six bytes and WSD/RQD thirteen to count as
// intact; a DAT needs 1..256 data bytes.
std::optional<Parsed> Parse(std::span<const std::uint8_t> message);

// "WSD", "DAT", ...: the names the D50's manual gives the commands.
const char* CommandName(Command command);

} // namespace handshake

namespace handshake {

// Why a transfer stopped, in the words of the messages that tell the user.
inline constexpr const char* kRejectedReason = "the D50 rejected the transfer (RJC)";
inline constexpr const char* kErrorReason = "the D50 reported a communication error (ERR)";
inline constexpr const char* kCancelledReason = "it was cancelled";
// "the D50 sent no answer within 2 seconds"
std::string NoAnswerReason(std::chrono::milliseconds timeout);

// How long either side waits for the other's answer before it gives up. A DAT takes 85 ms on
// the cable; the rest is room for a busy computer and the D50 writing its memory.
inline constexpr std::chrono::milliseconds kAnswerTimeout{2000};
// How often a transfer looks for an overdue answer: a stop comes at most this late.
inline constexpr std::chrono::milliseconds kOverdueCheckInterval{100};

} // namespace handshake
