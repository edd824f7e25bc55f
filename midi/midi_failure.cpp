/*
 * Turns each kind of MIDI device failure into one fixed English sentence through a single switch.
 */
#include "midi/midi_failure.h"

std::string UserSentence(MidiFailure failure) {
    switch (failure) {
    case MidiFailure::OutputOpen:
        return "Could not open MIDI for output";
    case MidiFailure::InputOpen:
        return "Could not open MIDI for input";
    case MidiFailure::InputStart:
        return "Could not start MIDI input";
    case MidiFailure::OutputStart:
        return "Could not start MIDI output";
    case MidiFailure::ControllerInputOpen:
        return "Could not open the controllers' MIDI input";
    case MidiFailure::KeyboardInputOpen:
        return "Could not open the keyboard's MIDI input";
    }
    // Reached only by a value that matches no enumerator, which would otherwise run off the end of
    // the function.
    return "Could not use MIDI";
}
