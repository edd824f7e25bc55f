#pragma once
// One of two MIDI services: the instrument's (RtMidi) or a stand-in for it (the simulated D50
// of "Work without an instrument"). The choice takes effect at the next open of a device, so
// the engine switches by closing both devices and opening them again.
//
// The device lists are always the instrument's: the device numbers in the settings name its
// ports in both modes, and the stand-in opens its only device whatever number it is given.
//
// Threads: as MidiBackend. UseStandIn may be called on any thread; SendMessage goes to the
// service whose output is open.

#include "midi/backends/midi_backend.h"

#include <atomic>
#include <memory>

class SwitchingBackend : public MidiBackend {
public:
    SwitchingBackend(std::unique_ptr<MidiBackend> instrument, std::unique_ptr<MidiBackend> standIn,
                     bool useStandIn);

    void UseStandIn(bool standIn) { m_useStandIn = standIn; }
    bool UsesStandIn() const { return m_useStandIn; }
    MidiBackend& Instrument() const { return *m_instrument; }
    MidiBackend& StandIn() const { return *m_standIn; }

    std::vector<std::string> InputDevices() override;
    std::vector<std::string> OutputDevices() override;
    bool OpenOutput(int device) override;
    bool OpenInput(int device, InputHandler handler) override;
    bool StartInput() override;
    void CloseInput() override;
    void CloseOutput() override;
    void SendMessage(const std::uint8_t* bytes, std::size_t length) override;

private:
    MidiBackend& Chosen() const { return m_useStandIn ? *m_standIn : *m_instrument; }
    int DeviceFor(const MidiBackend& service, int device) const;

    std::unique_ptr<MidiBackend> m_instrument;
    std::unique_ptr<MidiBackend> m_standIn;
    std::atomic<bool> m_useStandIn;
    // The services whose devices are open, so that a switch in between closes the right ones.
    MidiBackend* m_output = nullptr;
    MidiBackend* m_input = nullptr;
};
