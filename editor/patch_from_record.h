#pragma once
// A bank slot, a library sound or the D50's patch in a new patch window: the window starts from
// it, names the reverb types 17-32 as its bank plays them, is titled by the patch's name
// (spaces as underscores, as a file name would have them) and the D50 plays it. An empty slot
// gives the window the slot's bytes only: the new window's own title, and nothing sent.

class CEditD50Doc;
class PatchBank;
class PatchRecord;

// bank: the bank the patch is in; none for a patch of no bank.
void LoadPatchRecord(CEditD50Doc& document, const PatchRecord& record, const PatchBank* bank);
