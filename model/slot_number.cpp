#include "model/slot_number.h"

namespace {

constexpr int kSlotsPerBank = 8;

} // namespace

std::string SlotLabel(int slot) {
    if (slot < 0 || slot >= kBankSlots) {
        return {};
    }
    return {static_cast<char>('1' + slot / kSlotsPerBank),
            static_cast<char>('1' + slot % kSlotsPerBank)};
}

std::optional<int> SlotFromLabel(std::string_view label) {
    if (label.size() != 2) {
        return std::nullopt;
    }
    const int bank = label[0] - '1';
    const int number = label[1] - '1';
    if (bank < 0 || bank >= kSlotsPerBank || number < 0 || number >= kSlotsPerBank) {
        return std::nullopt;
    }
    return bank * kSlotsPerBank + number;
}

std::string SlotLabels(const std::vector<int>& slots) {
    std::string text;
    for (int slot : slots) {
        if (!text.empty()) {
            text += ' ';
        }
        text += SlotLabel(slot);
    }
    return text;
}

std::string SlotRunLabels(const std::vector<int>& ascending) {
    std::string text;
    for (std::size_t first = 0; first < ascending.size();) {
        std::size_t last = first;
        while (last + 1 < ascending.size() && ascending[last + 1] == ascending[last] + 1) {
            ++last;
        }
        if (!text.empty()) {
            text += ' ';
        }
        text += SlotLabel(ascending[first]);
        if (last > first) {
            text += '-';
            text += SlotLabel(ascending[last]);
        }
        first = last + 1;
    }
    return text;
}

std::string SlotRangeText(int first, int last, bool capital) {
    const std::string noun = capital ? "Patch" : "patch";
    if (first == last) {
        return noun + " " + SlotLabel(first);
    }
    return noun + "es " + SlotLabel(first) + "-" + SlotLabel(last);
}
