// Search by what previews measured, and Sounds Like This, in a library of 320,000 sounds that
// all have a preview (goal: each under 20 ms); and the size a preview is kept in (goal: under
// 40 KB for the longest take a recording keeps). The library is written directly, rows of
// random features, so that it is made in seconds.

#include "audio/preview_codec.h"
#include "library/library.h"
#include "library/preview_points.h"
#include "library/sound_previews.h"
#include "library/sounds_like_this.h"
#include "sim/test_signal.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

constexpr std::int64_t kSounds = 320000;

std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / "vexal-preview-bench";
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

void Fill(Library& made) {
    SqliteTransaction transaction(made.Connection());
    SqliteStatement sound(made.Connection().Handle(),
                          "INSERT INTO sounds(id, hash, variant_key, data, name, upper_tone, "
                          "lower_tone) VALUES(?, ?, ?, zeroblob(448), ?, 'UPPER', 'LOWER')");
    SqliteStatement preview(made.Connection().Handle(),
                            "INSERT INTO sound_previews VALUES(?, 0, ?, ?, ?, ?, ?, ?, ?, ?)");
    std::mt19937 random(7);
    const auto in = [&](int low, int high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    for (std::int64_t id = 1; id <= kSounds; ++id) {
        sound.Bind(1, id)
            .Bind(2, id * 7919)
            .Bind(3, id)
            .Bind(4, "SOUND " + std::to_string(id))
            .Run();
        preview.Bind(1, id)
            .Bind(2, in(3000, 9900))
            .Bind(3, in(-4000, -800))
            .Bind(4, in(200, 4000))
            .Bind(5, in(0, 1500))
            .Bind(6, in(0, 3000))
            .Bind(7, in(0, 100))
            .Bind(8, in(0, 600))
            .Bind(9, in(3600, 8400))
            .Run();
    }
    transaction.Commit();
}

Library& TheLibrary() {
    static Library library((Folder() / "library.sqlite").string());
    static const bool filled = (Fill(library), true);
    (void)filled;
    return library;
}

void FeatureSearch(benchmark::State& state, const char* text) {
    Library& library = TheLibrary();
    const ParsedSearch parsed = ParseSearch(text);
    SearchQuery query;
    query.text = parsed.words;
    query.filters = parsed.filters;
    std::size_t found = 0;
    for (auto _ : state) {
        found = library.Search(query).size();
    }
    state.counters["rows"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(FeatureSearch, bright_high, "bright:high")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FeatureSearch, fast_attack, "attack:<30ms")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FeatureSearch, two_features, "attack:<30ms sustain:low")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FeatureSearch, rare, "attack:<2ms decay:<5ms")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FeatureSearch, rare_pitch, "pitch:c9")->Unit(benchmark::kMillisecond);

// As the Library window asks, its index kept: the features are read at the first ask only.
void BM_SoundsLikeThis(benchmark::State& state) {
    Library& library = TheLibrary();
    SoundsLikeIndex index;
    index.Nearest(library, 1, 100);
    std::size_t found = 0;
    std::int64_t id = 1;
    for (auto _ : state) {
        found = index.Nearest(library, id, 100).size();
        id = id % kSounds + 9973;
    }
    state.counters["rows"] = static_cast<double>(found);
}
BENCHMARK(BM_SoundsLikeThis)->Unit(benchmark::kMillisecond);

// The first ask of a process: every preview's features read, packed as the recording kept them
// (the library above was written behind the packs' back, so a first read makes them).
void BM_SoundsLikeThisFirst(benchmark::State& state) {
    Library& library = TheLibrary();
    preview_points::Read(library.Connection());
    for (auto _ : state) {
        benchmark::DoNotOptimize(SoundsLikeThis(library, 1, 100).size());
    }
}
BENCHMARK(BM_SoundsLikeThisFirst)->Unit(benchmark::kMillisecond);

// The first ask after a preview was recorded, the index kept: the store included, which keeps
// the packs up to date.
void BM_SoundsLikeThisAfterARecording(benchmark::State& state) {
    Library& library = TheLibrary();
    SoundsLikeIndex index;
    index.Nearest(library, 1, 100);
    SoundPreviews previews(library.Connection());
    StoredPreview preview = *previews.Of(2);
    for (auto _ : state) {
        preview.features.brightness = preview.features.brightness == 1000 ? 2000 : 1000;
        previews.Store(2, preview);
        benchmark::DoNotOptimize(index.Nearest(library, 1, 100).size());
    }
}
BENCHMARK(BM_SoundsLikeThisAfterARecording)->Unit(benchmark::kMillisecond);

// The longest take a recording keeps: a note held 1.5 s, released for two, bright and noisy.
void BM_PreviewSize(benchmark::State& state) {
    std::array<std::uint8_t, 448> patch{};
    patch[TestSignal::kCutoff] = 100;
    patch[TestSignal::kLevel] = 80;
    patch[TestSignal::kRelease] = 200;
    patch[TestSignal::kSustain] = 100;
    patch[TestSignal::kWaveForm] = TestSignal::kPcmWave;
    TestSignal signal(48000);
    signal.NoteOn(72, 100, patch);
    PreviewAudio audio{std::vector<float>(48000 * 7 / 2), 48000};
    signal.Render(audio.samples.data(), 72000);
    signal.NoteOff(72);
    signal.Render(audio.samples.data() + 72000, 96000);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = EncodePreview(audio).size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["kb"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_PreviewSize)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
