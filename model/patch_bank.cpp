#include "model/patch_bank.h"

#include "codec/dt1_codec.h"
#include "model/factory_dump.h"

#include <algorithm>
#include <utility>

static_assert(kReverbOffset + kReverbSize == dt1::kBankImageSize);

void PatchBank::LoadDump(const std::uint8_t* dump) {
    // Nothing in the dump is checked: the D50 itself loads whatever lands at these positions,
    // and the file reader has already checked the length.
    BankImage image(dt1::kBankImageSize);
    dt1::ParseDump(dump, dt1::kBankDumpSize, image.data());
    LoadImage(image);
}

void PatchBank::LoadImage(std::span<const std::uint8_t> image) {
    records.resize(kBankSlots);
    for (std::size_t i = 0; i < kBankSlots; ++i) {
        records[i].Load(image.data() + i * kPatchSize);
    }
    std::copy_n(image.begin() + kReverbOffset, kReverbSize, reverb.begin());
}

void PatchBank::LoadFactory() {
    LoadDump(FactoryDump().data());
}

void PatchBank::InitEmpty() {
    // A new bank still carries the factory reverb part: a bank sent to the D50 overwrites its
    // user reverb types too, and zeros there would leave reverb types 17-32 silent.
    LoadFactory();
    for (PatchRecord& record : records) {
        record.Clear();
    }
}

BankImage PatchBank::MakeImage() const {
    // Slots past 63 exist only while a paste has grown the list; the D50 has room for 64.
    BankImage image(dt1::kBankImageSize, 0);
    const std::size_t slots = std::min(records.size(), static_cast<std::size_t>(kBankSlots));
    for (std::size_t i = 0; i < slots; ++i) {
        std::copy(records[i].data.begin(), records[i].data.end(),
                  image.begin() + static_cast<std::ptrdiff_t>(i * kPatchSize));
    }
    std::copy(reverb.begin(), reverb.end(), image.begin() + kReverbOffset);
    return image;
}

int PatchBank::InsertAt(const PatchRecord& record, int slot) {
    // The record may be one of this bank's own (a slot duplicated in place); growing or
    // shuffling the list would move it out from under the reference.
    const PatchRecord copy = record;
    // An index past the end appends; writing at it would land outside the list.
    const int p = std::clamp(slot, 0, Count());

    int j = p;
    while (j < Count() && !records[static_cast<std::size_t>(j)].empty) {
        ++j;
    }
    if (j == Count()) {
        records.emplace_back(); // a new record is cleared: all zero, empty
    }

    // The empty record travels down to p; only the records between p and it move up one.
    for (int k = j; k > p; --k) {
        std::swap(records[static_cast<std::size_t>(k)], records[static_cast<std::size_t>(k - 1)]);
    }

    // The record keeps its own empty mark, so an all-zero paste stays an empty slot.
    records[static_cast<std::size_t>(p)] = copy;
    return j;
}

void PatchBank::RemoveAt(int slot) {
    // No record at that index: clearing "the last record" anyway would lose a patch.
    if (slot < 0 || slot >= Count()) {
        return;
    }

    for (int k = slot; k + 1 < Count(); ++k) {
        std::swap(records[static_cast<std::size_t>(k)], records[static_cast<std::size_t>(k + 1)]);
    }

    if (Count() <= kBankSlots) {
        records.back().Clear();
    } else {
        records.pop_back();
    }
}
