#pragma once
// Where a patch window finds a second patch to morph with, nudge toward or breed with: the
// program's other patch windows, the slots of its bank windows and the sounds of its library.
// The application offers its own; a test hands a window a fake. UI thread only.

#include "model/patch_record.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class CEditD50Doc;

struct PartnerPatch {
    QString label; // as a list shows it: "Patch2", "Bank1 11 Fantasia", "Library: Fantasia"
    d50::PatchData bytes{};
};

class PatchPartners {
public:
    virtual ~PatchPartners() = default;

    // The patch of each open patch window but except, in the order they were opened.
    virtual std::vector<PartnerPatch> OpenPatches(const CEditD50Doc* except) const = 0;
    // Every slot that holds a patch, of every open bank window.
    virtual std::vector<PartnerPatch> BankSlots() const = 0;
    // Library sounds whose patch or tone names hold text (all for an empty text), as many as a
    // list can show; none when there is no library yet.
    virtual std::vector<PartnerPatch> LibrarySounds(const QString& text) const = 0;
};
