// Adding files: one sound for equal bytes with every place it was found, variants by names,
// re-adds that change nothing, changed files and failed reads read again, damaged files
// reported, bank windows' patches with or without a file.

#include "library/library_adder.h"
#include "model/name_code.h"
#include "model/patch_record.h"
#include "tests/library/library_fixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using ::testing::MatchesRegex;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The process's virtual size now (VmSize), in bytes.
rlim_t AddressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmSize:")) {
            return static_cast<rlim_t>(std::stoull(line.substr(7))) * 1024;
        }
    }
    return 0;
}

using Outcomes = std::vector<FileOutcome>;

Outcomes OutcomesOf(const AddReport& report) {
    Outcomes outcomes;
    for (const FileResult& file : report.files) {
        outcomes.push_back(file.outcome);
    }
    return outcomes;
}

std::string Where(const SoundSource& source) {
    const std::string file = std::filesystem::path(source.path).filename().string();
    if (source.slot) {
        return file + " slot " + std::to_string(*source.slot);
    }
    return file + " #" + std::to_string(source.position.value_or(-1));
}

std::vector<std::string> WhereFound(Library& library, std::int64_t id) {
    std::vector<std::string> places;
    for (const SoundSource& source : library.Sources(id)) {
        places.push_back(Where(source));
    }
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

// Published banks carry junk in the tails of the 64-byte blocks, which the D50 never reads.
TEST_F(LibraryTest, BytesTheD50IgnoresMakeNoOtherSoundAndEachSourceKeepsItsOwn) {
    const d50::PatchData clean = NamedPatch("CLEAN");
    const struct {
        std::size_t byte;
        std::int64_t sounds;
    } cases[] = {
        {kUpperPartial1 + 54, 1}, // the first unused byte of a partial
        {kLowerPartial2 + 63, 1},
        {kUpperCommon + 48, 1},
        {kPatchCommon + 40, 1},
        {kPatchSize - 1, 1},
        {kUpperPartial1 + 53, 2}, // the last byte the D50 reads in each
                                  // kind of block
        {kLowerCommon + 47, 2},
        {kPatchCommon + 39, 2},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(Files());
        CloseDb();
        std::filesystem::remove_all(std::filesystem::path(DbPath()).parent_path());
        d50::PatchData junk = clean;
        junk[c.byte] = static_cast<std::uint8_t>(clean[c.byte] ^ 0x55);
        Write("clean.p50", PatchDumpBytes(clean));
        Write("junk.p50", PatchDumpBytes(junk));

        AddToLibrary(Db(), {Files()});

        EXPECT_EQ(Db().Stats().unique, c.sounds) << c.byte;
        if (c.sounds != 1) {
            continue;
        }
        const std::vector<SoundSource> sources = Db().Sources(IdOf("CLEAN"));
        ASSERT_EQ(sources.size(), 2u) << c.byte;
        EXPECT_EQ(sources[0].bytes, clean) << c.byte;
        EXPECT_EQ(sources[1].bytes, junk) << c.byte;
    }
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

// A recording of two bulk dumps one after the other holds two banks.
TEST_F(LibraryTest, AFileWithTwoDumpsOfTheMemoryGivesBothBanksTheirSlots) {
    const d50::PatchData both = NamedPatch("BOTH");
    std::vector<std::uint8_t> twice = BankDumpBytes({NamedPatch("FIRST 11"), both});
    const std::vector<std::uint8_t> second =
        BankDumpBytes({NamedPatch("SECOND 11"), NamedPatch("OTHER"), both});
    twice.insert(twice.end(), second.begin(), second.end());
    Write("two.syx", twice);

    const AddReport report = AddToLibrary(Db(), {Files()});

    EXPECT_EQ(OutcomesOf(report), Outcomes{FileOutcome::Added});
    EXPECT_EQ(report.files[0].patches, 5);
    EXPECT_EQ(WhereFound(Db(), IdOf("FIRST 11")), std::vector<std::string>{"two.syx slot 0"});
    EXPECT_EQ(WhereFound(Db(), IdOf("SECOND 11")), std::vector<std::string>{"two.syx slot 0"});
    EXPECT_EQ(WhereFound(Db(), IdOf("OTHER")), std::vector<std::string>{"two.syx slot 1"});
    EXPECT_EQ(WhereFound(Db(), IdOf("BOTH")),
              (std::vector<std::string>{"two.syx slot 1", "two.syx slot 2"}));
}

TEST_F(LibraryTest, DamagedAndForeignFilesAreReportedAndTheRestIsAdded) {
    PatchList patches;
    for (int i = 0; i < 3; ++i) {
        patches.push_back(NamedPatch("DAMAGED " + std::to_string(i)));
    }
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
    EXPECT_EQ(report.files[0].problem, "1 damaged packet, 1 patch not whole");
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

TEST_F(LibraryTest, ABankWindowsFileReplacesWhatItGaveBeforeAndAnUnsavedOneNeverDoes) {
    const d50::PatchData first = NamedPatch("FIRST");
    const d50::PatchData second = NamedPatch("SECOND");
    std::vector<d50::PatchData> bySlot(4);
    bySlot[1] = first;
    bySlot[3] = second;
    const std::string file = Path("bank.syx");
    const FileResult added = AddBankPatches(Db(), file, bySlot);
    EXPECT_EQ(added.patches, 2);
    EXPECT_EQ(added.newSounds, 2);
    EXPECT_EQ(WhereFound(Db(), IdOf("SECOND")), std::vector<std::string>{"bank.syx slot 3"});

    bySlot[3] = {};
    bySlot[0] = first;
    EXPECT_EQ(AddBankPatches(Db(), file, bySlot).newSounds, 0);
    EXPECT_EQ(WhereFound(Db(), IdOf("FIRST")),
              (std::vector<std::string>{"bank.syx slot 0", "bank.syx slot 1"}));
    EXPECT_TRUE(Db().Search({.text = "SECOND"}).empty());

    // Two downloads titled alike, even in the same second, keep a source each.
    const auto when = std::chrono::system_clock::now();
    const FileResult monday = AddUnsavedBankPatches(Db(), "Bank1", when, {NamedPatch("MONDAY")});
    const FileResult tuesday = AddUnsavedBankPatches(Db(), "Bank1", when, {NamedPatch("TUESDAY")});
    EXPECT_EQ(tuesday.newSounds, 1);
    EXPECT_THAT(monday.path,
                MatchesRegex("Bank1, added [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}"));
    EXPECT_EQ(tuesday.path, monday.path + " (2)");
    EXPECT_EQ(Db().Sources(IdOf("MONDAY")).at(0).path, monday.path);
    EXPECT_EQ(Db().Sources(IdOf("TUESDAY")).at(0).path, tuesday.path);
}

// Names of files unpacked from old archives carry Latin-1 bytes that are no UTF-8.
TEST_F(LibraryTest, FilesWhoseNamesAreNotUtf8AreReadByTheirBytes) {
    const std::string latin1 = Write("caf\xe9.p50", PatchDumpBytes(NamedPatch("CAFE")));
    Write("plain.p50", PatchDumpBytes(NamedPatch("PLAIN")));

    const AddReport report = AddToLibrary(Db(), {Files()});

    EXPECT_EQ(OutcomesOf(report), Outcomes(2, FileOutcome::Added));
    EXPECT_EQ(report.files.at(0).path, latin1);
    EXPECT_EQ(Db().Sources(IdOf("CAFE")).at(0).path, latin1);
    EXPECT_EQ(OutcomesOf(AddToLibrary(Db(), {Files()})), Outcomes(2, FileOutcome::Unchanged));
}

// A file over the size bound fails the same way at every try; what matters is that it is tried.
TEST_F(LibraryTest, AFileWhoseReadFailedIsReadAgainThoughItIsUnchanged) {
    const std::string big = Write("big.syx", {});
    std::filesystem::resize_file(big, (64u << 20) + 1); // sparse: no disk is used

    EXPECT_EQ(OutcomesOf(AddToLibrary(Db(), {big})), Outcomes{FileOutcome::Unreadable});
    EXPECT_EQ(OutcomesOf(AddToLibrary(Db(), {big})), Outcomes{FileOutcome::Unreadable});
}

TEST_F(LibraryTest, AFileThatMayNotBeReadArrivesOnceItMay) {
    const std::string locked = Write("locked.p50", PatchDumpBytes(NamedPatch("LOCKED")));
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    if (std::ifstream(locked).is_open()) {
        std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
        GTEST_SKIP() << "permissions are not enforced for this user";
    }
    EXPECT_EQ(OutcomesOf(AddToLibrary(Db(), {locked})), Outcomes{FileOutcome::Unreadable});

    // Permissions are no part of the file's stamp: it has the same size and time now.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    EXPECT_EQ(OutcomesOf(AddToLibrary(Db(), {locked})), Outcomes{FileOutcome::Added});
    EXPECT_EQ(Db().Sound(IdOf("LOCKED"))->sources, 1);
}

// The child reads a file larger than the memory it may have left; the next file still arrives.
TEST_F(LibraryTest, AFileTooLargeForTheMemoryLeftIsReportedAndTheAddGoesOn) {
    if (kSanitized) {
        GTEST_SKIP() << "the sanitizers reserve their memory beyond any address-space limit";
    }
    const std::string big = Write("1-big.syx", {});
    std::filesystem::resize_file(big, 48u << 20);
    Write("2-good.p50", PatchDumpBytes(NamedPatch("GOOD")));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child never returns into the test framework, whatever escapes.
        try {
            Library library(DbPath());
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = AddressSpaceInUse() + (24u << 20);
            setrlimit(RLIMIT_AS, &limit);
            const AddReport report = AddToLibrary(library, {Files()});
            const bool expected =
                OutcomesOf(report) == Outcomes{FileOutcome::Unreadable, FileOutcome::Added} &&
                report.files[0].problem == "1-big.syx is too large to read in the memory left.";
            _exit(expected ? 0 : 1);
        } catch (...) {
            _exit(2);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the add ended with signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another outcome, 2: an exception escaped the add";
    EXPECT_EQ(Db().Stats().unique, 1);
}

} // namespace
