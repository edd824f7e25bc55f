#pragma once
// An input port of its own beside the D50's: a backend input whose events go to one handler
// (the controllers' port, the keyboard's). Ports are numbered as the D50's input devices are,
// so one setting names either.
//
// Thread contract: UI thread only; the backend's input thread runs only the handler.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class MidiBackend;

class InputPort {
public:
    using BackendFactory = std::function<std::unique_ptr<MidiBackend>()>;
    using Handler = std::function<void(const std::uint8_t* bytes, std::size_t length)>;

    // An empty factory: this run has no ports besides the D50's (the loopback), and Open always
    // fails. Whatever the handler reaches must outlive the port.
    InputPort(BackendFactory factory, Handler handler);
    ~InputPort(); // closes
    InputPort(const InputPort&) = delete;
    InputPort& operator=(const InputPort&) = delete;

    // Closes any open port, then opens input device (0-based); false when it will not open.
    bool Open(int device);
    void Close();
    bool IsOpen() const { return m_open; }
    int Device() const { return m_open ? m_device : -1; }

    // What the settings ask for: the port `device` names, unless it is none (below 0) or the
    // D50's own input (d50Device), which the engine listens to already. False when the port
    // asked for would not open.
    bool Follow(int device, int d50Device);

private:
    BackendFactory m_factory;
    Handler m_handler;
    std::unique_ptr<MidiBackend> m_backend;
    bool m_open = false;
    int m_device = -1;
};
