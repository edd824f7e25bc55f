#include "midi/controller_port.h"

#include "midi/backends/midi_backend.h"
#include "midi/midi_engine.h"

ControllerPort::ControllerPort(MidiEngine& engine, BackendFactory factory)
    : m_engine(engine), m_factory(std::move(factory)) {}

ControllerPort::~ControllerPort() {
    Close();
}

bool ControllerPort::Open(int device) {
    Close();
    if (!m_factory || device < 0)
        return false;
    if (!m_backend)
        m_backend = m_factory();
    if (!m_backend)
        return false;
    MidiEngine& engine = m_engine;
    const bool opened = m_backend->OpenInput(device, [&engine](const std::uint8_t* bytes,
                                                               std::size_t length) {
        engine.TakeControllerEvent(bytes, length);
    }) && m_backend->StartInput();
    if (!opened) {
        m_backend->CloseInput();
        return false;
    }
    m_open = true;
    m_device = device;
    return true;
}

void ControllerPort::Close() {
    if (m_backend)
        m_backend->CloseInput();
    m_open = false;
    m_device = -1;
}

bool ControllerPort::Follow(int controllerDevice, int d50Device) {
    if (controllerDevice < 0 || controllerDevice == d50Device) {
        Close();
        return true;
    }
    return (m_open && m_device == controllerDevice) || Open(controllerDevice);
}
