#include "model/reverb_names.h"

#include <algorithm>

static_assert(kReverbProgramSize * kBankReverbTypes == kReverbSize);

namespace {

std::span<const std::uint8_t> Program(ReverbPart reverb, int stored) {
    return reverb.subspan(static_cast<std::size_t>(stored - kFirstBankReverbStored) *
                              kReverbProgramSize,
                          kReverbProgramSize);
}

} // namespace

bool IsBankReverb(int stored) {
    return stored >= kFirstBankReverbStored && stored < kFirstBankReverbStored + kBankReverbTypes;
}

bool SameReverbProgram(ReverbPart a, ReverbPart b, int stored) {
    return !IsBankReverb(stored) || std::ranges::equal(Program(a, stored), Program(b, stored));
}

std::string BankOwnReverbText(int stored) {
    return std::to_string(stored + 1) + ": this bank's own reverb";
}

ReverbNames::ReverbNames(ReverbPart bank, ReverbPart factory, ReverbPart placeholder) {
    for (int i = 0; i < kBankReverbTypes; ++i) {
        const int stored = kFirstBankReverbStored + i;
        m_factory[static_cast<std::size_t>(i)] = !SameReverbProgram(factory, placeholder, stored) &&
                                                 SameReverbProgram(bank, factory, stored);
    }
}

bool ReverbNames::FactoryNameHolds(int stored) const {
    return !IsBankReverb(stored) ||
           m_factory[static_cast<std::size_t>(stored - kFirstBankReverbStored)];
}
