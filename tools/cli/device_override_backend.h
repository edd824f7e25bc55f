#pragma once
// A MidiBackend that opens the devices chosen on the command line instead of the configured
// ones, so that `--in N` / `--out N` apply to one run of vexal-cli without touching the
// settings the editor uses, or no input at all for a command that only sends. Everything else
// passes through unchanged.

#include "midi/backends/midi_backend.h"

#include <optional>

class DeviceOverrideBackend : public MidiBackend {
public:
    // Either number may be absent: that side opens the device the engine asks for. Without
    // openInput, OpenInput fails without touching a device.
    DeviceOverrideBackend(MidiBackend& backend, std::optional<int> input, std::optional<int> output,
                          bool openInput = true);

    std::vector<std::string> InputDevices() override;
    std::vector<std::string> OutputDevices() override;
    bool OpenOutput(int device) override;
    bool OpenInput(int device, InputHandler handler) override;
    bool StartInput() override;
    void CloseInput() override;
    void CloseOutput() override;
    void SendMessage(const std::uint8_t* bytes, std::size_t length) override;

private:
    MidiBackend& m_backend;
    std::optional<int> m_input;
    std::optional<int> m_output;
    bool m_openInput;
};
