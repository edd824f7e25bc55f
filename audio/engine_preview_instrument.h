#pragma once
// The audition on the D50 through the program's MIDI engine: the sound to the temporary patch
// as the editor sends it, then the test note on the D50's channel, queued behind the packets so
// that the note always plays the sound just sent. Any thread.

#include "audio/preview_instrument.h"

class MidiEngine;

class EnginePreviewInstrument : public PreviewInstrument {
public:
    explicit EnginePreviewInstrument(MidiEngine& engine) : m_engine(engine) {}

    bool SendSound(const d50::PatchData& patch) override;
    void NoteOn() override;
    void NoteOff() override;

private:
    void SendNote(bool on);

    MidiEngine& m_engine;
};
