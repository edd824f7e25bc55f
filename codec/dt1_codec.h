#pragma once
// Roland Data Set 1 (DT1) System Exclusive packets as the D50 speaks them.
//
//   F0 41 dd 14 12 a1 a2 a3 <n data bytes> cs F7
//
// dd is the device ID (MIDI channel - 1), 14 the D50's model ID, 12 the DT1 command.
// a1-a2-a3 is a linear address written as three 7-bit digits, most significant first; the
// D50 addresses each byte of its memory this way, so the next byte is always address + 1.
// cs is the Roland checksum: address bytes + data bytes + cs == 0 (mod 128).
// Bank and patch files are nothing but such packets laid back to back.

#include "codec/midi_status.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dt1 {

inline constexpr std::size_t kHeaderSize = 8;      // F0 41 dd 14 12 a1 a2 a3
inline constexpr std::size_t kPacketOverhead = 10; // header + checksum + F7
inline constexpr std::size_t kDataPerPacket = 256; // the D50 never takes more per packet
inline constexpr std::size_t kPacketSize = kDataPerPacket + kPacketOverhead; // 266

inline constexpr std::uint8_t kRolandId = 0x41;
inline constexpr std::uint8_t kD50ModelId = 0x14;
inline constexpr std::uint8_t kCommandDt1 = 0x12;

inline constexpr std::uint32_t kMaxAddress = 0x1FFFFF;          // three 7-bit digits
inline constexpr std::uint32_t kTemporaryPatchAddress = 0;      // 00-00-00, the edit patch
inline constexpr std::uint32_t kInternalMemoryAddress = 0x8000; // 02-00-00, patch 11 onward

inline constexpr std::size_t kBankImageSize = 34688; // 64 patches + 6016 reverb bytes
inline constexpr std::size_t kBankDumpSize = 36048;  // 136 packets, the last of 138 bytes
inline constexpr std::size_t kBankPacketCount = 136;
inline constexpr std::size_t kPatchFileSize = 468; // packets of 266 and 202 bytes

// The D50's MIDI channel 1..16 as the device ID 0..15 every packet carries. A channel outside
// that range (a damaged setting) is clamped so that no byte with the top bit set goes out.
std::uint8_t DeviceIdForChannel(int channel);

// The three 7-bit digits of a linear address, most significant first.
struct Address7 {
    std::uint8_t high, middle, low;
};
Address7 SplitAddress(std::uint32_t linear);
std::uint32_t JoinAddress(std::uint8_t high, std::uint8_t middle, std::uint8_t low);
// "02-00-00": an address as the D50's manual writes it.
std::string AddressText(std::uint32_t linear);

std::uint8_t Checksum(std::span<const std::uint8_t> addressAndData);

// Writes one packet of count + 10 bytes to destination. Data bytes are copied unmasked.
void BuildPacket(const std::uint8_t* data, std::size_t count, std::uint8_t deviceId,
                 std::uint32_t address, std::uint8_t* destination);

// Output length of Packetize for count data bytes.
std::size_t PacketizedSize(std::size_t count);

// Cuts count bytes into 256-byte packets at startAddress, startAddress + 256, ...
std::vector<std::uint8_t> Packetize(const std::uint8_t* data, std::size_t count,
                                    std::uint8_t deviceId, std::uint32_t startAddress);

// Number of data bytes ParseDump writes for a stream of this length.
std::size_t ParsedSize(std::size_t streamLength);

// Takes the data bytes out of a stream of 266-byte packets with at most one shorter packet at
// the end. Nothing is verified: the bytes are read at those fixed positions whatever they hold.
void ParseDump(const std::uint8_t* stream, std::size_t length, std::uint8_t* destination);

// One fault found by CheckStream, for reports on files from elsewhere.
struct StreamFault {
    std::size_t packet; // 0-based packet number
    std::string message;
};

// Verifies framing, manufacturer, model, command, one device ID 00-7F for every packet,
// consecutive addresses from startAddress and checksums of a stream laid out as ParseDump
// expects it. An ID above 0F, which no D50 answers to, is for the caller to warn of.
std::vector<StreamFault> CheckStream(std::span<const std::uint8_t> stream,
                                     std::uint32_t startAddress);

} // namespace dt1
