#pragma once
// What a patch document tells its views and open editors after a change: a run of bytes, or
// the whole patch. A view relabels only the leaves of the run; an editor shows its byte again
// only when the run covers it.

#include "model/patch_record.h"

struct PatchChange {
    int first = 0;
    int count = static_cast<int>(kPatchSize);

    static PatchChange Bytes(int first, int count) { return {first, count}; }
    static PatchChange WholePatch() { return {}; }

    bool IsWholePatch() const { return first == 0 && count == static_cast<int>(kPatchSize); }
    // Whether the run touches any of the length bytes at index.
    bool Covers(int index, int length = 1) const {
        return index < first + count && first < index + length;
    }
};
