#pragma once

#include "model/patch_record.h"
#include "model/slot_number.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The flat data content of a bulk dump: 64 x 448 patch bytes, then the reverb part.
using BankImage = std::vector<std::uint8_t>; // always kBankImageSize bytes

// The D50's internal memory as a bank document holds it. UI thread only.
class PatchBank {
public:
    std::vector<PatchRecord> records;
    std::array<std::uint8_t, kReverbSize> reverb{};

    void LoadDump(const std::uint8_t* dump);             // kBankDumpSize bytes, not verified
    void LoadImage(std::span<const std::uint8_t> image); // kBankImageSize bytes, not verified
    void LoadFactory();
    void InitEmpty();
    BankImage MakeImage() const; // slots 0..63 only

    // Puts a copy of record at slot, using up the first empty slot at or after it (or growing the
    // list by one); returns the slot used up. A slot past the end appends.
    int InsertAt(const PatchRecord& record, int slot);
    // Takes the record at slot out; a 64-slot bank gains an empty slot at the end, a longer one
    // shrinks. A slot that holds no record changes nothing.
    void RemoveAt(int slot);

    int Count() const { return static_cast<int>(records.size()); }
    PatchRecord& At(int slot) { return records.at(static_cast<std::size_t>(slot)); }
    const PatchRecord& At(int slot) const { return records.at(static_cast<std::size_t>(slot)); }
};
