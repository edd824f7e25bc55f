/*
 * Edits the tags, ratings, notes and categories of sounds, writes and reads the catalogue file,
 * and copies the whole library. Each action is a plain function wrapped by WithLibrary, which has
 * opened the library before the action starts. The editing actions share one shape: the first
 * argument is the value, the rest are sound IDs, which SoundIds checks in full before
 * SoundCatalogue is asked to change anything. The line reporting success is printed only after the
 * work has returned without throwing.
 */
#include "tools/cli/library_catalogue_actions.h"

#include "codec/count_text.h"
#include "library/catalogue_file.h"
#include "library/library_backup.h"
#include "library/sound_catalogue.h"
#include "tools/cli/cli_output_file.h"
#include "tools/cli/library_action.h"

#include <charconv>
#include <vector>

namespace {

// The IDs after the first argument, every one a sound of the library: an unknown one refuses
// the whole action before anything is written.
std::vector<std::int64_t> SoundIds(Library& library, const CliArguments& arguments) {
    // With the arguments TAG 5 9 this becomes {5, 9}. An ID given twice is kept twice, and no ID
    // at all gives an empty list.
    std::vector<std::int64_t> ids;
    // Starts at 1 because positional[0] is the tag, rating, note or category itself.
    for (qsizetype i = 1; i < arguments.positional.size(); ++i) {
        const std::int64_t id = SoundIdArgument(arguments.positional[i]);
        if (!library.Sound(id)) {
            throw CliError(kExitRefused, "vexal-cli: the library holds no sound " +
                                             arguments.positional[i].toStdString());
        }
        ids.push_back(id);
    }
    return ids;
}

// Counts the IDs as given, so an ID typed twice counts as two sounds.
std::string Sounds(const std::vector<std::int64_t>& ids) {
    return CountText(static_cast<std::int64_t>(ids.size()), "sound", "sounds");
}

// A LibraryError of the catalogue's own (a rating out of range, an empty tag) is the user's
// input refused, not a library that failed.
template <typename Edit> void Refusing(Edit edit) {
    try {
        edit();
    } catch (const LibraryError& error) {
        // An empty SQLite message marks an error raised by the catalogue's own checks. One with a
        // message came from the database, so it goes on to WithLibrary, which words it and exits
        // with kExitFileError.
        if (!error.SqliteMessage().empty()) {
            throw;
        }
        throw CliError(kExitRefused, std::string("vexal-cli: ") + error.what());
    }
}

int RunTag(Library& library, const CliArguments& arguments, CliStreams& streams) {
    const std::vector<std::int64_t> ids = SoundIds(library, arguments);
    // Trimmed here, not just on storing, so the line printed below names the very text handed to
    // AddTag.
    const std::string tag = TrimmedLabel(arguments.positional[0].toStdString());
    Refusing([&] { SoundCatalogue(library).AddTag(ids, tag); });
    streams.out << "tagged " << Sounds(ids) << ' ' << tag << '\n';
    return kExitOk;
}

int RunUntag(Library& library, const CliArguments& arguments, CliStreams& streams) {
    const std::vector<std::int64_t> ids = SoundIds(library, arguments);
    const std::string tag = TrimmedLabel(arguments.positional[0].toStdString());
    SoundCatalogue(library).RemoveTag(ids, tag);
    streams.out << "untagged " << Sounds(ids) << ' ' << tag << '\n';
    return kExitOk;
}

int RunRate(Library& library, const CliArguments& arguments, CliStreams& streams) {
    const std::string text = arguments.positional[0].toStdString();
    // from_chars must use up the whole text: "4" passes, "4x" and "4.5" stop early, and an empty
    // text is an error. The value is then held to 0 up to kHighestRating.
    int rating = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rating);
    if (error != std::errc() || end != text.data() + text.size() || rating < 0 ||
        rating > kHighestRating) {
        throw CliError(kExitRefused, "vexal-cli: a rating is 0 to 5, not \"" + text + "\"");
    }
    // The IDs are looked up after the rating has passed, so a bad rating is the one reported when
    // both are wrong.
    const std::vector<std::int64_t> ids = SoundIds(library, arguments);
    SoundCatalogue(library).SetRating(ids, rating);
    streams.out << "rated " << Sounds(ids) << ' ' << rating << '\n';
    return kExitOk;
}

int RunNote(Library& library, const CliArguments& arguments, CliStreams& streams) {
    const std::vector<std::int64_t> ids = SoundIds(library, arguments);
    // Passed on exactly as typed, unlike a tag or category, so only a truly empty text is reported
    // as a removal.
    const std::string note = arguments.positional[0].toStdString();
    SoundCatalogue(library).SetNote(ids, note);
    streams.out << (note.empty() ? "removed the note of " : "noted ") << Sounds(ids) << '\n';
    return kExitOk;
}

int RunCategory(Library& library, const CliArguments& arguments, CliStreams& streams) {
    const std::vector<std::int64_t> ids = SoundIds(library, arguments);
    const std::string category = TrimmedLabel(arguments.positional[0].toStdString());
    SoundCatalogue(library).SetCategory(ids, category);
    // Tests the trimmed text, the same one SetCategory was given, so the sentence printed agrees
    // with the edit made.
    if (category.empty()) {
        streams.out << "gave " << Sounds(ids) << " their guessed category\n";
    } else {
        streams.out << "put " << Sounds(ids) << " in " << category << '\n';
    }
    return kExitOk;
}

// The copy is never written over the library or the files SQLite keeps beside it.
int RunBackup(Library& library, const CliArguments& arguments, CliStreams& streams) {
    const QString db = QString::fromStdString(library.Path());
    // The -wal and -shm files are SQLite's write-ahead log and its shared-memory index, named
    // after the database. Replacing either while the library is open could damage it, so they are
    // listed with the database itself.
    const CliOutputFile output(arguments.positional[0], arguments.force,
                               {db, db + QStringLiteral("-wal"), db + QStringLiteral("-shm")});
    // Hands over the open connection, not the path: in write-ahead mode, committed rows may still
    // be in the -wal file alone, where a plain copy of the database file would miss them.
    BackUpLibrary(library.Connection(), output.Path().toStdString());
    streams.out << "copied the library to " << output.Path().toStdString() << '\n';
    return kExitOk;
}

int RunExportCatalogue(Library& library, const CliArguments& arguments, CliStreams& streams) {
    const QString db = QString::fromStdString(library.Path());
    // The same three paths as in RunBackup: with --force, an export aimed at the library would
    // otherwise put JSON in its place.
    const CliOutputFile output(arguments.positional[0], arguments.force,
                               {db, db + QStringLiteral("-wal"), db + QStringLiteral("-shm")});
    ExportCatalogue(library, output.Path().toStdString());
    streams.out << "wrote the catalogue to " << output.Path().toStdString() << '\n';
    return kExitOk;
}

int RunImportCatalogue(Library& library, const CliArguments& arguments, CliStreams& streams) {
    // Declared outside the lambda so that its counts are still there for the message after
    // Refusing returns.
    CatalogueImport imported;
    Refusing([&] { imported = ImportCatalogue(library, arguments.positional[0].toStdString()); });
    streams.out << "marked " << CountText(imported.sounds, "sound", "sounds") << ", "
                << CountText(imported.lists, "list", "lists") << "; " << imported.missing
                << " of the file not in the library\n";
    return kExitOk;
}

} // namespace

// The fields are the name, the operands, the options taken, the help text and the handler. These
// constants are visible to other files only because the included header declares them extern
// first; a const at namespace scope is otherwise private to its file.
const CliCommand kLibraryExportCatalogue = {
    "export-catalogue", "FILE", kOptionForce,
    "write your categories, tags, ratings, notes and lists to a JSON file",
    WithLibrary<RunExportCatalogue>};
const CliCommand kLibraryImportCatalogue = {
    "import-catalogue", "FILE", 0, "give the library's sounds what a catalogue file says of them",
    WithLibrary<RunImportCatalogue>};
const CliCommand kLibraryBackup = {"backup", "FILE", kOptionForce,
                                   "write a copy of the whole library, even while it is in use",
                                   WithLibrary<RunBackup>};
const CliCommand kLibraryTag = {"tag", "TAG ID...", 0, "give the sounds ID... the tag TAG",
                                WithLibrary<RunTag>};
const CliCommand kLibraryUntag = {"untag", "TAG ID...", 0, "take the tag TAG from the sounds ID...",
                                  WithLibrary<RunUntag>};
const CliCommand kLibraryRate = {"rate", "RATING ID...", 0,
                                 "rate the sounds ID... 0 (not rated) to 5", WithLibrary<RunRate>};
const CliCommand kLibraryNote = {"note", "TEXT ID...", 0,
                                 "write TEXT as the note of the sounds ID... (\"\" removes it)",
                                 WithLibrary<RunNote>};
const CliCommand kLibraryCategory = {
    "category", "NAME ID...", 0,
    "put the sounds ID... in the category NAME of your own (\"\" gives back the guessed one)",
    WithLibrary<RunCategory>};
