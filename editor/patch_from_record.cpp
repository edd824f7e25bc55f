#include "editor/patch_from_record.h"

#include "editor/edit_d50_doc.h"
#include "model/patch_bank.h"
#include "model/patch_record.h"

#include <functional>

void LoadPatchRecord(CEditD50Doc& document, const PatchRecord& record, const PatchBank* bank) {
    document.SetPatch(record.data.data());
    if (bank) {
        document.SetBankReverb(bank->reverb);
        // The record is one of the bank's own when a slot was opened; a library sound that
        // only carries its bank's reverb part is not.
        // (std::less orders pointers that need not point into the same array.)
        const PatchRecord* first = bank->records.data();
        const std::less<const PatchRecord*> before;
        if (!before(&record, first) && before(&record, first + bank->records.size())) {
            document.SetBankOrigin({bank, static_cast<int>(&record - first)});
        }
    }
    if (record.empty) {
        return;
    }
    QString title = QString::fromStdString(record.PatchName()).trimmed();
    title.replace(QLatin1Char(' '), QLatin1Char('_'));
    document.SetTitle(title);
    document.SendToEditBuffer();
}
