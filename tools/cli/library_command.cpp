#include "codec/count_text.h"
#include "library/add_tally.h"
#include "library/library.h"
#include "library/library_adder.h"
#include "library/library_sentence.h"
#include "library/similarity_index.h"
#include "library/sound_previews.h"
#include "library/sounds_like_this.h"
#include "library/variant_groups.h"
#include "model/bank_reverb.h"
#include "model/slot_number.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/cli_options.h"
#include "tools/cli/cli_output_file.h"
#include "tools/cli/library_action.h"
#include "tools/cli/library_catalogue_actions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <numeric>
#include <optional>
#include <vector>

extern const CliCommand kRecordCommand;
extern const CliCommand kPlayCommand;

namespace {

constexpr int kDefaultLimit = 100;
// A larger --limit asks for every row; SQLite's LIMIT must still fit its own arithmetic.
constexpr int kLargestLimit = 1 << 30;

std::optional<std::int64_t> Number(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

// Where the sound lives first: FILE:SLOT for a slot of a bank (as list and diff take it), FILE#N
// for the N-th patch a file sends to the temporary patch (a patch file's is #1).
std::string PlaceText(const SoundRow& row) {
    if (row.firstSlot) {
        return row.firstPath + ':' + SlotLabel(*row.firstSlot);
    }
    if (row.firstPosition) {
        return row.firstPath + '#' + std::to_string(*row.firstPosition + 1);
    }
    return row.firstPath;
}

void PrintRow(std::ostream& out, const SoundRow& row) {
    out << row.id << '\t' << row.name << '\t' << row.upperTone << '\t' << row.lowerTone << '\t'
        << row.category << '\t' << row.sources << '\t' << PlaceText(row) << '\n';
}

int RunAdd(Library& library, const CliArguments& arguments, CliStreams& streams) {
    std::vector<std::string> paths;
    for (const QString& path : arguments.positional) {
        paths.push_back(path.toStdString());
    }
    const AddReport report = AddToLibrary(library, paths);
    for (const FileResult& file : report.files) {
        switch (file.outcome) {
        case FileOutcome::Added:
            streams.out << "added\t" << file.path << '\t'
                        << CountText(file.patches, "patch", "patches") << ", " << file.newSounds
                        << " new\n";
            break;
        case FileOutcome::Unchanged:
            streams.out << "skipped\t" << file.path << "\tunchanged\n";
            break;
        case FileOutcome::NoD50Data:
            streams.out << "skipped\t" << file.path << "\tno D50 data\n";
            break;
        case FileOutcome::Damaged:
            streams.out << "damaged\t" << file.path << '\t' << file.problem << "; "
                        << CountText(file.patches, "whole patch", "whole patches") << " added, "
                        << file.newSounds << " new\n";
            break;
        case FileOutcome::Unreadable:
            streams.out << "unreadable\t" << file.path << '\t' << file.problem << '\n';
            break;
        }
    }
    const AddTally tally = TallyAdd(report);
    streams.out << CountText(tally.added, "file", "files") << " added, " << tally.skipped
                << " skipped, " << tally.damaged << " damaged or unreadable\n";
    return tally.damaged == 0 ? kExitOk : kExitFaults;
}

int RunSearch(Library& library, const CliArguments& arguments, CliStreams& streams) {
    ParsedSearch parsed = ParseSearch(arguments.positional[0].toStdString());
    if (!parsed.problem.empty()) {
        throw CliError(kExitRefused, "vexal-cli: " + parsed.problem);
    }
    SearchQuery query;
    query.text = std::move(parsed.words);
    query.filters = std::move(parsed.filters);
    query.category = arguments.category.toStdString();
    query.limit = std::min(arguments.limit.value_or(kDefaultLimit), kLargestLimit);
    for (const SoundRow& row : library.Search(query)) {
        PrintRow(streams.out, row);
    }
    return kExitOk;
}

int RunSimilar(Library& library, const CliArguments& arguments, CliStreams& streams) {
    const std::int64_t id = SoundIdArgument(arguments.positional[0]);
    if (!library.Sound(id)) {
        throw CliError(kExitRefused, "vexal-cli: the library holds no sound " +
                                         arguments.positional[0].toStdString());
    }
    library.ReadOnce();
    SimilarityIndex index;
    index.Load(library, SimilarityIndex::Searches::One);
    const std::optional<d50::PatchData> bytes = library.SoundBytes(id);
    // A hidden sound is left out of the index but may still be asked about.
    if (bytes && !index.Contains(id)) {
        index.Add(id, *bytes);
    }
    const auto limit = static_cast<std::size_t>(arguments.limit.value_or(kDefaultLimit));
    for (const SimilarSound& near : index.Nearest(id, limit)) {
        if (const std::optional<SoundRow> row = library.Sound(near.id)) {
            PrintRow(streams.out, *row);
        }
    }
    return kExitOk;
}

int RunSoundsLike(Library& library, const CliArguments& arguments, CliStreams& streams) {
    const std::int64_t id = SoundIdArgument(arguments.positional[0]);
    const std::string text = arguments.positional[0].toStdString();
    if (!library.Sound(id)) {
        throw CliError(kExitRefused, "vexal-cli: the library holds no sound " + text);
    }
    const std::optional<StoredPreview> preview = SoundPreviews(library.Connection()).Of(id);
    if (!preview) {
        throw CliError(kExitRefused, "vexal-cli: sound " + text +
                                         " has no preview yet: record one with library record");
    }
    if ((preview->flags & kPreviewSilent) != 0) {
        throw CliError(kExitRefused, "vexal-cli: the preview of sound " + text +
                                         " is silent, so nothing sounds like it; record it again "
                                         "with library record");
    }
    const auto limit = static_cast<std::size_t>(arguments.limit.value_or(kDefaultLimit));
    for (const SoundLike& near : SoundsLikeThis(library, id, limit)) {
        if (const std::optional<SoundRow> row = library.Sound(near.id)) {
            PrintRow(streams.out, *row);
        }
    }
    return kExitOk;
}

// Each group's head, then each other member indented with what differs from the head below it.
int RunVariants(Library& library, const CliArguments&, CliStreams& streams) {
    for (const VariantGroup& group : FindVariantGroups(library)) {
        PrintRow(streams.out, group.head);
        for (const VariantMember& member : group.members) {
            streams.out << "  ";
            PrintRow(streams.out, member.sound);
            for (const ParamDifference& difference : member.differences) {
                streams.out << "    " << difference.path << ": " << difference.valueA << " -> "
                            << difference.valueB << '\n';
            }
        }
    }
    return kExitOk;
}

int RunStats(Library& library, const CliArguments&, CliStreams& streams) {
    const LibraryStats stats = library.Stats();
    streams.out << "files\t" << stats.files << "\npatches\t" << stats.patches << "\nunique\t"
                << stats.unique << "\nvariants\t" << stats.variants << "\ndamaged\t"
                << stats.damaged << '\n';
    return kExitOk;
}

int RunExport(Library& library, const CliArguments& arguments, CliStreams& streams) {
    if (arguments.positional.size() > kBankSlots) {
        throw CliError(kExitRefused, "vexal-cli: a bank holds at most 64 sounds");
    }
    // The library (and the files SQLite keeps beside it) is never written over, even with
    // --force: the bank would take the place of every sound in it.
    const QString db = QString::fromStdString(library.Path());
    const CliOutputFile output(arguments.outputFile, arguments.force,
                               {db, db + QStringLiteral("-wal"), db + QStringLiteral("-shm")});
    PatchBank bank;
    bank.InitEmpty();
    int slot = 0;
    for (const QString& text : arguments.positional) {
        const std::optional<d50::PatchData> bytes = library.SoundBytes(SoundIdArgument(text));
        if (!bytes) {
            throw CliError(kExitRefused,
                           "vexal-cli: the library holds no sound " + text.toStdString());
        }
        bank.At(slot++).Load(bytes->data());
    }
    output.Write(BankFileBytes(bank));
    streams.out << CountText(slot, "sound", "sounds")
                << (slot == 1 ? std::string(" in slot 11") : " in slots 11-" + SlotLabel(slot - 1))
                << " of " << output.Path().toStdString() << '\n';
    std::vector<int> filled(static_cast<std::size_t>(slot));
    std::iota(filled.begin(), filled.end(), 0);
    const std::string warning =
        ReverbWarningOnMove({std::nullopt, "the library does not keep"}, bank.reverb,
                            PatchesAt(bank, filled), "in " + output.Path().toStdString());
    if (!warning.empty()) {
        streams.err << "vexal-cli: " << warning << '\n';
    }
    return kExitOk;
}

const CliCommand kAdd = {"add", "PATH...", 0,
                         "add files and folders (with their sub-folders) to the library",
                         WithLibrary<RunAdd>};
const CliCommand kSearch = {"search", "TEXT", kOptionCategory | kOptionLimit,
                            "the sounds whose names and filters TEXT finds (see below)",
                            WithLibrary<RunSearch>};
const CliCommand kSimilar = {"similar", "ID", kOptionLimit,
                             "the sounds nearest to sound ID, the nearest first",
                             WithLibrary<RunSimilar>};
const CliCommand kSoundsLike = {"sounds-like", "ID", kOptionLimit,
                                "the sounds whose previews sound nearest to sound ID's",
                                WithLibrary<RunSoundsLike>};
const CliCommand kVariants = {
    "variants", "", 0,
    "each group of sounds that differ in a few parameters, with what differs from the first",
    WithLibrary<RunVariants>};
const CliCommand kStats = {"stats", "", 0,
                           "the counts of files, patches, sounds, variants and damaged files",
                           WithLibrary<RunStats>};
const CliCommand kExport = {"export", "ID...", kOptionOutFile | kOptionForce,
                            "write sounds (at most 64) into the slots of a new bank file",
                            WithLibrary<RunExport>};

constexpr std::array<const CliCommand*, 17> kActions = {&kAdd,
                                                        &kSearch,
                                                        &kSimilar,
                                                        &kSoundsLike,
                                                        &kVariants,
                                                        &kStats,
                                                        &kExport,
                                                        &kLibraryTag,
                                                        &kLibraryUntag,
                                                        &kLibraryRate,
                                                        &kLibraryNote,
                                                        &kLibraryCategory,
                                                        &kLibraryExportCatalogue,
                                                        &kLibraryImportCatalogue,
                                                        &kLibraryBackup,
                                                        &kRecordCommand,
                                                        &kPlayCommand};

} // namespace

std::int64_t SoundIdArgument(const QString& argument) {
    const std::string text = argument.toStdString();
    const std::optional<std::int64_t> id = Number(text);
    if (!id) {
        throw CliError(kExitRefused, "vexal-cli: \"" + text + "\" is not a sound ID");
    }
    return *id;
}

extern const CliCommand kLibraryCommand = {
    "library", "ACTION", kOptionDb, "the library of every sound added", nullptr, kActions,
};
