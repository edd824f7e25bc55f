/*
 * Sends a patch to the D50's temporary address through the MIDI engine and plays the configured
 * note on it. SendSound blocks the calling thread until the engine is idle, and returns false
 * without waiting when the engine does not take the patch.
 */
#include "audio/engine_preview_instrument.h"

#include "codec/dt1_codec.h"
#include "codec/midi_status.h"
#include "midi/midi_engine.h"

#include <array>
#include <chrono>
#include <thread>

bool EnginePreviewInstrument::SendSound(const d50::PatchData& patch) {
    if (m_engine.Send(kNoReceiver, patch.data(), patch.size(), dt1::kTemporaryPatchAddress) != 0) {
        return false;
    }
    // The chain is over once the last packet's wire time and pause have passed.
    while (m_engine.IsSendBusy()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void EnginePreviewInstrument::NoteOn() {
    SendNote(true);
}

void EnginePreviewInstrument::NoteOff() {
    SendNote(false);
}

void EnginePreviewInstrument::SendNote(bool on) {
    // The option counts channels from 1, the status byte from 0; the options are read for each
    // note, so a changed channel applies from the next message.
    const int channel = (m_engine.Options().d50Channel - 1) & midi_status::kChannelMask;
    const std::array<std::uint8_t, 3> message = {
        static_cast<std::uint8_t>((on ? midi_status::kNoteOn : midi_status::kNoteOff) | channel),
        static_cast<std::uint8_t>(m_note.key), static_cast<std::uint8_t>(on ? m_note.velocity : 0)};
    m_engine.SendHandshake(message);
}
