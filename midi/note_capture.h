#pragma once
// Where the engine sends the next note it hears (WM_NOTE_CAPTURE): the note editor's share of
// the engine.

#include "midi/message_poster.h"

class NoteCapture {
public:
    virtual ~NoteCapture() = default;

    virtual void SetCaptureTarget(ReceiverHandle target) = 0; // kNoReceiver clears
};
