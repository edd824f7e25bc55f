#pragma once
// Where a note-on from the instrument goes: to the window capturing a note, and, while the
// remote control's toggle key is held, to the remote-control target as a command. A program
// change from the instrument (the player chose a patch on its panel) goes to the remote-control
// target too, when the options ask for it.
//
// Thread contract
// ---------------
// Input thread (the backend's): OnNoteOn and OnProgramChange, which only post.
// UI thread: SetCaptureTarget, SetRemoteTarget, Reset.
// Any thread: ApplyOptions (on the thread that stores a setting), the accessors.
//
// m_mutex guards the keys and the toggle's held state; the targets are atomics. Messages are
// posted with the lock held; the poster only queues.

#include "midi/message_poster.h"
#include "midi/midi_options.h"
#include "midi/note_capture.h"

#include <atomic>
#include <mutex>

class NoteRouter : public NoteCapture {
public:
    // The poster must outlive the router.
    explicit NoteRouter(MessagePoster& poster);

    // The remote-control keys; they apply from the next note.
    void ApplyOptions(const MidiOptions& options);

    // A note-on as it arrived; velocity 0 is the release a keyboard sends. True when the note
    // served the remote control (the toggle key, or a command key while the toggle is held):
    // a keyboard thru does not play it.
    bool OnNoteOn(int note, int velocity);
    // A program change on channel 1..16; only the D50's channel counts.
    void OnProgramChange(int channel, int program);

    // Forgets the held toggle and the capture target, as a reopened MIDI input must.
    void Reset();

    void SetCaptureTarget(ReceiverHandle target) override; // kNoReceiver clears
    void SetRemoteTarget(ReceiverHandle target);           // kNoReceiver clears
    ReceiverHandle CaptureTarget() const;
    ReceiverHandle RemoteTarget() const;
    bool IsToggleHeld() const;

private:
    MessagePoster& m_poster;
    mutable std::mutex m_mutex;
    RemoteControlKeys m_keys;
    int m_d50Channel = 1;
    bool m_followProgramChange = true;
    bool m_toggleHeld = false;
    std::atomic<ReceiverHandle> m_captureTarget{kNoReceiver};
    std::atomic<ReceiverHandle> m_remoteTarget{kNoReceiver};
};
