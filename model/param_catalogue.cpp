#include "model/param_catalogue.h"

#include "model/name_code.h"

#include <cstring>
#include <iterator>

namespace {

// Choice texts in stored-value order, each list closed by the end mark.

const char* const kKeyfollow17[] = {"-1",  "-1/2", "-1/4", "0",   "1/8", "1/4", "3/8", "1/2", "5/8",
                                    "3/4", "7/8",  "1",    "5/4", "3/2", "2",   "s1",  "s2",  "#"};
const char* const kKeyfollow15[] = {"-1",  "-1/2", "-1/4", "0", "1/8", "1/4", "3/8", "1/2",
                                    "5/8", "3/4",  "7/8",  "1", "5/4", "3/2", "2",   "#"};
const char* const kLfoMode[] = {"OFF", "+", "-", "AL", "#"};
const char* const kPenvMode[] = {"OFF", "+", "-", "#"};
const char* const kBendMode[] = {"OFF", "Keyfollow", "Normal", "#"};
const char* const kPartialWaveForm[] = {"Square", "Sawtooth", "#"};
const char* const kWaves[] = {
    "Marimba",
    "Vibraphone",
    "Xylophone 1",
    "Xylophone 2",
    "Log Bass",
    "Hammer",
    "Japanese Drum",
    "Kalimba",
    "Pluck 1",
    "Chink",
    "Agogo",
    "Triangle",
    "Bells",
    "Nail File",
    "Pick",
    "Low Piano",
    "Mid Piano",
    "High Piano",
    "Harpsichord",
    "Harp",
    "Organ Percussion",
    "Steel Strings",
    "Nylon Strings",
    "Electric Guitar 1",
    "Electric Guitar 2",
    "Dirty Guitar",
    "Pick Bass",
    "Pop Bass",
    "Thump",
    "Upright Bass",
    "Clarinet",
    "Breath",
    "Steamer",
    "High Flute",
    "Low Flute",
    "Guiro",
    "Indian Flute",
    "Flute Harmonics",
    "Lips 1",
    "Lips 2",
    "Trumpet",
    "Trombones",
    "Contrabass",
    "Cello",
    "Violin Bow",
    "Violins",
    "Pizzicart",
    "Draw Bars (Loop)",
    "High Organ (Loop)",
    "Low Organ (Loop)",
    "Electric Piano (Loop 1)",
    "Electric Piano (Loop 2)",
    "Clavi (Loop)",
    "Harpsichord (Loop)",
    "Electric Bass (Loop 1)",
    "Acoustic Bass (Loop)",
    "Electric Bass (Loop 2)",
    "Electric Bass (Loop 3)",
    "Electric Guitar (Loop)",
    "Cello (Loop)",
    "Violin (Loop)",
    "Reed (Loop)",
    "Sax (Loop 1)",
    "Sax (Loop 2)",
    "Aah (Loop)",
    "Ooh (Loop)",
    "Male (Loop 1)",
    "Spectrum 1 (Loop)",
    "Spectrum 2 (Loop)",
    "Spectrum 3 (Loop)",
    "Spectrum 4 (Loop)",
    "Spectrum 5 (Loop)",
    "Spectrum 6 (Loop)",
    "Spectrum 7 (Loop)",
    "Male (Loop 2)",
    "Noise (Loop)",
    "Loop01",
    "Loop02",
    "Loop03",
    "Loop04",
    "Loop05",
    "Loop06",
    "Loop07",
    "Loop08",
    "Loop09",
    "Loop10",
    "Loop11",
    "Loop12",
    "Loop13",
    "Loop14",
    "Loop15",
    "Loop16",
    "Loop17",
    "Loop18",
    "Loop19",
    "Loop20",
    "Loop21",
    "Loop22",
    "Loop23",
    "Loop24",
    "#",
};
const char* const kLfoSelect[] = {"+1", "-1", "+2", "-2", "+3", "-3", "#"};
const char* const kEndLevel[] = {"0", "100", "#"};

const char* const kLfoWaveForm[] = {"Triangle", "Sawtooth", "Square", "Random", "#"};
const char* const kSyncWithKey[] = {"Off", "On", "Key", "#"};
const char* const kSync[] = {"Off", "On", "#"};
const char* const kLowEqFrequency[] = {"63",  "75",  "88",  "105", "125", "150",
                                       "175", "210", "250", "300", "350", "420",
                                       "500", "600", "700", "840", "#"};
const char* const kHighEqFrequency[] = {
    "250",  "300",  "350",  "420",  "500",  "600",  "700",  "840",  "1000", "1200", "1400", "1700",
    "2000", "2400", "2800", "3400", "4000", "4800", "5700", "6700", "8000", "9500", "#"};
const char* const kEqQ[] = {"0.3", "0.5", "0.7", "1.0", "1.4", "2.0", "3.0", "4.2", "6.0", "#"};
// Named by the partial that is silent: stored 1 sounds partial 1 alone and stored 2 partial 2
// alone, as the D50 plays them and as published patches use them.
const char* const kPartialMute[] = {"All", "Partial 2", "Partial 1", "None", "#"};

const char* const kKeyMode[] = {"Whole",  "Dual",     "Split",    "Separate",   "Whole-S",
                                "Dual-S", "Split-US", "Split-LS", "Separate-S", "#"};
const char* const kToneAssign[] = {"U", "L", "UL", "#"};
// The D50 has three "Slap Back" reverbs (stored 27, 28 and 29), each a type of its own. Types
// 17-32 (stored 16-31) are named as the factory bank's programs (see ReverbNames).
const char* const kReverbType[] = {"Small Hall",
                                   "Medium Hall",
                                   "Large Hall",
                                   "Chapel",
                                   "Box",
                                   "Small Metal Room",
                                   "Small Room",
                                   "Medium Room",
                                   "Medium Large Room",
                                   "Large Room",
                                   "Single Delay (102ms)",
                                   "Cross Delay (180ms)",
                                   "Cross Delay (224ms)",
                                   "Cross Delay (148-296ms)",
                                   "Short Gate (200ms)",
                                   "Long Gate (480ms)",
                                   "Bright Hall",
                                   "Large Cave",
                                   "Steel Pan",
                                   "Delay (248ms)",
                                   "Delay (338ms)",
                                   "Cross Delay (157ms)",
                                   "Cross Delay (252ms)",
                                   "Cross Delay (274-137ms)",
                                   "Gate Reverb",
                                   "Reverse Gate (360ms)",
                                   "Reverse Gate (480ms)",
                                   "Slap Back",
                                   "Slap Back",
                                   "Slap Back",
                                   "Twisted Space",
                                   "Space",
                                   "#"};
const char* const kChaseMode[] = {"UL", "ULL", "ULU", "#"};
const char* const kTransmitChannel[] = {"Basic Channel",
                                        "1",
                                        "2",
                                        "3",
                                        "4",
                                        "5",
                                        "6",
                                        "7",
                                        "8",
                                        "9",
                                        "10",
                                        "11",
                                        "12",
                                        "13",
                                        "14",
                                        "15",
                                        "16",
                                        "#"};
const char* const kSeparateReceiveChannel[] = {"Off", "1",  "2",  "3",  "4",  "5",
                                               "6",   "7",  "8",  "9",  "10", "11",
                                               "12",  "13", "14", "15", "16", "#"};

// Texts this program showed for some choices before they were put right, so that a search a
// user saved with one still finds what it found.
struct FormerText {
    const char* const* choices;
    int stored;
    const char* text;
};
const FormerText kFormerTexts[] = {
    {kWaves, 12, "Bell's"},
    {kWaves, 60, "Violine (Loop)"},
    {kLfoWaveForm, 0, "Triange"},
    {kReverbType, 10, "Single Delay (100ms)"},
    {kReverbType, 11, "Cross Delay (160ms)"},
    {kReverbType, 12, "Cross Delay (200ms)"},
    {kReverbType, 13, "Cross Delay (132-264ms)"},
    {kReverbType, 14, "Short Gate"},
    {kReverbType, 15, "Long Gate"},
    {kReverbType, 19, "Delay (210ms)"},
    {kReverbType, 20, "Delay (300ms)"},
    {kReverbType, 21, "Cross Delay (140ms)"},
    {kReverbType, 22, "Cross Delay (225ms)"},
    {kReverbType, 23, "Cross Delay (224-122ms)"},
    {kReverbType, 25, "Reverse Gate (Short)"},
    {kReverbType, 26, "Reverse Gate (Long)"},
};

struct TemplateRow {
    int position; // within the 64-byte block
    ParamKind kind;
    int low;
    int high;
    const char* name;
    const char* const* choices;
};

constexpr ParamKind kNumber = ParamKind::Number;
constexpr ParamKind kNote = ParamKind::Note;
constexpr ParamKind kChoice = ParamKind::Choice;
constexpr ParamKind kBias = ParamKind::BiasPoint;
constexpr ParamKind kName = ParamKind::Name;

// Positions 54-63 of a partial block hold nothing the user edits.
const TemplateRow kPartialTemplate[] = {
    {0, kNote, 24, 96, "Coarse", nullptr},
    {1, kNumber, -50, 50, "Fine", nullptr},
    {2, kChoice, 0, 17, "Keyfollow", kKeyfollow17},
    {3, kChoice, 0, 4, "LFO Mode", kLfoMode},
    {4, kChoice, 0, 3, "P-ENV Mode", kPenvMode},
    {5, kChoice, 0, 3, "Bend Mode", kBendMode},
    {6, kChoice, 0, 2, "Wave Form", kPartialWaveForm},
    {7, kChoice, 0, 100, "Wave No.", kWaves},
    {8, kNumber, 0, 100, "Pulse Width", nullptr},
    {9, kNumber, -7, 7, "Velocity Range", nullptr},
    {10, kChoice, 0, 6, "LFO Select", kLfoSelect},
    {11, kNumber, 0, 100, "LFO Depth", nullptr},
    {12, kNumber, -7, 7, "After touch Range", nullptr},
    {13, kNumber, 0, 100, "Cutoff Frequency", nullptr},
    {14, kNumber, 0, 30, "Resonance", nullptr},
    {15, kChoice, 0, 15, "Keyfollow", kKeyfollow15},
    {16, kBias, 0, 127, "Bias Point/Dir", nullptr},
    {17, kNumber, -7, 7, "Bias Level", nullptr},
    {18, kNumber, 0, 100, "Depth", nullptr},
    {19, kNumber, 0, 100, "Velocity Range", nullptr},
    {20, kNumber, 0, 4, "Depth Keyfollow", nullptr},
    {21, kNumber, 0, 4, "Time Keyfollow", nullptr},
    {22, kNumber, 0, 100, "Time 1", nullptr},
    {23, kNumber, 0, 100, "Time 2", nullptr},
    {24, kNumber, 0, 100, "Time 3", nullptr},
    {25, kNumber, 0, 100, "Time 4", nullptr},
    {26, kNumber, 0, 100, "Time 5", nullptr},
    {27, kNumber, 0, 100, "Level 1", nullptr},
    {28, kNumber, 0, 100, "Level 2", nullptr},
    {29, kNumber, 0, 100, "Level 3", nullptr},
    {30, kNumber, 0, 100, "Sustain Level", nullptr},
    {31, kChoice, 0, 2, "End Level", kEndLevel},
    {32, kChoice, 0, 6, "LFO Select", kLfoSelect},
    {33, kNumber, 0, 100, "LFO Depth", nullptr},
    {34, kNumber, -7, 7, "After touch Range", nullptr},
    {35, kNumber, 0, 100, "Level", nullptr},
    {36, kNumber, -50, 50, "Velocity Range", nullptr},
    {37, kBias, 0, 127, "Bias Point/Dir", nullptr},
    {38, kNumber, -12, 0, "Bias Level", nullptr},
    {39, kNumber, 0, 100, "Time 1", nullptr},
    {40, kNumber, 0, 100, "Time 2", nullptr},
    {41, kNumber, 0, 100, "Time 3", nullptr},
    {42, kNumber, 0, 100, "Time 4", nullptr},
    {43, kNumber, 0, 100, "Time 5", nullptr},
    {44, kNumber, 0, 100, "Level 1", nullptr},
    {45, kNumber, 0, 100, "Level 2", nullptr},
    {46, kNumber, 0, 100, "Level 3", nullptr},
    {47, kNumber, 0, 100, "Sustain Level", nullptr},
    {48, kChoice, 0, 2, "End Level", kEndLevel},
    {49, kNumber, 0, 4, "Velocity Follow", nullptr},
    // Spelt "KeyFollow" here but "Keyfollow" at position 21 and in the tone common block (sic).
    {50, kNumber, 0, 4, "Time KeyFollow", nullptr},
    {51, kChoice, 0, 6, "LFO Select", kLfoSelect},
    {52, kNumber, 0, 100, "LFO Depth", nullptr},
    {53, kNumber, -7, 7, "After touch Range", nullptr},
};

// Positions 1-9 are the rest of the tone name (covered by the Name row), 48-63 unused.
const TemplateRow kToneCommonTemplate[] = {
    {0, kName, 0, 10, "Name", nullptr},
    {10, kNumber, 1, 7, "Structure No.", nullptr},
    {11, kNumber, 0, 2, "Velocity Range", nullptr},
    {12, kNumber, 0, 4, "Time Keyfollow", nullptr},
    {13, kNumber, 0, 50, "Time 1", nullptr},
    {14, kNumber, 0, 50, "Time 2", nullptr},
    {15, kNumber, 0, 50, "Time 3", nullptr},
    {16, kNumber, 0, 50, "Time 4", nullptr},
    {17, kNumber, -50, 50, "Level 0", nullptr},
    {18, kNumber, -50, 50, "Level 1", nullptr},
    {19, kNumber, -50, 50, "Level 2", nullptr},
    {20, kNumber, -50, 50, "Sustain Level", nullptr},
    {21, kNumber, -50, 50, "End Level", nullptr},
    {22, kNumber, 0, 100, "LFO Depth", nullptr},
    {23, kNumber, 0, 100, "Lever", nullptr},
    {24, kNumber, 0, 100, "After touch", nullptr},
    {25, kChoice, 0, 4, "Wave Form", kLfoWaveForm},
    {26, kNumber, 0, 100, "Rate", nullptr},
    {27, kNumber, 0, 100, "Delay Time", nullptr},
    // Only the first LFO can restart with each key.
    {28, kChoice, 0, 3, "Sync", kSyncWithKey},
    {29, kChoice, 0, 4, "Wave Form", kLfoWaveForm},
    {30, kNumber, 0, 100, "Rate", nullptr},
    {31, kNumber, 0, 100, "Delay Time", nullptr},
    {32, kChoice, 0, 2, "Sync", kSync},
    {33, kChoice, 0, 4, "Wave Form", kLfoWaveForm},
    {34, kNumber, 0, 100, "Rate", nullptr},
    {35, kNumber, 0, 100, "Delay Time", nullptr},
    {36, kChoice, 0, 2, "Sync", kSync},
    {37, kChoice, 0, 16, "Frequency", kLowEqFrequency},
    {38, kNumber, -12, 12, "Gain", nullptr},
    {39, kChoice, 0, 22, "Frequency", kHighEqFrequency},
    {40, kChoice, 0, 9, "Q", kEqQ},
    {41, kNumber, -12, 12, "Gain", nullptr},
    {42, kNumber, 1, 8, "Type", nullptr},
    {43, kNumber, 0, 100, "Rate", nullptr},
    {44, kNumber, 0, 100, "Depth", nullptr},
    {45, kNumber, 0, 100, "Balance", nullptr},
    {46, kChoice, 0, 4, "Mute", kPartialMute},
    {47, kNumber, 0, 100, "Balance", nullptr},
};

// Positions 1-17 are the rest of the patch name, 40-63 unused.
const TemplateRow kPatchCommonTemplate[] = {
    {0, kName, 0, 18, "Name", nullptr},
    {18, kChoice, 0, 9, "Key Mode", kKeyMode},
    {19, kNote, 36, 96, "Split Point", nullptr},
    {20, kChoice, 0, 3, "Portamento Mode", kToneAssign},
    {21, kChoice, 0, 3, "Hold Mode", kToneAssign},
    {22, kNumber, -24, 24, "U-Tone Key Shift", nullptr},
    {23, kNumber, -24, 24, "L-Tone Key Shift", nullptr},
    {24, kNumber, -50, 50, "U-Tone Fine Tune", nullptr},
    {25, kNumber, -50, 50, "L-Tone Fine Tune", nullptr},
    {26, kNumber, 0, 12, "Bender Range", nullptr},
    {27, kNumber, -12, 12, "After touch Bend Range", nullptr},
    {28, kNumber, 0, 100, "Portamento Time", nullptr},
    {29, kNumber, 1, 4, "Output Mode", nullptr},
    {30, kChoice, 0, 32, "Reverb Type", kReverbType},
    {31, kNumber, 0, 100, "Reverb Balance", nullptr},
    {32, kNumber, 0, 100, "Total Volume", nullptr},
    {33, kNumber, 0, 100, "Tone Balance", nullptr},
    {34, kChoice, 0, 3, "Mode", kChaseMode},
    {35, kNumber, 0, 100, "Level", nullptr},
    {36, kNumber, 0, 100, "Time", nullptr},
    {37, kChoice, 0, 17, "Transmit Channel", kTransmitChannel},
    {38, kChoice, 0, 17, "Separate Receive Channel", kSeparateReceiveChannel},
    {39, kNumber, 0, 100, "Transmit Program Change", nullptr},
};

template <std::size_t N>
void Apply(std::array<ParamDescriptor, kPatchSize>& rows, std::size_t blockStart,
           const TemplateRow (&templ)[N]) {
    for (const TemplateRow& t : templ) {
        ParamDescriptor& row = rows[blockStart + static_cast<std::size_t>(t.position)];
        row.kind = t.kind;
        row.low = t.low;
        row.high = t.high;
        row.name = t.name;
        row.choices = t.choices;
    }
}

// Damaged data (a byte of 0x80 or more, or a value past the row's range) has no text of its own;
// the raw number with a question mark shows the user which byte is wrong.
std::string Unrecognised(int number) {
    return std::to_string(number) + "?";
}

std::string Bracketed(const char* name, const std::string& value) {
    std::string label(name);
    label += " [";
    label += value;
    label += ']';
    return label;
}

std::string TrimmedRight(std::string text) {
    const std::size_t end = text.find_last_not_of(" \t\n\v\f\r");
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

} // namespace

int ParamDescriptor::ChoiceCount() const {
    if (kind != ParamKind::Choice || choices == nullptr) {
        return 0;
    }
    int count = 0;
    while (kChoiceEndMark != choices[count]) {
        ++count;
    }
    return count;
}

const char* ParamDescriptor::FormerChoiceText(int stored) const {
    if (kind != ParamKind::Choice) {
        return nullptr;
    }
    for (const FormerText& former : kFormerTexts) {
        if (former.choices == choices && former.stored == stored) {
            return former.text;
        }
    }
    return nullptr;
}

ParamCatalogue::ParamCatalogue() {
    // m_rows start out as None rows: kind 0, range 0..0, no name, no choices, no item.
    Apply(m_rows, kUpperPartial1, kPartialTemplate);
    Apply(m_rows, kUpperPartial2, kPartialTemplate);
    Apply(m_rows, kUpperCommon, kToneCommonTemplate);
    Apply(m_rows, kLowerPartial1, kPartialTemplate);
    Apply(m_rows, kLowerPartial2, kPartialTemplate);
    Apply(m_rows, kLowerCommon, kToneCommonTemplate);
    Apply(m_rows, kPatchCommon, kPatchCommonTemplate);
}

bool ParamDescriptor::Holds(int stored) const {
    switch (kind) {
    case ParamKind::Number:
    case ParamKind::Note:
    case ParamKind::BiasPoint:
        return stored >= 0 && stored <= high - low;
    case ParamKind::Choice:
        // high is the number of choices; nothing past the list is ever read.
        return stored >= 0 && stored < high;
    case ParamKind::Name:
    case ParamKind::None:
        break;
    }
    return true;
}

int ParamDescriptor::HighestStored() const {
    return kind == ParamKind::Choice ? high - 1 : high - low;
}

bool ParamCatalogue::Holds(int index, const std::uint8_t* patch) const {
    return (*this)[index].Holds(StoredValue(patch[index]));
}

std::string ParamCatalogue::FormatLabel(int index, const std::uint8_t* patch) const {
    const ParamDescriptor& row = (*this)[index];
    // None rows have no name; the fallback label must not dereference it.
    const char* name = row.name != nullptr ? row.name : "";
    if (row.kind == ParamKind::None) {
        return std::string(name) + " - NOT IMPLEMENTED";
    }
    return Bracketed(name, FormatValue(index, patch));
}

std::string ParamCatalogue::FormatValue(int index, const std::uint8_t* patch) const {
    const ParamDescriptor& row = (*this)[index];
    const int stored = StoredValue(patch[index]);
    if (!row.Holds(stored)) {
        return Unrecognised(stored);
    }

    switch (row.kind) {
    case ParamKind::Number:
        return std::to_string(stored + row.low);
    case ParamKind::Note:
        return NoteName::FromNumber(stored + row.low);
    case ParamKind::Choice:
        if (row.choices == kReverbType && m_reverbNames &&
            !m_reverbNames->FactoryNameHolds(stored)) {
            return BankOwnReverbText(stored);
        }
        return row.choices[stored];
    case ParamKind::BiasPoint: {
        // Stored 0..63 biases below the point, 64..127 above it; both halves start at A1 (33).
        const std::string note = NoteName::FromNumber(stored % 64 + 33);
        return stored < 64 ? "<" + note : note + ">";
    }
    case ParamKind::Name:
        return TrimmedRight(DecodeName(patch + index, static_cast<std::size_t>(row.high)));
    case ParamKind::None:
        break;
    }
    return {};
}
