#include "bank/read_memory_command.h"

#include "bank/bank_services.h"
#include "bank/read_memory_dialog.h"
#include "bank/vexal_doc.h"
#include "codec/dt1_codec.h"
#include "framework/document_frame.h"
#include "model/factory_dump.h"
#include "opener/document_opener.h"

#include <algorithm>

void ReadMemoryIntoNewBank(const BankServices& services, QWidget* parent) {
    ReadMemoryDialog dialog(services.engine, services.receivers, parent);
    dialog.SetNoAnswerWayOut(services.findD50);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    CVexalDoc* read = services.opener.OpenBank();
    if (!read) {
        return;
    }
    // The read put the D50 back; its new window must not play over that before a row is chosen.
    read->SetLeavesInstrumentAlone(true);
    BankImage image(dt1::kBankImageSize);
    const std::vector<std::uint8_t>& patches = dialog.Patches();
    std::copy(patches.begin(), patches.end(), image.begin());
    const std::span<const std::uint8_t> reverb = PlaceholderReverb();
    std::copy(reverb.begin(), reverb.end(), image.begin() + kReverbOffset);
    PatchBank bank = read->Bank();
    bank.LoadImage(image);
    read->ReplaceBank(bank);
    if (services.keepDownload) {
        services.keepDownload(read->Bank(), read->Frame());
    }
    if (DocumentFrame* frame = read->Frame()) {
        frame->SetIdleMessage(
            QStringLiteral("Read by program changes, without the D50's reverb part: the built-in "
                           "placeholder stands in its place, and Upload asks before it "
                           "overwrites the D50's reverb types 17-32."));
    }
}
