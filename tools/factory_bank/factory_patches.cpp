// The project's own factory bank, one patch per row, slot 11 to 88. Banks of eight by kind:
// 1x pads, 2x strings and voices, 3x brass and winds, 4x keyboards, 5x organs and mallets,
// 6x basses and splits, 7x leads and guitars, 8x effects.
//
// Tone columns: name, structure, partial 1 {wave, pitch, fine}, partial 2 {wave, pitch, fine},
// partial balance, cutoff, resonance, shape, chorus type (0 = dry). Structures 1 and 2 play two
// synth partials ("Saw", "Square", "Pulse"), 3 and 4 a PCM wave and a synth partial, 5 a synth
// partial and a PCM wave, 6 and 7 two PCM waves; 2, 4, 5 and 7 ring-modulate the pair.

#include "tools/factory_bank/factory_patches.h"

#include "codec/d50_memory.h"

#include <array>

namespace {

using enum Shape;

// clang-format off
constexpr std::array<FactoryPatch, kBankSlots> kPatches = {{
//   patch name          key mode  split reverb                     rev  bal  upper tone                                                                              lower tone
    {"Glass Horizon",     "Dual",  "C4", "Large Hall",               45,  55, {"Glass",      3, {"Bells", 12, 0},             {"Saw", 0, 4},                   40, 62,  6, Pad,     2}, {"Warm Saw",   1, {"Saw", 0, -6},                 {"Saw", 0, 6},                    50, 48,  4, Pad,     2}},
    {"Velvet Dusk",       "Dual",  "C4", "Medium Hall",              40,  50, {"Soft Pulse", 1, {"Pulse", 0, -4},             {"Pulse", 12, 3},                55, 50,  3, Pad,     1}, {"Breath Pad", 3, {"Breath", 0, 0},               {"Square", -12, 0},               45, 40,  2, Swell,   3}},
    {"Polar Lights",      "Dual",  "C4", "Large Hall",               55,  50, {"Shimmer",    6, {"Spectrum 3 (Loop)", 12, 0}, {"Loop05", 0, 0},                50, 70,  0, Pad,     4}, {"Deep Saw",   1, {"Saw", -12, -3},               {"Saw", 0, 3},                    50, 45,  8, Pad,     2}},
    {"Slow Tide",         "Whole", "C4", "Chapel",                   50, 100, {"Tide",       1, {"Saw", 0, -8},               {"Pulse", 0, 8},                 50, 42, 10, Sweep,   2}, {"Tide Low",   1, {"Saw", -12, 0},                {"Square", 0, 0},                 50, 40,  5, Pad,     0}},
    {"Amber Haze",        "Dual",  "C4", "Large Room",               35,  45, {"Amber",      3, {"Aah (Loop)", 0, 0},         {"Saw", 12, 5},                  60, 55,  4, Swell,   2}, {"Haze",       1, {"Pulse", 0, -5},               {"Pulse", -12, 5},                50, 38,  6, Pad,     1}},
    {"Fifth Cloud",       "Dual",  "C4", "Large Hall",               50,  50, {"Fifths",     1, {"Saw", 0, 0},                {"Saw", 7, 2},                   55, 52,  6, Pad,     2}, {"Octaves",    1, {"Square", -12, 0},             {"Saw", 0, -4},                   50, 44,  4, Pad,     2}},
    {"Midnight Choir",    "Dual",  "C4", "Chapel",                   60,  50, {"Ooh",        6, {"Ooh (Loop)", 0, 0},         {"Aah (Loop)", 0, 3},            50, 70,  0, Swell,   3}, {"Male Pad",   6, {"Male (Loop 1)", 0, 0},        {"Spectrum 1 (Loop)", -12, 0},    60, 60,  0, Pad,     2}},
    {"Silk Sweep",        "Whole", "C4", "Medium Hall",              45, 100, {"Silk",       1, {"Saw", 0, -5},               {"Saw", 0, 5},                   50, 35, 18, Sweep,   2}, {"Silk Low",   1, {"Saw", -12, 0},                {"Saw", -12, 7},                  50, 35, 10, Sweep,   2}},

    {"Chamber Strings",   "Dual",  "C4", "Medium Hall",              40,  55, {"Violins",    3, {"Violins", 0, 0},            {"Saw", 0, 5},                   55, 60,  2, Strings, 2}, {"Cellos",     3, {"Cello", -12, 0},              {"Saw", -12, -5},                 55, 50,  2, Strings, 2}},
    {"Analog Strings",    "Dual",  "C4", "Large Hall",               40,  50, {"Saw Str",    1, {"Saw", 0, -7},               {"Saw", 0, 7},                   50, 58,  3, Strings, 2}, {"Saw Str Lo", 1, {"Saw", -12, -4},               {"Saw", 0, 4},                    50, 48,  3, Strings, 2}},
    {"Solo Cello",        "Whole", "C4", "Small Hall",               30, 100, {"Cello",      3, {"Cello (Loop)", -12, 0},     {"Saw", -12, 2},                 60, 50,  4, Strings, 0}, {"Cello Body", 6, {"Cello", -12, 0},              {"Contrabass", -24, 0},           50, 50,  0, Strings, 0}},
    {"Pizzicato Hall",    "Whole", "C4", "Medium Hall",              45, 100, {"Pizz",       6, {"Pizzicart", 0, 0},          {"Pizzicart", 12, 3},            65, 80,  0, Pluck,   0}, {"Pizz Low",   6, {"Pizzicart", -12, 0},          {"Contrabass", -12, 0},           50, 80,  0, Pluck,   0}},
    {"Heaven Voices",     "Dual",  "C4", "Chapel",                   55,  55, {"Aah",        6, {"Aah (Loop)", 0, 0},         {"Ooh (Loop)", 12, 0},           60, 70,  0, Swell,   3}, {"Strings",    3, {"Violin Bow", 0, 0},           {"Saw", 0, -6},                   50, 45,  3, Strings, 2}},
    {"Orchestra Split",   "Split", "C3", "Large Hall",               40,  50, {"Violins",    6, {"Violins", 0, 0},            {"Violin (Loop)", 0, 4},         50, 70,  0, Strings, 2}, {"Basses",     6, {"Contrabass", -12, 0},         {"Cello (Loop)", -12, 0},         50, 60,  0, Strings, 0}},
    {"Slow Strings",      "Dual",  "C4", "Large Hall",               45,  50, {"Slow Str",   1, {"Saw", 0, -6},               {"Saw", 12, 6},                  55, 50,  4, Swell,   2}, {"Slow Low",   3, {"Cello (Loop)", -12, 0},       {"Saw", -12, 0},                  50, 45,  4, Swell,   2}},
    {"Male Choir",        "Whole", "C4", "Chapel",                   60, 100, {"Male",       6, {"Male (Loop 1)", 0, 0},      {"Male (Loop 2)", 0, 4},         50, 70,  0, Swell,   3}, {"Hum",        6, {"Ooh (Loop)", -12, 0},         {"Male (Loop 2)", -12, 0},        50, 70,  0, Pad,     3}},

    {"Brass Section",     "Dual",  "C4", "Medium Hall",              30,  55, {"Trumpets",   3, {"Trumpet", 0, 0},            {"Saw", 0, 5},                   50, 65,  3, Brass,   0}, {"Trombones",  3, {"Trombones", -12, 0},          {"Saw", -12, -5},                 50, 55,  3, Brass,   0}},
    {"Synth Brass",       "Dual",  "C4", "Small Hall",               30,  50, {"Saw Brass",  1, {"Saw", 0, -5},               {"Saw", 0, 5},                   50, 50,  8, Brass,   2}, {"Sqr Brass",  1, {"Square", 0, 0},              {"Saw", -12, 0},                  50, 45,  6, Brass,   2}},
    {"French Horns",      "Whole", "C4", "Large Hall",               40, 100, {"Horns",      3, {"Lips 2", 0, 0},             {"Saw", 0, 3},                   55, 42,  2, Brass,   1}, {"Horn Body",  3, {"Trombones", 0, 0},            {"Square", 0, 0},                 55, 40,  2, Brass,   0}},
    {"Sax Ballad",        "Whole", "C4", "Medium Room",              30, 100, {"Tenor Sax",  3, {"Sax (Loop 1)", -12, 0},     {"Saw", -12, 0},                 65, 48,  6, Lead,    0}, {"Alto Sax",   3, {"Sax (Loop 2)", 0, 0},         {"Square", 0, 0},                 65, 50,  4, Lead,    0}},
    {"Wooden Flute",      "Whole", "C4", "Small Hall",               35, 100, {"Flute",      3, {"Breath", 0, 0},             {"Square", 0, 0},                40, 45,  2, Lead,    0}, {"Flute 2",    6, {"Low Flute", 0, 0},            {"Flute Harmonics", 12, 0},       50, 50,  0, Lead,    0}},
    {"Pan Pipes",         "Whole", "C4", "Medium Hall",              45, 100, {"Pipes",      6, {"Indian Flute", 0, 0},       {"Breath", 0, 0},                65, 60,  0, Lead,    1}, {"Pipes Low",  6, {"Low Flute", -12, 0},          {"Breath", 0, 0},                 60, 60,  0, Lead,    1}},
    {"Clarinet Duo",      "Dual",  "C4", "Small Room",               30,  50, {"Clarinet",   3, {"Clarinet", 0, 0},           {"Square", 0, 0},                65, 40,  3, Lead,    0}, {"Reed",       3, {"Reed (Loop)", -12, 0},        {"Square", -12, 3},               60, 40,  3, Lead,    0}},
    {"Brass Stabs",       "Whole", "C4", "Box",                      30, 100, {"Stab",       1, {"Saw", 0, -6},               {"Saw", 0, 6},                   50, 55, 10, Perc,    2}, {"Stab Low",   1, {"Saw", -12, 0},                {"Square", -12, 0},               50, 50,  8, Perc,    0}},

    {"Grand Piano",       "Whole", "C4", "Medium Hall",              35, 100, {"Piano",      3, {"Mid Piano", 0, 0},          {"Square", 0, 0},                60, 35,  0, Piano,   0}, {"Piano Low",  6, {"Low Piano", 0, 0},            {"High Piano", 0, 0},             50, 80,  0, Piano,   0}},
    {"Electric Piano",    "Whole", "C4", "Small Hall",               30, 100, {"E-Piano",    6, {"Electric Piano (Loop 1)", 0, 0}, {"Marimba", 0, 0},          70, 80,  0, Piano,   1}, {"EP Bell",    6, {"Electric Piano (Loop 2)", 0, 0}, {"Vibraphone", 12, 0},         70, 80,  0, Piano,   1}},
    {"Digital Tines",     "Dual",  "C4", "Medium Room",              30,  60, {"Tines",      4, {"Kalimba", 12, 0},           {"Square", 0, 0},                55, 60,  0, Bell,    1}, {"Tine Body",  3, {"Electric Piano (Loop 2)", 0, 0}, {"Saw", 0, 0},                65, 35,  0, Piano,   1}},
    {"Clavinet Funk",     "Whole", "C4", "Small Room",               20, 100, {"Clavi",      3, {"Clavi (Loop)", 0, 0},       {"Pulse", 0, 0},                 65, 60,  8, Pluck,   0}, {"Clavi 2",    6, {"Clavi (Loop)", 0, 3},         {"Pick", 0, 0},                   70, 70,  0, Pluck,   0}},
    {"Harpsichord",       "Whole", "C4", "Small Room",               30, 100, {"Harpsi",     6, {"Harpsichord", 0, 0},        {"Harpsichord (Loop)", 0, 0},    50, 80,  0, Pluck,   0}, {"Harpsi 4",   6, {"Harpsichord", 12, 0},         {"Harpsichord (Loop)", 12, 0},    50, 80,  0, Pluck,   0}},
    {"Piano Pad",         "Dual",  "C4", "Large Hall",               40,  55, {"Piano",      3, {"Mid Piano", 0, 0},          {"Square", 0, 0},                60, 35,  0, Piano,   0}, {"Pad",        1, {"Saw", 0, -5},                 {"Saw", 0, 5},                    50, 40,  4, Pad,     2}},
    {"Toy Piano",         "Whole", "C4", "Small Room",               30, 100, {"Toy",        6, {"High Piano", 12, 0},        {"Chink", 12, 0},                65, 80,  0, Perc,    0}, {"Toy Body",   3, {"Kalimba", 12, 0},             {"Square", 12, 0},                60, 40,  0, Bell,    0}},
    {"Harp Glissando",    "Whole", "C4", "Large Hall",               50, 100, {"Harp",       3, {"Harp", 0, 0},               {"Saw", 0, 0},                   65, 40,  0, Pluck,   1}, {"Harp Low",   6, {"Harp", -12, 0},               {"Nylon Strings", -12, 0},        50, 70,  0, Pluck,   1}},

    {"Drawbar Organ",     "Whole", "C4", "Medium Room",              30, 100, {"Drawbars",   6, {"Draw Bars (Loop)", 0, 0},   {"Organ Percussion", 12, 0},     75, 100, 0, Organ,   5}, {"Bass Bars",  6, {"Low Organ (Loop)", 0, 0},     {"Draw Bars (Loop)", -12, 0},     50, 100, 0, Organ,   5}},
    {"Church Organ",      "Dual",  "C4", "Chapel",                   60,  50, {"Principal",  6, {"High Organ (Loop)", 0, 0},  {"Low Organ (Loop)", 12, 0},     50, 100, 0, Organ,   0}, {"Pedal",      6, {"Low Organ (Loop)", -12, 0},   {"Draw Bars (Loop)", -24, 0},     50, 100, 0, Organ,   0}},
    {"Square Organ",      "Whole", "C4", "Small Hall",               30, 100, {"Sqr Organ",  1, {"Square", 0, 0},             {"Square", 12, 0},               50, 70,  0, Organ,   5}, {"Sqr Low",    1, {"Square", -12, 0},             {"Square", 0, 0},                 50, 70,  0, Organ,   5}},
    {"Marimba",           "Whole", "C4", "Medium Room",              35, 100, {"Marimba",    6, {"Marimba", 0, 0},            {"Log Bass", -12, 0},            70, 80,  0, Perc,    0}, {"Marimba Lo", 6, {"Marimba", -12, 0},            {"Log Bass", -24, 0},             70, 80,  0, Perc,    0}},
    {"Vibraphone",        "Whole", "C4", "Medium Hall",              40, 100, {"Vibes",      3, {"Vibraphone", 0, 0},         {"Square", 12, 0},               65, 40,  0, Bell,    1}, {"Vibes 2",    6, {"Vibraphone", 0, 0},           {"Vibraphone", 0, 5},             50, 80,  0, Bell,    1}},
    {"Crystal Bells",     "Dual",  "C4", "Large Hall",               50,  50, {"Crystal",    6, {"Bells", 12, 0},             {"Triangle", 24, 0},             60, 80,  0, Bell,    2}, {"Ring Bell",  2, {"Square", 0, 0},              {"Square", 19, 0},                50, 70,  0, Bell,    2}},
    {"Steel Drum",        "Whole", "C4", "Small Room",               30, 100, {"Steel Pan",  4, {"Agogo", 0, 0},              {"Square", 12, 0},               60, 60,  4, Perc,    0}, {"Pan Body",   6, {"Vibraphone", 0, 0},           {"Kalimba", 0, 0},                50, 70,  0, Perc,    0}},
    {"Kalimba Dreams",    "Dual",  "C4", "Cross Delay (224ms)",      40,  55, {"Kalimba",    6, {"Kalimba", 0, 0},            {"Marimba", 12, 0},              60, 80,  0, Perc,    0}, {"Dream Pad",  1, {"Pulse", 0, -4},               {"Pulse", 0, 4},                  50, 40,  2, Pad,     2}},

    {"Finger Bass",       "Whole", "C4", "Small Room",               15, 100, {"Fingered",   6, {"Pop Bass", -12, 0},         {"Electric Bass (Loop 1)", -12, 0}, 65, 80, 0, Bass,  0}, {"Fingered 2", 6, {"Pick Bass", -12, 0},          {"Electric Bass (Loop 2)", -12, 0}, 65, 80, 0, Bass,   0}},
    {"Fat Synth Bass",    "Whole", "C4", "Box",                      10, 100, {"Fat Saw",    1, {"Saw", -12, -6},             {"Saw", -12, 6},                 50, 35, 14, Bass,    0}, {"Sub Sqr",    1, {"Square", -24, 0},             {"Saw", -12, 0},                  50, 35, 10, Bass,    0}},
    {"Acoustic Bass",     "Whole", "C4", "Small Room",               20, 100, {"Upright",    6, {"Upright Bass", -12, 0},     {"Acoustic Bass (Loop)", -12, 0}, 60, 80, 0, Bass,    0}, {"Upright 2",  6, {"Upright Bass", -12, 0},       {"Thump", -12, 0},                70, 80,  0, Bass,    0}},
    {"Slap Bass",         "Whole", "C4", "Small Room",               15, 100, {"Slap",       6, {"Thump", -12, 0},            {"Electric Bass (Loop 3)", -12, 0}, 55, 80, 0, Bass,  0}, {"Pop",        6, {"Pop Bass", -12, 0},           {"Electric Bass (Loop 3)", -12, 0}, 55, 80, 0, Bass,   0}},
    {"Bass and Piano",    "Split", "C3", "Medium Hall",              30,  50, {"Piano",      3, {"Mid Piano", 0, 0},          {"Square", 0, 0},                60, 35,  0, Piano,   0}, {"Bass",       6, {"Pick Bass", -12, 0},          {"Electric Bass (Loop 1)", -12, 0}, 60, 80, 0, Bass,   0}},
    {"Bass and Strings",  "Split", "C3", "Large Hall",               40,  50, {"Strings",    3, {"Violins", 0, 0},            {"Saw", 0, 5},                   55, 60,  2, Strings, 2}, {"Bass",       6, {"Upright Bass", -12, 0},       {"Acoustic Bass (Loop)", -12, 0}, 60, 80,  0, Bass,    0}},
    {"Bass and Brass",    "Split", "C3", "Medium Hall",              30,  50, {"Brass",      3, {"Trumpet", 0, 0},            {"Saw", 0, 5},                   50, 65,  3, Brass,   0}, {"Synth Bass", 1, {"Saw", -12, 0},                {"Square", -24, 0},               50, 40, 10, Bass,    0}},
    {"Resonant Bass",     "Whole", "C4", "Box",                      10, 100, {"Reso Bass",  1, {"Saw", -12, 0},              {"Pulse", -12, 3},               50, 30, 25, Bass,    0}, {"Reso Sub",   1, {"Square", -24, 0},             {"Saw", -12, 0},                  50, 30, 20, Bass,    0}},

    {"Sync Lead",         "Whole", "C4", "Cross Delay (180ms)",      30, 100, {"Sync Lead",  2, {"Saw", 0, 0},                {"Saw", 7, 0},                   45, 65, 10, Lead,    0}, {"Lead Sub",   1, {"Square", -12, 0},             {"Saw", 0, 0},                    50, 55,  6, Lead,    0}},
    {"Soft Square Lead",  "Whole", "C4", "Single Delay (102ms)",     30, 100, {"Sqr Lead",   1, {"Square", 0, 0},             {"Pulse", 0, 5},                 50, 55,  5, Lead,    1}, {"Sqr Lead 2", 1, {"Square", -12, 0},             {"Square", 0, 0},                 50, 50,  5, Lead,    1}},
    {"Screaming Saw",     "Whole", "C4", "Cross Delay (148-296ms)",  30, 100, {"Scream",     1, {"Saw", 0, -4},               {"Saw", 0, 4},                   50, 70, 22, Lead,    0}, {"Scream Lo",  1, {"Saw", -12, 0},                {"Saw", 0, 0},                    50, 65, 20, Lead,    0}},
    {"Nylon Guitar",      "Whole", "C4", "Small Hall",               30, 100, {"Nylon",      6, {"Nylon Strings", 0, 0},      {"Pluck 1", 0, 0},               70, 80,  0, Pluck,   0}, {"Nylon Body", 3, {"Nylon Strings", 0, 0},        {"Saw", 0, 0},                    65, 35,  0, Pluck,   0}},
    {"Steel Guitar",      "Whole", "C4", "Small Hall",               30, 100, {"Steel",      6, {"Steel Strings", 0, 0},      {"Pick", 0, 0},                  70, 80,  0, Pluck,   1}, {"Twelve Str", 6, {"Steel Strings", 12, 0},       {"Steel Strings", 0, 4},          50, 80,  0, Pluck,   1}},
    {"Clean Guitar",      "Whole", "C4", "Medium Room",              30, 100, {"Clean",      6, {"Electric Guitar 1", 0, 0},  {"Electric Guitar (Loop)", 0, 0}, 60, 80, 0, Pluck,   1}, {"Clean 2",    6, {"Electric Guitar 2", 0, 0},    {"Electric Guitar (Loop)", 0, 0}, 60, 80,  0, Pluck,   1}},
    {"Dirty Lead Guitar", "Whole", "C4", "Cross Delay (224ms)",      30, 100, {"Dirty",      3, {"Dirty Guitar", 0, 0},       {"Saw", 0, 0},                   60, 60, 12, Lead,    0}, {"Dirty 2",    6, {"Dirty Guitar", -12, 0},       {"Electric Guitar (Loop)", -12, 0}, 60, 80, 0, Lead,   0}},
    {"Pluck Synth",       "Whole", "C4", "Cross Delay (180ms)",      35, 100, {"Pluck",      1, {"Saw", 0, -4},               {"Pulse", 0, 4},                 50, 45, 12, Pluck,   2}, {"Pluck Lo",   1, {"Square", -12, 0},             {"Saw", 0, 0},                    50, 45,  8, Pluck,   2}},

    {"Rain Forest",       "Dual",  "C4", "Large Hall",               50,  50, {"Drops",      6, {"Kalimba", 24, 0},           {"Nail File", 12, 0},            55, 80,  0, Perc,    2}, {"Jungle Air", 3, {"Noise (Loop)", 0, 0},         {"Saw", 0, 0},                    70, 35, 10, Sweep,   2}},
    {"Wind Storm",        "Whole", "C4", "Large Hall",               55, 100, {"Wind",       3, {"Noise (Loop)", 0, 0},       {"Square", 12, 0},               80, 40, 20, Sweep,   2}, {"Gusts",      6, {"Noise (Loop)", -12, 0},       {"Breath", 0, 0},                 50, 60,  0, Sweep,   2}},
    {"Space Bells",       "Dual",  "C4", "Cross Delay (148-296ms)",  55,  50, {"Space",      7, {"Bells", 0, 0},              {"Chink", 7, 0},                 55, 80,  0, Bell,    3}, {"Orbit",      2, {"Square", 0, 0},              {"Saw", 5, 0},                    50, 60,  6, Bell,    2}},
    {"Steam Engine",      "Whole", "C4", "Medium Room",              35, 100, {"Steam",      6, {"Steamer", 0, 0},            {"Japanese Drum", -12, 0},       60, 80,  0, Perc,    0}, {"Pistons",    6, {"Guiro", 0, 0},               {"Steamer", -12, 0},              50, 80,  0, Perc,    0}},
    {"Digital Loop",      "Whole", "C4", "Cross Delay (180ms)",      40, 100, {"Loop A",     6, {"Loop12", 0, 0},             {"Loop18", 0, 0},                50, 80,  0, Pad,     2}, {"Loop B",     6, {"Loop03", 0, 0},               {"Loop21", -12, 0},               50, 80,  0, Pad,     2}},
    {"Spectral Sweep",    "Dual",  "C4", "Large Hall",               50,  50, {"Spectrum",   6, {"Spectrum 5 (Loop)", 0, 0},  {"Spectrum 7 (Loop)", 12, 0},    50, 80,  0, Swell,   4}, {"Sweeper",    1, {"Saw", 0, -5},                 {"Pulse", 0, 5},                  50, 30, 22, Sweep,   2}},
    {"Temple Gong",       "Whole", "C4", "Chapel",                   55, 100, {"Gong",       7, {"Japanese Drum", -12, 0},    {"Bells", -5, 0},                60, 80,  0, Bell,    0}, {"Gong Body",  4, {"Bells", -12, 0},              {"Square", -12, 0},               60, 50,  0, Bell,    0}},
    {"Echo Voices",       "Dual",  "C4", "Cross Delay (224ms)",      60,  50, {"Echo Aah",   6, {"Aah (Loop)", 0, 0},         {"Spectrum 2 (Loop)", 12, 0},    60, 70,  0, Swell,   3}, {"Echo Ooh",   6, {"Ooh (Loop)", -12, 0},         {"Male (Loop 2)", 0, 0},          60, 70,  0, Swell,   3}},
}};
// clang-format on

} // namespace

std::span<const FactoryPatch> FactoryPatches() {
    return kPatches;
}
