/*
 * Turns preview audio into Ogg Opus or WAV bytes and back, with libsndfile working on a byte
 * vector instead of a file. The callbacks in kMemoryIo give it length, seek, read, write and
 * position over a MemoryFile that lives on the caller's stack, so each sound is closed before that
 * object goes or its bytes are moved out. Encoding first brings the samples to 48 kHz; the WAV
 * keeps the rate it is given.
 */
#include "audio/preview_codec.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// libsndfile's virtual file over a byte vector, for writing and for reading.
struct MemoryFile {
    std::vector<std::uint8_t> bytes;
    sf_count_t at = 0;
};

sf_count_t Length(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

// The position is held between 0 and the length, so a seek past the end stops at the end and Write
// leaves no gap.
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->at : Length(user);
    file->at = std::clamp<sf_count_t>(base + offset, 0, Length(user));
    return file->at;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    // Near the end fewer bytes come back than asked for: with 100 left and 512 wanted, 100. At the
    // end it is 0, which libsndfile takes as the end of the file.
    const sf_count_t n = std::clamp<sf_count_t>(Length(user) - file->at, 0, count);
    // An empty preview has no bytes to point at: nothing is copied, not even from a null pointer.
    if (n > 0) {
        std::memcpy(out, file->bytes.data() + file->at, static_cast<std::size_t>(n));
    }
    file->at += n;
    return n;
}

sf_count_t Write(const void* in, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const auto end = static_cast<std::size_t>(file->at + count);
    // Grows only when the write passes the end. After a seek back, as when a WAV header gets its
    // final sizes, the bytes are overwritten in place and the rest stays.
    if (end > file->bytes.size()) {
        file->bytes.resize(end);
    }
    std::memcpy(file->bytes.data() + file->at, in, static_cast<std::size_t>(count));
    file->at += count;
    return count;
}

sf_count_t Tell(void* user) {
    return static_cast<MemoryFile*>(user)->at;
}

SF_VIRTUAL_IO kMemoryIo = {Length, Seek, Read, Write, Tell};

std::vector<float> Resampled(const PreviewAudio& audio) {
    if (audio.sampleRate == kPreviewRate || audio.samples.empty()) {
        return audio.samples;
    }
    // Linear interpolation: a preview is for the ear's first impression, not for mastering.
    const double ratio = audio.sampleRate / kPreviewRate;
    const auto count = static_cast<std::size_t>(static_cast<double>(audio.samples.size()) / ratio);
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double position = static_cast<double>(i) * ratio;
        const auto left = static_cast<std::size_t>(position);
        // The last output positions can lie beyond the last input sample, which then serves as its
        // own right neighbour.
        const std::size_t right = std::min(left + 1, audio.samples.size() - 1);
        const double share = position - static_cast<double>(left);
        out[i] =
            static_cast<float>(audio.samples[left] * (1.0 - share) + audio.samples[right] * share);
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> EncodePreview(const PreviewAudio& audio) {
    const std::vector<float> samples = Resampled(audio);
    if (samples.empty()) {
        return {};
    }
    MemoryFile file;
    SF_INFO info{};
    info.samplerate = static_cast<int>(kPreviewRate);
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_OPUS;
    SNDFILE* sound = sf_open_virtual(&kMemoryIo, SFM_WRITE, &info, &file);
    if (sound == nullptr) {
        return {};
    }
    // About 48 kbit/s: a note and its release in well under 40 KB, and clean to the ear.
    double level = 0.7;
    sf_command(sound, SFC_SET_COMPRESSION_LEVEL, &level, sizeof(level));
    const sf_count_t written =
        sf_writef_float(sound, samples.data(), static_cast<sf_count_t>(samples.size()));
    // Closing writes out what the encoder still holds, so the bytes are complete only after it. It
    // also comes before the check, so that a short write does not leak the handle.
    sf_close(sound);
    if (written != static_cast<sf_count_t>(samples.size())) {
        return {};
    }
    return std::move(file.bytes);
}

PreviewAudio DecodePreview(std::span<const std::uint8_t> bytes) {
    MemoryFile file{std::vector<std::uint8_t>(bytes.begin(), bytes.end()), 0};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&kMemoryIo, SFM_READ, &info, &file);
    if (sound == nullptr) {
        return {};
    }
    PreviewAudio audio;
    audio.sampleRate = info.samplerate;
    // Opening has filled in the channel count by now. The buffer holds 4096 frames of all
    // channels, of which only the first channel is kept.
    std::vector<float> frames(4096 * static_cast<std::size_t>(std::max(info.channels, 1)));
    for (;;) {
        const sf_count_t n = sf_readf_float(sound, frames.data(), 4096);
        if (n <= 0) {
            break;
        }
        for (sf_count_t i = 0; i < n; ++i) {
            audio.samples.push_back(frames[static_cast<std::size_t>(i * info.channels)]);
        }
    }
    sf_close(sound);
    return audio;
}

std::vector<std::uint8_t> WavBytes(const PreviewAudio& audio) {
    MemoryFile file;
    SF_INFO info{};
    info.samplerate = static_cast<int>(audio.sampleRate);
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sound = sf_open_virtual(&kMemoryIo, SFM_WRITE, &info, &file);
    if (sound == nullptr) {
        return {};
    }
    sf_writef_float(sound, audio.samples.data(), static_cast<sf_count_t>(audio.samples.size()));
    // The bytes are taken after closing, when the header carries the final length.
    sf_close(sound);
    return std::move(file.bytes);
}
