#include "sim/simulated_d50.h"

#include "codec/dt1_codec.h"
#include "codec/handshake_messages.h"
#include "codec/message_fields.h"
#include "codec/midi_status.h"
#include "codec/midi_wire.h"
#include "codec/rq1_request.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::uint8_t kMaxDeviceId = 15;
constexpr std::uint32_t kMemoryEnd =
    dt1::kInternalMemoryAddress + static_cast<std::uint32_t>(dt1::kBankImageSize);
constexpr int kDumpPackets = static_cast<int>(dt1::kBankPacketCount);

bool IsHandshake(const std::uint8_t* bytes, std::size_t length) {
    return handshake::Parse(std::span<const std::uint8_t>(bytes, length)).has_value();
}

bool NamesTheMemory(const handshake::Parsed& range) {
    return range.intact && range.address == dt1::kInternalMemoryAddress &&
           range.size == dt1::kBankImageSize;
}

// The 7-bit checksum rule over address, data and checksum byte of a whole packet.
bool ChecksumValid(const std::uint8_t* packet, std::size_t length) {
    const std::size_t checksumAt = length - 2;
    const std::span<const std::uint8_t> addressAndData(packet + dt1::kAddressAt,
                                                       checksumAt - dt1::kAddressAt);
    return dt1::Checksum(addressAndData) == packet[checksumAt];
}

} // namespace

SimulatedD50::SimulatedD50(Sender sender)
    : m_sender(std::move(sender)), m_memory(dt1::kBankImageSize, 0) {}

void SimulatedD50::SetSender(Sender sender) {
    const std::lock_guard lock(m_mutex);
    m_sender = std::move(sender);
}

void SimulatedD50::SetDeviceId(std::uint8_t deviceId) {
    const std::lock_guard lock(m_mutex);
    m_deviceId = std::min(deviceId, kMaxDeviceId);
}

std::uint8_t SimulatedD50::DeviceId() const {
    const std::lock_guard lock(m_mutex);
    return m_deviceId;
}

void SimulatedD50::SetNoteListener(NoteListener listener) {
    const std::lock_guard lock(m_mutex);
    m_noteListener = std::move(listener);
}

void SimulatedD50::Receive(const std::uint8_t* bytes, std::size_t length) {
    std::vector<std::uint8_t> answer;
    NoteListener listener;
    std::uint8_t channel = 0;
    {
        const std::lock_guard lock(m_mutex);
        if (bytes != nullptr && length > 0 && bytes[0] == midi_status::kSysExStart &&
            !m_exclusiveReception) {
            ++m_counters.messages;
            ++m_counters.ignoredExclusive;
            return;
        }
        if (m_cableLimit > 0 && bytes != nullptr && length > m_cableLimit) {
            std::vector<std::uint8_t> damaged(bytes, bytes + length);
            ThroughCable(damaged);
            answer = TakeMessage(damaged.data(), damaged.size());
        } else {
            answer = TakeMessage(bytes, length);
        }
        listener = m_noteListener;
        channel = m_deviceId;
    }
    if (listener && bytes != nullptr && length == 3 &&
        (bytes[0] & midi_status::kChannelMask) == channel) {
        const std::uint8_t status = midi_status::KindOf(bytes[0]);
        if (status == midi_status::kNoteOn) {
            listener(bytes[1], bytes[2]);
        } else if (status == midi_status::kNoteOff) {
            listener(bytes[1], 0);
        } else if (status == midi_status::kControlChange &&
                   bytes[1] == midi_status::kAllNotesOffController) {
            listener(-1, 0);
        }
    }
    SendStream(answer);
}

void SimulatedD50::SetExclusiveReception(bool on) {
    const std::lock_guard lock(m_mutex);
    m_exclusiveReception = on;
}

bool SimulatedD50::ExclusiveReception() const {
    const std::lock_guard lock(m_mutex);
    return m_exclusiveReception;
}

void SimulatedD50::SetActiveSensing(bool on) {
    const std::lock_guard lock(m_mutex);
    m_activeSensing = on;
}

bool SimulatedD50::ActiveSensing() const {
    const std::lock_guard lock(m_mutex);
    return m_activeSensing;
}

bool SimulatedD50::SendActiveSensing() {
    if (!ActiveSensing()) {
        return false;
    }
    Send({midi_status::kActiveSensing});
    return true;
}

void SimulatedD50::SetCableLimit(std::size_t limit) {
    const std::lock_guard lock(m_mutex);
    m_cableLimit = limit;
}

std::size_t SimulatedD50::CableLimit() const {
    const std::lock_guard lock(m_mutex);
    return m_cableLimit;
}

void SimulatedD50::SetBusyTime(std::chrono::milliseconds busy) {
    const std::lock_guard lock(m_mutex);
    m_busyTime = std::max(busy, std::chrono::milliseconds{0});
    m_busyUntil = {};
}

std::chrono::milliseconds SimulatedD50::BusyTime() const {
    const std::lock_guard lock(m_mutex);
    return m_busyTime;
}

void SimulatedD50::SetSlowPackets(std::chrono::milliseconds slow, int percent, std::uint32_t seed) {
    const std::lock_guard lock(m_mutex);
    m_slowTime = std::max(slow, std::chrono::milliseconds{0});
    m_slowPercent = std::clamp(percent, 0, 100);
    m_slowSequence = seed;
    m_busyUntil = {};
}

// m_mutex held. How long the packet just taken keeps the D50 busy.
std::chrono::milliseconds SimulatedD50::NextBusyTime() {
    if (m_slowPercent == 0) {
        return m_busyTime;
    }
    // The classic LCG; its upper bits are the well mixed ones.
    m_slowSequence = m_slowSequence * 1103515245u + 12345u;
    const bool slow = static_cast<int>((m_slowSequence >> 16) % 100) < m_slowPercent;
    return slow ? m_slowTime : m_busyTime;
}

// m_mutex held. An interface that overruns on long messages drops a byte somewhere inside;
// the middle keeps the framing, so the damage shows as a short packet or a bad checksum.
bool SimulatedD50::ThroughCable(std::vector<std::uint8_t>& message) {
    if (m_cableLimit == 0 || message.size() <= m_cableLimit) {
        return false;
    }
    message.erase(message.begin() + static_cast<std::ptrdiff_t>(message.size() / 2));
    ++m_counters.cableLosses;
    return true;
}

std::vector<std::uint8_t> SimulatedD50::TakeMessage(const std::uint8_t* bytes, std::size_t length) {
    ++m_counters.messages;
    // Program numbers above 63 would need the D50's program change map; only the direct
    // selection of patches 11-88 is simulated.
    if (bytes != nullptr && length == 2 &&
        bytes[0] == (midi_status::kProgramChange | (m_deviceId & midi_status::kChannelMask)) &&
        bytes[1] < kBankSlots) {
        ++m_counters.programChanges;
        LoadSlot(bytes[1]);
        return {};
    }
    if (bytes == nullptr || length <= dt1::kCommandAt || bytes[0] != midi_status::kSysExStart ||
        bytes[dt1::kManufacturerAt] != dt1::kRolandId || bytes[dt1::kModelAt] != dt1::kD50ModelId ||
        (bytes[dt1::kCommandAt] != dt1::kCommandDt1 && bytes[dt1::kCommandAt] != rq1::kCommandRq1 &&
         !IsHandshake(bytes, length))) {
        ++m_counters.foreign;
        // What the instrument would play: kept with how many packets it had taken, so that a
        // test sees both what was played and whether the patch came first.
        if (bytes != nullptr && length <= kLongestPlayedMessage && bytes[0] >= 0x80 &&
            bytes[0] < midi_status::kFirstSystem && m_heard.size() < kMostHeard) {
            m_heard.push_back(
                {std::vector<std::uint8_t>(bytes, bytes + length), m_counters.accepted});
        }
        return {};
    }
    if (bytes[dt1::kDeviceIdAt] != m_deviceId) {
        ++m_counters.otherDevice;
        return {};
    }
    if (bytes[dt1::kCommandAt] == rq1::kCommandRq1) {
        return Answer(bytes, length);
    }
    if (bytes[dt1::kCommandAt] != dt1::kCommandDt1) {
        return TakeHandshake(bytes, length);
    }
    // The D50 takes 1 to 256 data bytes per packet; inside System Exclusive every byte but the
    // framing is 7-bit, so an 8-bit byte means the message was cut or garbled on the way.
    const bool sizeOk = length >= dt1::kPacketOverhead + 1 && length <= dt1::kPacketSize;
    if (!sizeOk || bytes[length - 1] != midi_status::kSysExEnd ||
        std::any_of(bytes + 1, bytes + length - 1, [](std::uint8_t b) { return b > 0x7F; })) {
        ++m_counters.malformed;
        return {};
    }
    if (!ChecksumValid(bytes, length)) {
        ++m_counters.badChecksums;
        return {};
    }
    if (m_busyTime.count() > 0 || m_slowPercent > 0) {
        const auto now = std::chrono::steady_clock::now();
        if (now < m_busyUntil) {
            ++m_counters.busyLosses;
            return {};
        }
        m_busyUntil = now + midi_wire::WireTime(length) + NextBusyTime();
    }
    ++m_counters.accepted;
    ApplyPacket(dt1::ThreeDigitsAt({bytes, length}, dt1::kAddressAt), bytes + dt1::kHeaderSize,
                length - dt1::kPacketOverhead);
    return {};
}

// m_mutex held. The requested range must lie wholly in the temporary patch or in internal
// memory; the answer is read now, so a packet arriving meanwhile cannot tear it.
std::vector<std::uint8_t> SimulatedD50::Answer(const std::uint8_t* bytes, std::size_t length) {
    const auto request = rq1::ParseRequest(std::span<const std::uint8_t>(bytes, length));
    if (!request) {
        ++m_counters.malformed;
        return {};
    }
    const std::uint64_t end = std::uint64_t{request->address} + request->size;
    const std::uint8_t* data = nullptr;
    if (end <= dt1::kTemporaryPatchAddress + kPatchSize) {
        data = m_temporaryPatch.data() + (request->address - dt1::kTemporaryPatchAddress);
    } else if (request->address >= dt1::kInternalMemoryAddress && end <= kMemoryEnd) {
        data = m_memory.data() + (request->address - dt1::kInternalMemoryAddress);
    }
    if (!request->checksumValid || request->size == 0 || data == nullptr) {
        ++m_counters.refusedRequests;
        return {};
    }
    ++m_counters.requests;
    return dt1::Packetize(data, request->size, m_deviceId, request->address);
}

// m_mutex held. Each byte lands at its own address: the temporary patch always takes DT1, the
// internal memory only while a bulk load runs; everything else is dropped as the D50 does with
// data for addresses it does not accept.
void SimulatedD50::ApplyPacket(std::uint32_t address, const std::uint8_t* data, std::size_t count) {
    bool wroteMemory = false;
    bool reachedEnd = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t at = address + static_cast<std::uint32_t>(i);
        if (at < dt1::kTemporaryPatchAddress + kPatchSize) {
            m_temporaryPatch[at - dt1::kTemporaryPatchAddress] = data[i];
            ++m_counters.patchBytes;
        } else if (m_mode == Mode::BulkLoad && at >= dt1::kInternalMemoryAddress &&
                   at < kMemoryEnd) {
            m_memory[at - dt1::kInternalMemoryAddress] = data[i];
            ++m_counters.memoryBytes;
            wroteMemory = true;
            reachedEnd = reachedEnd || at == kMemoryEnd - 1;
        } else {
            ++m_counters.droppedBytes;
        }
    }
    if (wroteMemory) {
        ++m_counters.loadPackets;
    }
    if (reachedEnd) {
        ++m_counters.completedLoads;
        m_mode = Mode::Play;
    }
}

// m_mutex held. One handshake message for this device; the answer, if any.
std::vector<std::uint8_t> SimulatedD50::TakeHandshake(const std::uint8_t* bytes,
                                                      std::size_t length) {
    using handshake::Command;
    const handshake::Parsed message = *handshake::Parse({bytes, length});
    switch (message.command) {
    case Command::Rjc:
        ++m_counters.rejections;
        m_session = Session::None;
        return {};
    case Command::Err:
        ++m_counters.errors;
        return m_session == Session::None ? std::vector<std::uint8_t>{} : Reject();
    case Command::Wsd:
        // Another WSD restarts a load whose end the other side never saw.
        if (m_mode != Mode::BulkLoad || !NamesTheMemory(message)) {
            return Reject();
        }
        m_session = Session::Loading;
        m_sessionPackets = 0;
        return Signal(handshake::Command::Ack);
    case Command::Rqd:
        if (m_mode != Mode::BulkDump || !NamesTheMemory(message)) {
            return Reject();
        }
        m_session = Session::Dumping;
        m_sessionPackets = 0;
        return DumpData(1);
    case Command::Dat:
        if (m_session != Session::Loading) {
            return Reject();
        }
        return TakeLoadData(bytes, length);
    case Command::Eod:
        if (m_session != Session::Loading) {
            return {};
        }
        m_session = Session::None;
        ++m_counters.handshakes;
        return Signal(handshake::Command::Ack);
    case Command::Ack:
        if (m_session == Session::Offering) {
            return DumpData(1);
        }
        if (m_session == Session::Ending) {
            m_session = Session::None;
            ++m_counters.handshakes;
            return {};
        }
        if (m_session != Session::Dumping) {
            return {};
        }
        if (++m_sessionPackets < kDumpPackets) {
            return DumpData(m_sessionPackets + 1);
        }
        m_session = Session::Ending;
        return Signal(handshake::Command::Eod);
    }
    return {};
}

// m_mutex held. A DAT of a handshake load: stored and acknowledged, or answered with ERR when
// it arrived damaged (the sender may send it again).
std::vector<std::uint8_t> SimulatedD50::TakeLoadData(const std::uint8_t* bytes,
                                                     std::size_t length) {
    const int packet = m_sessionPackets + 1;
    if (FaultAt(Fault::Silent, packet)) {
        return {};
    }
    const bool intact = handshake::Parse({bytes, length})->intact;
    if (!intact) {
        ++m_counters.badChecksums;
    }
    if (!intact || FaultAt(Fault::Error, packet)) {
        ++m_counters.errors;
        return Signal(handshake::Command::Err);
    }
    ++m_counters.accepted;
    ApplyPacket(dt1::ThreeDigitsAt({bytes, length}, dt1::kAddressAt), bytes + dt1::kHeaderSize,
                length - dt1::kPacketOverhead);
    ++m_sessionPackets;
    return Signal(handshake::Command::Ack);
}

// m_mutex held. DAT packet (1-based) of the memory as it is now.
std::vector<std::uint8_t> SimulatedD50::DumpData(int packet) {
    m_session = Session::Dumping;
    if (FaultAt(Fault::Silent, packet)) {
        return {};
    }
    const std::size_t first = static_cast<std::size_t>(packet - 1) * dt1::kDataPerPacket;
    const std::size_t count = std::min(dt1::kDataPerPacket, m_memory.size() - first);
    std::vector<std::uint8_t> dat = handshake::BuildData(
        m_deviceId, dt1::kInternalMemoryAddress + static_cast<std::uint32_t>(first),
        std::span<const std::uint8_t>(m_memory).subspan(first, count));
    if (FaultAt(Fault::Error, packet)) {
        dat[dat.size() - 2] ^= 0x01;
    }
    return dat;
}

std::vector<std::uint8_t> SimulatedD50::Signal(handshake::Command command) const {
    return handshake::BuildSignal(command, m_deviceId);
}

std::vector<std::uint8_t> SimulatedD50::Reject() {
    ++m_counters.rejections;
    m_session = Session::None;
    return Signal(handshake::Command::Rjc);
}

bool SimulatedD50::FaultAt(Fault fault, int packet) {
    if (m_fault != fault || m_faultPacket != packet) {
        return false;
    }
    m_fault = Fault::None;
    return true;
}

void SimulatedD50::SetFault(Fault fault, int packet) {
    const std::lock_guard lock(m_mutex);
    m_fault = fault;
    m_faultPacket = packet;
}

void SimulatedD50::EnterBulkDump() {
    const std::lock_guard lock(m_mutex);
    m_mode = Mode::BulkDump;
    m_session = Session::None;
}

bool SimulatedD50::OfferDump() {
    std::vector<std::uint8_t> wsd;
    {
        const std::lock_guard lock(m_mutex);
        if (m_mode != Mode::BulkDump) {
            return false;
        }
        m_session = Session::Offering;
        m_sessionPackets = 0;
        wsd =
            handshake::BuildRange(handshake::Command::Wsd, m_deviceId, dt1::kInternalMemoryAddress,
                                  static_cast<std::uint32_t>(dt1::kBankImageSize));
    }
    Send(std::move(wsd));
    return true;
}

void SimulatedD50::EnterBulkLoad() {
    const std::lock_guard lock(m_mutex);
    m_mode = Mode::BulkLoad;
    m_session = Session::None;
}

void SimulatedD50::LeaveBulkLoad() {
    const std::lock_guard lock(m_mutex);
    m_mode = Mode::Play;
    m_session = Session::None;
}

SimulatedD50::Mode SimulatedD50::CurrentMode() const {
    const std::lock_guard lock(m_mutex);
    return m_mode;
}

int SimulatedD50::BulkDump(int losePacket) {
    return SendStream(MemoryDump(), losePacket);
}

int SimulatedD50::SendStream(const std::vector<std::uint8_t>& stream, int losePacket) {
    int packets = 0;
    for (std::size_t offset = 0; offset < stream.size(); offset += dt1::kPacketSize) {
        const std::size_t length = std::min(dt1::kPacketSize, stream.size() - offset);
        std::vector<std::uint8_t> packet(stream.begin() + static_cast<std::ptrdiff_t>(offset),
                                         stream.begin() +
                                             static_cast<std::ptrdiff_t>(offset + length));
        if (++packets == losePacket) {
            packet.erase(packet.begin() + static_cast<std::ptrdiff_t>(dt1::kHeaderSize));
        }
        Send(std::move(packet));
    }
    return packets;
}

// The D50 ends a note with a note-on of velocity 0, not with a note-off message.
void SimulatedD50::NoteOn(int note, int velocity) {
    const auto channel = static_cast<std::uint8_t>(DeviceId() & midi_status::kChannelMask);
    Send({static_cast<std::uint8_t>(midi_status::kNoteOn | channel),
          static_cast<std::uint8_t>(note & 0x7F), static_cast<std::uint8_t>(velocity & 0x7F)});
}

void SimulatedD50::SendProgramChange(int slot) {
    const auto channel = static_cast<std::uint8_t>(DeviceId() & midi_status::kChannelMask);
    Send({static_cast<std::uint8_t>(midi_status::kProgramChange | channel),
          static_cast<std::uint8_t>(slot & 0x7F)});
}

void SimulatedD50::NoteOff(int note) {
    NoteOn(note, 0);
}

void SimulatedD50::SendRaw(std::span<const std::uint8_t> message) {
    if (!message.empty()) {
        Send(std::vector<std::uint8_t>(message.begin(), message.end()));
    }
}

bool SimulatedD50::SelectPatch(int slot) {
    if (slot < 0 || slot >= kBankSlots) {
        return false;
    }
    const std::lock_guard lock(m_mutex);
    LoadSlot(slot);
    return true;
}

void SimulatedD50::LoadSlot(int slot) {
    const auto first = m_memory.begin() +
                       static_cast<std::ptrdiff_t>(slot) * static_cast<std::ptrdiff_t>(kPatchSize);
    std::copy(first, first + static_cast<std::ptrdiff_t>(kPatchSize), m_temporaryPatch.begin());
    m_program = slot;
}

int SimulatedD50::CurrentProgram() const {
    const std::lock_guard lock(m_mutex);
    return m_program;
}

d50::PatchData SimulatedD50::TemporaryPatch() const {
    const std::lock_guard lock(m_mutex);
    return m_temporaryPatch;
}

std::vector<std::uint8_t> SimulatedD50::Memory() const {
    const std::lock_guard lock(m_mutex);
    return m_memory;
}

void SimulatedD50::SetMemory(std::span<const std::uint8_t> image) {
    if (image.size() != dt1::kBankImageSize) {
        return;
    }
    const std::lock_guard lock(m_mutex);
    m_memory.assign(image.begin(), image.end());
}

std::vector<std::uint8_t> SimulatedD50::MemoryDump() const {
    const std::lock_guard lock(m_mutex);
    return dt1::Packetize(m_memory.data(), m_memory.size(), m_deviceId,
                          dt1::kInternalMemoryAddress);
}

bool SimulatedD50::LoadMemoryDump(std::span<const std::uint8_t> dump) {
    if (dump.size() != dt1::kBankDumpSize) {
        return false;
    }
    std::vector<std::uint8_t> image(dt1::ParsedSize(dump.size()));
    dt1::ParseDump(dump.data(), dump.size(), image.data());
    SetMemory(image);
    return true;
}

std::vector<SimulatedD50::HeardMessage> SimulatedD50::Heard() const {
    std::lock_guard lock(m_mutex);
    return m_heard;
}

void SimulatedD50::ForgetHeard() {
    std::lock_guard lock(m_mutex);
    m_heard.clear();
}

SimulatedD50::Counters SimulatedD50::GetCounters() const {
    const std::lock_guard lock(m_mutex);
    return m_counters;
}

void SimulatedD50::ResetCounters() {
    const std::lock_guard lock(m_mutex);
    m_counters = Counters{};
}

void SimulatedD50::Send(std::vector<std::uint8_t> message) {
    Sender sender;
    {
        const std::lock_guard lock(m_mutex);
        sender = m_sender;
        ThroughCable(message);
    }
    if (sender) {
        sender(message.data(), message.size());
    }
}
