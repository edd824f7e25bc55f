#pragma once
// What a recording asks of the instrument: take this sound, then a key down and up. The test
// note is the program's own for now (one key, one velocity), so that every preview of a
// library is of the same note and previews compare.

#include "codec/d50_reader.h"

class PreviewInstrument {
public:
    static constexpr int kKey = 72; // C5: above the mud of the lowest octaves, below the shrill
    static constexpr int kVelocity = 100;

    virtual ~PreviewInstrument() = default;
    // Returns once the sound has gone out whole; false when it could not be sent.
    virtual bool SendSound(const d50::PatchData& patch) = 0;
    virtual void NoteOn() = 0;
    virtual void NoteOff() = 0;
};
