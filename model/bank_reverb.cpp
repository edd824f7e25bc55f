#include "model/bank_reverb.h"

#include "codec/dt1_codec.h"
#include "model/factory_dump.h"
#include "model/param_catalogue.h"

#include <algorithm>

namespace {

constexpr std::size_t kReverbTypeByte = kPatchCommon + 30;

std::array<std::uint8_t, kReverbSize> ReverbPartOf(std::span<const std::uint8_t> dump) {
    std::vector<std::uint8_t> image(dt1::kBankImageSize);
    dt1::ParseDump(dump.data(), dump.size(), image.data());
    std::array<std::uint8_t, kReverbSize> reverb{};
    std::copy_n(image.begin() + kReverbOffset, kReverbSize, reverb.begin());
    return reverb;
}

template <typename T> std::vector<T> Distinct(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

} // namespace

std::array<std::uint8_t, kReverbSize> FactoryReverbPart() {
    return ReverbPartOf(FactoryDump());
}

ReverbNames ReverbNamesOf(ReverbPart bankReverb) {
    static const std::array<std::uint8_t, kReverbSize> placeholder =
        ReverbPartOf(BuiltInFactoryDump());
    return ReverbNames(bankReverb, FactoryReverbPart(), placeholder);
}

ReverbNames ReverbNamesOutsideAnyBank() {
    return ReverbNamesOf(FactoryReverbPart());
}

int StoredReverbType(const PatchRecord& record) {
    return StoredValue(record.data[kReverbTypeByte]);
}

std::vector<ReverbMove> ReverbChangesOnMove(ReverbPart from, ReverbPart to,
                                            const std::vector<std::pair<int, PatchRecord>>& moved) {
    std::vector<ReverbMove> changes;
    for (const auto& [slot, record] : moved) {
        const int stored = StoredReverbType(record);
        if (!record.empty && !SameReverbProgram(from, to, stored))
            changes.push_back({slot, stored});
    }
    return changes;
}

std::string ReverbUseText(const std::vector<ReverbMove>& moves) {
    if (moves.empty())
        return {};
    std::vector<int> slots;
    std::vector<int> types;
    for (const ReverbMove& move : moves) {
        slots.push_back(move.slot);
        types.push_back(move.stored + 1);
    }
    slots = Distinct(std::move(slots));
    types = Distinct(std::move(types));
    std::string typeList;
    for (const int type : types)
        typeList += (typeList.empty() ? "" : " ") + std::to_string(type);
    const bool several = slots.size() > 1;
    return std::string(several ? "Patches " : "Patch ") + SlotLabels(slots) +
           (several ? " use" : " uses") + (types.size() > 1 ? " reverb types " : " reverb type ") +
           typeList;
}

std::string ReverbMoveWarning(const std::vector<ReverbMove>& moves, const std::string& where) {
    if (moves.empty())
        return {};
    const bool severalTypes = std::any_of(moves.begin(), moves.end(), [&](const ReverbMove& move) {
        return move.stored != moves.front().stored;
    });
    const bool severalSlots = std::any_of(moves.begin(), moves.end(), [&](const ReverbMove& move) {
        return move.slot != moves.front().slot;
    });
    return ReverbUseText(moves) +
           (severalTypes ? ", whose programs are not the same in both banks: "
                         : ", whose program is not the same in both banks: ") +
           (severalSlots ? "they" : "it") + " will sound different " + where + ".";
}
