#include "librarywin/sound_blocks.h"

#include "library/library.h"
#include "model/patch_bank.h"

#include <numeric>
#include <optional>
#include <vector>

exchange::Blocks SoundBlocks(Library& library, std::span<const std::int64_t> ids) {
    PatchBank carried;
    for (const std::int64_t id : ids) {
        if (const std::optional<d50::PatchData> bytes = library.SoundBytes(id)) {
            PatchRecord record;
            record.Load(bytes->data());
            carried.records.push_back(record);
        }
    }
    std::vector<int> rows(carried.records.size());
    std::iota(rows.begin(), rows.end(), 0);
    exchange::Blocks blocks = exchange::MakeBankBlocks(carried, rows);
    // The library keeps no reverb parts: where the sounds land, a type 17-32 plays whatever
    // program that bank carries.
    if (blocks.bankReverb) {
        blocks.bankReverb->clear();
    }
    return blocks;
}
