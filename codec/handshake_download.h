#pragma once
// The receiving side of a handshake bulk dump from the D50, as a state machine driven by the
// messages that arrive and by a clock; it never touches MIDI itself. Each call returns the
// message to send back (empty for none), and the caller sends it at once.
//
// Vexal either requests the memory (RQD 02-00-00, 34688 bytes) or, listening, answers the
// D50's WSD with ACK. Each DAT is placed by BankDumpReceiver's rules and acknowledged only
// once it is checked; a damaged or misplaced one is answered with ERR and ends the dump, so a
// packet lost or repeated on the way can never shift the patches after it. After the 136th
// packet the D50's EOD is acknowledged and the dump is complete. ERR or RJC from the D50, or no
// answer in time, stops it; a stopped dump keeps nothing.

#include "codec/bank_dump_receiver.h"
#include "codec/handshake_messages.h"

#include <chrono>
#include <cstdint>
#include <span>

namespace d50 {

class HandshakeDownload {
public:
    using Clock = std::chrono::steady_clock;
    enum class State {
        Listening, // waiting for the D50's WSD, or for Request
        Requested, // RQD sent, waiting for the first DAT
        Receiving, // ACK sent, waiting for the next DAT
        Ending,    // the last DAT acknowledged, waiting for EOD
        Complete,
        Stopped,
    };

    explicit HandshakeDownload(std::uint8_t deviceId,
                               std::chrono::milliseconds timeout = handshake::kAnswerTimeout);

    // RQD for the whole memory; only while Listening (empty otherwise).
    handshake::Message Request(Clock::time_point now);
    // One received message; what to answer.
    handshake::Message Take(std::span<const std::uint8_t> message, Clock::time_point now);
    // Stops a running dump whose answer is overdue; RJC then, so that the D50 ends it too.
    handshake::Message Tick(Clock::time_point now);
    // The user ends it: RJC when a dump runs, so that the D50 is ready for the next one.
    handshake::Message Cancel();

    State Current() const { return m_state; }
    // Whether the stop was the D50's silence: no answer within the timeout.
    bool Unanswered() const { return m_unanswered; }
    bool IsRunning() const;
    // The packets taken, and after a stop the packet, the reason and the patches it concerns.
    const BankDumpReceiver& Dump() const { return m_dump; }

private:
    handshake::Message TakeData(std::span<const std::uint8_t> message, Clock::time_point now);
    handshake::Message Answer(handshake::Command command, Clock::time_point now);
    handshake::Message StopWith(std::string reason, handshake::Command answer);

    std::uint8_t m_deviceId;
    std::chrono::milliseconds m_timeout;
    State m_state = State::Listening;
    bool m_unanswered = false;
    Clock::time_point m_deadline{};
    BankDumpReceiver m_dump{BankDumpReceiver::LeadIn::Refuse};
};

} // namespace d50
