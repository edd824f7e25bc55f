#pragma once
// What a stream of any layout holds of the D50's memory, read by what each packet says rather
// than where it falls: the D50's data messages (Roland 41, model 14, DT1 12 or the handshake's
// DAT 42) are checked and placed by their addresses, in any size, order, with gaps and repeats;
// everything else is counted and passed over. A D50 carries device ID 00-0F, but files from other
// tools carry any ID up to 7F; their packets are read all the same, and the IDs are reported.
// A text of hex pairs ("F0 41 00 14 12 ...", as web pages print System Exclusive) is read as
// the bytes it spells.
//
// The address map: the temporary patch at 00-00-00 (448 bytes) and the internal memory at
// 02-00-00 (64 patches of 448 bytes, then the reverb data from 03-60-00, 16 x 376 bytes).
// A patch that a damaged packet touched, or that some byte of is missing, is never whole.
//
// A packet that lands on internal-memory bytes the dump in progress already holds begins another
// dump of the memory (a file with two banks one after the other), unless it repeats the packet
// before it byte for byte (an echo or a resend). The first dump is the internal memory read;
// of later ones only their whole patches are kept.

#include "codec/d50_memory.h"
#include "codec/dt1_codec.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace d50 {

inline constexpr std::uint8_t kCommandDat = 0x42;

struct DamagedPacket {
    std::size_t offset = 0;               // of its F0 in the input (or of its event in a MIDI file)
    std::optional<std::uint32_t> address; // unknown when the message broke off before it
    std::string reason;
    std::vector<int> touchedSlots;             // internal-memory patches it touches, 0..63
    std::vector<std::size_t> temporaryPatches; // positions among the temporary-area patches
    bool touchesReverb = false;
};

// A patch sent to the temporary area that arrived whole.
struct TemporaryPatch {
    std::size_t position = 0; // among all the temporary-area patches, whole or not, as they came
    PatchData bytes{};
};

// A patch of the internal memory that a dump after the first brought whole.
struct SlotPatch {
    int slot = 0; // 0..63
    PatchData bytes{};
};

// A dump of the internal memory after the first that brought at least one whole patch.
struct LaterDump {
    std::size_t offset = 0;              // of the packet that began it
    std::vector<SlotPatch> wholePatches; // in slot order
};

// Damaged packets reported one by one; a stream of nothing else is only counted beyond these.
inline constexpr std::size_t kDamagedPacketsListed = 1000;

inline constexpr std::uint8_t kHighestD50DeviceId = 0x0F;

// Memory stays within a small multiple of the input whatever it holds: a patch is kept only when
// it is whole (at least its own 458 bytes of input), and what is broken is counted.
struct Contents {
    bool midiFile = false;
    bool malformedMidiFile = false;
    bool hexText = false; // offsets count the bytes the text spells
    // The internal memory as far as its first dump brought it; zero where nothing did.
    std::vector<std::uint8_t> internal = std::vector<std::uint8_t>(dt1::kBankImageSize);
    std::array<bool, kBankSlots> slotWhole{}; // in the first dump, as the three below
    // Slots that a damaged packet touched.
    std::array<bool, kBankSlots> slotDamaged{};
    // Slots that some packet reached but that are not whole.
    std::vector<int> incompleteSlots;
    bool reverbComplete = false;
    // The patches sent to the temporary area that arrived whole, in the order they arrived.
    std::vector<TemporaryPatch> wholeTemporaryPatches;
    std::size_t temporaryPatchCount = 0;   // begun in the temporary area, whole or not
    std::size_t damagedTemporaryCount = 0; // of those, the ones a damaged packet touched
    // The first kDamagedPacketsListed damaged packets, in the order they came.
    std::vector<DamagedPacket> damaged;
    std::size_t damagedCount = 0;    // all of them
    std::size_t packets = 0;         // good D50 data packets placed
    std::size_t skippedMessages = 0; // System Exclusive of other kinds, short messages
    std::size_t outsideMap = 0;      // good D50 packets for addresses outside the map
    // The device IDs the D50 data messages carried, whole or damaged.
    std::bitset<0x80> deviceIds;

    // Dumps of the internal memory begun, the first one included.
    std::size_t internalDumps = 0;
    std::size_t secondDumpOffset = 0; // where the second began, when there is one
    // The later dumps with a whole patch. Of a later dump neither its reverb part nor the
    // patches it did not bring whole are kept: a dump begun by one packet of a few bytes then
    // costs no more than they do.
    std::vector<LaterDump> laterDumps;
    std::size_t laterIncomplete = 0; // patches later dumps began but did not bring whole
    std::size_t laterUnfinished = 0; // of those, the ones no damaged packet touched

    int WholeSlotCount() const;
    int WholeTemporaryCount() const { return static_cast<int>(wholeTemporaryPatches.size()); }
    int LaterWholeCount() const;
    // Whole patches of every kind: what an import can offer.
    int PatchCount() const { return WholeSlotCount() + WholeTemporaryCount() + LaterWholeCount(); }
    // Patches the stream began but did not finish that no damaged packet accounts for: their
    // missing packets are faults of their own.
    std::size_t UnfinishedCount() const;
    PatchData Slot(int slot) const;
};

Contents Read(std::span<const std::uint8_t> bytes);

// Whether one message, whole or cut short, is a D50 data message that starts in the temporary
// area: every other message leaves what Read finds there as it is, so a receiver waiting for the
// temporary patch need keep nothing else.
bool StartsInTemporaryArea(std::span<const std::uint8_t> message);

using dt1::AddressText;

} // namespace d50
