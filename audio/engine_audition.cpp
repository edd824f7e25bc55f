/*
 * Plays a sound on the D50 through the MIDI engine: SendSound puts the patch at the temporary
 * address and blocks until the engine is idle, so a NoteOn called after it follows the whole
 * sound.
 */
#include "audio/engine_audition.h"

#include "codec/dt1_codec.h"
#include "midi/midi_engine.h"

#include <array>
#include <chrono>
#include <thread>

bool EngineAudition::SendSound(const d50::PatchData& patch) {
    if (m_engine.Send(kNoReceiver, patch.data(), patch.size(), dt1::kTemporaryPatchAddress) != 0)
        return false;
    // The chain is over once the last packet's wire time and pause have passed.
    while (m_engine.IsSendBusy())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return true;
}

void EngineAudition::NoteOn() {
    SendNote(true);
}

void EngineAudition::NoteOff() {
    SendNote(false);
}

void EngineAudition::SendNote(bool on) {
    // Channels 1 to 16 become 0 to 15 in the status byte: channel 2 gives 0x91 for note on.
    const int channel = (m_engine.Options().d50Channel - 1) & 0x0F;
    const std::array<std::uint8_t, 3> message = {
        static_cast<std::uint8_t>((on ? 0x90 : 0x80) | channel), static_cast<std::uint8_t>(kKey),
        static_cast<std::uint8_t>(on ? kVelocity : 0)};
    m_engine.SendHandshake(message);
}
