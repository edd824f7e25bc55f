#include "midi/note_router.h"

NoteRouter::NoteRouter(MessagePoster& poster) : m_poster(poster) {}

void NoteRouter::ApplyOptions(const MidiOptions& options) {
    std::lock_guard lock(m_mutex);
    m_keys = options.remoteKeys;
    m_d50Channel = options.d50Channel;
    m_followProgramChange = options.followProgramChange;
}

void NoteRouter::OnProgramChange(int channel, int program) {
    std::lock_guard lock(m_mutex);
    const ReceiverHandle remote = m_remoteTarget;
    if (m_followProgramChange && channel == m_d50Channel && remote != kNoReceiver) {
        m_poster.Post(remote, WM_PROGRAM_CHANGE, program);
    }
}

bool NoteRouter::OnNoteOn(int note, int velocity) {
    std::lock_guard lock(m_mutex);
    if (velocity == 0) {
        // Keyboards send note-on with velocity 0 as the release; a real note-off does not
        // release the toggle key.
        if (note == m_keys.toggle) {
            m_toggleHeld = false;
        }
        return note == m_keys.toggle;
    }

    const ReceiverHandle capture = m_captureTarget;
    if (capture != kNoReceiver) {
        m_poster.Post(capture, WM_NOTE_CAPTURED, note);
    }

    const ReceiverHandle remote = m_remoteTarget;
    if (note == m_keys.toggle) {
        m_toggleHeld = true;
        if (remote != kNoReceiver) {
            m_poster.Post(remote, WM_REMOTE_COMMAND, kRemoteToggle);
        }
    }
    const bool commandKey = note == m_keys.patchUp || note == m_keys.patchDown ||
                            note == m_keys.bankUp || note == m_keys.bankDown;
    const bool served = note == m_keys.toggle || (m_toggleHeld && commandKey);
    if (!m_toggleHeld || remote == kNoReceiver) {
        return served;
    }
    // One note may hold several roles; each yields its code, in this order.
    if (note == m_keys.patchUp) {
        m_poster.Post(remote, WM_REMOTE_COMMAND, kRemotePatchUp);
    }
    if (note == m_keys.patchDown) {
        m_poster.Post(remote, WM_REMOTE_COMMAND, kRemotePatchDown);
    }
    if (note == m_keys.bankUp) {
        m_poster.Post(remote, WM_REMOTE_COMMAND, kRemoteBankUp);
    }
    if (note == m_keys.bankDown) {
        m_poster.Post(remote, WM_REMOTE_COMMAND, kRemoteBankDown);
    }
    return served;
}

void NoteRouter::Reset() {
    {
        std::lock_guard lock(m_mutex);
        m_toggleHeld = false;
    }
    m_captureTarget = kNoReceiver;
}

void NoteRouter::SetCaptureTarget(ReceiverHandle target) {
    m_captureTarget = target;
}

void NoteRouter::SetRemoteTarget(ReceiverHandle target) {
    m_remoteTarget = target;
}

ReceiverHandle NoteRouter::CaptureTarget() const {
    return m_captureTarget;
}

ReceiverHandle NoteRouter::RemoteTarget() const {
    return m_remoteTarget;
}

bool NoteRouter::IsToggleHeld() const {
    std::lock_guard lock(m_mutex);
    return m_toggleHeld;
}
