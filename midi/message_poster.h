#pragma once
// How the MIDI threads reach windows: never by calling them, only by posting a message to a
// receiver handle. The poster queues the message for the UI thread, where the handle is looked
// up in the ReceiverRegistry at delivery; a message for a receiver that has gone by then is
// dropped, so a closed window never hears anything, not even what was posted before it closed.

#include <cstdint>

// A small integer issued by the ReceiverRegistry for a live receiver; kNoReceiver is "none".
// Handles are never reused within a run, so a late message cannot reach a newer receiver.
using ReceiverHandle = std::int32_t;
inline constexpr ReceiverHandle kNoReceiver = 0;

// The messages the engine posts (lParam is always 0, so it is not carried).
inline constexpr int WM_MIDI_PROGRESS = 105;  // wParam: the packet's or the buffer's ring slot
inline constexpr int WM_MIDI_DONE = 106;      // wParam: 0
inline constexpr int WM_REMOTE_COMMAND = 109; // wParam: remote-control code 1..5
inline constexpr int WM_NOTE_CAPTURED = 110;  // wParam: note number 0..127
inline constexpr int WM_PROGRAM_CHANGE = 111; // wParam: program number 0..127
inline constexpr int WM_CONTROL_CHANGE = 112; // wParam: see PackControlChange
inline constexpr int WM_INSTRUMENT_DATA = 113; // wParam: 0; InstrumentDataInbox::TakeAll has them

// A control change as WM_CONTROL_CHANGE carries it: channel 1..16, controller and value 0..127.
struct ControlChange {
    int channel = 1;
    int controller = 0;
    int value = 0;

    bool operator==(const ControlChange&) const = default;
};
inline constexpr int PackControlChange(ControlChange change) {
    return ((change.channel - 1) << 16) | (change.controller << 8) | change.value;
}
inline constexpr ControlChange UnpackControlChange(int wParam) {
    return {((wParam >> 16) & 0x0F) + 1, (wParam >> 8) & 0x7F, wParam & 0x7F};
}

// Remote-control codes carried by WM_REMOTE_COMMAND.
inline constexpr int kRemotePatchUp = 1;
inline constexpr int kRemotePatchDown = 2;
inline constexpr int kRemoteToggle = 3;
inline constexpr int kRemoteBankUp = 4;
inline constexpr int kRemoteBankDown = 5;

class MessagePoster {
public:
    virtual ~MessagePoster() = default;

    // Called on any thread, possibly with engine locks held: it must only queue and return,
    // never deliver on the spot and never call back into the engine.
    virtual void Post(ReceiverHandle target, int message, int wParam) = 0;
};
