#include "model/bank_row_text.h"

#include "model/slot_number.h"

namespace {

const std::string kTonePlaceholder(kToneNameLength, '_');
constexpr const char* kPastLastSlot = "__";

} // namespace

std::array<std::string, 3> BankRowText(const PatchBank& bank, int slot) {
    const std::string label = SlotLabel(slot);
    const std::string prefix = (label.empty() ? kPastLastSlot : label) + "  ";
    const PatchRecord& record = bank.At(slot);
    if (record.empty) {
        return {prefix + kEmptyPatchNamePlaceholder, kTonePlaceholder, kTonePlaceholder};
    }
    return {prefix + record.PatchName(), record.UpperToneName(), record.LowerToneName()};
}
