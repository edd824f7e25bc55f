#pragma once
// The MIDI service of this run: RtMidi (ALSA sequencer and JACK), with a simulated D50 standing
// in for the instrument while midi_Simulated is set; or, when the environment variable
// VEXAL_MIDI_BACKEND is "loopback", only the in-process loopback with a simulated D50.

#include <functional>
#include <memory>

class MidiBackend;

inline constexpr const char* kMidiBackendVariable = "VEXAL_MIDI_BACKEND";

std::unique_ptr<MidiBackend> CreateMidiBackend();

// The backends Find D50 opens, one per port it holds; they pass Active Sensing and clock on.
// Empty with the loopback, whose one simulated D50 sits behind the application's own backend.
std::function<std::unique_ptr<MidiBackend>()> ProbeBackendFactory();

// Whether this run has MIDI ports to search (not the loopback's simulated D50).
bool CanFindD50();
