#include "app/program_patch_partners.h"

#include "app/vexal_app.h"
#include "bank/vexal_doc.h"
#include "editor/edit_d50_doc.h"
#include "framework/document_template.h"
#include "library/library.h"
#include "model/slot_number.h"

#include <QFileInfo>

#include <exception>

namespace {

// As many sounds as a list is worth scrolling through; a text narrows them.
constexpr int kMostLibrarySounds = 200;

QString Trimmed(const std::string& name) {
    return QString::fromStdString(name).trimmed();
}

} // namespace

std::vector<PartnerPatch> ProgramPatchPartners::OpenPatches(const CEditD50Doc* except) const {
    std::vector<PartnerPatch> patches;
    if (DocumentTemplate* kind = m_app.PatchTemplate()) {
        for (Document* document : kind->Documents()) {
            const auto* patch = static_cast<const CEditD50Doc*>(document);
            if (patch != except)
                patches.push_back({patch->Title(), patch->Bytes()});
        }
    }
    return patches;
}

std::vector<PartnerPatch> ProgramPatchPartners::BankSlots() const {
    std::vector<PartnerPatch> patches;
    if (DocumentTemplate* kind = m_app.BankTemplate()) {
        for (Document* document : kind->Documents()) {
            const PatchBank& bank = static_cast<const CVexalDoc*>(document)->Bank();
            for (int slot = 0; slot < bank.Count(); ++slot) {
                const PatchRecord& record = bank.At(slot);
                if (record.empty)
                    continue;
                patches.push_back({document->Title() + QLatin1Char(' ') +
                                       QString::fromStdString(SlotLabel(slot)) + QLatin1Char(' ') +
                                       Trimmed(record.PatchName()),
                                   record.data});
            }
        }
    }
    return patches;
}

std::vector<PartnerPatch> ProgramPatchPartners::LibrarySounds(const QString& text) const {
    std::vector<PartnerPatch> patches;
    // Asking for a second patch must not create a library that was never made.
    const std::string path = Library::DefaultPath();
    if (!QFileInfo::exists(QString::fromStdString(path)))
        return patches;
    try {
        Library library(path);
        SearchQuery query;
        query.text = text.toStdString();
        query.limit = kMostLibrarySounds;
        for (const SoundRow& row : library.Search(query)) {
            if (const std::optional<d50::PatchData> bytes = library.SoundBytes(row.id))
                patches.push_back({QStringLiteral("Library: ") + Trimmed(row.name), *bytes});
        }
    } catch (const std::exception&) {
        // A library that cannot be read offers nothing here; the Library window says why.
    }
    return patches;
}
