#pragma once
// Questions before a bank leaves the program with less than the window shows, or overwrites
// what the instrument should keep. Each returns true when there is nothing to ask or the user
// goes on, false when the user cancels. UI thread only.

#include "model/patch_bank.h"

class QWidget;

// The patches after slot 88 of a bank that has grown past 64 slots; bank files and the D50's
// memory hold 64, so these are lost on a save or an upload. Empty slots are no patches.
int PatchesAfterLastSlot(const PatchBank& bank);

bool ConfirmSaveLosingPatches(QWidget* parent, const PatchBank& bank);
bool ConfirmUploadLosingPatches(QWidget* parent, const PatchBank& bank);

// A bank whose reverb part is the built-in bank's placeholder would overwrite the D50's reverb
// types 17-32 with data that is no usable reverb.
bool ConfirmPlaceholderReverbUpload(QWidget* parent, const PatchBank& bank);
