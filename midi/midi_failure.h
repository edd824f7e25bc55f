#pragma once
// How a failure of the MIDI devices reaches the user, in a window and on the command line alike.

#include <string>

enum class MidiFailure {
    OutputOpen,          // the output device did not open: the engine goes on without output
    InputOpen,           // the input device did not open: no input and no streaming worker
    InputStart,          // the input did not start, or no receive could be armed on it
    OutputStart,         // a transfer that must answer the D50 found no output
    ControllerInputOpen, // the controllers' own input port did not open
    KeyboardInputOpen,   // the keyboard's input port, passed through to the D50, did not open
};

// The user's sentence for a failure of the MIDI devices.
std::string UserSentence(MidiFailure failure);
