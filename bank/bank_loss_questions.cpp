#include "bank/bank_loss_questions.h"

#include "codec/count_text.h"
#include "framework/app_messages.h"
#include "model/factory_dump.h"

#include <QString>

#include <algorithm>

namespace {

QString PatchesText(int count) {
    return QString::fromStdString(CountText(count, "patch", "patches"));
}

// "<n> patches after slot 88 <consequence>", when there are any.
bool ConfirmLosingPatches(QWidget* parent, const PatchBank& bank, const QString& consequence) {
    const int lost = PatchesAfterLastSlot(bank);
    return lost == 0 ||
           AppMessages::Confirm(
               parent, QStringLiteral("%1 after slot 88 %2").arg(PatchesText(lost), consequence));
}

} // namespace

int PatchesAfterLastSlot(const PatchBank& bank) {
    if (bank.Count() <= kBankSlots) {
        return 0;
    }
    return static_cast<int>(std::count_if(bank.records.begin() + kBankSlots, bank.records.end(),
                                          [](const PatchRecord& record) { return !record.empty; }));
}

bool ConfirmSaveLosingPatches(QWidget* parent, const PatchBank& bank) {
    return ConfirmLosingPatches(
        parent, bank,
        QStringLiteral("will not be saved: a bank file holds 64 patches.\nSave anyway?"));
}

bool ConfirmUploadLosingPatches(QWidget* parent, const PatchBank& bank) {
    return ConfirmLosingPatches(
        parent, bank,
        QStringLiteral("will not be sent: the D50 holds 64 patches.\nUpload anyway?"));
}

bool ConfirmPlaceholderReverbUpload(QWidget* parent, const PatchBank& bank) {
    if (!IsPlaceholderReverb(bank.reverb)) {
        return true;
    }
    return AppMessages::Confirm(
        parent, QStringLiteral("This bank's reverb part is the built-in placeholder, not reverb "
                               "data recorded from a D50. Uploading it overwrites the D50's "
                               "reverb types 17-32 with data that is no usable reverb.\n"
                               "Upload anyway?"));
}
