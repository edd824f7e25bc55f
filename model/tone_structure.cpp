#include "model/tone_structure.h"

#include <array>

namespace tone_structure {

namespace {

constexpr PartialKind S = PartialKind::Synth;
constexpr PartialKind P = PartialKind::Pcm;

// The D50's own order of structures, 1 first.
constexpr std::array<ToneStructure, kCount> kLayouts{{
    {S, S, false},
    {S, S, true},
    {P, S, false},
    {P, S, true},
    {S, P, true},
    {P, P, false},
    {P, P, true},
}};

int ToneBase(int tone) {
    return static_cast<int>(tone == 0 ? kUpperCommon : kLowerCommon);
}

int Normalised(int muteStored) {
    return muteStored < 0 || muteStored > kBothSound ? kBothSound : muteStored;
}

} // namespace

ToneStructure Layout(int number) {
    const int at = number < 1 || number > kCount ? 0 : number - 1;
    return kLayouts[static_cast<std::size_t>(at)];
}

std::string Name(int number) {
    const ToneStructure layout = Layout(number);
    const auto letter = [](PartialKind kind) { return kind == PartialKind::Synth ? 'S' : 'P'; };
    std::string name{letter(layout.first), '+', letter(layout.second)};
    return layout.ring ? name + " Ring" : name;
}

int StructureIndex(int tone) {
    return ToneBase(tone) + kStructurePosition;
}

int MuteIndex(int tone) {
    return ToneBase(tone) + kMutePosition;
}

int NumberOfStored(int stored) {
    return stored < 0 || stored >= kCount ? 1 : stored + 1;
}

bool Sounds(int muteStored, int partial) {
    return ((Normalised(muteStored) >> partial) & 1) != 0;
}

int Toggled(int muteStored, int partial) {
    return Normalised(muteStored) ^ (1 << partial);
}

int Solo(int partial) {
    return 1 << partial;
}

} // namespace tone_structure
