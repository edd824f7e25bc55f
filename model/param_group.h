#pragma once
// The parameters sorted into the groups a musician thinks in (the filter, the amplifier
// envelope, the reverb, ...), and sets of groups: the locks that keep the operations that make
// new sounds (blend, breed, nudge) away from what the musician wants left alone.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class ParamGroup : int {
    Structure,         // structure and partial mute
    Waveforms,         // WG wave form and PCM wave number
    Pitch,             // coarse, fine, keyfollow, bend, key shifts, fine tunes, portamento time
    PitchEnvelope,     // P-ENV
    Filter,            // TVF and the tone's EQ
    FilterEnvelope,    // TVF ENV
    Amplifier,         // TVA velocity and bias
    AmplifierEnvelope, // TVA ENV
    Lfos,              // the three LFOs of each tone
    Modulation,        // LFO and after touch routings, pulse width, modulation lever
    Chorus,
    Reverb,  // reverb type, balance and the output mode that routes it
    Levels,  // TVA levels, partial balances, tone balance, total volume
    KeyMode, // key mode, split point, portamento and hold assignment, chase
    Names,
    Midi,
};

inline constexpr int kParamGroupCount = 16;

struct ParamGroupInfo {
    ParamGroup group;
    const char* title;   // as windows show it: "Filter (TVF)"
    const char* keyword; // as the command line takes it: "filter"
};

// All groups in their order.
const std::array<ParamGroupInfo, kParamGroupCount>& ParamGroups();
const ParamGroupInfo& ParamGroupOf(ParamGroup group);

// The group of byte index (0..447) of a patch; nothing for a byte that belongs to no parameter
// (the unused tails of the D50's blocks). A name's later bytes belong to its name.
std::optional<ParamGroup> GroupOfByte(int index);

// A set of groups, stored as one bit a group in the order above.
class ParamGroupSet {
public:
    constexpr ParamGroupSet() = default;
    static constexpr ParamGroupSet FromBits(std::uint32_t bits) {
        ParamGroupSet set;
        set.m_bits = bits & kAllBits;
        return set;
    }
    // What is locked until the musician says otherwise: the groups whose change makes most
    // machine-made patches unplayable or unrecognisable.
    static ParamGroupSet DefaultLocks();

    constexpr std::uint32_t Bits() const { return m_bits; }
    constexpr bool Has(ParamGroup group) const { return (m_bits & Bit(group)) != 0; }
    constexpr void Set(ParamGroup group, bool on) {
        m_bits = on ? (m_bits | Bit(group)) : (m_bits & ~Bit(group));
    }
    constexpr bool operator==(const ParamGroupSet&) const = default;

    // Whether byte index of a patch lies in a group of the set; false for a byte of no group.
    bool HoldsByte(int index) const;

private:
    static constexpr std::uint32_t kAllBits = (1u << kParamGroupCount) - 1;
    static constexpr std::uint32_t Bit(ParamGroup group) {
        return 1u << static_cast<unsigned>(group);
    }
    std::uint32_t m_bits = 0;
};

// Reads a comma list of command-line keywords ("pitch,filter-env"); an empty text is the empty
// set. On an unknown keyword gives nothing and sets badKeyword to it.
std::optional<ParamGroupSet> ParseGroupKeywords(std::string_view text, std::string& badKeyword);

// "structure, waveforms, ..." for help texts.
std::string GroupKeywordList();
