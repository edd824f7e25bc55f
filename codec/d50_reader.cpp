#include "codec/d50_reader.h"

#include "codec/hex_text.h"
#include "codec/message_fields.h"
#include "codec/sysex_messages.h"

#include <algorithm>

namespace d50 {

namespace {

constexpr std::uint32_t kTemporaryEnd = dt1::kTemporaryPatchAddress + kPatchSize;
constexpr std::uint32_t kInternalEnd = dt1::kInternalMemoryAddress + dt1::kBankImageSize;

enum class Area { Temporary, Internal, Outside };

struct Placement {
    Area area = Area::Outside;
    std::size_t offset = 0; // within the area
};

// Where a packet of count bytes at address lands; Outside unless it lies wholly in one area.
Placement Place(std::uint32_t address, std::size_t count) {
    const std::uint64_t end = static_cast<std::uint64_t>(address) + count;
    if (end <= kTemporaryEnd) {
        return {Area::Temporary, address - dt1::kTemporaryPatchAddress};
    }
    if (address >= dt1::kInternalMemoryAddress && end <= kInternalEnd) {
        return {Area::Internal, address - dt1::kInternalMemoryAddress};
    }
    return {};
}

bool IsD50DataMessage(std::span<const std::uint8_t> bytes) {
    return bytes.size() > dt1::kCommandAt && bytes[dt1::kManufacturerAt] == dt1::kRolandId &&
           bytes[dt1::kDeviceIdAt] < 0x80 && bytes[dt1::kModelAt] == dt1::kD50ModelId &&
           (bytes[dt1::kCommandAt] == dt1::kCommandDt1 || bytes[dt1::kCommandAt] == kCommandDat);
}

// The dump of the internal memory in progress. No byte arrives twice in one dump (a packet that
// would land on one begins the next), so counting what arrived tells whether a patch is whole,
// and clearing only what was touched makes a new dump cost no more than the packets it follows.
struct DumpState {
    std::vector<bool> arrived = std::vector<bool>(dt1::kBankImageSize);
    std::array<std::size_t, kBankSlots> slotArrived{};
    std::array<bool, kBankSlots> slotDamaged{};
    std::array<bool, kBankSlots> slotTouched{};
    std::vector<int> touchedSlots; // in the order reached
    std::size_t reverbArrived = 0;
    bool reverbTainted = false;
    std::vector<std::pair<std::size_t, std::size_t>> placed; // offset and count of each packet

    bool Overlaps(std::size_t offset, std::size_t count) const {
        return std::any_of(arrived.begin() + static_cast<std::ptrdiff_t>(offset),
                           arrived.begin() + static_cast<std::ptrdiff_t>(offset + count),
                           [](bool b) { return b; });
    }

    bool SlotWhole(int slot) const {
        const auto at = static_cast<std::size_t>(slot);
        return slotArrived[at] == kPatchSize && !slotDamaged[at];
    }

    void Touch(int slot) {
        if (!slotTouched[static_cast<std::size_t>(slot)]) {
            slotTouched[static_cast<std::size_t>(slot)] = true;
            touchedSlots.push_back(slot);
        }
    }

    void Arrive(std::size_t offset, std::size_t count) {
        std::fill_n(arrived.begin() + static_cast<std::ptrdiff_t>(offset), count, true);
        placed.emplace_back(offset, count);
        for (std::size_t at = offset; at < offset + count;) {
            if (at >= kReverbOffset) {
                reverbArrived += offset + count - at;
                break;
            }
            const int slot = static_cast<int>(at / kPatchSize);
            const std::size_t slotEnd = (static_cast<std::size_t>(slot) + 1) * kPatchSize;
            const std::size_t end = std::min(offset + count, slotEnd);
            slotArrived[static_cast<std::size_t>(slot)] += end - at;
            Touch(slot);
            at = end;
        }
    }

    void Reset() {
        for (const auto& [offset, count] : placed) {
            std::fill_n(arrived.begin() + static_cast<std::ptrdiff_t>(offset), count, false);
        }
        placed.clear();
        for (int slot : touchedSlots) {
            const auto at = static_cast<std::size_t>(slot);
            slotArrived[at] = 0;
            slotDamaged[at] = false;
            slotTouched[at] = false;
        }
        touchedSlots.clear();
        reverbArrived = 0;
        reverbTainted = false;
    }
};

// The temporary patch in progress.
struct TemporaryState {
    PatchData bytes{};
    std::array<bool, kPatchSize> arrived{};
    bool tainted = false;
};

class Placer {
public:
    explicit Placer(Contents& contents) : m_contents(contents) {}

    void Take(const sysex::Message& message) {
        const std::span<const std::uint8_t> bytes = message.bytes;
        std::optional<std::uint32_t> address;
        if (bytes.size() >= dt1::kHeaderSize) {
            address = dt1::ThreeDigitsAt(bytes, dt1::kAddressAt);
        }
        if (!message.complete) {
            // The data of a packet cut short ends somewhere unknown: it damages what it
            // started on.
            Damage(message.offset, address, bytes.size() - std::min(bytes.size(), dt1::kHeaderSize),
                   "the packet breaks off before its end");
            return;
        }
        if (bytes.size() < dt1::kPacketOverhead + 1) {
            Damage(message.offset, address, 0, "the packet holds no data");
            return;
        }
        const std::size_t count = bytes.size() - dt1::kPacketOverhead;
        const std::span<const std::uint8_t> body = bytes.subspan(dt1::kAddressAt, 3 + count);
        if (dt1::Checksum(body) != bytes[bytes.size() - 2]) {
            Damage(message.offset, address, count, "its checksum is wrong");
            return;
        }
        const Placement placement = Place(*address, count);
        const std::uint8_t* data = bytes.data() + dt1::kHeaderSize;
        switch (placement.area) {
        case Area::Temporary:
            PlaceTemporary(placement.offset, data, count);
            break;
        case Area::Internal:
            PlaceInternal(message.offset, placement.offset, data, count);
            break;
        case Area::Outside:
            ++m_contents.outsideMap;
            return;
        }
        ++m_contents.packets;
    }

    void Finish() {
        FinishDump();
        FinishTemporary();
    }

private:
    // The position of the temporary patch a packet at offset belongs to. Only the patch in
    // progress is kept in detail: a packet at the start of the area, or one that would land on
    // bytes it already holds, begins the next one.
    std::size_t TemporaryFor(std::size_t offset, std::size_t count) {
        bool fresh = !m_temporary || offset == 0;
        if (!fresh) {
            const auto& arrived = m_temporary->arrived;
            fresh = std::any_of(arrived.begin() + static_cast<std::ptrdiff_t>(offset),
                                arrived.begin() + static_cast<std::ptrdiff_t>(offset + count),
                                [](bool b) { return b; });
        }
        if (fresh) {
            FinishTemporary();
            m_temporary.emplace();
            ++m_contents.temporaryPatchCount;
        }
        return m_contents.temporaryPatchCount - 1;
    }

    void FinishTemporary() {
        if (!m_temporary) {
            return;
        }
        if (m_temporary->tainted) {
            ++m_contents.damagedTemporaryCount;
        } else if (std::all_of(m_temporary->arrived.begin(), m_temporary->arrived.end(),
                               [](bool b) { return b; })) {
            m_contents.wholeTemporaryPatches.push_back(
                {m_contents.temporaryPatchCount - 1, m_temporary->bytes});
        }
        m_temporary.reset();
    }

    void PlaceTemporary(std::size_t offset, const std::uint8_t* data, std::size_t count) {
        TemporaryFor(offset, count);
        std::copy(data, data + count,
                  m_temporary->bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        std::fill_n(m_temporary->arrived.begin() + static_cast<std::ptrdiff_t>(offset), count,
                    true);
    }

    // The dump a packet of count bytes at offset belongs to: the one in progress, unless the
    // packet would land on bytes it already holds.
    void InternalFor(std::size_t messageOffset, std::size_t offset, std::size_t count) {
        if (m_contents.internalDumps > 0 && !m_dump.Overlaps(offset, count)) {
            return;
        }
        FinishDump();
        m_dump.Reset();
        m_lastPlaced.reset();
        m_laterOffset = messageOffset;
        if (++m_contents.internalDumps == 2) {
            m_contents.secondDumpOffset = messageOffset;
            m_laterBytes.resize(dt1::kBankImageSize);
        }
    }

    // The bytes of the dump in progress: the first one's are the contents' internal memory.
    std::uint8_t* DumpBytes() {
        return m_contents.internalDumps <= 1 ? m_contents.internal.data() : m_laterBytes.data();
    }

    void PlaceInternal(std::size_t messageOffset, std::size_t offset, const std::uint8_t* data,
                       std::size_t count) {
        // A packet that repeats the one before it (a MIDI echo, a resend) brings nothing new.
        if (m_lastPlaced && m_lastPlaced->first == offset && m_lastPlaced->second == count &&
            std::equal(data, data + count, DumpBytes() + offset)) {
            return;
        }
        InternalFor(messageOffset, offset, count);
        std::copy(data, data + count, DumpBytes() + offset);
        m_dump.Arrive(offset, count);
        m_lastPlaced.emplace(offset, count);
    }

    void FinishDump() {
        if (m_contents.internalDumps == 0) {
            return;
        }
        if (m_contents.internalDumps == 1) {
            for (int slot = 0; slot < kBankSlots; ++slot) {
                const auto at = static_cast<std::size_t>(slot);
                m_contents.slotWhole[at] = m_dump.SlotWhole(slot);
                m_contents.slotDamaged[at] = m_dump.slotDamaged[at];
                if (m_dump.slotTouched[at] && !m_contents.slotWhole[at]) {
                    m_contents.incompleteSlots.push_back(slot);
                }
            }
            m_contents.reverbComplete =
                !m_dump.reverbTainted && m_dump.reverbArrived == kReverbSize;
            return;
        }
        LaterDump later{m_laterOffset, {}};
        std::vector<int> slots = m_dump.touchedSlots;
        std::sort(slots.begin(), slots.end());
        for (int slot : slots) {
            if (m_dump.SlotWhole(slot)) {
                SlotPatch patch{slot, {}};
                std::copy_n(m_laterBytes.begin() + static_cast<std::ptrdiff_t>(slot) *
                                                       static_cast<std::ptrdiff_t>(kPatchSize),
                            kPatchSize, patch.bytes.begin());
                later.wholePatches.push_back(patch);
            } else {
                ++m_contents.laterIncomplete;
                m_contents.laterUnfinished +=
                    m_dump.slotDamaged[static_cast<std::size_t>(slot)] ? 0 : 1;
            }
        }
        if (!later.wholePatches.empty()) {
            m_contents.laterDumps.push_back(std::move(later));
        }
    }

    // Every damaged packet spoils what it touches; only the first few are described.
    void Damage(std::size_t offset, std::optional<std::uint32_t> address, std::size_t count,
                const char* reason) {
        DamagedPacket damaged{offset, address, {}, {}, {}, false};
        const bool listed = m_contents.damagedCount++ < kDamagedPacketsListed;
        if (address) {
            // A packet whose length is unknown damages at least the byte it starts on.
            const Placement placement = Place(*address, std::max<std::size_t>(count, 1));
            if (placement.area == Area::Temporary) {
                const std::size_t position =
                    TemporaryFor(placement.offset, std::max<std::size_t>(count, 1));
                m_temporary->tainted = true;
                if (listed) {
                    damaged.temporaryPatches.push_back(position);
                }
            } else if (placement.area == Area::Internal) {
                const std::size_t touched = std::max<std::size_t>(count, 1);
                InternalFor(offset, placement.offset, touched);
                m_lastPlaced.reset();
                // The slots and reverb part a packet names are the first dump's; a later dump's
                // damage only keeps its own patch from being whole.
                const bool firstDump = m_contents.internalDumps == 1;
                const std::size_t last = placement.offset + touched - 1;
                const std::size_t lastPatchByte = std::min(last, kReverbOffset - 1);
                for (std::size_t at = placement.offset; at <= lastPatchByte;
                     at += kPatchSize - at % kPatchSize) {
                    const int slot = static_cast<int>(at / kPatchSize);
                    m_dump.slotDamaged[static_cast<std::size_t>(slot)] = true;
                    m_dump.Touch(slot);
                    if (listed && firstDump) {
                        damaged.touchedSlots.push_back(slot);
                    }
                }
                if (last >= kReverbOffset) {
                    m_dump.reverbTainted = true;
                    damaged.touchesReverb = firstDump;
                }
            }
        }
        if (listed) {
            damaged.reason = reason;
            m_contents.damaged.push_back(std::move(damaged));
        }
    }

    Contents& m_contents;
    DumpState m_dump;
    std::vector<std::uint8_t> m_laterBytes; // the dump in progress after the first
    std::size_t m_laterOffset = 0;
    std::optional<std::pair<std::size_t, std::size_t>> m_lastPlaced; // offset and count
    std::optional<TemporaryState> m_temporary;
};

} // namespace

int Contents::WholeSlotCount() const {
    return static_cast<int>(std::count(slotWhole.begin(), slotWhole.end(), true));
}

int Contents::LaterWholeCount() const {
    std::size_t count = 0;
    for (const LaterDump& dump : laterDumps) {
        count += dump.wholePatches.size();
    }
    return static_cast<int>(count);
}

std::size_t Contents::UnfinishedCount() const {
    std::size_t unfinished = temporaryPatchCount - wholeTemporaryPatches.size() -
                             damagedTemporaryCount + laterUnfinished;
    for (int slot : incompleteSlots) {
        unfinished += slotDamaged[static_cast<std::size_t>(slot)] ? 0 : 1;
    }
    return unfinished;
}

PatchData Contents::Slot(int slot) const {
    PatchData patch{};
    const auto first = internal.begin() +
                       static_cast<std::ptrdiff_t>(slot) * static_cast<std::ptrdiff_t>(kPatchSize);
    std::copy(first, first + static_cast<std::ptrdiff_t>(kPatchSize), patch.begin());
    return patch;
}

Contents Read(std::span<const std::uint8_t> bytes) {
    Contents contents;
    const std::optional<std::vector<std::uint8_t>> spelt = sysex::HexTextBytes(bytes);
    if (spelt) {
        contents.hexText = true;
        bytes = *spelt;
    }
    Placer placer(contents);
    const sysex::Scan scan = sysex::SplitAny(bytes, [&contents, &placer](const sysex::Message& m) {
        if (IsD50DataMessage(m.bytes)) {
            contents.deviceIds.set(m.bytes[dt1::kDeviceIdAt]);
            placer.Take(m);
        } else {
            ++contents.skippedMessages;
        }
    });
    contents.midiFile = scan.midiFile;
    contents.malformedMidiFile = scan.malformed;
    contents.skippedMessages += scan.otherMessages;
    placer.Finish();
    return contents;
}

bool StartsInTemporaryArea(std::span<const std::uint8_t> message) {
    return IsD50DataMessage(message) && message.size() >= dt1::kHeaderSize &&
           dt1::ThreeDigitsAt(message, dt1::kAddressAt) < kTemporaryEnd;
}

} // namespace d50
