/*
 * Splits a keyboard's input events into messages and decides for each whether it is dropped, kept
 * for the remote control or resent on the D50's channel. TakeEvent holds m_mutex while OnMessage
 * sorts the messages and Forward sends them. When a send is refused, only note releases and a
 * sustain release are remembered. The next Forward sends those through ReleaseHeldBack ahead of
 * its own message.
 */
#include "midi/keyboard_thru.h"

#include "codec/midi_status.h"
#include "midi/channel_messages.h"
#include "midi/midi_event_splitter.h"

#include <algorithm>
#include <array>

namespace cm = channel_message;

namespace {

// Maps channel 1..16 and controller 0..127 to bits 0..2047: channel 2, controller 64 gives 1 * 128
// + 64 = 192.
std::size_t LearnedIndex(int channel, int controller) {
    return static_cast<std::size_t>((channel - 1) * 128 + controller);
}

} // namespace

KeyboardThru::KeyboardThru(LiveSender send, RemoteKeys remoteKeys)
    : m_send(std::move(send)), m_remoteKeys(std::move(remoteKeys)) {}

void KeyboardThru::ApplyOptions(const MidiOptions& options) {
    m_channel = options.d50Channel;
}

void KeyboardThru::SetLearnedControllers(const std::vector<LearnedController>& controllers) {
    const std::lock_guard lock(m_mutex);
    m_learned.reset();
    for (const LearnedController& learned : controllers) {
        // Entries out of range are skipped, because bitset::set throws for an index past its end.
        if (learned.channel >= 1 && learned.channel <= 16 && learned.controller >= 0 &&
            learned.controller < 128) {
            m_learned.set(LearnedIndex(learned.channel, learned.controller));
        }
    }
}

void KeyboardThru::TakeEvent(const std::uint8_t* bytes, std::size_t length) {
    if (bytes == nullptr || length == 0) {
        return;
    }
    const std::lock_guard lock(m_mutex);
    SplitMidiEvent(std::span(bytes, length),
                   [this](std::span<const std::uint8_t> message) { OnMessage(message); });
}

void KeyboardThru::OnMessage(std::span<const std::uint8_t> message) {
    const std::uint8_t status = message[0];
    // System messages, System Exclusive above all, are the keyboard's own business.
    if (status >= midi_status::kFirstSystem) {
        return;
    }
    const std::uint8_t kind = status & midi_status::kKindMask;
    const int channel = (status & midi_status::kChannelMask) + 1;
    switch (kind) {
    case midi_status::kNoteOn:
    case midi_status::kNoteOff: {
        const std::uint8_t note = message[1];
        // A note-on with velocity 0 is a release, as MIDI defines it.
        const bool press = kind == midi_status::kNoteOn && message[2] > 0;
        const bool served =
            kind == midi_status::kNoteOn && m_remoteKeys && m_remoteKeys(note, message[2]);
        if (press && served) {
            m_remoteHeld.set(note);
            return;
        }
        // The release of a key the remote control took stays here too; the D50 never got its
        // press.
        if (!press && (served || m_remoteHeld.test(note))) {
            m_remoteHeld.reset(note);
            return;
        }
        if (press) {
            if (Forward(message)) {
                m_sounding.set(note);
                // If the held-back release was refused again but this press went, the old release
                // is dropped, or it would cut the new note.
                m_releaseHeld.reset(note);
            }
        } else if (Forward(message)) {
            m_sounding.reset(note);
        } else if (m_sounding.test(note)) {
            // Remembered only for a note the D50 is sounding; a note whose press was refused needs
            // no release.
            m_releaseHeld.set(note);
        }
        return;
    }
    case midi_status::kControlChange: {
        const std::uint8_t controller = message[1];
        // Looked up by the channel the keyboard sent on, not the D50's channel it would leave on.
        if (m_learned.test(LearnedIndex(channel, controller))) {
            return;
        }
        // A pedal value of 0..63 means up and 64..127 down.
        const bool sustainUp = controller == midi_status::kSustainController && message[2] < 64;
        if (Forward(message)) {
            if (sustainUp) {
                m_sustainReleaseHeld = false;
            }
        } else if (sustainUp) {
            m_sustainReleaseHeld = true;
        }
        return;
    }
    case midi_status::kPolyPressure:
    case midi_status::kChannelPressure:
    case midi_status::kPitchBend:
        // The result is ignored: a refused pressure or bend is lost, not sent later.
        Forward(message);
        return;
    default: // program changes
        return;
    }
}

bool KeyboardThru::Forward(std::span<const std::uint8_t> message) {
    const int channel = m_channel;
    if (channel != m_soundingChannel || m_releaseHeld.any() || m_sustainReleaseHeld) {
        ReleaseHeldBack();
    }
    std::array<std::uint8_t, 3> bytes{};
    // Two-byte messages such as channel pressure keep their length; the copy is needed because the
    // status byte changes below.
    const std::size_t length = std::min(message.size(), bytes.size());
    std::copy_n(message.begin(), length, bytes.begin());
    bytes[0] = cm::Status(message[0] & midi_status::kKindMask, channel);
    if (!m_send(std::span<const std::uint8_t>(bytes.data(), length))) {
        return false;
    }
    // Recorded only after a send that went, since releases must go to the channel that got the
    // notes.
    m_soundingChannel = channel;
    return true;
}

// Stops at the first refused send and keeps the remaining bits for the next Forward. With notes 60
// and 64 sounding on channel 1 and the D50 moved to channel 3, both get a note-off on channel 1
// before m_soundingChannel becomes 3.
void KeyboardThru::ReleaseHeldBack() {
    const int channel = m_channel;
    // A channel changed under sounding notes: they are released where they were sent.
    const bool moved = channel != m_soundingChannel;
    for (int note = 0; note < 128; ++note) {
        const auto index = static_cast<std::size_t>(note);
        if (!(m_releaseHeld.test(index) || (moved && m_sounding.test(index)))) {
            continue;
        }
        if (!m_send(cm::NoteOff(m_soundingChannel, note).Bytes())) {
            return;
        }
        m_releaseHeld.reset(index);
        m_sounding.reset(index);
    }
    if (m_sustainReleaseHeld) {
        if (!m_send(
                cm::ControlChange(m_soundingChannel, midi_status::kSustainController, 0).Bytes())) {
            return;
        }
        m_sustainReleaseHeld = false;
    }
    m_soundingChannel = channel;
}
