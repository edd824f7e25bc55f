#pragma once
// How a window opens further windows (a bank from a file, a patch from a file or from a bank
// slot) without knowing the application that keeps the document kinds. UI thread only.
//
// It hands back the document of the kind asked for, so no caller casts. It sits above the
// framework, which knows no document kind, and below the windows; it names the kinds without
// including them, so a window sees no other kind's headers through it.

#include <QString>

class CEditD50Doc;
class CVexalDoc;
class PatchBank;
class PatchRecord;

class DocumentOpener {
public:
    virtual ~DocumentOpener();

    // A window for path (empty: a new document); an unmodified document of the same path is
    // brought forward instead. nullptr on failure (already reported), when the file's bytes
    // made it open as the other kind or the user imported it into a new bank, and for a patch
    // when the program has no patch windows.
    virtual CVexalDoc* OpenBank(const QString& path = QString()) = 0;
    virtual CEditD50Doc* OpenPatch(const QString& path = QString()) = 0;
    // A bank slot in a new patch window, titled by its name; the D50 plays it. bank: the bank it
    // is in, whose reverb part names the reverb types 17-32 it uses; none for a patch of no bank.
    virtual CEditD50Doc* OpenPatchFromRecord(const PatchRecord& record,
                                             const PatchBank* bank = nullptr) = 0;
    // A bank the library kept in a new bank window titled title; nullptr on failure (already
    // reported).
    virtual CVexalDoc* OpenKeptBank(const QString& title, const PatchBank& bank) = 0;
    // A bank made of the library's sounds in a new bank window titled title, not saved
    // anywhere yet; nullptr on failure (already reported). Unless told otherwise, as a kept one.
    virtual CVexalDoc* OpenNewBank(const QString& title, const PatchBank& bank);
};
