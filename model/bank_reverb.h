#pragma once
// What a bank's reverb types 17-32 mean for the patches that use them: the names that hold for
// them against the factory bank in effect, and the patches that sound different once they move
// to a bank that carries other programs.

#include "model/patch_bank.h"
#include "model/reverb_names.h"

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// As the bank with this reverb part plays them, judged against the factory dump in effect
// (the built-in bank's placeholder programs have no names: with it installed, every type 17-32
// shows as the bank's own).
ReverbNames ReverbNamesOf(ReverbPart bankReverb);
// For a patch outside any bank (a patch file, a library sound): as a new bank would play it,
// with the factory's reverb part.
ReverbNames ReverbNamesOutsideAnyBank();
// The reverb part of the factory dump in effect, as a new bank takes it.
std::array<std::uint8_t, kReverbSize> FactoryReverbPart();

// The stored reverb type of a patch.
int StoredReverbType(const PatchRecord& record);

// A patch that moves from one bank to another, with the bank reverb type it uses.
struct ReverbMove {
    int slot = 0;   // where it lands, 0..63
    int stored = 0; // its stored reverb type
};

// The patches of bank at the slots given, as the functions below take them; slots outside the
// bank's 64 play nowhere and are left out.
std::vector<std::pair<int, PatchRecord>> PatchesAt(const PatchBank& bank, std::span<const int> at);

// The patches (slot in the receiving bank, patch) that use a type 17-32 whose program differs
// between the two reverb parts: they will sound different in the bank they moved to.
std::vector<ReverbMove> ReverbChangesOnMove(ReverbPart from, ReverbPart to,
                                            const std::vector<std::pair<int, PatchRecord>>& moved);

// Who uses which type, for a sentence about them: "Patch 12 uses reverb type 17", "Patches 12 15
// use reverb types 17 20"; empty for none.
std::string ReverbUseText(const std::vector<ReverbMove>& moves);

// The warning for moves, empty for none: "Patch 12 uses reverb type 17, whose program is not the
// same in both banks: it will sound different here." where says where ("here", "in OUT.d50").
std::string ReverbMoveWarning(const std::vector<ReverbMove>& moves, const std::string& where);

// The patches that use a type 17-32 at all: moved without the programs they played with, each
// plays whatever program of its type the receiving bank carries.
std::vector<ReverbMove> BankReverbUses(const std::vector<std::pair<int, PatchRecord>>& moved);

// Where moved patches come from, as far as their types 17-32 go: the reverb part they played
// with, or none where the source keeps none, with what to say then ("IN.syx does not hold",
// "the library does not keep").
struct ReverbSource {
    std::optional<std::array<std::uint8_t, kReverbSize>> part;
    std::string lacking;
};

// The warning for patches moved from source into a bank with the reverb part to, empty when none
// will sound different there. With the source's part, ReverbMoveWarning's; without one, about
// every patch that uses a type 17-32: "Patch 12 uses reverb type 17, whose program IN.syx does not
// hold: it will play the program of that type in OUT.d50."
std::string ReverbWarningOnMove(const ReverbSource& source, ReverbPart to,
                                const std::vector<std::pair<int, PatchRecord>>& moved,
                                const std::string& where);
