#pragma once
// The MIDI service under the engine. Implementations: RtMidi (ALSA sequencer, then JACK) and an
// in-process loopback for tests.
//
// Threads: the engine calls every operation from the UI thread except SendMessage, which the
// engine's output thread calls (one message at a time, only while the output is open). The
// input handler runs on the backend's own thread; it only copies bytes, posts and returns.
//
// What the engine relies on (MidiEngine, midi/midi_engine.h):
// - Input reaches the handler only between a successful StartInput and CloseInput; timing clock
//   and active sensing may be passed on or filtered (the engine ignores them).
// - When CloseInput returns, the handler is not running and is never called again: the engine
//   releases its receive buffers right after.
// - CloseInput and CloseOutput are harmless when the device is not open.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class MidiBackend {
public:
    // One incoming event as the service delivers it: a whole System Exclusive message from F0
    // to F7, or short messages (note-on, ...), several of them when the service packs them
    // into one event (JACK does), possibly under running status. The engine splits it.
    using InputHandler = std::function<void(const std::uint8_t* bytes, std::size_t length)>;

    virtual ~MidiBackend() = default;

    // Device names in the order the user picks them by number (0-based).
    virtual std::vector<std::string> InputDevices() = 0;
    virtual std::vector<std::string> OutputDevices() = 0;

    virtual bool OpenOutput(int device) = 0;
    virtual bool OpenInput(int device, InputHandler handler) = 0;
    // Starts delivering input to the handler given to OpenInput.
    virtual bool StartInput() = 0;
    virtual void CloseInput() = 0;
    virtual void CloseOutput() = 0;

    // Hands one complete message to the output. Returns when the service has taken it; the
    // wire time that follows is the engine's to wait.
    virtual void SendMessage(const std::uint8_t* bytes, std::size_t length) = 0;
};
