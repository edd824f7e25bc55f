#pragma once
// The application's answer to a patch window asking for a second patch: its open patch and bank
// windows and the library on disk.

#include "editor/patch_partners.h"

class CVexalApp;

class ProgramPatchPartners : public PatchPartners {
public:
    explicit ProgramPatchPartners(const CVexalApp& app) : m_app(app) {}

    std::vector<PartnerPatch> OpenPatches(const CEditD50Doc* except) const override;
    std::vector<PartnerPatch> BankSlots() const override;
    std::vector<PartnerPatch> LibrarySounds(const QString& text) const override;

private:
    const CVexalApp& m_app;
};
