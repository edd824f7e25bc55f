#include "model/param_group.h"

#include "model/patch_record.h"

#include <algorithm>
#include <cstddef>

namespace {

using G = ParamGroup;

constexpr std::array<ParamGroupInfo, kParamGroupCount> kGroups = {{
    {G::Structure, "Structure and partial use", "structure"},
    {G::Waveforms, "Waveforms", "waveforms"},
    {G::Pitch, "Pitch", "pitch"},
    {G::PitchEnvelope, "Pitch envelope", "pitch-env"},
    {G::Filter, "Filter (TVF) and EQ", "filter"},
    {G::FilterEnvelope, "Filter envelope", "filter-env"},
    {G::Amplifier, "Amplifier (TVA)", "amp"},
    {G::AmplifierEnvelope, "Amplifier envelope", "amp-env"},
    {G::Lfos, "LFOs", "lfo"},
    {G::Modulation, "Modulation", "mod"},
    {G::Chorus, "Chorus", "chorus"},
    {G::Reverb, "Reverb", "reverb"},
    {G::Levels, "Levels and balance", "levels"},
    {G::KeyMode, "Key mode and split", "keymode"},
    {G::Names, "Names", "names"},
    {G::Midi, "MIDI", "midi"},
}};

// One entry a byte of each block, up to the block's used length. The pulse width and its
// velocity, LFO and after touch routings sit with the modulation: the WG's wave form and wave
// number are what change the instrument's character, the pulse width only colours it.
constexpr std::array<G, kPartialUsedLength> kPartialGroups = {
    G::Pitch,             // 0 coarse
    G::Pitch,             // 1 fine
    G::Pitch,             // 2 keyfollow
    G::Modulation,        // 3 LFO mode
    G::PitchEnvelope,     // 4 P-ENV mode
    G::Pitch,             // 5 bend mode
    G::Waveforms,         // 6 wave form
    G::Waveforms,         // 7 wave number
    G::Modulation,        // 8 pulse width
    G::Modulation,        // 9 PW velocity range
    G::Modulation,        // 10 PW LFO select
    G::Modulation,        // 11 PW LFO depth
    G::Modulation,        // 12 PW after touch range
    G::Filter,            // 13 cutoff
    G::Filter,            // 14 resonance
    G::Filter,            // 15 keyfollow
    G::Filter,            // 16 bias point
    G::Filter,            // 17 bias level
    G::FilterEnvelope,    // 18 depth
    G::FilterEnvelope,    // 19 velocity range
    G::FilterEnvelope,    // 20 depth keyfollow
    G::FilterEnvelope,    // 21 time keyfollow
    G::FilterEnvelope,    // 22 time 1
    G::FilterEnvelope,    // 23
    G::FilterEnvelope,    // 24
    G::FilterEnvelope,    // 25
    G::FilterEnvelope,    // 26 time 5
    G::FilterEnvelope,    // 27 level 1
    G::FilterEnvelope,    // 28
    G::FilterEnvelope,    // 29
    G::FilterEnvelope,    // 30 sustain
    G::FilterEnvelope,    // 31 end level
    G::Modulation,        // 32 TVF LFO select
    G::Modulation,        // 33 TVF LFO depth
    G::Modulation,        // 34 TVF after touch range
    G::Levels,            // 35 TVA level
    G::Amplifier,         // 36 velocity range
    G::Amplifier,         // 37 bias point
    G::Amplifier,         // 38 bias level
    G::AmplifierEnvelope, // 39 time 1
    G::AmplifierEnvelope, // 40
    G::AmplifierEnvelope, // 41
    G::AmplifierEnvelope, // 42
    G::AmplifierEnvelope, // 43 time 5
    G::AmplifierEnvelope, // 44 level 1
    G::AmplifierEnvelope, // 45
    G::AmplifierEnvelope, // 46
    G::AmplifierEnvelope, // 47 sustain
    G::AmplifierEnvelope, // 48 end level
    G::AmplifierEnvelope, // 49 velocity follow
    G::AmplifierEnvelope, // 50 time keyfollow
    G::Modulation,        // 51 TVA LFO select
    G::Modulation,        // 52 TVA LFO depth
    G::Modulation,        // 53 TVA after touch range
};

constexpr std::array<G, kToneCommonUsedLength> kToneCommonGroups = {
    G::Names,         G::Names,         G::Names,         G::Names,         G::Names,
    G::Names,         G::Names,         G::Names,         G::Names,         G::Names, // 0-9 name
    G::Structure, // 10 structure
    G::PitchEnvelope, G::PitchEnvelope, G::PitchEnvelope, G::PitchEnvelope, G::PitchEnvelope,
    G::PitchEnvelope, G::PitchEnvelope, G::PitchEnvelope, G::PitchEnvelope, G::PitchEnvelope,
    G::PitchEnvelope,                                              // 11-21 P-ENV
    G::Modulation,    G::Modulation,    G::Modulation,             // 22-24 pitch LFO, lever, AT
    G::Lfos,          G::Lfos,          G::Lfos,          G::Lfos, // 25-28 LFO 1
    G::Lfos,          G::Lfos,          G::Lfos,          G::Lfos, // 29-32 LFO 2
    G::Lfos,          G::Lfos,          G::Lfos,          G::Lfos, // 33-36 LFO 3
    G::Filter,        G::Filter,        G::Filter,        G::Filter,        G::Filter, // 37-41 EQ
    G::Chorus,        G::Chorus,        G::Chorus,        G::Chorus, // 42-45 chorus
    G::Structure,                                                    // 46 partial mute
    G::Levels,                                                       // 47 partial balance
};

constexpr std::array<G, kPatchCommonUsedLength> kPatchCommonGroups = {
    G::Names,   G::Names, G::Names, G::Names, G::Names, G::Names,
    G::Names,   G::Names, G::Names, G::Names, G::Names, G::Names,
    G::Names,   G::Names, G::Names, G::Names, G::Names, G::Names, // 0-17 name
    G::KeyMode,                                                   // 18 key mode
    G::KeyMode,                                                   // 19 split point
    G::KeyMode,                                                   // 20 portamento mode
    G::KeyMode,                                                   // 21 hold mode
    G::Pitch,                                                     // 22 U key shift
    G::Pitch,                                                     // 23 L key shift
    G::Pitch,                                                     // 24 U fine tune
    G::Pitch,                                                     // 25 L fine tune
    G::Pitch,                                                     // 26 bender range
    G::Pitch,                                                     // 27 after touch bend range
    G::Pitch,                                                     // 28 portamento time
    G::Reverb,                                                    // 29 output mode
    G::Reverb,                                                    // 30 reverb type
    G::Reverb,                                                    // 31 reverb balance
    G::Levels,                                                    // 32 total volume
    G::Levels,                                                    // 33 tone balance
    G::KeyMode,                                                   // 34 chase mode
    G::KeyMode,                                                   // 35 chase level
    G::KeyMode,                                                   // 36 chase time
    G::Midi,                                                      // 37 transmit channel
    G::Midi,                                                      // 38 separate receive channel
    G::Midi,                                                      // 39 transmit program change
};

template <std::size_t N>
std::optional<G> Lookup(const std::array<G, N>& table, std::size_t position) {
    if (position >= N) {
        return std::nullopt;
    }
    return table[position];
}

} // namespace

const std::array<ParamGroupInfo, kParamGroupCount>& ParamGroups() {
    return kGroups;
}

const ParamGroupInfo& ParamGroupOf(ParamGroup group) {
    return kGroups[static_cast<std::size_t>(group)];
}

std::optional<ParamGroup> GroupOfByte(int index) {
    if (index < 0 || index >= static_cast<int>(kPatchSize)) {
        return std::nullopt;
    }
    const std::size_t byte = static_cast<std::size_t>(index);
    const std::size_t block = byte / kBlockSize * kBlockSize;
    const std::size_t position = byte % kBlockSize;
    if (block == kPatchCommon) {
        return Lookup(kPatchCommonGroups, position);
    }
    if (block == kUpperCommon || block == kLowerCommon) {
        return Lookup(kToneCommonGroups, position);
    }
    return Lookup(kPartialGroups, position);
}

ParamGroupSet ParamGroupSet::DefaultLocks() {
    ParamGroupSet set;
    for (G group : {G::Structure, G::Waveforms, G::Pitch, G::KeyMode, G::Names, G::Midi}) {
        set.Set(group, true);
    }
    return set;
}

bool ParamGroupSet::HoldsByte(int index) const {
    const std::optional<G> group = GroupOfByte(index);
    return group && Has(*group);
}

std::optional<ParamGroupSet> ParseGroupKeywords(std::string_view text, std::string& badKeyword) {
    ParamGroupSet set;
    if (text.empty()) {
        return set;
    }
    // Each comma starts another keyword, so "pitch," names an empty (unknown) one.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view word = text.substr(start, comma - start);
        bool known = false;
        for (const ParamGroupInfo& info : kGroups) {
            if (word == info.keyword) {
                set.Set(info.group, true);
                known = true;
            }
        }
        if (!known) {
            badKeyword = std::string(word);
            return std::nullopt;
        }
        start = comma + 1;
    }
    return set;
}

std::string GroupKeywordList() {
    std::string list;
    for (const ParamGroupInfo& info : kGroups) {
        if (!list.empty()) {
            list += ", ";
        }
        list += info.keyword;
    }
    return list;
}
