#include "library/add_tally.h"
#include "library/library.h"
#include "library/library_adder.h"
#include "library/similarity_index.h"
#include "library/variant_groups.h"
#include "model/bank_reverb.h"
#include "model/slot_number.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/cli_options.h"
#include "tools/cli/cli_output_file.h"

#include <charconv>
#include <map>
#include <numeric>
#include <optional>
#include <vector>

namespace {

constexpr const char* kLibraryUsage =
    "Usage: vexal-cli library [--db FILE] add PATH... | search TEXT [--category NAME] "
    "[--limit N] | similar ID [--limit N] | variants | stats | export ID... --out BANK [--force] "
    "(after -- every argument is a PATH, TEXT or ID)";
constexpr int kDefaultLimit = 100;

struct LibraryArguments {
    std::string db;
    std::string action;
    std::vector<std::string> positional;
    std::string category;
    std::optional<int> limit;
    QString out;
    bool force = false;
};

[[noreturn]] void UsageError() {
    throw CliError(kExitRefused, kLibraryUsage);
}

std::optional<std::int64_t> Number(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// Each option with the actions that take it; --db goes with every one.
LibraryArguments ParseLibraryArguments(const QStringList& arguments) {
    static const std::map<std::string, std::string> kOptionActions = {
        {"--category", "search"},
        {"--limit", "search similar"},
        {"--out", "export"},
        {"--force", "export"},
        {"--db", "*"},
    };
    LibraryArguments parsed;
    std::vector<std::pair<std::string, std::string>> options;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const std::string argument = arguments[i].toStdString();
        if (!optionsEnded && arguments[i] == kEndOfOptions) {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !argument.starts_with("--")) {
            if (parsed.action.empty())
                parsed.action = argument;
            else
                parsed.positional.push_back(argument);
            continue;
        }
        if (!kOptionActions.contains(argument))
            UsageError();
        if (argument == "--force") {
            options.emplace_back(argument, "");
            continue;
        }
        if (i + 1 >= arguments.size())
            UsageError();
        options.emplace_back(argument, arguments[++i].toStdString());
    }
    for (const auto& [name, value] : options) {
        const std::string& actions = kOptionActions.at(name);
        if (actions != "*" && actions.find(parsed.action) == std::string::npos)
            UsageError();
        if (name == "--db")
            parsed.db = value;
        else if (name == "--category")
            parsed.category = value;
        else if (name == "--out")
            parsed.out = QString::fromStdString(value);
        else if (name == "--force")
            parsed.force = true;
        else if (const std::optional<std::int64_t> limit = Number(value); limit && *limit > 0)
            parsed.limit = static_cast<int>(std::min<std::int64_t>(*limit, 1 << 30));
        else
            UsageError();
    }
    const std::size_t count = parsed.positional.size();
    const bool fits =
        (parsed.action == "add" && count >= 1) || (parsed.action == "search" && count == 1) ||
        (parsed.action == "similar" && count == 1) || (parsed.action == "stats" && count == 0) ||
        (parsed.action == "variants" && count == 0) ||
        (parsed.action == "export" && count >= 1 && !parsed.out.isEmpty());
    if (!fits)
        UsageError();
    return parsed;
}

std::int64_t SoundId(const std::string& text) {
    const std::optional<std::int64_t> id = Number(text);
    if (!id)
        throw CliError(kExitRefused, "vexal-cli: \"" + text + "\" is not a sound ID");
    return *id;
}

void PrintRow(std::ostream& out, const SoundRow& row) {
    out << row.id << '\t' << row.name << '\t' << row.upperTone << '\t' << row.lowerTone << '\t'
        << row.category << '\t' << row.sources << '\n';
}

int RunAdd(Library& library, const LibraryArguments& arguments, CliStreams& streams) {
    const AddReport report = AddToLibrary(library, arguments.positional);
    for (const FileResult& file : report.files) {
        switch (file.outcome) {
        case FileOutcome::Added:
            streams.out << "added\t" << file.path << '\t' << file.patches << " patches, "
                        << file.newSounds << " new\n";
            break;
        case FileOutcome::Unchanged:
            streams.out << "skipped\t" << file.path << "\tunchanged\n";
            break;
        case FileOutcome::NoD50Data:
            streams.out << "skipped\t" << file.path << "\tno D50 data\n";
            break;
        case FileOutcome::Damaged:
            streams.out << "damaged\t" << file.path << '\t' << file.problem << "; " << file.patches
                        << " whole patches added, " << file.newSounds << " new\n";
            break;
        case FileOutcome::Unreadable:
            streams.out << "unreadable\t" << file.path << '\t' << file.problem << '\n';
            break;
        }
    }
    const AddTally tally = TallyAdd(report);
    streams.out << tally.added << " files added, " << tally.skipped << " skipped, " << tally.damaged
                << " damaged or unreadable\n";
    return tally.damaged == 0 ? kExitOk : kExitFaults;
}

int RunSearch(Library& library, const LibraryArguments& arguments, CliStreams& streams) {
    ParsedSearch parsed = ParseSearch(arguments.positional[0]);
    if (!parsed.problem.empty())
        throw CliError(kExitRefused, "vexal-cli: " + parsed.problem);
    SearchQuery query;
    query.text = std::move(parsed.words);
    query.filters = std::move(parsed.filters);
    query.category = arguments.category;
    query.limit = arguments.limit.value_or(kDefaultLimit);
    for (const SoundRow& row : library.Search(query))
        PrintRow(streams.out, row);
    return kExitOk;
}

int RunSimilar(Library& library, const LibraryArguments& arguments, CliStreams& streams) {
    const std::int64_t id = SoundId(arguments.positional[0]);
    if (!library.Sound(id))
        throw CliError(kExitRefused,
                       "vexal-cli: the library holds no sound " + arguments.positional[0]);
    library.ReadOnce();
    SimilarityIndex index;
    index.Load(library);
    const std::optional<d50::PatchData> bytes = library.SoundBytes(id);
    // A hidden sound is left out of the index but may still be asked about.
    if (bytes && !index.Contains(id))
        index.Add(id, *bytes);
    const std::size_t limit = static_cast<std::size_t>(arguments.limit.value_or(kDefaultLimit));
    for (const SimilarSound& near : index.Nearest(id, limit))
        if (const std::optional<SoundRow> row = library.Sound(near.id))
            PrintRow(streams.out, *row);
    return kExitOk;
}

// Each group's head, then each other member indented with what differs from the head below it.
int RunVariants(Library& library, CliStreams& streams) {
    for (const VariantGroup& group : FindVariantGroups(library)) {
        PrintRow(streams.out, group.head);
        for (const VariantMember& member : group.members) {
            streams.out << "  ";
            PrintRow(streams.out, member.sound);
            for (const ParamDifference& difference : member.differences)
                streams.out << "    " << difference.path << ": " << difference.valueA << " -> "
                            << difference.valueB << '\n';
        }
    }
    return kExitOk;
}

int RunStats(Library& library, CliStreams& streams) {
    const LibraryStats stats = library.Stats();
    streams.out << "files\t" << stats.files << "\npatches\t" << stats.patches << "\nunique\t"
                << stats.unique << "\nvariants\t" << stats.variants << "\ndamaged\t"
                << stats.damaged << '\n';
    return kExitOk;
}

int RunExport(Library& library, const LibraryArguments& arguments, CliStreams& streams) {
    if (arguments.positional.size() > static_cast<std::size_t>(kBankSlots))
        throw CliError(kExitRefused, "vexal-cli: a bank holds at most 64 sounds");
    // The library (and the files SQLite keeps beside it) is never written over, even with
    // --force: the bank would take the place of every sound in it.
    const QString db = QString::fromStdString(library.Path());
    const CliOutputFile output(arguments.out, arguments.force,
                               {db, db + QStringLiteral("-wal"), db + QStringLiteral("-shm")});
    PatchBank bank;
    bank.InitEmpty();
    int slot = 0;
    for (const std::string& text : arguments.positional) {
        const std::optional<d50::PatchData> bytes = library.SoundBytes(SoundId(text));
        if (!bytes)
            throw CliError(kExitRefused, "vexal-cli: the library holds no sound " + text);
        bank.At(slot++).Load(bytes->data());
    }
    output.Write(BankFileBytes(bank));
    streams.out << slot << " sounds in slots 11-" << SlotLabel(slot - 1) << " of "
                << output.Path().toStdString() << '\n';
    std::vector<int> filled(static_cast<std::size_t>(slot));
    std::iota(filled.begin(), filled.end(), 0);
    const std::string warning =
        ReverbWarningOnMove({std::nullopt, "the library does not keep"}, bank.reverb,
                            PatchesAt(bank, filled), "in " + output.Path().toStdString());
    if (!warning.empty())
        streams.err << "vexal-cli: " << warning << '\n';
    return kExitOk;
}

int RunLibrary(const CliArguments& cliArguments, CliStreams& streams) {
    const LibraryArguments arguments = ParseLibraryArguments(cliArguments.positional);
    try {
        Library library(arguments.db.empty() ? Library::DefaultPath() : arguments.db);
        if (arguments.action == "add")
            return RunAdd(library, arguments, streams);
        if (arguments.action == "search")
            return RunSearch(library, arguments, streams);
        if (arguments.action == "similar")
            return RunSimilar(library, arguments, streams);
        if (arguments.action == "stats")
            return RunStats(library, streams);
        if (arguments.action == "variants")
            return RunVariants(library, streams);
        return RunExport(library, arguments, streams);
    } catch (const LibraryError& error) {
        throw CliError(kExitFileError, std::string("vexal-cli: ") + error.what());
    }
}

} // namespace

extern const CliCommand kLibraryCommand = {
    "library",
    "ACTION...",
    kOptionOwnParsing,
    "the library of every sound added: add, search, similar, variants, stats, export (see "
    "below)",
    RunLibrary,
};
