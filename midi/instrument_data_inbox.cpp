/*
 * Sorts the System Exclusive messages offered to it by their header bytes and queues copies of the
 * D50's until the UI thread takes them.
 */
#include "midi/instrument_data_inbox.h"

#include "codec/dt1_codec.h"
#include "codec/message_fields.h"
#include "codec/midi_status.h"

#include <utility>

InstrumentDataInbox::InstrumentDataInbox(MessagePoster& poster) : m_poster(poster) {
    ApplyOptions(MidiOptions{});
}

void InstrumentDataInbox::ApplyOptions(const MidiOptions& options) {
    m_deviceId = dt1::DeviceIdForChannel(options.d50Channel);
}

void InstrumentDataInbox::Offer(std::span<const std::uint8_t> message) {
    // Loaded once, so the test and the Post below use the same handle even when SetTarget runs in
    // between.
    const ReceiverHandle target = m_target;
    // The length is tested before any header byte is indexed, so a short message is dropped
    // unread.
    if (target == kNoReceiver || message.size() < dt1::kPacketOverhead ||
        message[0] != midi_status::kSysExStart || message[dt1::kManufacturerAt] != dt1::kRolandId ||
        message[dt1::kDeviceIdAt] != m_deviceId || message[dt1::kModelAt] != dt1::kD50ModelId ||
        message[dt1::kCommandAt] != dt1::kCommandDt1) {
        return;
    }
    const std::lock_guard lock(m_mutex);
    if (m_queue.size() >= kMaxQueued) {
        m_queue.erase(m_queue.begin());
    }
    m_queue.emplace_back(message.begin(), message.end());
    if (!m_noticePosted) {
        m_noticePosted = true;
        m_poster.Post(target, WM_INSTRUMENT_DATA, 0);
    }
}

void InstrumentDataInbox::SetTarget(ReceiverHandle target) {
    m_target = target;
    // Packets meant for the last target are not the new one's; and a notice lost with a target
    // that went must not hold back the next one.
    TakeAll();
}

ReceiverHandle InstrumentDataInbox::Target() const {
    return m_target;
}

std::vector<std::vector<std::uint8_t>> InstrumentDataInbox::TakeAll() {
    const std::lock_guard lock(m_mutex);
    m_noticePosted = false;
    // The caller gets the whole queue and an empty one stays behind; with the flag cleared under
    // the same lock, the next packet posts a new notice.
    return std::exchange(m_queue, {});
}
