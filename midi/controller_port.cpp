#include "midi/controller_port.h"

#include "midi/midi_engine.h"

ControllerPort::ControllerPort(MidiEngine& engine, BackendFactory factory)
    : InputPort(std::move(factory), [&engine](const std::uint8_t* bytes, std::size_t length) {
          engine.TakeControllerEvent(bytes, length);
      }) {}
