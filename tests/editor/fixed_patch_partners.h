#pragma once
// The second patches a test offers its patch windows: whatever the test puts in the lists.

#include "editor/patch_partners.h"

class FixedPatchPartners : public PatchPartners {
public:
    std::vector<PartnerPatch> open;
    std::vector<PartnerPatch> banks;
    std::vector<PartnerPatch> library;

    std::vector<PartnerPatch> OpenPatches(const CEditD50Doc*) const override { return open; }
    std::vector<PartnerPatch> BankSlots() const override { return banks; }
    std::vector<PartnerPatch> LibrarySounds(const QString&) const override { return library; }
};
