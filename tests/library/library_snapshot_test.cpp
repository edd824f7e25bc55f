// States of the instrument kept: a memory keeps its 64 slots exactly (empty ones, repeated
// sounds and bytes the D50 ignores included) and reads back in slot order; names carry the time
// and never replace an earlier state; a memory with a slot missing is refused.

#include "library/instrument_snapshots.h"
#include "model/patch_record.h"
#include "tests/library/library_fixture.h"

#include <QDateTime>

#include <gmock/gmock.h>

namespace {

std::chrono::system_clock::time_point LocalTime(int hour, int minute, int second) {
    const QDateTime when(QDate(2026, 12, 14), QTime(hour, minute, second));
    return std::chrono::system_clock::time_point(
        std::chrono::milliseconds(when.toMSecsSinceEpoch()));
}

// A memory as a D50 may hold it: sounds, two empty slots of different bytes, a sound twice and
// one with junk in a byte the D50 ignores.
std::vector<d50::PatchData> MixedMemory() {
    std::vector<d50::PatchData> memory;
    for (int slot = 0; slot < d50::kInternalSlots; ++slot)
        memory.push_back(NamedPatch("MEM " + std::to_string(slot)));
    memory[10] = {};
    memory[11] = {};
    memory[11][0] = 1;
    memory[11][1] = 0xFF; // empty by the D50's rule, though not all zeros
    memory[12] = memory[2];
    memory[13] = memory[3];
    memory[13][kPatchSize - 1] = 0x55;
    return memory;
}

} // namespace

TEST_F(LibraryTest, AMemoryKeptReadsBackSlotBySlotAndEveryStateIsASourceOfItsOwn) {
    const std::vector<d50::PatchData> memory = MixedMemory();
    std::vector<d50::PatchData> later = memory;
    later[0] = NamedPatch("LATER");

    const FileResult first = KeepSnapshot(Db(), SnapshotKind::Memory, LocalTime(21, 30, 5), memory);
    const FileResult second =
        KeepSnapshot(Db(), SnapshotKind::Memory, LocalTime(21, 30, 40), later);
    const FileResult earlier =
        KeepSnapshot(Db(), SnapshotKind::Memory, LocalTime(21, 29, 0), memory);
    const FileResult patch =
        KeepSnapshot(Db(), SnapshotKind::Patch, LocalTime(21, 31, 7), {NamedPatch("TEMPORARY")});

    EXPECT_EQ(first.path, "D50 memory, 2026-12-14 21:30");
    EXPECT_EQ(second.path, "D50 memory, 2026-12-14 21:30 (2)");
    EXPECT_EQ(earlier.path, "D50 memory, 2026-12-14 21:29");
    EXPECT_EQ(patch.path, "D50 patch, 2026-12-14 21:31:07");
    EXPECT_EQ(first.patches, 62); // the empty slots are no sounds
    EXPECT_EQ(second.newSounds, 1);

    const std::vector<SnapshotInfo> kept = MemorySnapshots(Db());
    std::vector<std::string> names;
    for (const SnapshotInfo& snapshot : kept)
        names.push_back(snapshot.name);
    EXPECT_EQ(names, (std::vector<std::string>{second.path, first.path, earlier.path}));

    EXPECT_EQ(SnapshotSlots(Db(), kept[1].id), memory);
    EXPECT_EQ(SnapshotSlots(Db(), kept[0].id), later);

    // Kept states are sources as any file is: found by their sounds, slot by slot.
    const std::vector<SoundSource> sources = Db().Sources(IdOf("MEM 2"));
    ASSERT_EQ(sources.size(), 6u); // slots 2 and 12 of each memory
    EXPECT_EQ(sources[0].path, earlier.path);
    EXPECT_EQ(sources[0].slot, 2);
    EXPECT_EQ(sources[1].slot, 12);
    const std::vector<SoundSource> temporary = Db().Sources(IdOf("TEMPORARY"));
    ASSERT_EQ(temporary.size(), 1u);
    EXPECT_EQ(temporary[0].path, patch.path);
    EXPECT_FALSE(temporary[0].slot.has_value());
    EXPECT_EQ(temporary[0].position, 0);
}

TEST_F(LibraryTest, AMemoryWithASlotMissingOrNoMemoryAtAllIsRefused) {
    KeepSnapshot(Db(), SnapshotKind::Patch, LocalTime(8, 0, 0), {NamedPatch("ALONE")});
    const std::int64_t patch =
        Db().Connection().QueryInt("SELECT file_id FROM snapshots WHERE kind = 1");
    EXPECT_THROW(SnapshotSlots(Db(), patch), LibraryError);

    const struct {
        const char* what;
        const char* table;
        int slot;
    } cases[] = {
        {"an empty slot lost", "snapshot_blank_slots", 11},
        {"a sound's slot lost", "sources", 40},
    };
    int minute = 1;
    for (const auto& c : cases) {
        const std::vector<d50::PatchData> mixed = MixedMemory();
        KeepSnapshot(Db(), SnapshotKind::Memory, LocalTime(8, minute++, 0), mixed);
        const std::int64_t memory = MemorySnapshots(Db()).at(0).id;
        ASSERT_TRUE(SnapshotSlots(Db(), memory) == mixed) << c.what;
        Db().Connection().Execute("DELETE FROM " + std::string(c.table) + " WHERE file_id = " +
                                  std::to_string(memory) + " AND slot = " + std::to_string(c.slot));
        EXPECT_THROW(SnapshotSlots(Db(), memory), LibraryError) << c.what;
    }
}
