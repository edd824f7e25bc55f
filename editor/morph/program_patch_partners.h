#pragma once
// The program's answer to a patch window asking for a second patch: its open patch and bank
// windows and its library.

#include "editor/patch_partners.h"

#include <functional>
#include <utility>
#include <vector>

class Document;
class LibraryAccess;

class ProgramPatchPartners : public PatchPartners {
public:
    // openDocuments: every open document of every kind, each kind's oldest first.
    ProgramPatchPartners(std::function<std::vector<Document*>()> openDocuments,
                         const LibraryAccess& library)
        : m_openDocuments(std::move(openDocuments)), m_library(library) {}

    std::vector<PartnerPatch> OpenPatches(const CEditD50Doc* except) const override;
    std::vector<PartnerPatch> BankSlots() const override;
    std::vector<PartnerPatch> LibrarySounds(const QString& text) const override;

private:
    std::function<std::vector<Document*>()> m_openDocuments;
    const LibraryAccess& m_library;
};
