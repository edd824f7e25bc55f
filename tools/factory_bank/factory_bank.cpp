#include "tools/factory_bank/factory_bank.h"

#include "codec/dt1_codec.h"
#include "model/patch_bank.h"
#include "tools/factory_bank/factory_patches.h"
#include "tools/factory_bank/patch_builder.h"
#include "tools/factory_bank/patch_writer.h"
#include "tools/factory_bank/reverb_part.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

// The device ID a bank recorded from a D50 on MIDI channel 1 carries.
constexpr std::uint8_t kFactoryDeviceId = 0;

} // namespace

std::vector<std::uint8_t> BuildFactoryImage() {
    const auto patches = FactoryPatches();
    if (patches.size() != kBankSlots) {
        throw FactoryBankError("the table holds " + std::to_string(patches.size()) +
                               " patches, not 64");
    }

    const ParamCatalogue catalogue;
    std::vector<std::uint8_t> image(dt1::kBankImageSize, 0);
    std::set<std::string> names;
    for (std::size_t slot = 0; slot < patches.size(); ++slot) {
        const auto bytes = BuildPatch(patches[slot], catalogue);
        // An all-zero patch would show as an empty slot in every bank made from this one.
        if (IsEmptyPatch(bytes.data())) {
            throw FactoryBankError(std::string(patches[slot].name) + ": the patch is empty");
        }
        if (!names.insert(patches[slot].name).second) {
            throw FactoryBankError(std::string(patches[slot].name) + ": the name is used twice");
        }
        std::copy(bytes.begin(), bytes.end(), image.begin() + slot * kPatchSize);
    }
    const auto reverb = BuildReverbPart();
    std::copy(reverb.begin(), reverb.end(), image.begin() + kReverbOffset);
    return image;
}

std::vector<std::uint8_t> BuildFactoryDump() {
    const auto image = BuildFactoryImage();
    return dt1::Packetize(image.data(), image.size(), kFactoryDeviceId,
                          dt1::kInternalMemoryAddress);
}
