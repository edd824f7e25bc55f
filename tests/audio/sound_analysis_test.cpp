// The measures of a recorded note, on the simulator's test signal, whose shape is known.

#include "audio/sound_analysis.h"
#include "tests/audio/test_signal_patch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kRate = 48000.0;
constexpr int kKey = 72;

// The note held for heldSeconds and then released, with its release.
std::vector<float> Note(const SignalShape& shape, double heldSeconds = 1.0) {
    TestSignal signal(kRate);
    signal.NoteOn(kKey, 100, SignalPatch(shape));
    std::vector<float> samples(static_cast<std::size_t>(heldSeconds * kRate));
    signal.Render(samples.data(), samples.size());
    signal.NoteOff(kKey);
    std::vector<float> release(static_cast<std::size_t>(0.5 * kRate));
    signal.Render(release.data(), release.size());
    samples.insert(samples.end(), release.begin(), release.end());
    return samples;
}

AudioFeatures Measured(const SignalShape& shape) {
    const std::vector<float> samples = Note(shape);
    return Analyse(samples, kRate, static_cast<std::size_t>(kRate));
}

TEST(SoundAnalysis, FeaturesFollowTheShapeOfTheSound) {
    const AudioFeatures dull = Measured({.cutoff = 0});
    const AudioFeatures bright = Measured({.cutoff = 100});
    const AudioFeatures slow = Measured({.attack = 30});
    const AudioFeatures plucked = Measured({.decay = 20, .sustain = 20});
    const AudioFeatures noisy = Measured({.pcm = true});

    // One partial at C5 (523 Hz) against eleven.
    EXPECT_NEAR(dull.brightness, 523, 40);
    EXPECT_GT(bright.brightness, 2.5 * dull.brightness);
    EXPECT_NEAR(dull.pitch, kKey, 0.2);
    EXPECT_NEAR(bright.pitch, kKey, 0.2);

    EXPECT_LE(dull.attackMs, 20);
    EXPECT_NEAR(slow.attackMs, 0.8 * 300, 30); // 10 % to 90 % of a 300 ms ramp

    EXPECT_NEAR(dull.sustain, 1.0, 0.05);
    EXPECT_NEAR(plucked.sustain, 0.2, 0.05);
    EXPECT_NEAR(plucked.decayMs, 0.9 * 200, 30);
    EXPECT_LE(dull.decayMs, 20);

    EXPECT_LT(dull.noisiness, 0.05);
    EXPECT_GT(noisy.noisiness, 5 * dull.noisiness + 0.05);

    EXPECT_LT(Measured({.level = 20}).loudness, dull.loudness - 6);
}

TEST(SoundAnalysis, SilenceAndClippingAreFlagged) {
    const struct {
        int level;
        std::uint32_t flags;
    } cases[] = {{0, kPreviewSilent}, {1, 0}, {60, 0}, {80, 0}, {100, kPreviewClipped}};
    for (const auto& c : cases) {
        EXPECT_EQ(PreviewFlags(Note({.level = c.level})), c.flags) << "level " << c.level;
    }
    // One sample at full scale is a loud peak that fitted, not a clipped input.
    std::vector<float> peak(4800, 0.1f);
    peak[100] = 1.0f;
    EXPECT_EQ(PreviewFlags(peak), 0u);
}

TEST(SoundAnalysis, SilenceIsTrimmedBothSidesWithAShortMargin) {
    std::vector<float> samples(48000, 0.0f);
    for (std::size_t i = 12000; i < 30000; ++i) {
        samples[i] = (i % 2) ? 0.5f : -0.5f;
    }
    const TrimmedRange range = AudibleRange(samples, kRate);
    EXPECT_EQ(range.begin, 12000u - 240u); // 5 ms before
    EXPECT_EQ(range.end, 30000u + 240u);
    const TrimmedRange none = AudibleRange(std::vector<float>(4800, 0.0005f), kRate);
    EXPECT_EQ(none.end, none.begin);
}

TEST(SoundAnalysis, ASilentRecordingHasNoFeatures) {
    const AudioFeatures silent = Analyse(std::vector<float>(48000, 0.0f), kRate, 24000);
    EXPECT_EQ(silent, AudioFeatures{});
}

} // namespace
