// A preview's audio kept small and played back as it was.

#include "audio/preview_codec.h"
#include "audio/preview_take.h"
#include "audio/sound_analysis.h"
#include "tests/audio/test_signal_patch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

std::vector<float> Tone(double seconds, double rate, const SignalShape& shape = {}) {
    TestSignal signal(rate);
    signal.NoteOn(72, 127, SignalPatch(shape));
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    signal.Render(samples.data(), samples.size());
    return samples;
}

double Rms(const std::vector<float>& samples) {
    double sum = 0;
    for (const float s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(PreviewCodec, ANoteAndItsReleaseKeepUnder40KBAndPlayBackAsRecorded) {
    // The longest take a recording keeps: a bright, noisy note held and released.
    const PreviewAudio recorded{Tone(3.5, 48000, {.cutoff = 100, .pcm = true}), 48000};
    const std::vector<std::uint8_t> encoded = EncodePreview(recorded);
    ASSERT_FALSE(encoded.empty());
    EXPECT_LT(encoded.size(), 40u * 1024u);

    const PreviewAudio played = DecodePreview(encoded);
    EXPECT_EQ(played.sampleRate, 48000);
    EXPECT_NEAR(static_cast<double>(played.samples.size()), recorded.samples.size(), 48000 * 0.02);
    EXPECT_NEAR(Rms(played.samples), Rms(recorded.samples), 0.1 * Rms(recorded.samples));
    // The same sound comes back: its measures agree.
    const AudioFeatures before = Analyse(recorded.samples, 48000, recorded.samples.size());
    const AudioFeatures after = Analyse(played.samples, 48000, played.samples.size());
    EXPECT_NEAR(after.pitch, before.pitch, 0.1);
    EXPECT_NEAR(after.loudness, before.loudness, 1.0);
}

TEST(PreviewCodec, AnotherRateIsResampledTo48kHz) {
    const std::vector<std::uint8_t> encoded = EncodePreview({Tone(1.0, 44100), 44100});
    const PreviewAudio played = DecodePreview(encoded);
    EXPECT_NEAR(static_cast<double>(played.samples.size()), 48000, 48000 * 0.02);
    EXPECT_NEAR(Analyse(played.samples, 48000, played.samples.size()).pitch, 72, 0.2);
}

TEST(PreviewCodec, BytesThatAreNoPreviewGiveNoAudio) {
    EXPECT_TRUE(DecodePreview({}).samples.empty());
    const std::vector<std::uint8_t> junk(1000, 0x55);
    EXPECT_TRUE(DecodePreview(junk).samples.empty());
    EXPECT_TRUE(EncodePreview({}).empty());
}

TEST(PreviewCodec, WavBytesAreAPlayableFile) {
    const std::vector<std::uint8_t> wav = WavBytes({Tone(0.5, 48000), 48000});
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(wav.size(), 44u + 24000u * 2u);
}

TEST(PreviewTake, TheTakeIsTrimmedToTheNoteAndItsKeyUpIsWhereItWas) {
    std::vector<float> recorded(9600, 0.0f); // 200 ms before the sound arrives
    const std::vector<float> tone = Tone(1.0, 48000, {.decay = 10, .sustain = 50});
    recorded.insert(recorded.end(), tone.begin(), tone.end());
    recorded.resize(recorded.size() + 9600, 0.0f);
    const PreviewTake take = MeasureTake(recorded, 48000, 9600 + 48000);
    EXPECT_EQ(take.flags, 0u);
    EXPECT_NEAR(take.seconds, 1.4, 0.001);
    EXPECT_NEAR(take.features.sustain, 0.5, 0.05);
    const PreviewAudio played = DecodePreview(take.encoded);
    EXPECT_NEAR(static_cast<double>(played.samples.size()), 48000 + 480, 48000 * 0.02);

    const PreviewTake silent = MeasureTake(std::vector<float>(48000, 0.0f), 48000, 24000);
    EXPECT_EQ(silent.flags, static_cast<std::uint32_t>(kPreviewSilent));
    EXPECT_TRUE(silent.encoded.empty());
}

} // namespace
