// States of the instrument kept: a memory keeps its 64 slots exactly (empty ones, repeated
// sounds and bytes the D50 ignores included) and reads back in slot order; names carry the time
// and never replace an earlier state; a memory with a slot missing is refused; a memory opens as
// the bank it was, reverb part and all.

#include "codec/dt1_codec.h"
#include "library/instrument_snapshots.h"
#include "model/factory_dump.h"
#include "model/patch_record.h"
#include "tests/library/library_fixture.h"

#include <QDateTime>

#include <stdexcept>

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
    for (int slot = 0; slot < kBankSlots; ++slot) {
        memory.push_back(NamedPatch("MEM " + std::to_string(slot)));
    }
    memory[10] = {};
    memory[11] = {};
    memory[11][0] = 1;
    memory[11][1] = 0xFF; // empty by the D50's rule, though not all zeros
    memory[12] = memory[2];
    memory[13] = memory[3];
    memory[13][kPatchSize - 1] = 0x55;
    return memory;
}

// The whole image of a memory: its slots, then a reverb part of its own (not the placeholder).
std::vector<std::uint8_t> ImageOf(const std::vector<d50::PatchData>& bySlot, std::uint8_t reverb) {
    std::vector<std::uint8_t> image;
    for (const d50::PatchData& patch : bySlot) {
        image.insert(image.end(), patch.begin(), patch.end());
    }
    for (std::size_t i = 0; i < kReverbSize; ++i) {
        image.push_back(static_cast<std::uint8_t>((i * 7 + reverb) % 128));
    }
    return image;
}

FileResult KeepMemory(Library& library, std::chrono::system_clock::time_point taken,
                      const std::vector<d50::PatchData>& bySlot, std::uint8_t reverb = 0) {
    return KeepSnapshot(library, SnapshotKind::Memory, taken, ImageOf(bySlot, reverb));
}

} // namespace

TEST_F(LibraryTest, AMemoryKeptReadsBackSlotBySlotAndEveryStateIsASourceOfItsOwn) {
    const std::vector<d50::PatchData> memory = MixedMemory();
    std::vector<d50::PatchData> later = memory;
    later[0] = NamedPatch("LATER");

    const FileResult first = KeepMemory(Db(), LocalTime(21, 30, 5), memory);
    const FileResult second = KeepMemory(Db(), LocalTime(21, 30, 40), later);
    const FileResult earlier = KeepMemory(Db(), LocalTime(21, 29, 0), memory);
    const FileResult patch =
        KeepSnapshot(Db(), SnapshotKind::Patch, LocalTime(21, 31, 7), NamedPatch("TEMPORARY"));

    EXPECT_EQ(first.path, "D50 memory, 2026-12-14 21:30");
    EXPECT_EQ(second.path, "D50 memory, 2026-12-14 21:30 (2)");
    EXPECT_EQ(earlier.path, "D50 memory, 2026-12-14 21:29");
    EXPECT_EQ(patch.path, "D50 patch, 2026-12-14 21:31:07");
    EXPECT_EQ(first.patches, 62); // the empty slots are no sounds
    EXPECT_EQ(second.newSounds, 1);

    const std::vector<SnapshotInfo> kept = MemorySnapshots(Db());
    std::vector<std::string> names;
    for (const SnapshotInfo& snapshot : kept) {
        names.push_back(snapshot.name);
    }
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
    KeepSnapshot(Db(), SnapshotKind::Patch, LocalTime(8, 0, 0), NamedPatch("ALONE"));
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
        KeepMemory(Db(), LocalTime(8, minute++, 0), mixed);
        const std::int64_t memory = MemorySnapshots(Db()).at(0).id;
        ASSERT_TRUE(SnapshotSlots(Db(), memory) == mixed) << c.what;
        Db().Connection().Execute("DELETE FROM " + std::string(c.table) + " WHERE file_id = " +
                                  std::to_string(memory) + " AND slot = " + std::to_string(c.slot));
        EXPECT_THROW(SnapshotSlots(Db(), memory), LibraryError) << c.what;
    }
}

// A memory opens as the bank it was, its reverb part too; one kept by the version before the
// images opens with its slots and the built-in placeholder, and says it has no reverb part.
TEST_F(LibraryTest, AMemoryOpensByteForByteAndOneKeptWithoutItsImageSaysSo) {
    const std::vector<d50::PatchData> memory = MixedMemory();
    KeepMemory(Db(), LocalTime(9, 0, 0), memory, 3);
    const std::vector<std::uint8_t> image = ImageOf(memory, 3);
    ASSERT_EQ(image.size(), dt1::kBankImageSize);
    const SnapshotInfo kept = MemorySnapshots(Db()).at(0);
    EXPECT_TRUE(kept.reverbKept);
    EXPECT_EQ(SnapshotBank(Db(), kept.id).MakeImage(), image);

    CloseDb();
    SqliteConnection(DbPath(), SQLITE_OPEN_READWRITE).Execute(SchemaBackTo(5));
    const SnapshotInfo older = MemorySnapshots(Db()).at(0);
    EXPECT_FALSE(older.reverbKept);
    const PatchBank bank = SnapshotBank(Db(), older.id);
    for (std::size_t slot = 0; slot < memory.size(); ++slot) {
        EXPECT_EQ(bank.records[slot].data, memory[slot]) << slot;
    }
    EXPECT_TRUE(IsPlaceholderReverb(bank.reverb));

    KeepMemory(Db(), LocalTime(9, 5, 0), memory, 4);
    const std::vector<SnapshotInfo> both = MemorySnapshots(Db());
    ASSERT_EQ(both.size(), 2u);
    EXPECT_TRUE(both[0].reverbKept);
    EXPECT_EQ(SnapshotBank(Db(), both[0].id).MakeImage(), ImageOf(memory, 4));
}

TEST_F(LibraryTest, ASnapshotOfTheWrongSizeOrAnImageCutShortIsRefused) {
    const std::vector<std::uint8_t> image = ImageOf(MixedMemory(), 0);
    EXPECT_THROW(KeepSnapshot(Db(), SnapshotKind::Memory, LocalTime(10, 0, 0),
                              std::span(image).first(dt1::kBankImageSize - 1)),
                 std::invalid_argument);
    EXPECT_THROW(KeepSnapshot(Db(), SnapshotKind::Patch, LocalTime(10, 0, 0), image),
                 std::invalid_argument);
    EXPECT_TRUE(MemorySnapshots(Db()).empty());

    KeepSnapshot(Db(), SnapshotKind::Memory, LocalTime(10, 1, 0), image);
    const std::int64_t id = MemorySnapshots(Db()).at(0).id;
    Db().Connection().Execute("UPDATE snapshots SET image = substr(image, 1, 100)");
    EXPECT_THROW(SnapshotBank(Db(), id), LibraryError);
}
