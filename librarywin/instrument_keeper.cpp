#include "librarywin/instrument_keeper.h"

#include "framework/app_messages.h"
#include "framework/document_frame.h"
#include "library/library_access.h"
#include "library/library_sentence.h"
#include "model/patch_bank.h"
#include "settings/settings.h"

#include <chrono>
#include <exception>
#include <memory>
#include <string>

KeptNote KeepFromInstrument(LibraryAccess& library, SnapshotKind kind,
                            std::span<const std::uint8_t> bytes) {
    if (!Settings::library_KeepSnapshots()) {
        return {};
    }
    std::string problem;
    try {
        const std::unique_ptr<Library> opened = library.Open();
        try {
            const FileResult kept =
                KeepSnapshot(*opened, kind, std::chrono::system_clock::now(), bytes);
            library.NoteChanged();
            return {QStringLiteral("Kept in the library as \"%1\"")
                        .arg(QString::fromStdString(kept.path)),
                    false};
        } catch (const std::exception& error) {
            problem = UserSentence(library.Path(), error);
        }
    } catch (const std::exception& error) {
        // The library's own sentence: a newer version, not a library, a folder not writable.
        problem = UserSentence(library.Path(), error);
    }
    const QString what = kind == SnapshotKind::Memory ? QStringLiteral("The D50's memory")
                                                      : QStringLiteral("The patch from the D50");
    return {QStringLiteral("%1 is in its window but could not be kept in the library.\n%2")
                .arg(what, QString::fromStdString(problem)),
            true};
}

void ShowKeptNote(DocumentFrame* frame, const KeptNote& note) {
    if (note.failed) {
        AppMessages::Warning(frame, note.text);
    } else if (!note.text.isEmpty() && frame) {
        frame->SetMessageText(note.text);
    }
}

void KeepDownloadedBank(LibraryAccess& library, const PatchBank& bank, DocumentFrame* frame) {
    ShowKeptNote(frame, KeepFromInstrument(library, SnapshotKind::Memory, bank.MakeImage()));
}
