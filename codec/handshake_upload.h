#pragma once
// The sending side of a handshake bulk load into the D50, as a state machine driven by the
// D50's answers and by a clock; it never touches MIDI itself. Each call returns the message to
// send next (empty for none), and the caller sends it at once: no pause between packets, each
// goes as soon as the previous one is acknowledged.
//
// WSD (02-00-00, 34688 bytes), then each of the 136 DAT packets after the ACK of the one
// before, then EOD; the ACK of EOD completes the load. ERR or RJC from the D50, or no answer
// in time, stops it (with RJC from this side, so that the D50 ends it as well).

#include "codec/handshake_messages.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace d50 {

class HandshakeUpload {
public:
    using Clock = std::chrono::steady_clock;
    enum class State {
        Ready,
        Offered, // WSD sent
        Sending, // a DAT sent
        Ending,  // EOD sent
        Done,
        Stopped,
    };

    // image: the 34688 bytes of the D50's memory (a shorter one is padded with zeros).
    HandshakeUpload(std::span<const std::uint8_t> image, std::uint8_t deviceId,
                    std::chrono::milliseconds timeout = handshake::kAnswerTimeout);

    // WSD; only while Ready (empty otherwise).
    handshake::Message Start(Clock::time_point now);
    handshake::Message Take(std::span<const std::uint8_t> message, Clock::time_point now);
    handshake::Message Tick(Clock::time_point now);
    handshake::Message Cancel();

    State Current() const { return m_state; }
    // Whether the stop was the D50's silence: no answer within the timeout.
    bool Unanswered() const { return m_unanswered; }
    bool IsRunning() const;
    // DAT packets the D50 acknowledged, 0..136.
    int Acknowledged() const { return m_acknowledged; }
    // After a stop: why, and the packet it stopped at (1..136; 0 before the first, 137 at EOD).
    const std::string& Failure() const { return m_failure; }
    int StoppedPacket() const { return m_stoppedPacket; }
    std::uint32_t PacketAddress(int packet) const; // of packet 1..136
    // Patches (0..63) whose every byte the D50 acknowledged, and whether the reverb part's did.
    std::vector<int> DeliveredSlots() const;
    bool ReverbDelivered() const;

private:
    handshake::Message NextData(Clock::time_point now);
    handshake::Message Expect(handshake::Message message, Clock::time_point now);
    handshake::Message StopWith(std::string reason, bool answer);

    std::vector<std::uint8_t> m_image;
    std::uint8_t m_deviceId;
    std::chrono::milliseconds m_timeout;
    State m_state = State::Ready;
    bool m_unanswered = false;
    Clock::time_point m_deadline{};
    int m_acknowledged = 0;
    int m_stoppedPacket = 0;
    std::string m_failure;
};

} // namespace d50
