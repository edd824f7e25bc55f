#include "editor/patch_from_record.h"

#include "editor/edit_d50_doc.h"
#include "model/patch_bank.h"
#include "model/patch_record.h"

void LoadPatchRecord(CEditD50Doc& document, const PatchRecord& record, const PatchBank* bank) {
    document.SetPatch(record.data.data());
    if (bank) {
        document.SetBankReverb(bank->reverb);
    }
    if (record.empty) {
        return;
    }
    QString title = QString::fromStdString(record.PatchName()).trimmed();
    title.replace(QLatin1Char(' '), QLatin1Char('_'));
    document.SetTitle(title);
    document.SendToEditBuffer();
}
