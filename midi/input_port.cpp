/*
 * Holds at most one input device open, on a backend made at the first Open and reused by later
 * ones.
 */
#include "midi/input_port.h"

#include "midi/backends/midi_backend.h"

InputPort::InputPort(BackendFactory factory, Handler handler)
    : m_factory(std::move(factory)), m_handler(std::move(handler)) {}

InputPort::~InputPort() {
    Close();
}

bool InputPort::Open(int device) {
    Close();
    if (!m_factory || device < 0) {
        return false;
    }
    if (!m_backend) {
        m_backend = m_factory();
    }
    if (!m_backend) {
        return false;
    }
    const bool opened = m_backend->OpenInput(device, m_handler) && m_backend->StartInput();
    if (!opened) {
        // OpenInput may have succeeded before StartInput failed, so the device is closed again.
        m_backend->CloseInput();
        return false;
    }
    m_open = true;
    m_device = device;
    return true;
}

void InputPort::Close() {
    if (m_backend) {
        m_backend->CloseInput();
    }
    m_open = false;
    m_device = -1;
}

bool InputPort::Follow(int device, int d50Device) {
    if (device < 0 || device == d50Device) {
        Close();
        return true;
    }
    // A port already on this device keeps running; one that failed to open is tried again at the
    // next call.
    return (m_open && m_device == device) || Open(device);
}
