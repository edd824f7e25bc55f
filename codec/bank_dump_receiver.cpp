#include "codec/bank_dump_receiver.h"

#include "codec/message_fields.h"

#include <algorithm>

namespace d50 {

namespace {

// Data bytes of packet k (0-based): 256, the last one the 128 that remain.
std::size_t PacketData(int k) {
    const std::size_t before = static_cast<std::size_t>(k) * dt1::kDataPerPacket;
    return std::min(dt1::kDataPerPacket, dt1::kBankImageSize - before);
}

bool IsD50Message(std::span<const std::uint8_t> message) {
    return message.size() >= 4 && message[0] == midi_status::kSysExStart &&
           message[dt1::kManufacturerAt] == dt1::kRolandId &&
           message[dt1::kModelAt] == dt1::kD50ModelId;
}

bool IsFirstPacket(std::span<const std::uint8_t> message) {
    return IsD50Message(message) && message.size() >= dt1::kHeaderSize &&
           message[dt1::kCommandAt] == dt1::kCommandDt1 &&
           dt1::ThreeDigitsAt(message, dt1::kAddressAt) == dt1::kInternalMemoryAddress;
}

} // namespace

BankDumpReceiver::Step BankDumpReceiver::Take(std::span<const std::uint8_t> message) {
    if (m_failed || IsComplete()) {
        return Step::Ignored;
    }
    if (m_packets == 0 && m_leadIn == LeadIn::PassOver && !IsFirstPacket(message)) {
        return Step::Ignored;
    }
    if (!IsD50Message(message)) {
        return Step::Ignored;
    }
    const std::size_t data = PacketData(m_packets);
    if (message.size() < dt1::kHeaderSize || message[dt1::kCommandAt] != dt1::kCommandDt1) {
        return Fail("another D50 message came instead");
    }
    const std::uint32_t address = dt1::ThreeDigitsAt(message, dt1::kAddressAt);
    if (address != FailedAddress()) {
        return Fail("a packet for " + std::string(AddressText(address)) + " came instead");
    }
    if (message.size() != data + dt1::kPacketOverhead || message.back() != midi_status::kSysExEnd) {
        return Fail(message.size() < data + dt1::kPacketOverhead ? "it arrived cut short"
                                                                 : "it arrived too long");
    }
    if (m_deviceId < 0) {
        m_deviceId = message[2];
    }
    if (message[dt1::kDeviceIdAt] != m_deviceId) {
        return Fail("it carries another device ID");
    }
    const std::span<const std::uint8_t> body = message.subspan(dt1::kAddressAt, 3 + data);
    if (dt1::Checksum(body) != message[message.size() - 2]) {
        return Fail("its checksum is wrong");
    }
    std::copy(message.begin(), message.end(),
              m_dump.begin() + static_cast<std::ptrdiff_t>(m_packets) *
                                   static_cast<std::ptrdiff_t>(dt1::kPacketSize));
    ++m_packets;
    return IsComplete() ? Step::Complete : Step::Accepted;
}

void BankDumpReceiver::Stop(std::string reason) {
    if (m_failed) {
        return;
    }
    Fail(std::move(reason));
    m_stopped = true;
}

BankDumpReceiver::Step BankDumpReceiver::Fail(std::string reason) {
    m_failed = true;
    m_failure = std::move(reason);
    return Step::Failed;
}

std::uint32_t BankDumpReceiver::FailedAddress() const {
    return dt1::kInternalMemoryAddress +
           static_cast<std::uint32_t>(m_packets) * static_cast<std::uint32_t>(dt1::kDataPerPacket);
}

std::vector<int> BankDumpReceiver::FailedSlots() const {
    const std::size_t first = static_cast<std::size_t>(m_packets) * dt1::kDataPerPacket;
    const std::size_t last = first + PacketData(m_packets) - 1;
    std::vector<int> slots;
    for (std::size_t slot = first / kPatchSize;
         slot <= last / kPatchSize && slot < static_cast<std::size_t>(kBankSlots); ++slot) {
        slots.push_back(static_cast<int>(slot));
    }
    return slots;
}

std::vector<int> BankDumpReceiver::IntactSlots() const {
    const std::size_t arrived = static_cast<std::size_t>(m_packets) * dt1::kDataPerPacket;
    std::vector<int> slots;
    for (std::size_t slot = 0;
         slot < static_cast<std::size_t>(kBankSlots) && (slot + 1) * kPatchSize <= arrived;
         ++slot) {
        slots.push_back(static_cast<int>(slot));
    }
    return slots;
}

} // namespace d50
