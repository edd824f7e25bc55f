#pragma once
// One Morph of a patch window: the window's patch as it was when the morph began (A), the
// second patch (B), the amount and the locked groups. Every amount goes into the document as an
// edit does, so the D50 hears it within a period; the steps of one morph merge into one undo
// step named "Morph". Keep leaves that step; Cancel writes A back into the same step, which then
// changes nothing and is dropped, so no step is left and the D50 plays A again.

#include "editor/edit_session.h"
#include "model/param_group.h"
#include "model/patch_record.h"

#include <array>
#include <cstdint>

class CEditD50Doc;

class MorphSession {
public:
    static constexpr int kMaxPercent = 100;

    explicit MorphSession(CEditD50Doc& document);

    // Begins a morph from the document's patch as it is now toward b, at 0 %; a morph under
    // way is kept first.
    void Begin(const d50::PatchData& b, ParamGroupSet locks);
    bool IsActive() const { return m_active; }

    // The document's patch becomes A blended toward B by percent (0 to 100).
    void SetAmount(int percent);
    int Amount() const { return m_percent; }
    // New locks apply to the amount at once.
    void SetLocks(ParamGroupSet locks);

    void Keep();
    void Cancel();

    const d50::PatchData& A() const { return m_a; }
    const d50::PatchData& B() const { return m_b; }
    // True while the morph writes: the document's change notice is the morph's own.
    bool IsOwnEcho() const { return m_edit.IsOwnEcho(); }

private:
    void Write(const d50::PatchData& patch);

    CEditD50Doc& m_document;
    EditSession m_edit;
    d50::PatchData m_a{};
    d50::PatchData m_b{};
    ParamGroupSet m_locks;
    int m_percent = 0;
    bool m_active = false;
};
