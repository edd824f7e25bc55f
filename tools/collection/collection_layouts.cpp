#include "tools/collection/collection_layouts.h"

#include "model/name_code.h"
#include "model/param_catalogue.h"
#include "model/patch_record.h"

#include <algorithm>

namespace {

std::vector<std::uint8_t> MemoryImage(const PatchList& patches) {
    std::vector<std::uint8_t> image(dt1::kBankImageSize);
    for (std::size_t slot = 0; slot < patches.size() && slot < kBankSlots; ++slot) {
        std::copy(patches[slot].begin(), patches[slot].end(),
                  image.begin() + static_cast<std::ptrdiff_t>(slot * kPatchSize));
    }
    return image;
}

} // namespace

std::vector<std::uint8_t> BankDumpBytes(const PatchList& patches) {
    const std::vector<std::uint8_t> image = MemoryImage(patches);
    return dt1::Packetize(image.data(), image.size(), 0, dt1::kInternalMemoryAddress);
}

std::vector<std::uint8_t> ShortPacketBankBytes(const PatchList& patches) {
    constexpr std::size_t kShortPacket = 128;
    const std::vector<std::uint8_t> image = MemoryImage(patches);
    std::vector<std::uint8_t> stream;
    for (std::size_t start = 0; start < image.size(); start += kShortPacket) {
        const std::size_t count = std::min(kShortPacket, image.size() - start);
        std::vector<std::uint8_t> packet(count + dt1::kPacketOverhead);
        dt1::BuildPacket(image.data() + start, count, 0,
                         dt1::kInternalMemoryAddress + static_cast<std::uint32_t>(start),
                         packet.data());
        stream.insert(stream.end(), packet.begin(), packet.end());
    }
    return stream;
}

std::vector<std::uint8_t> PatchDumpBytes(const d50::PatchData& patch) {
    return dt1::Packetize(patch.data(), patch.size(), 0, dt1::kTemporaryPatchAddress);
}

std::vector<std::uint8_t> PatchStreamBytes(const PatchList& patches) {
    std::vector<std::uint8_t> stream;
    for (const d50::PatchData& patch : patches) {
        const std::vector<std::uint8_t> one = PatchDumpBytes(patch);
        stream.insert(stream.end(), one.begin(), one.end());
    }
    return stream;
}

void DamagePacket(std::vector<std::uint8_t>& stream, std::size_t packetStart) {
    const std::size_t end = static_cast<std::size_t>(
        std::find(stream.begin() + static_cast<std::ptrdiff_t>(packetStart), stream.end(),
                  midi_status::kSysExEnd) -
        stream.begin());
    // The checksum is the byte before F7; any other value makes the sum wrong.
    stream[end - 1] = static_cast<std::uint8_t>((stream[end - 1] + 1) & 0x7F);
}

d50::PatchData RandomNamedPatch(RandomGenerator& generator, std::string_view name,
                                std::string_view upperTone, std::string_view lowerTone) {
    static const ParamCatalogue catalogue;
    d50::PatchData patch{};
    RandomizePatch(catalogue, generator, patch.data());
    EncodeName(name, kPatchNameLength, patch.data() + kPatchNameOffset);
    EncodeName(upperTone, kToneNameLength, patch.data() + kUpperToneNameOffset);
    EncodeName(lowerTone, kToneNameLength, patch.data() + kLowerToneNameOffset);
    return patch;
}

d50::PatchData Renamed(const d50::PatchData& patch, std::string_view name) {
    d50::PatchData copy = patch;
    EncodeName(name, kPatchNameLength, copy.data() + kPatchNameOffset);
    return copy;
}
