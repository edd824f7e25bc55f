#include "model/param_outline.h"

#include "model/patch_record.h"

#include <array>
#include <vector>

namespace {

constexpr OutlineEntry kPatchOutline[] = {
    {0, "Patch", kNoPosition},
    {1, "Common", kNoPosition},
    {2, "Name", 0},
    {2, "Key Mode", 18},
    {2, "Split Point", 19},
    {2, "Portamento Mode", 20},
    {2, "Hold Mode", 21},
    {2, "U-Tone Key Shift", 22},
    {2, "L-Tone Key Shift", 23},
    {2, "U-Tone Fine Tune", 24},
    {2, "L-Tone Fine Tune", 25},
    {2, "Bender Range", 26},
    {2, "After touch Bend Range", 27},
    {2, "Portamento Time", 28},
    {2, "Output Mode", 29},
    {2, "Reverb Type", 30},
    {2, "Reverb Balance", 31},
    {2, "Total Volume", 32},
    {2, "Tone Balance", 33},
    {2, "Chase", kNoPosition},
    {3, "Mode", 34},
    {3, "Level", 35},
    {3, "Time", 36},
    {2, "MIDI", kNoPosition},
    {3, "Transmit Channel", 37},
    {3, "Separate Receive Channel", 38},
    {3, "Transmit Program Change", 39},
};

// The root label differs between the upper and the lower tone; the placement supplies it.
constexpr OutlineEntry kToneOutline[] = {
    {0, "Tone", kNoPosition},
    {1, "Common", kNoPosition},
    {2, "Name", 0},
    {2, "Structure No.", 10},
    {2, "P-ENV", kNoPosition},
    {3, "Velocity Range", 11},
    {3, "Time Keyfollow", 12},
    {3, "Time 1", 13},
    {3, "Time 2", 14},
    {3, "Time 3", 15},
    {3, "Time 4", 16},
    {3, "Level 0", 17},
    {3, "Level 1", 18},
    {3, "Level 2", 19},
    {3, "Sustain Level", 20},
    {3, "End Level", 21},
    {2, "P-Mod", kNoPosition},
    {3, "LFO Depth", 22},
    {3, "Lever", 23},
    {3, "After touch", 24},
    {2, "LFO-1", kNoPosition},
    {3, "Wave Form", 25},
    {3, "Rate", 26},
    {3, "Delay Time", 27},
    {3, "Sync", 28},
    {2, "LFO-2", kNoPosition},
    {3, "Wave Form", 29},
    {3, "Rate", 30},
    {3, "Delay Time", 31},
    {3, "Sync", 32},
    {2, "LFO-3", kNoPosition},
    {3, "Wave Form", 33},
    {3, "Rate", 34},
    {3, "Delay Time", 35},
    {3, "Sync", 36},
    {2, "Low-EQ", kNoPosition},
    {3, "Frequency", 37},
    {3, "Gain", 38},
    {2, "High-EQ", kNoPosition},
    {3, "Frequency", 39},
    {3, "Q", 40},
    {3, "Gain", 41},
    {2, "Chorus", kNoPosition},
    {3, "Type", 42},
    {3, "Rate", 43},
    {3, "Depth", 44},
    {3, "Balance", 45},
    {2, "Partial", kNoPosition},
    {3, "Mute", 46},
    {3, "Balance", 47},
};

constexpr OutlineEntry kPartialOutline[] = {
    {0, "Partial", kNoPosition},
    {1, "WG", kNoPosition},
    {2, "Pitch", kNoPosition},
    {3, "Coarse", 0},
    {3, "Fine", 1},
    {3, "Keyfollow", 2},
    {2, "Mod", kNoPosition},
    {3, "LFO Mode", 3},
    {3, "P-ENV Mode", 4},
    {3, "Bend Mode", 5},
    {2, "Wave", kNoPosition},
    {3, "Wave Form", 6},
    {3, "Wave No.", 7},
    {2, "PulseWidth", kNoPosition},
    {3, "Pulse Width", 8},
    {3, "Velocity Range", 9},
    {3, "LFO Select", 10},
    {3, "LFO Depth", 11},
    {3, "After touch Range", 12},
    {1, "TVF", kNoPosition},
    {2, "Cutoff Frequency", 13},
    {2, "Resonance", 14},
    {2, "Keyfollow", 15},
    {2, "Bias Point/Dir", 16},
    {2, "Bias Level", 17},
    {2, "ENV", kNoPosition},
    {3, "Depth", 18},
    {3, "Velocity Range", 19},
    {3, "Depth Keyfollow", 20},
    {3, "Time Keyfollow", 21},
    {3, "Time 1", 22},
    {3, "Time 2", 23},
    {3, "Time 3", 24},
    {3, "Time 4", 25},
    {3, "Time 5", 26},
    {3, "Level 1", 27},
    {3, "Level 2", 28},
    {3, "Level 3", 29},
    {3, "Sustain Level", 30},
    {3, "End Level", 31},
    {2, "Mod", kNoPosition},
    {3, "LFO Select", 32},
    {3, "LFO Depth", 33},
    {3, "After touch Range", 34},
    {1, "TVA", kNoPosition},
    {2, "Level", 35},
    {2, "Velocity Range", 36},
    {2, "Bias Point/Dir", 37},
    {2, "Bias Level", 38},
    {2, "ENV", kNoPosition},
    {3, "Time 1", 39},
    {3, "Time 2", 40},
    {3, "Time 3", 41},
    {3, "Time 4", 42},
    {3, "Time 5", 43},
    {3, "Level 1", 44},
    {3, "Level 2", 45},
    {3, "Level 3", 46},
    {3, "Sustain Level", 47},
    {3, "End Level", 48},
    {3, "Velocity Follow", 49},
    {3, "Time KeyFollow", 50},
    {2, "Mod", kNoPosition},
    {3, "LFO Select", 51},
    {3, "LFO Depth", 52},
    {3, "After touch Range", 53},
};

constexpr PlacedSection kLayout[] = {
    {ParamSection::Patch, static_cast<int>(kPatchCommon), "Patch", "/P", -1},
    {ParamSection::Tone, static_cast<int>(kUpperCommon), "U-Tone", "/U", 0},
    {ParamSection::Partial, static_cast<int>(kUpperPartial1), "Partial 1", "/Partial 1", 1},
    {ParamSection::Partial, static_cast<int>(kUpperPartial2), "Partial 2", "/Partial 2", 1},
    {ParamSection::Tone, static_cast<int>(kLowerCommon), "L-Tone", "/L", 0},
    {ParamSection::Partial, static_cast<int>(kLowerPartial1), "Partial 1", "/Partial 1", 4},
    {ParamSection::Partial, static_cast<int>(kLowerPartial2), "Partial 2", "/Partial 2", 4},
};

struct LeafInfo {
    std::string path;
    int nodeId = -1;
};

std::string RootPath(int placement) {
    std::string path;
    for (int p = placement; p >= 0; p = kLayout[p].parent) {
        path.insert(0, kLayout[p].rootPath);
    }
    return path;
}

// Paths are built once: the outline is constant and callers ask for them per leaf.
const std::array<LeafInfo, kPatchSize>& LeafTable() {
    static const std::array<LeafInfo, kPatchSize> table = [] {
        std::array<LeafInfo, kPatchSize> leaves{};
        for (int p = 0; p < static_cast<int>(std::size(kLayout)); ++p) {
            const PlacedSection& placed = kLayout[p];
            const std::span<const OutlineEntry> outline = SectionOutline(placed.section);
            std::vector<std::string> groups{RootPath(p)};
            for (std::size_t i = 1; i < outline.size(); ++i) {
                const OutlineEntry& entry = outline[i];
                groups.resize(static_cast<std::size_t>(entry.depth));
                const std::string path = groups.back() + "/" + entry.label;
                if (entry.position == kNoPosition) {
                    groups.push_back(path);
                    continue;
                }
                LeafInfo& leaf = leaves[static_cast<std::size_t>(placed.byteBase + entry.position)];
                leaf.path = path;
                leaf.nodeId = SectionNodeBase(placed.section) + static_cast<int>(i);
            }
        }
        return leaves;
    }();
    return table;
}

} // namespace

std::span<const OutlineEntry> SectionOutline(ParamSection section) {
    switch (section) {
    case ParamSection::Patch:
        return kPatchOutline;
    case ParamSection::Tone:
        return kToneOutline;
    case ParamSection::Partial:
        return kPartialOutline;
    }
    return {};
}

int SectionNodeBase(ParamSection section) {
    switch (section) {
    case ParamSection::Patch:
        return 0;
    case ParamSection::Tone:
        return 1000;
    case ParamSection::Partial:
        return 2000;
    }
    return 0;
}

std::span<const PlacedSection> PatchTreeLayout() {
    return kLayout;
}

std::string ParamPath(int byteIndex) {
    if (byteIndex < 0 || byteIndex >= static_cast<int>(kPatchSize)) {
        return {};
    }
    return LeafTable()[static_cast<std::size_t>(byteIndex)].path;
}

int ParamNodeId(int byteIndex) {
    if (byteIndex < 0 || byteIndex >= static_cast<int>(kPatchSize)) {
        return -1;
    }
    return LeafTable()[static_cast<std::size_t>(byteIndex)].nodeId;
}
