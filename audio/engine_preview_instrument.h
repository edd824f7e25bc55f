#pragma once
// The audition on the D50 through the program's MIDI engine: the sound to the temporary patch
// as the editor sends it, then the note on the D50's channel, queued behind the packets so
// that the note always plays the sound just sent. Any thread.

#include "audio/preview_instrument.h"

class MidiEngine;

class EnginePreviewInstrument : public PreviewInstrument {
public:
    EnginePreviewInstrument(MidiEngine& engine, const PreviewNote& note)
        : m_engine(engine), m_note(note) {}

    bool SendSound(const d50::PatchData& patch) override;
    void NoteOn() override;
    void NoteOff() override;
    PreviewNote Note() const override { return m_note; }

private:
    void SendNote(bool on);

    MidiEngine& m_engine;
    PreviewNote m_note;
};
