#pragma once
// The controllers' input port when it is not the D50's own input: its events go to the
// engine's controller target (MidiEngine::TakeControllerEvent).
//
// Thread contract: as InputPort's.

#include "midi/input_port.h"

class MidiEngine;

class ControllerPort : public InputPort {
public:
    // The engine must outlive the port.
    ControllerPort(MidiEngine& engine, BackendFactory factory);
};
