#include "midi/backends/switching/switching_backend.h"

SwitchingBackend::SwitchingBackend(std::unique_ptr<MidiBackend> instrument,
                                   std::unique_ptr<MidiBackend> standIn, bool useStandIn)
    : m_instrument(std::move(instrument)), m_standIn(std::move(standIn)), m_useStandIn(useStandIn) {
}

std::vector<std::string> SwitchingBackend::InputDevices() {
    return m_instrument->InputDevices();
}

std::vector<std::string> SwitchingBackend::OutputDevices() {
    return m_instrument->OutputDevices();
}

int SwitchingBackend::DeviceFor(const MidiBackend& service, int device) const {
    return &service == m_standIn.get() ? 0 : device;
}

bool SwitchingBackend::OpenOutput(int device) {
    MidiBackend& service = Chosen();
    if (!service.OpenOutput(DeviceFor(service, device))) {
        return false;
    }
    m_output = &service;
    return true;
}

bool SwitchingBackend::OpenInput(int device, InputHandler handler) {
    MidiBackend& service = Chosen();
    if (!service.OpenInput(DeviceFor(service, device), std::move(handler))) {
        return false;
    }
    m_input = &service;
    return true;
}

bool SwitchingBackend::StartInput() {
    return m_input != nullptr && m_input->StartInput();
}

void SwitchingBackend::CloseInput() {
    if (m_input != nullptr) {
        m_input->CloseInput();
    }
    m_input = nullptr;
}

void SwitchingBackend::CloseOutput() {
    if (m_output != nullptr) {
        m_output->CloseOutput();
    }
    m_output = nullptr;
}

void SwitchingBackend::SendMessage(const std::uint8_t* bytes, std::size_t length) {
    // Only while the output is open, which the engine guarantees; m_output changes only while
    // it is closed.
    m_output->SendMessage(bytes, length);
}
