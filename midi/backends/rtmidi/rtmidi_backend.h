#pragma once
// The MidiBackend over RtMidi: ALSA sequencer ports first, then JACK ports, each device named
// with its system ("ALSA: ...", "JACK: ..."). A system that is not available contributes no
// ports and no error. Vexal's own ports (its client name, or JACK's "-NN" renaming of it) are
// left out of both lists, so that device numbers do not shift when our output opens before
// our input, or when a second copy of Vexal is running.
//
// Threads: as MidiBackend. RtMidi calls us on its own thread, for JACK the server's real-time
// process callback, which must neither wait nor allocate (RealTimeInputQueue says why). So
// that callback only copies the message into a ring, and the ring's delivery thread (started
// by OpenInput, joined by CloseInput) runs the input handler, which may take its time (the
// engine reads settings for every note-on). No handler call is in progress once CloseInput
// returns.

#include "midi/backends/midi_backend.h"
#include "midi/backends/rtmidi/realtime_input_queue.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class RtMidiIn;
class RtMidiOut;

class RtMidiBackend : public MidiBackend {
public:
    static constexpr const char* kDefaultClientName = "Vexal";

    explicit RtMidiBackend(std::string clientName = kDefaultClientName);
    ~RtMidiBackend() override;
    RtMidiBackend(const RtMidiBackend&) = delete;
    RtMidiBackend& operator=(const RtMidiBackend&) = delete;

    // Whether timing clock and Active Sensing reach the input handler; off unless set, and
    // taking effect at the next OpenInput. A search for the D50 listens for them.
    void SetPassRealTime(bool pass) { m_passRealTime = pass; }

    std::vector<std::string> InputDevices() override;
    std::vector<std::string> OutputDevices() override;

    bool OpenOutput(int device) override;
    bool OpenInput(int device, InputHandler handler) override;
    bool StartInput() override;
    void CloseInput() override;
    void CloseOutput() override;

    void SendMessage(const std::uint8_t* bytes, std::size_t length) override;

    // Whether a port of this name ("client:port ...") belongs to a client named clientName.
    static bool IsOwnPort(const std::string& portName, const std::string& clientName);

private:
    static void OnRtMidiInput(double timeStamp, std::vector<unsigned char>* message, void* self);

    std::string m_clientName;
    bool m_passRealTime = false;
    std::unique_ptr<RtMidiIn> m_input;
    std::unique_ptr<RtMidiOut> m_output;
    std::atomic<bool> m_inputStarted{false};

    RealTimeInputQueue m_queue; // from RtMidi's thread to the handler
};
