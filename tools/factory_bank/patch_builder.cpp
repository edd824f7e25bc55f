#include "tools/factory_bank/patch_builder.h"

#include "tools/factory_bank/patch_writer.h"

#include <array>
#include <string_view>

namespace {

// Positions within the partial block (upper/lower partial 1 and 2).
namespace partial {
constexpr std::size_t kCoarse = 0, kFine = 1, kPitchKeyfollow = 2, kLfoMode = 3, kPEnvMode = 4,
                      kBendMode = 5, kWaveForm = 6, kWaveNo = 7, kPulseWidth = 8, kPwVelocity = 9,
                      kPwLfoSelect = 10, kPwLfoDepth = 11, kPwAftertouch = 12, kCutoff = 13,
                      kResonance = 14, kTvfKeyfollow = 15, kTvfBiasPoint = 16, kTvfBiasLevel = 17,
                      kTvfDepth = 18, kTvfVelocity = 19, kTvfDepthKeyfollow = 20,
                      kTvfTimeKeyfollow = 21, kTvfEnv = 22, kTvfEndLevel = 31, kTvfLfoSelect = 32,
                      kTvfLfoDepth = 33, kTvfAftertouch = 34, kTvaLevel = 35, kTvaVelocity = 36,
                      kTvaBiasPoint = 37, kTvaBiasLevel = 38, kTvaEnv = 39, kTvaEndLevel = 48,
                      kTvaVelocityFollow = 49, kTvaTimeKeyfollow = 50, kTvaLfoSelect = 51,
                      kTvaLfoDepth = 52, kTvaAftertouch = 53;
} // namespace partial

// Positions within the tone common block.
namespace tone {
constexpr std::size_t kName = 0, kStructure = 10, kPEnvVelocity = 11, kPEnvTimeKeyfollow = 12,
                      kPEnvTime1 = 13, kPEnvLevel0 = 17, kPModLfoDepth = 22, kPModLever = 23,
                      kPModAftertouch = 24, kLfo1 = 25, kLfo2 = 29, kLfo3 = 33,
                      kLowEqFrequency = 37, kLowEqGain = 38, kHighEqFrequency = 39, kHighEqQ = 40,
                      kHighEqGain = 41, kChorusType = 42, kChorusRate = 43, kChorusDepth = 44,
                      kChorusBalance = 45, kPartialMute = 46, kPartialBalance = 47;
} // namespace tone

// Positions within the patch common block.
namespace common {
constexpr std::size_t kName = 0, kKeyMode = 18, kSplitPoint = 19, kPortamentoMode = 20,
                      kHoldMode = 21, kUpperKeyShift = 22, kLowerKeyShift = 23, kUpperFineTune = 24,
                      kLowerFineTune = 25, kBenderRange = 26, kAftertouchBend = 27,
                      kPortamentoTime = 28, kOutputMode = 29, kReverbType = 30, kReverbBalance = 31,
                      kTotalVolume = 32, kToneBalance = 33, kChaseMode = 34, kChaseLevel = 35,
                      kChaseTime = 36, kTransmitChannel = 37, kSeparateReceive = 38,
                      kProgramChange = 39;
} // namespace common

// A five-stage D50 envelope: times 1..5 lead to levels 1, 2, 3, the sustain level, and (after
// key off) the end level, which is always 0 here so that every note dies away.
struct Envelope {
    int time[5];
    int level[3];
    int sustain;
};

// What a Shape means. tva is the loudness envelope; tvf the filter envelope, applied with
// tvfDepth; velocity is the TVA velocity range (-50..50, the TVF gets twice it, 0..100);
// vibrato is the P-Mod LFO depth, which LFO-1 starts after vibratoDelay.
struct ShapeData {
    Envelope tva;
    Envelope tvf;
    int tvfDepth;
    int velocity;
    int vibrato;
    int vibratoDelay;
};

// One row per Shape, in the order of its enumerators.
// clang-format off
constexpr std::array<ShapeData, kShapeCount> kShapes = {{
//    TVA times               TVA levels    sus   TVF times               TVF levels    sus  depth vel vib delay
    {{{45, 40, 40, 50, 55}, {100, 95, 90},  90}, {{55, 50, 50, 60, 55}, { 85, 75, 70},  65}, 35, 10,  8, 60}, // Pad
    {{{70, 50, 50, 60, 70}, {100, 98, 95},  95}, {{75, 60, 60, 70, 70}, {100, 85, 80},  75}, 45,  5,  6, 70}, // Swell
    {{{35, 30, 35, 40, 45}, {100, 96, 94},  92}, {{40, 40, 45, 50, 45}, { 90, 80, 75},  72}, 25, 20, 18, 55}, // Strings
    {{{18, 35, 40, 45, 30}, {100, 92, 88},  86}, {{22, 40, 50, 55, 30}, {100, 72, 62},  58}, 60, 30, 12, 50}, // Brass
    {{{ 0, 38, 55, 60, 30}, {100, 62, 35},   0}, {{ 0, 30, 45, 55, 28}, {100, 52, 28},  10}, 55, 35,  0,  0}, // Pluck
    {{{ 0, 30, 45, 50, 18}, {100, 88, 78},  72}, {{ 0, 28, 40, 50, 18}, {100, 50, 35},  30}, 60, 30,  0,  0}, // Bass
    {{{ 0, 50, 65, 72, 60}, {100, 70, 40},   0}, {{ 0, 45, 60, 70, 55}, {100, 70, 50},  30}, 20, 25,  0,  0}, // Bell
    {{{ 0, 42, 58, 68, 32}, {100, 72, 48},   0}, {{ 0, 40, 55, 65, 30}, {100, 70, 45},  20}, 40, 40,  0,  0}, // Piano
    {{{ 0,  0,  0,  0,  8}, {100,100,100}, 100}, {{ 0,  0,  0,  0,  8}, {100,100,100}, 100},  0,  0, 10, 40}, // Organ
    {{{ 4, 28, 35, 40, 24}, {100, 95, 92},  90}, {{ 6, 35, 45, 50, 25}, {100, 80, 72},  70}, 40, 20, 25, 45}, // Lead
    {{{ 0, 22, 32, 40, 22}, {100, 45, 15},   0}, {{ 0, 20, 30, 40, 20}, {100, 40, 15},   0}, 50, 35,  0,  0}, // Perc
    {{{55, 50, 55, 60, 70}, {100, 95, 92},  90}, {{85, 70, 70, 75, 70}, {100, 60, 80},  50}, 80,  5,  0,  0}, // Sweep
}};
// clang-format on

const ShapeData& DataOf(Shape shape) {
    return kShapes[static_cast<std::size_t>(shape)];
}

// The D50's structures 3, 4, 6 and 7 take partial 1 from the PCM waves, 5, 6 and 7 partial 2;
// the other partials are synthesizer partials.
bool IsPcmPartial(int structure, int partialNumber) {
    if (partialNumber == 1) {
        return structure == 3 || structure == 4 || structure == 6 || structure == 7;
    }
    return structure >= 5;
}

constexpr int kBuiltInReverbTypes = 16;
constexpr std::string_view kBaseNote = "C4"; // the coarse pitch that plays keys as they are

std::string CoarseNote(int semitones) {
    return NoteName::FromNumber(NoteName::ToNumber(kBaseNote) + semitones);
}

void WriteEnvelope(PatchWriter& w, std::size_t at, const Envelope& env) {
    for (std::size_t i = 0; i < 5; ++i) {
        w.Number(at + i, env.time[i]);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        w.Number(at + 5 + i, env.level[i]);
    }
    w.Number(at + 8, env.sustain);
}

void WritePartial(PatchWriter& w, std::size_t base, const FactoryTone& tone, int partialNumber) {
    using namespace partial;
    const FactoryPartial& p = partialNumber == 1 ? tone.partial1 : tone.partial2;
    const ShapeData& shape = DataOf(tone.shape);
    const std::string_view wave = p.wave;
    const bool synthWave = wave == "Saw" || wave == "Square" || wave == "Pulse";
    if (synthWave == IsPcmPartial(tone.structure, partialNumber)) {
        throw FactoryBankError(std::string(tone.name) + ": partial " +
                               std::to_string(partialNumber) + " of structure " +
                               std::to_string(tone.structure) + " cannot play " + p.wave);
    }

    // WG: the pitch follows the keyboard; LFO-1 vibrato and the bender act on it.
    w.Note(base + kCoarse, CoarseNote(p.pitch));
    w.Number(base + kFine, p.fine);
    w.Choice(base + kPitchKeyfollow, "1");
    w.Choice(base + kLfoMode, "+");
    w.Choice(base + kPEnvMode, "OFF");
    w.Choice(base + kBendMode, "Normal");
    w.Choice(base + kWaveForm, wave == "Saw" ? "Sawtooth" : "Square");
    w.Choice(base + kWaveNo, synthWave ? "Marimba" : wave); // a synth partial ignores the PCM wave
    // A pulse is a square narrowed and swept slowly by LFO-2, the classic moving pad timbre.
    const bool pulse = wave == "Pulse";
    w.Number(base + kPulseWidth, pulse ? 60 : 0);
    w.Number(base + kPwVelocity, 0);
    w.Choice(base + kPwLfoSelect, "+2");
    w.Number(base + kPwLfoDepth, pulse ? 30 : 0);
    w.Number(base + kPwAftertouch, 0);

    // TVF: half keyfollow keeps high notes from turning dull; Sweep opens and closes the
    // filter with LFO-3.
    w.Number(base + kCutoff, tone.cutoff);
    w.Number(base + kResonance, tone.resonance);
    w.Choice(base + kTvfKeyfollow, "1/2");
    w.BiasPoint(base + kTvfBiasPoint, 0);
    w.Number(base + kTvfBiasLevel, 0);
    w.Number(base + kTvfDepth, shape.tvfDepth);
    w.Number(base + kTvfVelocity, 2 * shape.velocity);
    w.Number(base + kTvfDepthKeyfollow, 1);
    w.Number(base + kTvfTimeKeyfollow, 1);
    WriteEnvelope(w, base + kTvfEnv, shape.tvf);
    w.Choice(base + kTvfEndLevel, "0");
    w.Choice(base + kTvfLfoSelect, "+3");
    w.Number(base + kTvfLfoDepth, tone.shape == Shape::Sweep ? 35 : 0);
    w.Number(base + kTvfAftertouch, 2);

    // TVA: both partials at full level (the tone's partial balance mixes them); time keyfollow
    // shortens the decay of high notes as on an acoustic instrument.
    w.Number(base + kTvaLevel, 100);
    w.Number(base + kTvaVelocity, shape.velocity);
    w.BiasPoint(base + kTvaBiasPoint, 0);
    w.Number(base + kTvaBiasLevel, 0);
    WriteEnvelope(w, base + kTvaEnv, shape.tva);
    w.Choice(base + kTvaEndLevel, "0");
    w.Number(base + kTvaVelocityFollow, 1);
    w.Number(base + kTvaTimeKeyfollow, 1);
    w.Choice(base + kTvaLfoSelect, "+1");
    w.Number(base + kTvaLfoDepth, 0);
    w.Number(base + kTvaAftertouch, 1);
}

void WriteToneCommon(PatchWriter& w, std::size_t base, const FactoryTone& tone) {
    using namespace tone;
    const ShapeData& shape = DataOf(tone.shape);
    w.Name(base + kName, tone.name);
    w.Number(base + kStructure, tone.structure);

    // A flat pitch envelope: level 0 at every stage, so the tone stays in tune.
    w.Number(base + kPEnvVelocity, 0);
    w.Number(base + kPEnvTimeKeyfollow, 0);
    for (std::size_t i = 0; i < 4; ++i) {
        w.Number(base + kPEnvTime1 + i, 20);
    }
    for (std::size_t i = 0; i < 5; ++i) {
        w.Number(base + kPEnvLevel0 + i, 0);
    }

    // Vibrato from LFO-1, more of it from the modulation lever and aftertouch.
    w.Number(base + kPModLfoDepth, shape.vibrato);
    w.Number(base + kPModLever, 35);
    w.Number(base + kPModAftertouch, 15);

    // LFO-1 vibrato, LFO-2 pulse width sweep, LFO-3 filter sweep.
    w.Choice(base + kLfo1, "Triangle");
    w.Number(base + kLfo1 + 1, 55);
    w.Number(base + kLfo1 + 2, shape.vibratoDelay);
    w.Choice(base + kLfo1 + 3, "Off");
    w.Choice(base + kLfo2, "Triangle");
    w.Number(base + kLfo2 + 1, 30);
    w.Number(base + kLfo2 + 2, 0);
    w.Choice(base + kLfo2 + 3, "Off");
    w.Choice(base + kLfo3, "Triangle");
    w.Number(base + kLfo3 + 1, 18);
    w.Number(base + kLfo3 + 2, 0);
    w.Choice(base + kLfo3 + 3, "Off");

    // Flat equaliser.
    w.Choice(base + kLowEqFrequency, "125");
    w.Number(base + kLowEqGain, 0);
    w.Choice(base + kHighEqFrequency, "4000");
    w.Choice(base + kHighEqQ, "1.0");
    w.Number(base + kHighEqGain, 0);

    // A dry tone keeps chorus type 1 with balance 0.
    w.Number(base + kChorusType, tone.chorus > 0 ? tone.chorus : 1);
    w.Number(base + kChorusRate, 35);
    w.Number(base + kChorusDepth, 45);
    w.Number(base + kChorusBalance, tone.chorus > 0 ? 50 : 0);

    w.Choice(base + kPartialMute, "None");
    w.Number(base + kPartialBalance, tone.balance);
}

void WriteTone(PatchWriter& w, std::size_t partial1, std::size_t partial2, std::size_t common,
               const FactoryTone& tone) {
    WritePartial(w, partial1, tone, 1);
    WritePartial(w, partial2, tone, 2);
    WriteToneCommon(w, common, tone);
}

void WritePatchCommon(PatchWriter& w, const FactoryPatch& patch) {
    using namespace common;
    const std::size_t base = kPatchCommon;
    w.Name(base + kName, patch.name);
    w.Choice(base + kKeyMode, patch.keyMode);
    w.Note(base + kSplitPoint, patch.split);
    w.Choice(base + kPortamentoMode, "UL");
    w.Choice(base + kHoldMode, "UL");
    w.Number(base + kUpperKeyShift, 0);
    w.Number(base + kLowerKeyShift, 0);
    w.Number(base + kUpperFineTune, 0);
    w.Number(base + kLowerFineTune, 0);
    w.Number(base + kBenderRange, 2);
    w.Number(base + kAftertouchBend, 0);
    w.Number(base + kPortamentoTime, 0);
    w.Number(base + kOutputMode, 1);
    // The D50's own built-in types 1..16 only: types 17..32 are whatever the reverb part of the
    // bank in the instrument defines, which a patch cannot rely on.
    if (w.Choice(base + kReverbType, patch.reverb) >= kBuiltInReverbTypes) {
        throw FactoryBankError(std::string(patch.name) + ": reverb \"" + patch.reverb +
                               "\" is a user type the bank's reverb part defines");
    }
    w.Number(base + kReverbBalance, patch.reverbBalance);
    w.Number(base + kTotalVolume, 85);
    w.Number(base + kToneBalance, patch.toneBalance);
    w.Choice(base + kChaseMode, "UL");
    w.Number(base + kChaseLevel, 50);
    w.Number(base + kChaseTime, 30);
    w.Choice(base + kTransmitChannel, "Basic Channel");
    w.Choice(base + kSeparateReceive, "Off");
    w.Number(base + kProgramChange, 0);
}

} // namespace

d50::PatchData BuildPatch(const FactoryPatch& patch, const ParamCatalogue& catalogue) {
    PatchWriter w(catalogue, patch.name);
    WriteTone(w, kUpperPartial1, kUpperPartial2, kUpperCommon, patch.upper);
    WriteTone(w, kLowerPartial1, kLowerPartial2, kLowerCommon, patch.lower);
    WritePatchCommon(w, patch);
    return w.Bytes();
}
