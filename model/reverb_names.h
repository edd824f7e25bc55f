#pragma once
// Reverb types 17-32 are not the D50's own: each is a program that the bank carries in its
// reverb part (sixteen blocks of 376 bytes, type 17 first), and a card or a user's bank brings
// programs of its own there. The names the catalogue gives them are those of the factory's
// programs, so a name holds only where a bank carries the factory's program for that type.

#include "model/patch_bank.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

inline constexpr int kBankReverbTypes = 16;
inline constexpr int kFirstBankReverbStored = 16; // stored 16..31: types 17..32
inline constexpr std::size_t kReverbProgramSize = kReverbSize / kBankReverbTypes; // 376

using ReverbPart = std::span<const std::uint8_t, kReverbSize>;

// Whether a stored reverb type (the patch byte) is one of the bank's programs.
bool IsBankReverb(int stored);

// Whether two reverb parts carry the same program for a stored type; always for types 1-16,
// which are the instrument's own.
bool SameReverbProgram(ReverbPart a, ReverbPart b, int stored);

// The text for a bank's program whose name is not known: "17: this bank's own reverb".
std::string BankOwnReverbText(int stored);

// Which of a bank's types 17-32 carry the factory's program, so that the catalogue's name holds
// for them: those the bank shares with factory, where factory's is not placeholder's (a
// program that only stands in for the factory's has no name).
class ReverbNames {
public:
    ReverbNames(ReverbPart bank, ReverbPart factory, ReverbPart placeholder);

    // Whether the catalogue's name of a stored reverb type holds; always for types 1-16.
    bool FactoryNameHolds(int stored) const;

private:
    std::array<bool, kBankReverbTypes> m_factory{};
};
