#include "library/library_adder.h"

#include "files/bounded_file.h"
#include "library/sound_key.h"
#include "model/patch_record.h"

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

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

struct FoundPatch {
    d50::PatchData bytes;
    std::optional<int> slot;
    std::optional<int> position;
};

// Empty slots of a bank are no sound of the user's and are left out.
std::vector<FoundPatch> FoundPatches(const d50::Contents& contents) {
    std::vector<FoundPatch> found;
    for (int slot = 0; slot < d50::kInternalSlots; ++slot) {
        if (!contents.slotWhole[static_cast<std::size_t>(slot)])
            continue;
        const d50::PatchData patch = contents.Slot(slot);
        if (!IsEmptyPatch(patch.data()))
            found.push_back({patch, slot, std::nullopt});
    }
    for (const d50::TemporaryPatch& patch : contents.wholeTemporaryPatches) {
        if (!IsEmptyPatch(patch.bytes.data()))
            found.push_back({patch.bytes, std::nullopt, static_cast<int>(patch.position)});
    }
    return found;
}

std::string DamageText(const d50::Contents& contents) {
    // The slots a damaged packet touched are among the incomplete ones.
    const std::size_t notWhole = contents.incompleteSlots.size() + contents.temporaryPatchCount -
                                 contents.wholeTemporaryPatches.size();
    if (contents.damagedCount == 0 && notWhole == 0)
        return {};
    return std::to_string(contents.damagedCount) + " damaged packets, " + std::to_string(notWhole) +
           " patches not whole";
}

// The statements of one add, prepared once.
class Writer {
public:
    explicit Writer(Library& library)
        : m_db(library.Connection().Handle()), m_rules(library.CategoryRules()),
          m_findFile(m_db, "SELECT id, size, mtime FROM files WHERE path = ?"),
          m_insertFile(m_db, "INSERT INTO files(path, size, mtime, status, patches, problem) "
                             "VALUES(?, ?, ?, ?, ?, ?)"),
          m_updateFile(m_db, "UPDATE files SET size = ?, mtime = ?, status = ?, patches = ?, "
                             "problem = ? WHERE id = ?"),
          m_oldSounds(m_db, "SELECT DISTINCT sound_id FROM sources WHERE file_id = ?"),
          m_dropSources(m_db, "DELETE FROM sources WHERE file_id = ?"),
          m_findSound(m_db, "SELECT id, data FROM sounds WHERE hash = ?"),
          m_insertSound(m_db, "INSERT INTO sounds(hash, variant_key, data, name, upper_tone, "
                              "lower_tone, category) VALUES(?, ?, ?, ?, ?, ?, ?)"),
          m_insertNames(m_db, "INSERT INTO name_index(rowid, names) VALUES(?, ?)"),
          m_insertSource(
              m_db, "INSERT INTO sources(sound_id, file_id, slot, position) VALUES(?, ?, ?, ?)"),
          // A sound no file holds any more goes, unless the user marked it somehow.
          m_dropOrphan(m_db, "DELETE FROM sounds WHERE id = ?1 AND favourite = 0 AND hidden = 0 "
                             "AND category_by_user = 0 AND NOT EXISTS (SELECT 1 FROM sources "
                             "WHERE sound_id = ?1) AND NOT EXISTS (SELECT 1 FROM tags WHERE "
                             "sound_id = ?1)"),
          m_dropNames(m_db, "DELETE FROM name_index WHERE rowid = ?") {}

    // Empty when the file is unchanged.
    std::optional<FileResult> Add(const std::string& path) {
        FileResult result{path, FileOutcome::Added, 0, 0, {}};
        const QString name = QString::fromStdString(path);
        const QFileInfo info(name);
        const std::int64_t size = info.size();
        const std::int64_t mtime = info.lastModified().toMSecsSinceEpoch();
        std::optional<std::int64_t> fileId;
        m_findFile.Bind(1, path);
        if (m_findFile.Step()) {
            fileId = m_findFile.Int(0);
            const bool unchanged = m_findFile.Int(1) == size && m_findFile.Int(2) == mtime;
            m_findFile.Reset();
            if (unchanged)
                return std::nullopt;
        } else {
            m_findFile.Reset();
        }

        const FileReadResult read = ReadBoundedFile(name, kLargestCollectionFile);
        std::vector<FoundPatch> patches;
        int status = kStatusOk;
        if (read.status != FileReadStatus::Ok) {
            status = kStatusUnreadable;
            result.outcome = FileOutcome::Unreadable;
            result.problem = FileReadProblem(name, read).toStdString();
        } else {
            const auto* data = reinterpret_cast<const std::uint8_t*>(read.bytes.constData());
            const d50::Contents contents =
                d50::Read({data, static_cast<std::size_t>(read.bytes.size())});
            patches = FoundPatches(contents);
            result.problem = DamageText(contents);
            if (!result.problem.empty()) {
                status = kStatusDamaged;
                result.outcome = FileOutcome::Damaged;
            } else if (contents.packets == 0) {
                status = kStatusNoData;
                result.outcome = FileOutcome::NoD50Data;
            }
        }
        Record(path, fileId, {size, mtime, status}, patches, result);
        return result;
    }

    // Stores what was found under path in place of what was found there before.
    void Record(const std::string& path, std::optional<std::int64_t> fileId, FileStamp stamp,
                const std::vector<FoundPatch>& patches, FileResult& result) {
        result.patches = static_cast<int>(patches.size());
        std::vector<std::int64_t> oldSounds;
        if (fileId) {
            m_oldSounds.Bind(1, *fileId);
            while (m_oldSounds.Step())
                oldSounds.push_back(m_oldSounds.Int(0));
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
            const std::int64_t soundId = SoundId(patch.bytes, result.newSounds);
            m_insertSource.Bind(1, soundId).Bind(2, *fileId);
            if (patch.slot)
                m_insertSource.Bind(3, std::int64_t{*patch.slot});
            if (patch.position)
                m_insertSource.Bind(4, std::int64_t{*patch.position});
            m_insertSource.Run();
        }
        for (const std::int64_t sound : oldSounds) {
            m_dropOrphan.Bind(1, sound).Run();
            if (sqlite3_changes(m_db) > 0)
                m_dropNames.Bind(1, sound).Run();
        }
    }

    std::optional<std::int64_t> FileId(const std::string& path) {
        m_findFile.Bind(1, path);
        std::optional<std::int64_t> id;
        if (m_findFile.Step())
            id = m_findFile.Int(0);
        m_findFile.Reset();
        return id;
    }

private:
    std::int64_t SoundId(const d50::PatchData& bytes, int& newSounds) {
        const std::int64_t hash = SoundHash(bytes);
        m_findSound.Bind(1, hash);
        while (m_findSound.Step()) {
            const std::span<const std::uint8_t> stored = m_findSound.Blob(1);
            if (std::equal(stored.begin(), stored.end(), bytes.begin(), bytes.end())) {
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
        // A line break between the names keeps a search from matching across two of them.
        m_insertNames.Bind(1, id)
            .Bind(2, names.patch + '\n' + names.upperTone + '\n' + names.lowerTone)
            .Run();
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
    SqliteStatement m_insertNames;
    SqliteStatement m_insertSource;
    SqliteStatement m_dropOrphan;
    SqliteStatement m_dropNames;
};

} // namespace

std::vector<std::string> CollectFiles(const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        const QFileInfo info(QString::fromStdString(path));
        if (!info.isDir()) {
            files.push_back(info.absoluteFilePath().toStdString());
            continue;
        }
        std::vector<std::string> below;
        QDirIterator it(info.absoluteFilePath(), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            below.push_back(it.next().toStdString());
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
    std::size_t committed = 0;
    const auto commit = [&](std::size_t done) {
        if (!batch)
            return;
        batch->Commit();
        batch.reset();
        batchPatches = 0;
        committed = done;
        if (hooks.batchCommitted)
            hooks.batchCommitted(committed);
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (hooks.cancelled && hooks.cancelled()) {
            report.cancelled = true;
            break;
        }
        if (!batch)
            batch = std::make_unique<SqliteTransaction>(library.Connection());
        std::optional<FileResult> result = writer.Add(files[i]);
        if (result) {
            batchPatches += static_cast<std::size_t>(result->patches) + 1;
            report.files.push_back(std::move(*result));
        } else {
            report.files.push_back({files[i], FileOutcome::Unchanged, 0, 0, {}});
        }
        if (batchPatches >= kBatchPatches)
            commit(i + 1);
        if (hooks.progress)
            hooks.progress({i + 1, files.size(), files[i]});
    }
    commit(report.files.size());
    return report;
}

FileResult AddBankPatches(Library& library, const std::string& sourceName,
                          const std::vector<d50::PatchData>& bySlot) {
    std::vector<FoundPatch> patches;
    for (std::size_t slot = 0; slot < bySlot.size(); ++slot)
        if (!IsEmptyPatch(bySlot[slot].data()))
            patches.push_back({bySlot[slot], static_cast<int>(slot), std::nullopt});
    Writer writer(library);
    SqliteTransaction transaction(library.Connection());
    FileResult result{sourceName, FileOutcome::Added, 0, 0, {}};
    // No size or time: an open bank is taken as it stands every time it is added.
    writer.Record(sourceName, writer.FileId(sourceName), {}, patches, result);
    transaction.Commit();
    return result;
}
