#include "library/instrument_snapshots.h"

#include "codec/d50_memory.h"
#include "codec/dt1_codec.h"
#include "model/factory_dump.h"
#include "model/patch_record.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <stdexcept>

namespace {

std::int64_t MillisecondsOf(std::chrono::system_clock::time_point when) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
}

LibraryError IncompleteSnapshot(std::int64_t id) {
    return LibraryError("The D50 memory " + std::to_string(id) +
                        " in the library is incomplete: the library is damaged.");
}

} // namespace

std::string SnapshotName(SnapshotKind kind, std::chrono::system_clock::time_point taken) {
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(MillisecondsOf(taken));
    if (kind == SnapshotKind::Memory) {
        return "D50 memory, " + when.toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString();
    }
    return "D50 patch, " + when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

FileResult KeepSnapshot(Library& library, SnapshotKind kind,
                        std::chrono::system_clock::time_point taken,
                        std::span<const std::uint8_t> bytes) {
    const bool memory = kind == SnapshotKind::Memory;
    const std::size_t size = memory ? dt1::kBankImageSize : kPatchSize;
    if (bytes.size() != size) {
        throw std::invalid_argument("a D50 " + std::string(memory ? "memory" : "patch") + " is " +
                                    std::to_string(size) + " bytes, not " +
                                    std::to_string(bytes.size()));
    }
    std::vector<d50::PatchData> patches(memory ? static_cast<std::size_t>(kBankSlots) : 1);
    for (std::size_t slot = 0; slot < patches.size(); ++slot) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(slot * kPatchSize), kPatchSize,
                    patches[slot].begin());
    }
    sqlite3* db = library.Connection().Handle();
    const auto keepBeside = [&](std::int64_t sourceId) {
        SqliteStatement keep(
            db, "INSERT INTO snapshots(file_id, kind, taken, image) VALUES(?, ?, ?, ?)");
        keep.Bind(1, sourceId)
            .Bind(2, static_cast<std::int64_t>(kind))
            .Bind(3, MillisecondsOf(taken));
        if (memory) {
            keep.Bind(4, bytes);
        }
        keep.Run();
        SqliteStatement blank(
            db, "INSERT INTO snapshot_blank_slots(file_id, slot, data) VALUES(?, ?, ?)");
        for (std::size_t slot = 0; slot < patches.size(); ++slot) {
            if (IsEmptyPatch(patches[slot].data())) {
                blank.Bind(1, sourceId)
                    .Bind(2, static_cast<std::int64_t>(slot))
                    .Bind(3, patches[slot])
                    .Run();
            }
        }
    };
    const PatchPlace place = memory ? PatchPlace::Slots : PatchPlace::TemporaryArea;
    return AddNewSourcePatches(library, SnapshotName(kind, taken), patches, place, keepBeside);
}

std::vector<SnapshotInfo> MemorySnapshots(Library& library) {
    SqliteStatement statement(library.Connection().Handle(),
                              "SELECT f.id, f.path, n.taken, n.image IS NOT NULL FROM snapshots n "
                              "JOIN files f ON f.id = n.file_id WHERE n.kind = ? ORDER BY "
                              "n.taken DESC, f.id DESC");
    statement.Bind(1, static_cast<std::int64_t>(SnapshotKind::Memory));
    std::vector<SnapshotInfo> snapshots;
    while (statement.Step()) {
        snapshots.push_back(
            {statement.Int(0), statement.Text(1),
             std::chrono::system_clock::time_point(std::chrono::milliseconds(statement.Int(2))),
             statement.Int(3) != 0});
    }
    return snapshots;
}

std::vector<d50::PatchData> SnapshotSlots(Library& library, std::int64_t id) {
    SqliteStatement statement(
        library.Connection().Handle(),
        "SELECT x.slot, COALESCE(x.data, s.data) FROM snapshots n JOIN sources x ON x.file_id = "
        "n.file_id JOIN sounds s ON s.id = x.sound_id WHERE n.file_id = ?1 AND n.kind = ?2 "
        "UNION ALL SELECT b.slot, b.data FROM snapshots n JOIN snapshot_blank_slots b ON "
        "b.file_id = n.file_id WHERE n.file_id = ?1 AND n.kind = ?2");
    statement.Bind(1, id).Bind(2, static_cast<std::int64_t>(SnapshotKind::Memory));
    std::vector<d50::PatchData> bySlot(static_cast<std::size_t>(kBankSlots));
    std::vector<bool> filled(static_cast<std::size_t>(kBankSlots), false);
    while (statement.Step()) {
        const std::int64_t slot = statement.Int(0);
        const std::span<const std::uint8_t> bytes = statement.Blob(1);
        if (statement.IsNull(0) || slot < 0 || slot >= kBankSlots ||
            filled[static_cast<std::size_t>(slot)] || bytes.size() != d50::PatchData().size()) {
            throw IncompleteSnapshot(id);
        }
        std::copy(bytes.begin(), bytes.end(), bySlot[static_cast<std::size_t>(slot)].begin());
        filled[static_cast<std::size_t>(slot)] = true;
    }
    if (std::find(filled.begin(), filled.end(), false) != filled.end()) {
        throw IncompleteSnapshot(id);
    }
    return bySlot;
}

PatchBank SnapshotBank(Library& library, std::int64_t id) {
    SqliteStatement image(library.Connection().Handle(),
                          "SELECT image FROM snapshots WHERE file_id = ? AND kind = ?");
    image.Bind(1, id).Bind(2, static_cast<std::int64_t>(SnapshotKind::Memory));
    PatchBank bank;
    if (image.Step() && !image.IsNull(0)) {
        const std::span<const std::uint8_t> bytes = image.Blob(0);
        if (bytes.size() != dt1::kBankImageSize) {
            throw IncompleteSnapshot(id);
        }
        bank.LoadImage(bytes);
        return bank;
    }
    bank.LoadDump(BuiltInFactoryDump().data());
    const std::vector<d50::PatchData> bySlot = SnapshotSlots(library, id);
    for (std::size_t slot = 0; slot < bySlot.size(); ++slot) {
        bank.records.at(slot).Load(bySlot[slot].data());
    }
    return bank;
}
