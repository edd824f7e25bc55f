#pragma once
// How a window opens further windows (a bank from a file, a patch from a file or from a bank
// slot) without knowing the application that keeps the document kinds. UI thread only.

#include <QString>

class Document;
class PatchRecord;

class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;

    // A window for path (empty: a new document); an unmodified document of the same path is
    // brought forward instead. nullptr on failure (already reported).
    virtual Document* OpenBank(const QString& path = QString()) = 0;
    virtual Document* OpenPatch(const QString& path = QString()) = 0;
    // A bank slot in a new patch window, titled by its name; the D50 plays it.
    virtual Document* OpenPatchFromRecord(const PatchRecord& record) = 0;
};
