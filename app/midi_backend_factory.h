#pragma once
// The MIDI service of this run: RtMidi (ALSA sequencer and JACK), or, when the environment
// variable VEXAL_MIDI_BACKEND is "loopback", the in-process loopback with a simulated D50.

#include <memory>

class MidiBackend;

inline constexpr const char* kMidiBackendVariable = "VEXAL_MIDI_BACKEND";

std::unique_ptr<MidiBackend> CreateMidiBackend();
