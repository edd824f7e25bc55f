#include "midi/controller_router.h"

#include "codec/midi_status.h"
#include "midi/midi_event_splitter.h"

#include <span>

ControllerRouter::ControllerRouter(MessagePoster& poster) : m_poster(poster) {}

void ControllerRouter::OnControlChange(ControlChange change) {
    const ReceiverHandle target = m_target;
    if (target != kNoReceiver) {
        m_poster.Post(target, WM_CONTROL_CHANGE, PackControlChange(change));
    }
}

void ControllerRouter::TakeEvent(const std::uint8_t* bytes, std::size_t length) {
    SplitMidiEvent(std::span(bytes, length), [this](std::span<const std::uint8_t> message) {
        if (midi_status::KindOf(message[0]) == midi_status::kControlChange) {
            OnControlChange({(message[0] & midi_status::kChannelMask) + 1, message[1], message[2]});
        }
    });
}

void ControllerRouter::SetTarget(ReceiverHandle target) {
    m_target = target;
}

ReceiverHandle ControllerRouter::Target() const {
    return m_target;
}
