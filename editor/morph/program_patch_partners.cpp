#include "editor/morph/program_patch_partners.h"

#include "bank/vexal_doc.h"
#include "editor/edit_d50_doc.h"
#include "library/library_access.h"
#include "model/slot_number.h"

#include <exception>
#include <memory>

namespace {

// As many sounds as a list is worth scrolling through; a text narrows them.
constexpr int kMostLibrarySounds = 200;

QString Trimmed(const std::string& name) {
    return QString::fromStdString(name).trimmed();
}

} // namespace

std::vector<PartnerPatch> ProgramPatchPartners::OpenPatches(const CEditD50Doc* except) const {
    std::vector<PartnerPatch> patches;
    for (Document* document : m_openDocuments()) {
        const auto* patch = dynamic_cast<const CEditD50Doc*>(document);
        if (patch && patch != except) {
            patches.push_back({patch->Title(), patch->Bytes()});
        }
    }
    return patches;
}

std::vector<PartnerPatch> ProgramPatchPartners::BankSlots() const {
    std::vector<PartnerPatch> patches;
    for (Document* document : m_openDocuments()) {
        const auto* bankDocument = dynamic_cast<const CVexalDoc*>(document);
        if (!bankDocument) {
            continue;
        }
        const PatchBank& bank = bankDocument->Bank();
        for (int slot = 0; slot < bank.Count(); ++slot) {
            const PatchRecord& record = bank.At(slot);
            if (record.empty) {
                continue;
            }
            patches.push_back({document->Title() + QLatin1Char(' ') +
                                   QString::fromStdString(SlotLabel(slot)) + QLatin1Char(' ') +
                                   Trimmed(record.PatchName()),
                               record.data});
        }
    }
    return patches;
}

std::vector<PartnerPatch> ProgramPatchPartners::LibrarySounds(const QString& text) const {
    std::vector<PartnerPatch> patches;
    // Asking for a second patch must not create a library that was never made.
    if (!m_library.Exists()) {
        return patches;
    }
    try {
        const std::unique_ptr<Library> library = m_library.Open();
        SearchQuery query;
        query.text = text.toStdString();
        query.limit = kMostLibrarySounds;
        for (const SoundRow& row : library->Search(query)) {
            if (const std::optional<d50::PatchData> bytes = library->SoundBytes(row.id)) {
                patches.push_back({QStringLiteral("Library: ") + Trimmed(row.name), *bytes});
            }
        }
    } catch (const std::exception&) {
        // A library that cannot be read offers nothing here; the Library window says why.
    }
    return patches;
}
