/*
 * Measures a recorded note. AudibleRange finds the part worth keeping and PreviewFlags judges the
 * whole recording, while Analyse works out the features. For these it takes a level envelope in 10
 * ms steps for attack, decay and sustain, libebur128 for the loudness and FFTW spectra for
 * brightness, noisiness and pitch. The key-up position given to Analyse counts from the start of
 * the samples it is given, so after trimming it has to be shifted by the same amount.
 */
#include "audio/sound_analysis.h"

#include <ebur128.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr double kFrameSeconds = 0.010; // the envelope's resolution
// At 48 kHz a frame lasts about 43 ms and its bins lie 23.4 Hz apart; a longer one would part low
// notes better but blur changes in time.
constexpr std::size_t kFftSize = 2048;
constexpr double kMarginSeconds = 0.005; // kept either side of the audible part

std::vector<double> Envelope(std::span<const float> samples, std::size_t frame) {
    std::vector<double> envelope;
    for (std::size_t at = 0; at < samples.size(); at += frame) {
        const std::size_t end = std::min(samples.size(), at + frame);
        double sum = 0.0;
        for (std::size_t i = at; i < end; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        // The RMS level of the frame. The last frame may be short and is divided by its own
        // length, so it does not read too low.
        envelope.push_back(std::sqrt(sum / static_cast<double>(end - at)));
    }
    return envelope;
}

double Loudness(std::span<const float> samples, double sampleRate) {
    std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> state(
        ebur128_init(1, static_cast<unsigned long>(sampleRate), EBUR128_MODE_I),
        [](ebur128_state* s) { ebur128_destroy(&s); });
    if (!state) {
        return -70.0;
    }
    ebur128_add_frames_float(state.get(), samples.data(), samples.size());
    // A sound too short for one gating block, or with all blocks gated out, yields minus infinity,
    // which becomes the floor of -70 that also stands for silence.
    double loudness = -HUGE_VAL;
    if (ebur128_loudness_global(state.get(), &loudness) != EBUR128_SUCCESS ||
        !std::isfinite(loudness)) {
        return -70.0;
    }
    return std::max(loudness, -70.0);
}

// All zeros when the samples do not fill one FFT frame or when each frame is silent; Analyse then
// leaves the pitch at -1.
struct Spectrum {
    double centroid = 0.0;
    double flatness = 0.0;
    double strongestHz = 0.0;
};

// Averaged over Hann-windowed frames of the held part (or the whole, when shorter).
Spectrum Spectra(std::span<const float> samples, double sampleRate) {
    Spectrum result;
    if (samples.size() < kFftSize) {
        return result;
    }
    // The plan is tied to this buffer and to output, so each frame is written into the same memory
    // and neither may be reallocated before the plan is destroyed.
    std::vector<double> input(kFftSize);
    auto* output =
        static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * (kFftSize / 2 + 1)));
    // FFTW_ESTIMATE: planning by measurement would cost more than the few frames it speeds up.
    fftw_plan plan =
        fftw_plan_dft_r2c_1d(static_cast<int>(kFftSize), input.data(), output, FFTW_ESTIMATE);
    std::vector<double> power(kFftSize / 2 + 1, 0.0);
    double centroidSum = 0.0;
    double weightSum = 0.0;
    double flatnessSum = 0.0;
    int frames = 0;
    // Frames overlap by half, since the Hann window fades both ends of each. A remainder shorter
    // than a frame is left out.
    for (std::size_t at = 0; at + kFftSize <= samples.size(); at += kFftSize / 2) {
        for (std::size_t i = 0; i < kFftSize; ++i) {
            const double window =
                0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / kFftSize);
            input[i] = samples[at + i] * window;
        }
        fftw_execute(plan);
        double magnitudeSum = 0.0;
        double weighted = 0.0;
        double logSum = 0.0;
        double powerSum = 0.0;
        // Bin 0 is the constant offset, not sound, so it is left out of all the measures.
        for (std::size_t bin = 1; bin <= kFftSize / 2; ++bin) {
            const double p = output[bin][0] * output[bin][0] + output[bin][1] * output[bin][1];
            const double magnitude = std::sqrt(p);
            power[bin] += p;
            magnitudeSum += magnitude;
            weighted += magnitude * static_cast<double>(bin) * sampleRate / kFftSize;
            // The tiny addend keeps the logarithm finite for an empty bin.
            logSum += std::log(p + 1e-20);
            powerSum += p;
        }
        // A silent frame would divide by zero below, and has no colour to add to the averages.
        if (magnitudeSum <= 1e-9) {
            continue;
        }
        centroidSum += weighted;
        weightSum += magnitudeSum;
        const double bins = kFftSize / 2;
        // Flatness is the geometric mean of the power over its arithmetic mean: near 1 when the
        // bins are alike, near 0 when a few stand out. Each frame counts the same here, while in
        // the centroid loud frames weigh more.
        flatnessSum += std::exp(logSum / bins) / (powerSum / bins);
        ++frames;
    }
    fftw_destroy_plan(plan);
    fftw_free(output);
    if (frames == 0) {
        return result;
    }
    result.centroid = centroidSum / weightSum;
    result.flatness = std::clamp(flatnessSum / frames, 0.0, 1.0);
    const auto strongest = std::max_element(power.begin() + 1, power.end()) - power.begin();
    double bin = static_cast<double>(strongest);
    if (strongest > 1 && static_cast<std::size_t>(strongest) + 1 < power.size()) {
        // Between bins by the parabola through the peak and its neighbours (on log power).
        const double a = std::log(power[strongest - 1] + 1e-20);
        const double b = std::log(power[strongest] + 1e-20);
        const double c = std::log(power[strongest + 1] + 1e-20);
        const double denominator = a - 2.0 * b + c;
        if (std::abs(denominator) > 1e-12) {
            // The shift goes towards the stronger neighbour and stays within half a bin: logs of
            // 1, 3 and 2 give 0.5 * (1 - 2) / -3, about +0.17.
            bin += 0.5 * (a - c) / denominator;
        }
    }
    result.strongestHz = bin * sampleRate / kFftSize;
    return result;
}

} // namespace

TrimmedRange AudibleRange(std::span<const float> samples, double sampleRate) {
    const auto audible = [](float s) { return std::abs(s) >= kSilenceLevel; };
    const auto first = std::find_if(samples.begin(), samples.end(), audible);
    if (first == samples.end()) {
        return {};
    }
    // The base of the reverse iterator is one past the last audible sample, so the range is half
    // open. At 48 kHz the margin is 240 samples: sound from 1000 to 5000 gives 760 to 5241, cut to
    // the recording's bounds.
    const auto last = std::find_if(samples.rbegin(), samples.rend(), audible).base();
    const auto margin = static_cast<std::ptrdiff_t>(kMarginSeconds * sampleRate);
    const std::ptrdiff_t begin = std::max<std::ptrdiff_t>(0, (first - samples.begin()) - margin);
    const std::ptrdiff_t end = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(samples.size()),
                                                        (last - samples.begin()) + margin);
    return {static_cast<std::size_t>(begin), static_cast<std::size_t>(end)};
}

std::uint32_t PreviewFlags(std::span<const float> samples) {
    double peak = 0.0;
    int clippedRun = 0;
    bool clipped = false;
    for (const float s : samples) {
        const double level = std::abs(s);
        peak = std::max(peak, level);
        // A few samples in a row at full scale: one alone may be a loud peak that fits.
        clippedRun = level >= kClipLevel ? clippedRun + 1 : 0;
        // Once set it stays set, while the run starts again at each sample below the clip level.
        clipped = clipped || clippedRun >= 3;
    }
    std::uint32_t flags = 0;
    if (peak < kSilenceLevel) {
        flags |= kPreviewSilent;
    }
    if (clipped) {
        flags |= kPreviewClipped;
    }
    return flags;
}

AudioFeatures Analyse(std::span<const float> samples, double sampleRate, std::size_t releaseAt) {
    AudioFeatures features;
    for (const float s : samples) {
        features.peak = std::max(features.peak, static_cast<double>(std::abs(s)));
    }
    if (samples.empty() || features.peak < kSilenceLevel) {
        return features;
    }
    features.loudness = Loudness(samples, sampleRate);

    // At least one sample, or Envelope would not move on at very low rates. The length is cut to
    // whole samples, so frameMs is worked out from it: 220 samples at 22050 Hz are 9.98 ms.
    const auto frame =
        std::max<std::size_t>(1, static_cast<std::size_t>(kFrameSeconds * sampleRate));
    const std::vector<double> envelope = Envelope(samples, frame);
    const double frameMs = 1000.0 * static_cast<double>(frame) / sampleRate;
    // Whole frames with the key down, at least one. The loudest moment is sought only among them,
    // so a noise in the release does not shift attack and decay.
    const std::size_t held = std::clamp<std::size_t>(releaseAt / frame, 1, envelope.size());
    const auto loudest = std::max_element(envelope.begin(), envelope.begin() + held);
    const double top = *loudest;
    if (top <= 0.0) {
        return features;
    }
    const auto reaching = [&](double share) {
        return std::find_if(envelope.begin(), loudest + 1,
                            [&](double level) { return level >= share * top; });
    };
    // Frames between the first at 10 % and the first at 90 % of the loudest: reached in frames 1
    // and 4, that is 30 ms. The search includes the loudest frame, so both are found.
    features.attackMs = static_cast<double>(reaching(0.9) - reaching(0.1)) * frameMs;
    // The held level: the mean of the last tenth of the held part (at least one frame).
    const std::size_t tail = std::max<std::size_t>(1, held / 10);
    double heldSum = 0.0;
    for (std::size_t i = held - tail; i < held; ++i) {
        heldSum += envelope[i];
    }
    const double heldLevel = heldSum / static_cast<double>(tail);
    features.sustain = std::clamp(heldLevel / top, 0.0, 1.0);
    // Settled means nine tenths of the way down from the loudest to the held level: from 1.0 to
    // 0.4 that is 0.46. If no held frame gets there, the decay runs to the end of the held part.
    const double settled = heldLevel + 0.1 * (top - heldLevel);
    const auto settles = std::find_if(loudest, envelope.begin() + held,
                                      [&](double level) { return level <= settled; });
    features.decayMs = static_cast<double>(settles - loudest) * frameMs;

    const std::size_t heldSamples = std::min(samples.size(), releaseAt);
    // The release is left out of the spectrum unless the held part is too short for one FFT frame;
    // then the whole sound is used.
    const Spectrum spectrum =
        Spectra(heldSamples >= kFftSize ? samples.first(heldSamples) : samples, sampleRate);
    features.brightness = spectrum.centroid;
    features.noisiness = spectrum.flatness;
    if (spectrum.strongestHz > 0.0) {
        // Twelve keys to the octave: 440 Hz gives 69 and 880 Hz gives 81, with fractions for
        // pitches between keys.
        features.pitch = 69.0 + 12.0 * std::log2(spectrum.strongestHz / 440.0);
    }
    return features;
}
