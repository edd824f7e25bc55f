#pragma once
// The layouts a synthetic collection's files are written in, each a stream the reader takes:
// a bank as the D50's bulk dump, a bank in the short packets other tools write, a patch file,
// and a run of single-patch dumps into the temporary area.

#include "codec/d50_reader.h"
#include "model/randomizer.h"

#include <cstdint>
#include <string_view>
#include <vector>

using PatchList = std::vector<d50::PatchData>;

// 64 patches (fewer are padded with empty ones) and an empty reverb part, 136 packets of 256.
std::vector<std::uint8_t> BankDumpBytes(const PatchList& patches);
// The same memory in packets of 128 data bytes.
std::vector<std::uint8_t> ShortPacketBankBytes(const PatchList& patches);
// One patch to 00-00-00: the 468-byte patch file.
std::vector<std::uint8_t> PatchDumpBytes(const d50::PatchData& patch);
// Each patch in turn to 00-00-00.
std::vector<std::uint8_t> PatchStreamBytes(const PatchList& patches);

// Spoils the checksum of the packet whose F0 is at packetStart, so that packet is damaged.
void DamagePacket(std::vector<std::uint8_t>& stream, std::size_t packetStart);

// A random valid patch (the randomizer's value ranges) with the names given.
d50::PatchData RandomNamedPatch(RandomGenerator& generator, std::string_view name,
                                std::string_view upperTone, std::string_view lowerTone);

// A copy of patch named name (the tone names are kept).
d50::PatchData Renamed(const d50::PatchData& patch, std::string_view name);
