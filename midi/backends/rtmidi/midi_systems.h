#pragma once
// The MIDI systems RtMidi can reach on this machine, in the order their ports are listed: the
// ALSA sequencer, then JACK. A system that is not there (no /dev/snd/seq on a build machine, no
// JACK server running) simply has no ports: these checks let callers skip it before RtMidi or
// libjack gets to print complaints, start a server, or throw.

#include <RtMidi.h>

#include <string>
#include <vector>

namespace midi_systems {

enum class System { Alsa, Jack };

// "ALSA" or "JACK", the prefix of every device name of that system.
const char* SystemName(System system);

RtMidi::Api ApiOf(System system);

// Both systems in listing order.
const std::vector<System>& AllSystems();

// The ALSA sequencer device exists and we may open it.
bool AlsaSequencerPresent();

// A JACK server answers under the name the environment selects (JACK_DEFAULT_SERVER). Never
// starts one: a machine without JACK must not grow a server just because Vexal looked.
bool JackServerRunning();

bool Available(System system);

// Stops libjack from writing its diagnostics to stderr; called before the first JACK contact.
// Process-wide and idempotent.
void SilenceJack();

// An RtMidi error callback that drops the report, so that RtMidi neither prints nor throws;
// failures show up as a port that is not open.
void IgnoreRtMidiError(RtMidiError::Type type, const std::string& text, void* userData);

} // namespace midi_systems
