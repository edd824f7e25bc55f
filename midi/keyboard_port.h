#pragma once
// The keyboard's input port, passed through to the D50 (MidiEngine::TakeKeyboardEvent). Never
// the D50's own input: the instrument plays its own keys.
//
// Thread contract: as InputPort's.

#include "midi/input_port.h"

class MidiEngine;

class KeyboardPort : public InputPort {
public:
    // The engine must outlive the port.
    KeyboardPort(MidiEngine& engine, BackendFactory factory);
};
