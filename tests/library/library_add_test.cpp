// Adding files: one sound for equal bytes with every place it was found, variants by names,
// re-adds that change nothing, changed files read again, damaged files reported.

#include "library/library_adder.h"
#include "model/name_code.h"
#include "model/patch_record.h"
#include "tests/library/library_fixture.h"

#include <filesystem>

#include <sys/stat.h>

namespace {

using Outcomes = std::vector<FileOutcome>;

Outcomes OutcomesOf(const AddReport& report) {
    Outcomes outcomes;
    for (const FileResult& file : report.files)
        outcomes.push_back(file.outcome);
    return outcomes;
}

std::string Where(const SoundSource& source) {
    const std::string file = std::filesystem::path(source.path).filename().string();
    if (source.slot)
        return file + " slot " + std::to_string(*source.slot);
    return file + " #" + std::to_string(source.position.value_or(-1));
}

std::vector<std::string> WhereFound(Library& library, std::int64_t id) {
    std::vector<std::string> places;
    for (const SoundSource& source : library.Sources(id))
        places.push_back(Where(source));
    return places;
}

TEST_F(LibraryTest, EqualBytesAreOneSoundWithEverySourceInEveryLayout) {
    const d50::PatchData warm = NamedPatch("WARM PAD");
    const d50::PatchData bass = NamedPatch("DEEP BASS");
    Write("a.d50", BankDumpBytes({warm, bass}));
    Write("b.syx", ShortPacketBankBytes({bass}));
    Write("c.p50", PatchDumpBytes(warm));
    Write("d.syx", PatchStreamBytes({bass, warm}));

    const AddReport report = AddToLibrary(Db(), {Files()});

    EXPECT_EQ(OutcomesOf(report), Outcomes(4, FileOutcome::Added));
    const LibraryStats stats = Db().Stats();
    EXPECT_EQ(stats.files, 4);
    EXPECT_EQ(stats.patches, 6); // the empty slots of the banks are no sounds
    EXPECT_EQ(stats.unique, 2);
    EXPECT_EQ(WhereFound(Db(), IdOf("WARM PAD")),
              (std::vector<std::string>{"a.d50 slot 0", "c.p50 #0", "d.syx #1"}));
    EXPECT_EQ(WhereFound(Db(), IdOf("DEEP BASS")),
              (std::vector<std::string>{"a.d50 slot 1", "b.syx slot 0", "d.syx #0"}));
}

TEST_F(LibraryTest, SoundsDifferingOnlyInNamesAreVariants) {
    const d50::PatchData original = NamedPatch("STRINGS", "VIOLIN", "CELLO");
    d50::PatchData toneRenamed = Renamed(original, "STRINGS 2");
    EncodeName("VIOLA", kToneNameLength, toneRenamed.data() + kUpperToneNameOffset);
    d50::PatchData changed = Renamed(original, "STRINGS CHANGED");
    changed[0] = static_cast<std::uint8_t>(changed[0] == 0 ? 1 : 0); // a parameter, not a name
    Write("a.d50", BankDumpBytes({original, toneRenamed, changed}));

    AddToLibrary(Db(), {Path("a.d50")});

    const std::vector<SoundRow> variants = Db().Variants(IdOf("STRINGS"));
    ASSERT_EQ(variants.size(), 1u);
    EXPECT_EQ(variants[0].name, "STRINGS 2");
    EXPECT_EQ(variants[0].upperTone, "VIOLA");
    EXPECT_EQ(Db().Stats().unique, 3);
    EXPECT_EQ(Db().Stats().variants, 2);
}

TEST_F(LibraryTest, ReAddSkipsUnchangedFilesAndRereadsChangedOnes) {
    const d50::PatchData kept = NamedPatch("KEPT");
    const d50::PatchData old = NamedPatch("OLD ONE");
    const d50::PatchData fresh = NamedPatch("FRESH ONE");
    Write("bank.d50", BankDumpBytes({kept}));
    const std::string single = Write("single.p50", PatchDumpBytes(old));
    AddToLibrary(Db(), {Files()});
    const LibraryStats before = Db().Stats();
    Db().SetFavourite(IdOf("KEPT"), true);

    const AddReport again = AddToLibrary(Db(), {Files()});
    EXPECT_EQ(OutcomesOf(again), Outcomes(2, FileOutcome::Unchanged));
    EXPECT_EQ(Db().Stats().patches, before.patches);
    EXPECT_EQ(Db().Stats().unique, before.unique);

    // Same size, another time: read again, its old patch replaced (and gone, as no file holds
    // it and the user never marked it).
    Write("single.p50", PatchDumpBytes(fresh));
    std::filesystem::last_write_time(single, std::filesystem::last_write_time(single) +
                                                 std::chrono::seconds(5));
    const AddReport changed = AddToLibrary(Db(), {Files()});
    EXPECT_EQ(OutcomesOf(changed), (Outcomes{FileOutcome::Unchanged, FileOutcome::Added}));
    EXPECT_EQ(Db().Stats().patches, 2);
    EXPECT_EQ(Db().Stats().unique, 2);
    EXPECT_EQ(WhereFound(Db(), IdOf("FRESH ONE")), (std::vector<std::string>{"single.p50 #0"}));
    EXPECT_TRUE(Db().Search({.text = "OLD ONE"}).empty());
    EXPECT_TRUE(Db().Sound(IdOf("KEPT"))->favourite);
}

TEST_F(LibraryTest, ASoundTheUserMarkedStaysWhenItsFileChanges) {
    const std::string single = Write("single.p50", PatchDumpBytes(NamedPatch("MARKED")));
    AddToLibrary(Db(), {single});
    const std::int64_t id = IdOf("MARKED");
    Db().AddTag(id, "live");

    Write("single.p50", PatchDumpBytes(NamedPatch("OTHER")));
    std::filesystem::last_write_time(single, std::filesystem::last_write_time(single) +
                                                 std::chrono::seconds(5));
    AddToLibrary(Db(), {single});

    ASSERT_TRUE(Db().Sound(id));
    EXPECT_EQ(Db().Sound(id)->sources, 0);
    EXPECT_EQ(Db().Tags(id), std::vector<std::string>{"live"});
}

TEST_F(LibraryTest, DamagedAndForeignFilesAreReportedAndTheRestIsAdded) {
    PatchList patches;
    for (int i = 0; i < 3; ++i)
        patches.push_back(NamedPatch("DAMAGED " + std::to_string(i)));
    std::vector<std::uint8_t> damaged = BankDumpBytes(patches);
    DamagePacket(damaged, 0); // the first packet lies inside slot 11 alone
    Write("1-damaged.d50", damaged);
    Write("2-notes.txt", {'h', 'e', 'l', 'l', 'o', '\n'});
    Write("3-good.p50", PatchDumpBytes(NamedPatch("GOOD")));
    std::filesystem::create_directory(Path("4-folder"));

    const AddReport report = AddToLibrary(Db(), {Path("1-damaged.d50"), Path("2-notes.txt"),
                                                 Path("3-good.p50"), Path("missing.syx")});

    EXPECT_EQ(OutcomesOf(report), (Outcomes{FileOutcome::Damaged, FileOutcome::NoD50Data,
                                            FileOutcome::Added, FileOutcome::Unreadable}));
    EXPECT_EQ(report.files[0].problem, "1 damaged packets, 1 patches not whole");
    EXPECT_EQ(report.files[0].patches, 2);
    EXPECT_FALSE(report.files[3].problem.empty());
    const LibraryStats stats = Db().Stats();
    EXPECT_EQ(stats.files, 2);
    EXPECT_EQ(stats.damaged, 1);
    EXPECT_EQ(stats.unique, 3);
    EXPECT_TRUE(Db().Search({.text = "DAMAGED 0"}).empty());
}

TEST_F(LibraryTest, FoldersAreReadWithTheirSubFoldersAndProgressAndCancelAreHeard) {
    std::filesystem::create_directories(Path("a/b/c"));
    Write("a/1.p50", PatchDumpBytes(NamedPatch("ONE")));
    Write("a/b/2.p50", PatchDumpBytes(NamedPatch("TWO")));
    Write("a/b/c/3.p50", PatchDumpBytes(NamedPatch("THREE")));
    std::filesystem::create_directory_symlink(Path("a"), Path("a/b/loop"));
    ASSERT_EQ(mkfifo(Path("a/b/pipe.syx").c_str(), 0600), 0); // opening it would block

    std::vector<std::size_t> done;
    AddHooks hooks;
    hooks.progress = [&](const AddProgress& progress) {
        done.push_back(progress.filesDone);
        EXPECT_EQ(progress.filesTotal, 3u);
    };
    hooks.cancelled = [&] { return done.size() == 2; };
    const AddReport report = AddToLibrary(Db(), {Path("a")}, hooks);

    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(done, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(Db().Stats().files, 2); // what was read before the cancel is kept
    AddToLibrary(Db(), {Path("a")});
    EXPECT_EQ(Db().Stats().files, 3);
}

TEST_F(LibraryTest, AnOpenBanksPatchesReplaceWhatWasAddedUnderItsNameBefore) {
    const d50::PatchData first = NamedPatch("FIRST");
    const d50::PatchData second = NamedPatch("SECOND");
    std::vector<d50::PatchData> bySlot(4);
    bySlot[1] = first;
    bySlot[3] = second;
    const FileResult added = AddBankPatches(Db(), "Bank1", bySlot);
    EXPECT_EQ(added.patches, 2);
    EXPECT_EQ(added.newSounds, 2);
    EXPECT_EQ(WhereFound(Db(), IdOf("SECOND")), std::vector<std::string>{"Bank1 slot 3"});

    bySlot[3] = {};
    bySlot[0] = first;
    EXPECT_EQ(AddBankPatches(Db(), "Bank1", bySlot).newSounds, 0);
    EXPECT_EQ(WhereFound(Db(), IdOf("FIRST")),
              (std::vector<std::string>{"Bank1 slot 0", "Bank1 slot 1"}));
    EXPECT_TRUE(Db().Search({.text = "SECOND"}).empty());
}

} // namespace
