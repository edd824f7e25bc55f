// A bank dump from a file or the instrument, then what the bank window does with it: names,
// labels of every parameter, the image to write back, and paste/delete edits.
//
// Input: a count k, k byte pairs (operation, slot) of edits, then bytes laid over the start of
// the factory dump, so that short inputs still give a bank of real patches to move around.
#include "codec/dt1_codec.h"
#include "model/factory_dump.h"
#include "model/param_catalogue.h"
#include "model/patch_bank.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t editCount = std::min<std::size_t>(data[0], (size - 1) / 2);
    const std::uint8_t* edits = data + 1;
    const std::uint8_t* overlay = edits + 2 * editCount;
    const std::size_t overlaySize = std::min(size - 1 - 2 * editCount, dt1::kBankDumpSize);

    const std::span<const std::uint8_t> factory = FactoryDump();
    std::vector<std::uint8_t> dump(factory.begin(), factory.end());
    std::copy_n(overlay, overlaySize, dump.begin());

    PatchBank bank;
    bank.LoadDump(dump.data());
    if (bank.Count() != kBankSlots) {
        std::abort();
    }

    static const ParamCatalogue catalogue;
    // Labels for the patches the input reached (the others are the factory's, the same every run).
    const std::size_t reached = dt1::ParsedSize(overlaySize) / kPatchSize + 1;
    for (std::size_t slot = 0; slot < std::min<std::size_t>(reached, kBankSlots); ++slot) {
        for (int i = 0; i < ParamCatalogue::kRows; ++i) {
            (void)catalogue.FormatLabel(i, bank.records[slot].data.data());
        }
    }
    for (const PatchRecord& record : bank.records) {
        if (record.PatchName().size() != kPatchNameLength ||
            record.UpperToneName().size() != kToneNameLength ||
            record.LowerToneName().size() != kToneNameLength) {
            std::abort();
        }
    }

    // Read back out of the bank, a dump gives the same data bytes.
    std::vector<std::uint8_t> parsed(dt1::kBankImageSize);
    dt1::ParseDump(dump.data(), dump.size(), parsed.data());
    if (bank.MakeImage() != parsed) {
        std::abort();
    }

    for (std::size_t e = 0; e < editCount; ++e) {
        const std::uint8_t operation = edits[2 * e];
        const int slot = edits[2 * e + 1] % (bank.Count() + 2) - 1; // -1 .. count
        if (operation & 1) {
            bank.InsertAt(bank.records[operation % bank.records.size()], slot);
        } else {
            bank.RemoveAt(slot);
        }
        if (bank.Count() < kBankSlots) {
            std::abort();
        }
    }

    const BankImage image = bank.MakeImage();
    if (image.size() != dt1::kBankImageSize) {
        std::abort();
    }
    for (std::size_t slot = 0; slot < kBankSlots; ++slot) {
        if (!std::equal(bank.records[slot].data.begin(), bank.records[slot].data.end(),
                        image.begin() + static_cast<std::ptrdiff_t>(slot * kPatchSize))) {
            std::abort();
        }
    }
    return 0;
}
