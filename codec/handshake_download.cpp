#include "codec/handshake_download.h"

#include "codec/dt1_codec.h"
#include "codec/message_fields.h"

#include <vector>

namespace d50 {

using handshake::Command;
using handshake::Message;

namespace {

bool OffersTheMemory(const handshake::Parsed& wsd) {
    return wsd.intact && wsd.address == dt1::kInternalMemoryAddress &&
           wsd.size == dt1::kBankImageSize;
}

} // namespace

HandshakeDownload::HandshakeDownload(std::uint8_t deviceId, std::chrono::milliseconds timeout)
    : m_deviceId(deviceId), m_timeout(timeout) {}

bool HandshakeDownload::IsRunning() const {
    return m_state == State::Requested || m_state == State::Receiving || m_state == State::Ending;
}

Message HandshakeDownload::Request(Clock::time_point now) {
    if (m_state != State::Listening) {
        return {};
    }
    m_state = State::Requested;
    m_deadline = now + m_timeout;
    return handshake::BuildRange(Command::Rqd, m_deviceId, dt1::kInternalMemoryAddress,
                                 static_cast<std::uint32_t>(dt1::kBankImageSize));
}

Message HandshakeDownload::Answer(Command command, Clock::time_point now) {
    m_deadline = now + m_timeout;
    return handshake::BuildSignal(command, m_deviceId);
}

Message HandshakeDownload::StopWith(std::string reason, Command answer) {
    m_dump.Stop(std::move(reason));
    m_state = State::Stopped;
    return handshake::BuildSignal(answer, m_deviceId);
}

Message HandshakeDownload::Take(std::span<const std::uint8_t> message, Clock::time_point now) {
    const auto parsed = handshake::Parse(message);
    // Another device's conversation, or not a handshake message at all.
    if (!parsed || parsed->deviceId != m_deviceId || m_state == State::Complete ||
        m_state == State::Stopped) {
        return {};
    }
    switch (parsed->command) {
    case Command::Wsd:
        if (m_state != State::Listening && m_state != State::Requested) {
            return {};
        }
        if (!OffersTheMemory(*parsed)) {
            return StopWith("the D50 offered " + dt1::AddressText(parsed->address) + " size " +
                                std::to_string(parsed->size) + " instead of its memory",
                            Command::Rjc);
        }
        m_state = State::Receiving;
        return Answer(Command::Ack, now);
    case Command::Dat:
        if (m_state != State::Requested && m_state != State::Receiving) {
            if (m_state == State::Ending) {
                return StopWith("a packet came after the last one", Command::Rjc);
            }
            return {};
        }
        return TakeData(message, now);
    case Command::Eod:
        if (m_state == State::Ending) {
            m_state = State::Complete;
            return handshake::BuildSignal(Command::Ack, m_deviceId);
        }
        if (!IsRunning()) {
            return {};
        }
        return StopWith("the D50 ended the dump early (EOD)", Command::Rjc);
    case Command::Err:
        if (!IsRunning()) {
            return {};
        }
        return StopWith(handshake::kErrorReason, Command::Rjc);
    case Command::Rjc:
        if (!IsRunning()) {
            return {};
        }
        StopWith(handshake::kRejectedReason, Command::Rjc);
        return {}; // the D50 has ended it already
    default:
        return {};
    }
}

Message HandshakeDownload::TakeData(std::span<const std::uint8_t> message, Clock::time_point now) {
    // The DAT as the DT1 packet a bank file holds: the same bytes but the command, and the
    // checksum does not cover the command.
    std::vector<std::uint8_t> packet(message.begin(), message.end());
    packet[dt1::kCommandAt] = dt1::kCommandDt1;
    switch (m_dump.Take(packet)) {
    case BankDumpReceiver::Step::Accepted:
        m_state = State::Receiving;
        return Answer(Command::Ack, now);
    case BankDumpReceiver::Step::Complete:
        m_state = State::Ending;
        return Answer(Command::Ack, now);
    case BankDumpReceiver::Step::Failed:
    case BankDumpReceiver::Step::Ignored:
        break;
    }
    // Refused: the receiver has its reason unless it passed the message over.
    if (!m_dump.HasFailed()) {
        m_dump.Stop("it arrived damaged");
    }
    m_state = State::Stopped;
    return handshake::BuildSignal(Command::Err, m_deviceId);
}

Message HandshakeDownload::Tick(Clock::time_point now) {
    if (!IsRunning() || now < m_deadline) {
        return {};
    }
    m_unanswered = true;
    return StopWith(handshake::NoAnswerReason(m_timeout), Command::Rjc);
}

Message HandshakeDownload::Cancel() {
    if (!IsRunning()) {
        m_state = State::Stopped;
        return {};
    }
    return StopWith(handshake::kCancelledReason, Command::Rjc);
}

} // namespace d50
