#include "library/library_adder.h"

#include "codec/count_text.h"
#include "files/bounded_file.h"
#include "library/add_batches.h"
#include "library/indexed_names.h"
#include "library/sound_feature_store.h"
#include "library/sound_key.h"
#include "library/sound_rekey.h"
#include "model/patch_record.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <set>

#include <sys/stat.h>

namespace {

// A sysex collection file is never this long; a longer file is passed over unread.
constexpr qint64 kLargestCollectionFile = 64 << 20;

enum FileStatus : int {
    kStatusOk = 0,
    kStatusDamaged = 1,
    kStatusNoData = 2,
    kStatusUnreadable = 3
};

// What the files table keeps of a file to know it again.
struct FileStamp {
    std::int64_t size = 0;
    std::int64_t mtime = 0;
    std::int64_t status = kStatusOk;
};

// Paths are the file system's bytes throughout: a name that is not UTF-8 would not survive a
// QString. A file that is not there has no stamp of its own and is read (and fails) every time.
FileStamp StampOf(const std::string& path) {
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0) {
        return {};
    }
    // Milliseconds, as the stamps of earlier versions were kept, so their files are not all
    // read again.
    const std::int64_t mtime =
        static_cast<std::int64_t>(facts.st_mtim.tv_sec) * 1000 + facts.st_mtim.tv_nsec / 1000000;
    return {static_cast<std::int64_t>(facts.st_size), mtime, kStatusOk};
}

struct FoundPatch {
    d50::PatchData bytes;
    std::optional<int> slot;
    std::optional<int> position;
};

// Empty slots of a bank are no sound of the user's and are left out.
std::vector<FoundPatch> FoundPatches(const d50::Contents& contents) {
    std::vector<FoundPatch> found;
    for (int slot = 0; slot < kBankSlots; ++slot) {
        if (!contents.slotWhole[static_cast<std::size_t>(slot)]) {
            continue;
        }
        const d50::PatchData patch = contents.Slot(slot);
        if (!IsEmptyPatch(patch.data())) {
            found.push_back({patch, slot, std::nullopt});
        }
    }
    // A file with the memory dumped twice holds two banks: each patch keeps its own slot.
    for (const d50::LaterDump& dump : contents.laterDumps) {
        for (const d50::SlotPatch& patch : dump.wholePatches) {
            if (!IsEmptyPatch(patch.bytes.data())) {
                found.push_back({patch.bytes, patch.slot, std::nullopt});
            }
        }
    }
    for (const d50::TemporaryPatch& patch : contents.wholeTemporaryPatches) {
        if (!IsEmptyPatch(patch.bytes.data())) {
            found.push_back({patch.bytes, std::nullopt, static_cast<int>(patch.position)});
        }
    }
    return found;
}

std::string DamageText(const d50::Contents& contents) {
    // The slots a damaged packet touched are among the incomplete ones.
    const std::size_t notWhole = contents.incompleteSlots.size() + contents.laterIncomplete +
                                 contents.temporaryPatchCount -
                                 contents.wholeTemporaryPatches.size();
    if (contents.damagedCount == 0 && notWhole == 0) {
        return {};
    }
    return CountText(static_cast<std::int64_t>(contents.damagedCount), "damaged packet",
                     "damaged packets") +
           ", " + CountText(static_cast<std::int64_t>(notWhole), "patch", "patches") + " not whole";
}

// The statements of one add, prepared once.
class Writer {
public:
    explicit Writer(Library& library)
        : m_db(library.Connection().Handle()), m_rules(library.CategoryRules()),
          m_findFile(m_db, "SELECT id, size, mtime, status FROM files WHERE path = ?"),
          m_insertFile(m_db, "INSERT INTO files(path, size, mtime, status, patches, problem) "
                             "VALUES(?, ?, ?, ?, ?, ?)"),
          m_updateFile(m_db, "UPDATE files SET size = ?, mtime = ?, status = ?, patches = ?, "
                             "problem = ? WHERE id = ?"),
          m_oldSounds(m_db, "SELECT DISTINCT sound_id FROM sources WHERE file_id = ?"),
          m_dropSources(m_db, "DELETE FROM sources WHERE file_id = ?"),
          m_findSound(m_db, "SELECT id, data FROM sounds WHERE hash = ?"),
          // A new sound's id follows every id and zero: SQLite's own choice follows the
          // largest, which in a library of negative ids would be negative too, and the
          // features keep ids from zero on.
          m_insertSound(m_db, "INSERT INTO sounds(id, hash, variant_key, data, name, upper_tone, "
                              "lower_tone, category) VALUES(MAX(COALESCE((SELECT MAX(id) FROM "
                              "sounds), 0), 0) + 1, ?, ?, ?, ?, ?, ?, ?)"),
          m_features(m_db),
          m_insertNames(m_db, "INSERT INTO name_index(rowid, names) VALUES(?, ?)"),
          m_insertTrait(m_db, kInsertTraitSql),
          m_insertSource(m_db, "INSERT INTO sources(sound_id, file_id, slot, position, data) "
                               "VALUES(?, ?, ?, ?, ?)"),
          // A sound no file holds any more goes, unless the user marked it somehow.
          m_dropOrphan(m_db, "DELETE FROM sounds WHERE id = ?1 AND favourite = 0 AND hidden = 0 "
                             "AND category_by_user = 0 AND NOT EXISTS (SELECT 1 FROM sources "
                             "WHERE sound_id = ?1) AND NOT EXISTS (SELECT 1 FROM tags WHERE "
                             "sound_id = ?1) AND rating = 0 AND NOT EXISTS (SELECT 1 FROM "
                             "sound_notes WHERE sound_id = ?1) AND NOT EXISTS (SELECT 1 FROM "
                             "list_entries WHERE sound_id = ?1)"),
          m_dropNames(m_db, "DELETE FROM name_index WHERE rowid = ?"),
          m_dropTraits(m_db, "DELETE FROM sound_traits WHERE sound_id = ?") {}

    // Empty when the file is unchanged. A file whose last read failed is read again whatever
    // its stamp: the failure may have been the reader's (permissions since granted, memory).
    std::optional<FileResult> Add(const std::string& path) {
        FileResult result{path, FileOutcome::Added, 0, 0, {}};
        FileStamp stamp = StampOf(path);
        std::optional<std::int64_t> fileId;
        m_findFile.Bind(1, path);
        if (m_findFile.Step()) {
            fileId = m_findFile.Int(0);
            const bool unchanged = m_findFile.Int(1) == stamp.size &&
                                   m_findFile.Int(2) == stamp.mtime &&
                                   m_findFile.Int(3) != kStatusUnreadable;
            m_findFile.Reset();
            if (unchanged) {
                return std::nullopt;
            }
        } else {
            m_findFile.Reset();
        }

        std::vector<FoundPatch> patches;
        stamp.status = Read(path, patches, result);
        Record(path, fileId, stamp, patches, result);
        return result;
    }

    // Stores what was found under path in place of what was found there before.
    void Record(const std::string& path, std::optional<std::int64_t> fileId, FileStamp stamp,
                const std::vector<FoundPatch>& patches, FileResult& result) {
        result.patches = static_cast<int>(patches.size());
        std::vector<std::int64_t> oldSounds;
        if (fileId) {
            m_oldSounds.Bind(1, *fileId);
            while (m_oldSounds.Step()) {
                oldSounds.push_back(m_oldSounds.Int(0));
            }
            m_oldSounds.Reset();
            m_dropSources.Bind(1, *fileId).Run();
            m_updateFile.Bind(1, stamp.size).Bind(2, stamp.mtime).Bind(3, stamp.status);
            m_updateFile.Bind(4, std::int64_t{result.patches}).Bind(5, result.problem);
            m_updateFile.Bind(6, *fileId).Run();
        } else {
            m_insertFile.Bind(1, path).Bind(2, stamp.size).Bind(3, stamp.mtime);
            m_insertFile.Bind(4, stamp.status).Bind(5, std::int64_t{result.patches});
            m_insertFile.Bind(6, result.problem).Run();
            fileId = sqlite3_last_insert_rowid(m_db);
        }
        for (const FoundPatch& patch : patches) {
            bool ownBytes = false;
            const std::int64_t soundId = SoundId(patch.bytes, result.newSounds, ownBytes);
            m_insertSource.Bind(1, soundId).Bind(2, *fileId);
            if (ownBytes) {
                m_insertSource.Bind(5, patch.bytes);
            }
            if (patch.slot) {
                m_insertSource.Bind(3, std::int64_t{*patch.slot});
            }
            if (patch.position) {
                m_insertSource.Bind(4, std::int64_t{*patch.position});
            }
            m_insertSource.Run();
        }
        if (!oldSounds.empty()) {
            Flush();
        }
        for (const std::int64_t sound : oldSounds) {
            m_dropOrphan.Bind(1, sound).Run();
            if (sqlite3_changes(m_db) > 0) {
                m_dropNames.Bind(1, sound).Run();
                m_dropTraits.Bind(1, sound).Run();
            }
        }
    }

    // What waits to be written, before the transaction commits.
    void Flush() {
        m_features.Flush();
        for (const auto& [id, names] : m_pendingNames) {
            m_insertNames.Bind(1, id).Bind(2, names).Run();
        }
        m_pendingNames.clear();
    }

    std::optional<std::int64_t> FileId(const std::string& path) {
        m_findFile.Bind(1, path);
        std::optional<std::int64_t> id;
        if (m_findFile.Step()) {
            id = m_findFile.Int(0);
        }
        m_findFile.Reset();
        return id;
    }

private:
    // The whole patches of the file at path; the status to record. Memory running out while one
    // file is read is that file's failure: the add goes on with the next one.
    static int Read(const std::string& path, std::vector<FoundPatch>& patches, FileResult& result) {
        const QString name = QString::fromStdString(path);
        try {
            const FileReadResult read = ReadBoundedNativeFile(path, kLargestCollectionFile);
            if (read.status != FileReadStatus::Ok) {
                result.outcome = FileOutcome::Unreadable;
                result.problem = UserSentence(name, read).toStdString();
                return kStatusUnreadable;
            }
            const auto* data = reinterpret_cast<const std::uint8_t*>(read.bytes.constData());
            const d50::Contents contents =
                d50::Read({data, static_cast<std::size_t>(read.bytes.size())});
            patches = FoundPatches(contents);
            result.problem = DamageText(contents);
            if (!result.problem.empty()) {
                result.outcome = FileOutcome::Damaged;
                return kStatusDamaged;
            }
            if (contents.packets == 0) {
                result.outcome = FileOutcome::NoD50Data;
                return kStatusNoData;
            }
            return kStatusOk;
        } catch (const std::bad_alloc&) {
            patches.clear();
            patches.shrink_to_fit();
            result.outcome = FileOutcome::Unreadable;
            result.problem = std::filesystem::path(path).filename().string() +
                             " is too large to read in the memory left.";
            return kStatusUnreadable;
        }
    }

    // ownBytes: the sound found differs from bytes in bytes the D50 ignores, so the source keeps
    // its own.
    std::int64_t SoundId(const d50::PatchData& bytes, int& newSounds, bool& ownBytes) {
        const std::int64_t hash = SoundHash(bytes);
        m_findSound.Bind(1, hash);
        while (m_findSound.Step()) {
            const std::span<const std::uint8_t> stored = m_findSound.Blob(1);
            if (SameSound(stored, bytes)) {
                ownBytes = !std::equal(stored.begin(), stored.end(), bytes.begin(), bytes.end());
                const std::int64_t id = m_findSound.Int(0);
                m_findSound.Reset();
                return id;
            }
        }
        m_findSound.Reset();
        const SoundNames names = NamesOf(bytes);
        m_insertSound.Bind(1, hash).Bind(2, VariantKey(bytes)).Bind(3, bytes);
        m_insertSound.Bind(4, names.patch).Bind(5, names.upperTone).Bind(6, names.lowerTone);
        m_insertSound.Bind(7,
                           GuessCategory(m_rules, names.patch, names.upperTone, names.lowerTone));
        m_insertSound.Run();
        const std::int64_t id = sqlite3_last_insert_rowid(m_db);
        InsertTraits(m_insertTrait, id, TraitsOf(bytes));
        m_features.Add(id, bytes, names);
        m_pendingNames.emplace_back(id,
                                    IndexedNames(names.patch, names.upperTone, names.lowerTone));
        ++newSounds;
        return id;
    }

    sqlite3* m_db;
    std::vector<CategoryRule> m_rules;
    SqliteStatement m_findFile;
    SqliteStatement m_insertFile;
    SqliteStatement m_updateFile;
    SqliteStatement m_oldSounds;
    SqliteStatement m_dropSources;
    SqliteStatement m_findSound;
    SqliteStatement m_insertSound;
    SoundFeatureStore m_features;
    SqliteStatement m_insertNames;
    // The name index's rows wait until Flush: every later statement of the batch that may undo
    // itself (adding a sound fires a trigger) makes the full-text index write what it holds as
    // a segment of its own, one a sound, which it then merges again and again. Written last,
    // a batch's names make one segment; that took a fifth off the time of an add.
    std::vector<std::pair<std::int64_t, std::string>> m_pendingNames;
    SqliteStatement m_insertTrait;
    SqliteStatement m_insertSource;
    SqliteStatement m_dropOrphan;
    SqliteStatement m_dropNames;
    SqliteStatement m_dropTraits;
};

} // namespace

std::vector<std::string> CollectFiles(const std::vector<std::string>& paths) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const std::string& named : paths) {
        std::error_code error;
        fs::path path = fs::absolute(fs::path(named), error).lexically_normal();
        if (!path.has_filename()) {
            path = path.parent_path(); // a folder named with a trailing '/'
        }
        if (!fs::is_directory(path, error)) {
            files.push_back(path.native());
            continue;
        }
        std::vector<std::string> below;
        // Not following links to folders keeps a link loop from making the walk endless; a
        // folder that may not be read is passed over as the rest is walked.
        for (fs::recursive_directory_iterator it(
                 path, fs::directory_options::skip_permission_denied, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            std::error_code kind;
            if (it->is_regular_file(kind)) {
                below.push_back(it->path().native());
            }
        }
        std::sort(below.begin(), below.end());
        files.insert(files.end(), below.begin(), below.end());
    }
    return files;
}

AddReport AddToLibrary(Library& library, const std::vector<std::string>& paths,
                       const AddHooks& hooks) {
    const std::vector<std::string> files = CollectFiles(paths);
    AddReport report;
    Writer writer(library);
    std::unique_ptr<SqliteTransaction> batch;
    std::size_t batchPatches = 0;
    std::chrono::steady_clock::time_point batchBegan;
    std::int64_t librarySounds = library.Connection().QueryInt("SELECT COUNT(*) FROM sounds");
    std::int64_t soundsAtBatch = librarySounds;
    std::size_t committed = 0;
    const auto commit = [&](std::size_t done) {
        if (!batch) {
            return;
        }
        writer.Flush();
        batch->Commit();
        batch.reset();
        batchPatches = 0;
        committed = done;
        if (hooks.batchCommitted) {
            hooks.batchCommitted(committed);
        }
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (hooks.cancelled && hooks.cancelled()) {
            report.cancelled = true;
            break;
        }
        if (!batch) {
            batch = std::make_unique<SqliteTransaction>(library.Connection());
            batchBegan = std::chrono::steady_clock::now();
            soundsAtBatch = librarySounds;
        }
        std::optional<FileResult> result = writer.Add(files[i]);
        if (result) {
            batchPatches += static_cast<std::size_t>(result->patches) + 1;
            librarySounds += result->newSounds;
            report.files.push_back(std::move(*result));
        } else {
            report.files.push_back({files[i], FileOutcome::Unchanged, 0, 0, {}});
        }
        if (BatchIsFull(batchPatches, soundsAtBatch,
                        std::chrono::steady_clock::now() - batchBegan)) {
            commit(i + 1);
        }
        if (hooks.progress) {
            hooks.progress({i + 1, files.size(), files[i]});
        }
    }
    commit(report.files.size());
    library.RefreshSortOrders();
    return report;
}

namespace {

FileResult StoreBankPatches(Writer& writer, const std::string& sourceName,
                            std::optional<std::int64_t> replaced,
                            const std::vector<d50::PatchData>& bySlot,
                            PatchPlace place = PatchPlace::Slots) {
    std::vector<FoundPatch> patches;
    for (std::size_t index = 0; index < bySlot.size(); ++index) {
        if (IsEmptyPatch(bySlot[index].data())) {
            continue;
        }
        if (place == PatchPlace::Slots) {
            patches.push_back({bySlot[index], static_cast<int>(index), std::nullopt});
        } else {
            patches.push_back({bySlot[index], std::nullopt, static_cast<int>(index)});
        }
    }
    FileResult result{sourceName, FileOutcome::Added, 0, 0, {}};
    // No size or time: an open bank is taken as it stands every time it is added.
    writer.Record(sourceName, replaced, {}, patches, result);
    return result;
}

} // namespace

FileResult AddBankPatches(Library& library, const std::string& filePath,
                          const std::vector<d50::PatchData>& bySlot) {
    Writer writer(library);
    SqliteTransaction transaction(library.Connection());
    FileResult result = StoreBankPatches(writer, filePath, writer.FileId(filePath), bySlot);
    writer.Flush();
    transaction.Commit();
    library.RefreshSortOrders();
    return result;
}

FileResult AddNewSourcePatches(Library& library, const std::string& name,
                               const std::vector<d50::PatchData>& patches, PatchPlace place,
                               const std::function<void(std::int64_t sourceId)>& alongside) {
    Writer writer(library);
    SqliteTransaction transaction(library.Connection());
    std::string sourceName = name;
    for (int copy = 2; writer.FileId(sourceName); ++copy) {
        sourceName = name + " (" + std::to_string(copy) + ")";
    }
    FileResult result = StoreBankPatches(writer, sourceName, std::nullopt, patches, place);
    if (alongside) {
        alongside(*writer.FileId(sourceName));
    }
    writer.Flush();
    transaction.Commit();
    library.RefreshSortOrders();
    return result;
}

FileResult AddUnsavedBankPatches(Library& library, const std::string& title,
                                 std::chrono::system_clock::time_point when,
                                 const std::vector<d50::PatchData>& bySlot) {
    const auto msecs =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    const std::string added = title + ", added " +
                              QDateTime::fromMSecsSinceEpoch(msecs)
                                  .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                  .toStdString();
    return AddNewSourcePatches(library, added, bySlot);
}
