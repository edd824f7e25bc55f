#include "codec/handshake_upload.h"

#include "codec/d50_memory.h"
#include "codec/d50_reader.h"
#include "codec/dt1_codec.h"

#include <algorithm>

namespace d50 {

using handshake::Command;
using handshake::Message;

namespace {

constexpr int kPackets = static_cast<int>(dt1::kBankPacketCount);

} // namespace

HandshakeUpload::HandshakeUpload(std::span<const std::uint8_t> image, std::uint8_t deviceId,
                                 std::chrono::milliseconds timeout)
    : m_image(dt1::kBankImageSize), m_deviceId(deviceId), m_timeout(timeout) {
    std::copy_n(image.begin(), std::min(image.size(), m_image.size()), m_image.begin());
}

bool HandshakeUpload::IsRunning() const {
    return m_state == State::Offered || m_state == State::Sending || m_state == State::Ending;
}

std::uint32_t HandshakeUpload::PacketAddress(int packet) const {
    return dt1::kInternalMemoryAddress + static_cast<std::uint32_t>(std::max(packet - 1, 0)) *
                                             static_cast<std::uint32_t>(dt1::kDataPerPacket);
}

Message HandshakeUpload::Expect(Message message, Clock::time_point now) {
    m_deadline = now + m_timeout;
    return message;
}

Message HandshakeUpload::Start(Clock::time_point now) {
    if (m_state != State::Ready) {
        return {};
    }
    m_state = State::Offered;
    return Expect(handshake::BuildRange(Command::Wsd, m_deviceId, dt1::kInternalMemoryAddress,
                                        static_cast<std::uint32_t>(m_image.size())),
                  now);
}

Message HandshakeUpload::NextData(Clock::time_point now) {
    const std::size_t first = static_cast<std::size_t>(m_acknowledged) * dt1::kDataPerPacket;
    const std::size_t count = std::min(dt1::kDataPerPacket, m_image.size() - first);
    m_state = State::Sending;
    return Expect(
        handshake::BuildData(m_deviceId, PacketAddress(m_acknowledged + 1),
                             std::span<const std::uint8_t>(m_image).subspan(first, count)),
        now);
}

Message HandshakeUpload::StopWith(std::string reason, bool answer) {
    m_failure = std::move(reason);
    m_stoppedPacket = m_state == State::Offered  ? 0
                      : m_state == State::Ending ? kPackets + 1
                                                 : m_acknowledged + 1;
    m_state = State::Stopped;
    return answer ? handshake::BuildSignal(Command::Rjc, m_deviceId) : Message{};
}

Message HandshakeUpload::Take(std::span<const std::uint8_t> message, Clock::time_point now) {
    const auto parsed = handshake::Parse(message);
    if (!parsed || parsed->deviceId != m_deviceId || !IsRunning()) {
        return {};
    }
    switch (parsed->command) {
    case Command::Ack:
        if (m_state == State::Sending) {
            ++m_acknowledged;
        }
        if (m_state == State::Ending) {
            m_state = State::Done;
            return {};
        }
        if (m_acknowledged < kPackets) {
            return NextData(now);
        }
        m_state = State::Ending;
        return Expect(handshake::BuildSignal(Command::Eod, m_deviceId), now);
    case Command::Err:
        return StopWith(handshake::kErrorReason, true);
    case Command::Rjc:
        return StopWith(handshake::kRejectedReason, false);
    default:
        return {};
    }
}

Message HandshakeUpload::Tick(Clock::time_point now) {
    if (!IsRunning() || now < m_deadline) {
        return {};
    }
    m_unanswered = true;
    return StopWith(handshake::NoAnswerReason(m_timeout), true);
}

Message HandshakeUpload::Cancel() {
    if (!IsRunning()) {
        return {};
    }
    return StopWith(handshake::kCancelledReason, true);
}

std::vector<int> HandshakeUpload::DeliveredSlots() const {
    const std::size_t delivered = static_cast<std::size_t>(m_acknowledged) * dt1::kDataPerPacket;
    std::vector<int> slots;
    for (std::size_t slot = 0;
         (slot + 1) * kPatchSize <= delivered && slot < static_cast<std::size_t>(kBankSlots);
         ++slot) {
        slots.push_back(static_cast<int>(slot));
    }
    return slots;
}

bool HandshakeUpload::ReverbDelivered() const {
    return m_acknowledged == kPackets;
}

} // namespace d50
