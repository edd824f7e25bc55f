/*
 * Hands each event to the engine from the backend's input thread, without queueing it.
 */
#include "midi/keyboard_port.h"

#include "midi/midi_engine.h"

KeyboardPort::KeyboardPort(MidiEngine& engine, BackendFactory factory)
    : InputPort(std::move(factory), [&engine](const std::uint8_t* bytes, std::size_t length) {
          engine.TakeKeyboardEvent(bytes, length);
      }) {}
