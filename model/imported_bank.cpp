#include "model/imported_bank.h"

#include <algorithm>
#include <optional>

namespace {

// The free slots of taken from slot 11 on, each handed out once.
class FreeSlots {
public:
    explicit FreeSlots(TakenSlots& taken) : m_taken(taken) {}

    std::optional<int> Next() {
        while (m_next < m_taken.size() && m_taken[m_next]) {
            ++m_next;
        }
        if (m_next == m_taken.size()) {
            return std::nullopt;
        }
        m_taken[m_next] = true;
        return static_cast<int>(m_next++);
    }

private:
    TakenSlots& m_taken;
    std::size_t m_next = 0;
};

void CopyReverb(const d50::Contents& contents, std::array<std::uint8_t, kReverbSize>& to) {
    std::copy_n(contents.internal.begin() + kReverbOffset, kReverbSize, to.begin());
}

} // namespace

PlacedContents PlaceContents(const d50::Contents& contents, PatchBank& bank, TakenSlots& taken) {
    PlacedContents placed;
    std::vector<int> displaced; // whole, but their slot holds an earlier file's patch
    for (int slot = 0; slot < kBankSlots; ++slot) {
        const auto at = static_cast<std::size_t>(slot);
        if (!contents.slotWhole[at]) {
            continue;
        }
        if (taken[at]) {
            displaced.push_back(slot);
            continue;
        }
        bank.At(slot).Load(contents.Slot(slot).data());
        taken[at] = true;
        placed.placedSlots.push_back(slot);
        ++placed.patches;
    }
    // Later dumps of the memory fill the slots the first left free, its incomplete ones
    // included; their other patches move on like those of a later file.
    std::vector<const d50::PatchData*> displacedLater;
    for (const d50::LaterDump& dump : contents.laterDumps) {
        for (const d50::SlotPatch& patch : dump.wholePatches) {
            const auto at = static_cast<std::size_t>(patch.slot);
            if (taken[at]) {
                displacedLater.push_back(&patch.bytes);
                continue;
            }
            bank.At(patch.slot).Load(patch.bytes.data());
            taken[at] = true;
            ++placed.patches;
        }
    }
    for (int slot : contents.incompleteSlots) {
        if (!taken[static_cast<std::size_t>(slot)]) {
            taken[static_cast<std::size_t>(slot)] = true;
            placed.damagedSlots.push_back(slot);
        }
    }
    FreeSlots free(taken);
    const auto place = [&](const std::uint8_t* bytes) {
        if (const std::optional<int> slot = free.Next()) {
            bank.At(*slot).Load(bytes);
            placed.placedSlots.push_back(*slot);
            ++placed.patches;
        } else {
            ++placed.leftOver;
        }
    };
    for (int slot : displaced) {
        place(contents.Slot(slot).data());
    }
    for (const d50::PatchData* patch : displacedLater) {
        place(patch->data());
    }
    // A temporary-area patch that did not arrive whole keeps its slot empty, so the patches after
    // it keep their places in file order.
    const auto keepEmptyUpTo = [&](std::size_t end, std::size_t& position) {
        for (; position < end; ++position) {
            if (const std::optional<int> slot = free.Next()) {
                placed.damagedSlots.push_back(*slot);
            }
        }
    };
    std::size_t position = 0;
    for (const d50::TemporaryPatch& patch : contents.wholeTemporaryPatches) {
        keepEmptyUpTo(patch.position, position);
        place(patch.bytes.data());
        ++position;
    }
    keepEmptyUpTo(contents.temporaryPatchCount, position);
    return placed;
}

bool PlaceReverb(const d50::Contents& contents, PatchBank& bank) {
    if (!contents.reverbComplete) {
        return false;
    }
    CopyReverb(contents, bank.reverb);
    return true;
}

ReverbSource ReverbSourceOf(const d50::Contents& contents, const std::string& file) {
    ReverbSource source{std::nullopt, file + " does not hold"};
    if (contents.reverbComplete) {
        source.part.emplace();
        CopyReverb(contents, *source.part);
    }
    return source;
}

ImportedBank ImportBank(const d50::Contents& contents) {
    ImportedBank imported;
    imported.bank.InitEmpty();
    TakenSlots taken{};
    PlacedContents placed = PlaceContents(contents, imported.bank, taken);
    imported.patches = placed.patches;
    imported.placedSlots = std::move(placed.placedSlots);
    imported.damagedSlots = std::move(placed.damagedSlots);
    imported.leftOver = placed.leftOver;
    imported.memoryDumps = static_cast<int>(contents.internalDumps);
    imported.factoryReverb = !PlaceReverb(contents, imported.bank);
    return imported;
}
