#include "tools/cli/device_override_backend.h"

#include <utility>

DeviceOverrideBackend::DeviceOverrideBackend(MidiBackend& backend, std::optional<int> input,
                                             std::optional<int> output, bool openInput)
    : m_backend(backend), m_input(input), m_output(output), m_openInput(openInput) {}

std::vector<std::string> DeviceOverrideBackend::InputDevices() {
    return m_backend.InputDevices();
}

std::vector<std::string> DeviceOverrideBackend::OutputDevices() {
    return m_backend.OutputDevices();
}

bool DeviceOverrideBackend::OpenOutput(int device) {
    return m_backend.OpenOutput(m_output.value_or(device));
}

bool DeviceOverrideBackend::OpenInput(int device, InputHandler handler) {
    return m_openInput && m_backend.OpenInput(m_input.value_or(device), std::move(handler));
}

bool DeviceOverrideBackend::StartInput() {
    return m_backend.StartInput();
}

void DeviceOverrideBackend::CloseInput() {
    m_backend.CloseInput();
}

void DeviceOverrideBackend::CloseOutput() {
    m_backend.CloseOutput();
}

void DeviceOverrideBackend::SendMessage(const std::uint8_t* bytes, std::size_t length) {
    m_backend.SendMessage(bytes, length);
}
