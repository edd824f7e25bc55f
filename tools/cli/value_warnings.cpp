#include "tools/cli/value_warnings.h"

#include "codec/dt1_codec.h"
#include "model/param_catalogue.h"
#include "model/param_outline.h"
#include "model/patch_bank.h"
#include "model/slot_number.h"

#include <array>

namespace {

std::size_t AddPatchWarnings(const std::string& where, const std::uint8_t* patch,
                             std::vector<std::string>& lines) {
    static const ParamCatalogue catalogue;
    const std::string prefix = where.empty() ? "warning: " : "warning: " + where + ", ";
    std::size_t added = 0;
    for (int index = 0; index < ParamCatalogue::kRows; ++index) {
        if (catalogue.Holds(index, patch)) {
            continue;
        }
        lines.push_back(prefix + ParamPath(index) + ": stored " +
                        std::to_string(StoredValue(patch[index])) + ", outside 0.." +
                        std::to_string(catalogue[index].HighestStored()));
        ++added;
    }
    return added;
}

std::string SlotName(int slot) {
    return "patch " + SlotLabel(slot);
}

} // namespace

std::size_t AddValueWarnings(std::span<const std::uint8_t> file, std::vector<std::string>& lines) {
    if (file.size() == dt1::kPatchFileSize) {
        d50::PatchData patch{};
        dt1::ParseDump(file.data(), file.size(), patch.data());
        return AddPatchWarnings({}, patch.data(), lines);
    }
    PatchBank bank;
    bank.LoadDump(file.data());
    std::size_t warnings = 0;
    for (int slot = 0; slot < bank.Count(); ++slot) {
        if (!bank.At(slot).empty) {
            warnings += AddPatchWarnings(SlotName(slot), bank.At(slot).data.data(), lines);
        }
    }
    return warnings;
}

std::size_t AddValueWarnings(const d50::Contents& contents, std::vector<std::string>& lines) {
    std::size_t warnings = 0;
    for (int slot = 0; slot < kBankSlots; ++slot) {
        if (contents.slotWhole[static_cast<std::size_t>(slot)]) {
            warnings += AddPatchWarnings(SlotName(slot), contents.Slot(slot).data(), lines);
        }
    }
    for (const d50::TemporaryPatch& patch : contents.wholeTemporaryPatches) {
        warnings += AddPatchWarnings("single patch " + std::to_string(patch.position + 1),
                                     patch.bytes.data(), lines);
    }
    return warnings;
}
