#pragma once
// The controllers' input port when it is not the D50's own input: a backend input of its own
// whose events go to the engine's controller target (MidiEngine::TakeControllerEvent). Ports
// are numbered as the D50's input devices are, so one setting names either.
//
// Thread contract: UI thread only; the backend's input thread only hands events to the engine,
// which posts.

#include <functional>
#include <memory>

class MidiBackend;
class MidiEngine;

class ControllerPort {
public:
    using BackendFactory = std::function<std::unique_ptr<MidiBackend>()>;

    // The engine must outlive the port. An empty factory: this run has no ports besides the
    // D50's (the loopback), and Open always fails.
    ControllerPort(MidiEngine& engine, BackendFactory factory);
    ~ControllerPort(); // closes
    ControllerPort(const ControllerPort&) = delete;
    ControllerPort& operator=(const ControllerPort&) = delete;

    // Closes any open port, then opens input device (0-based); false when it will not open.
    bool Open(int device);
    void Close();
    bool IsOpen() const { return m_open; }
    int Device() const { return m_open ? m_device : -1; }

    // What the settings ask for: the port ctl_InDevice names, unless it is none or the D50's
    // own input (midi_InDevice), which the engine listens to already. Called with the two;
    // false when the port asked for would not open.
    bool Follow(int controllerDevice, int d50Device);

private:
    MidiEngine& m_engine;
    BackendFactory m_factory;
    std::unique_ptr<MidiBackend> m_backend;
    bool m_open = false;
    int m_device = -1;
};
