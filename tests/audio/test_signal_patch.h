#pragma once
// Patches for the simulator's test signal: the bytes of upper partial 1 it reads, all else 0.

#include "sim/test_signal.h"

#include <array>
#include <cstdint>

struct SignalShape {
    int cutoff = 50;
    int level = 60;
    int attack = 0;
    int decay = 0;
    int sustain = 100;
    int release = 5;
    bool pcm = false;
};

inline std::array<std::uint8_t, 448> SignalPatch(const SignalShape& shape) {
    std::array<std::uint8_t, 448> patch{};
    patch[TestSignal::kCutoff] = static_cast<std::uint8_t>(shape.cutoff);
    patch[TestSignal::kLevel] = static_cast<std::uint8_t>(shape.level);
    patch[TestSignal::kAttack] = static_cast<std::uint8_t>(shape.attack);
    patch[TestSignal::kDecay] = static_cast<std::uint8_t>(shape.decay);
    patch[TestSignal::kSustain] = static_cast<std::uint8_t>(shape.sustain);
    patch[TestSignal::kRelease] = static_cast<std::uint8_t>(shape.release);
    patch[TestSignal::kWaveForm] = shape.pcm ? TestSignal::kPcmWave : 0;
    return patch;
}
