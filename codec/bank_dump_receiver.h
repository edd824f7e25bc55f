#pragma once
// Takes a bulk dump from the D50 message by message and accepts each packet only where the dump
// puts it: the k-th D50 DT1 packet for 02-00-00 + 256 k, of its full length, with a good
// checksum and the first packet's device ID. What arrives before the first packet at 02-00-00
// (the tail of a dump cancelled earlier, stray patch dumps) is passed over, as are other makers'
// messages in between; a damaged, missing or out-of-place packet ends the receive, so that a
// byte lost on the cable can never shift the patches after it.

#include "codec/d50_reader.h"
#include "codec/dt1_codec.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace d50 {

class BankDumpReceiver {
public:
    enum class Step { Ignored, Accepted, Complete, Failed };
    // Whether messages before the first packet at 02-00-00 are passed over. A handshake dump
    // answers a request, so there its first packet must be the memory's first.
    enum class LeadIn { PassOver, Refuse };

    explicit BankDumpReceiver(LeadIn leadIn = LeadIn::PassOver) : m_leadIn(leadIn) {}

    // One received message; after Complete or Failed everything is Ignored.
    Step Take(std::span<const std::uint8_t> message);

    // Ends the receive from outside (the sender gave up, no answer came): HasFailed, and
    // Failure holds the reason. No effect once failed.
    void Stop(std::string reason);
    // True when the receive failed by Stop rather than by a packet it refused.
    bool WasStopped() const { return m_stopped; }

    int Packets() const { return m_packets; }
    bool IsComplete() const { return m_packets == static_cast<int>(dt1::kBankPacketCount); }
    bool HasFailed() const { return m_failed; }
    // The dump as a bank file holds it (36048 bytes), zero beyond the packets accepted.
    const std::vector<std::uint8_t>& Dump() const { return m_dump; }

    // After a failure: what went wrong ("its checksum is wrong"), the number of the packet that
    // was expected (1..136) and its address, and the patches that packet holds (0..63).
    const std::string& Failure() const { return m_failure; }
    int FailedPacket() const { return m_packets + 1; }
    std::uint32_t FailedAddress() const;
    std::vector<int> FailedSlots() const;
    // Patches whose bytes all arrived in accepted packets.
    std::vector<int> IntactSlots() const;

private:
    Step Fail(std::string reason);

    std::vector<std::uint8_t> m_dump = std::vector<std::uint8_t>(dt1::kBankDumpSize);
    int m_packets = 0;
    LeadIn m_leadIn = LeadIn::PassOver;
    int m_deviceId = -1;
    bool m_failed = false;
    bool m_stopped = false;
    std::string m_failure;
};

} // namespace d50
