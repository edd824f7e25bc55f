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

bool SeveralTypes(const std::vector<ReverbMove>& moves) {
    return std::any_of(moves.begin(), moves.end(),
                       [&](const ReverbMove& move) { return move.stored != moves.front().stored; });
}

bool SeveralSlots(const std::vector<ReverbMove>& moves) {
    return std::any_of(moves.begin(), moves.end(),
                       [&](const ReverbMove& move) { return move.slot != moves.front().slot; });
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

std::vector<std::pair<int, PatchRecord>> PatchesAt(const PatchBank& bank, std::span<const int> at) {
    std::vector<std::pair<int, PatchRecord>> patches;
    for (const int slot : at) {
        if (slot >= 0 && slot < kBankSlots && slot < bank.Count()) {
            patches.emplace_back(slot, bank.At(slot));
        }
    }
    return patches;
}

std::vector<ReverbMove> ReverbChangesOnMove(ReverbPart from, ReverbPart to,
                                            const std::vector<std::pair<int, PatchRecord>>& moved) {
    std::vector<ReverbMove> changes;
    for (const auto& [slot, record] : moved) {
        const int stored = StoredReverbType(record);
        if (!record.empty && !SameReverbProgram(from, to, stored)) {
            changes.push_back({slot, stored});
        }
    }
    return changes;
}

std::string ReverbUseText(const std::vector<ReverbMove>& moves) {
    if (moves.empty()) {
        return {};
    }
    std::vector<int> slots;
    std::vector<int> types;
    for (const ReverbMove& move : moves) {
        slots.push_back(move.slot);
        types.push_back(move.stored + 1);
    }
    slots = Distinct(std::move(slots));
    types = Distinct(std::move(types));
    std::string typeList;
    for (const int type : types) {
        typeList += (typeList.empty() ? "" : " ") + std::to_string(type);
    }
    const bool several = slots.size() > 1;
    return std::string(several ? "Patches " : "Patch ") + SlotLabels(slots) +
           (several ? " use" : " uses") + (types.size() > 1 ? " reverb types " : " reverb type ") +
           typeList;
}

std::string ReverbMoveWarning(const std::vector<ReverbMove>& moves, const std::string& where) {
    if (moves.empty()) {
        return {};
    }
    return ReverbUseText(moves) +
           (SeveralTypes(moves) ? ", whose programs are not the same in both banks: "
                                : ", whose program is not the same in both banks: ") +
           (SeveralSlots(moves) ? "they" : "it") + " will sound different " + where + ".";
}

std::vector<ReverbMove> BankReverbUses(const std::vector<std::pair<int, PatchRecord>>& moved) {
    std::vector<ReverbMove> uses;
    for (const auto& [slot, record] : moved) {
        const int stored = StoredReverbType(record);
        if (!record.empty && IsBankReverb(stored)) {
            uses.push_back({slot, stored});
        }
    }
    return uses;
}

std::string ReverbWarningOnMove(const ReverbSource& source, ReverbPart to,
                                const std::vector<std::pair<int, PatchRecord>>& moved,
                                const std::string& where) {
    if (source.part) {
        return ReverbMoveWarning(ReverbChangesOnMove(*source.part, to, moved), where);
    }
    const std::vector<ReverbMove> uses = BankReverbUses(moved);
    if (uses.empty()) {
        return {};
    }
    const bool severalTypes = SeveralTypes(uses);
    return ReverbUseText(uses) + (severalTypes ? ", whose programs " : ", whose program ") +
           source.lacking + ": " + (SeveralSlots(uses) ? "they" : "it") +
           (severalTypes ? " will play the programs of those types "
                         : " will play the program of that type ") +
           where + ".";
}
