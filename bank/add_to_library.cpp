/*
 * Copies the bank's patch data, files it in a freshly opened library and shows the counts in the
 * window. A std::exception from opening or adding becomes a warning and skips the change notice.
 */
#include "bank/add_to_library.h"

#include "bank/vexal_doc.h"
#include "codec/count_text.h"
#include "framework/app_messages.h"
#include "framework/document_frame.h"
#include "library/library_access.h"
#include "library/library_adder.h"
#include "library/library_sentence.h"

#include <chrono>
#include <exception>
#include <memory>
#include <vector>

namespace {

// Entry i is the data of record i, so the order of the records is kept; an empty bank gives an
// empty vector.
std::vector<d50::PatchData> SlotBytes(const PatchBank& bank) {
    std::vector<d50::PatchData> bySlot;
    for (const PatchRecord& record : bank.records) {
        bySlot.push_back(record.data);
    }
    return bySlot;
}

} // namespace

void AddToLibrary(LibraryAccess& library, const CVexalDoc& document, DocumentFrame& frame) {
    const std::vector<d50::PatchData> bySlot = SlotBytes(document.Bank());
    try {
        // Lives only inside the try block, so the library object is destroyed before the warning
        // or NoteChanged runs.
        const std::unique_ptr<Library> opened = library.Open();
        // Without a path there is only a title to go by, so the current time goes along with it.
        const FileResult result =
            document.PathName().isEmpty()
                ? AddUnsavedBankPatches(*opened, document.Title().toStdString(),
                                        std::chrono::system_clock::now(), bySlot)
                : AddBankPatches(*opened, document.PathName().toStdString(), bySlot);
        frame.SetMessageText(
            QStringLiteral("Added to the library: %1, %2 new")
                .arg(QString::fromStdString(CountText(result.patches, "patch", "patches")))
                .arg(result.newSounds));
    } catch (const std::exception& error) {
        AppMessages::Warning(&frame, QString::fromStdString(UserSentence(library.Path(), error)));
        return;
    }
    // Reached only after a successful add, since the catch returns.
    library.NoteChanged();
}
