// A recording pass over JACK, as Record Previews runs it: each sound sent to the d50sim
// program, its test note held and released, its audio output recorded, trimmed, measured,
// encoded and stored. The counter "overhead" is the time the pass took beyond the audio it
// recorded, as a share of that audio (goal: at most 0.10): the sending of each sound, the
// quiet that ends each release, and the work on each take. The benchmark starts its own jackd
// (dummy driver) and d50sim, and stops them at the end; it needs jackd on PATH.

#include "audio/audio_input.h"
#include "audio/engine_preview_instrument.h"
#include "bench/tools/jack_server_process.h"
#include "library/library_adder.h"
#include "library/preview_pass.h"
#include "midi/backends/rtmidi/rtmidi_backend.h"
#include "midi/midi_engine.h"
#include "midi/settings_feed/midi_settings_feed.h"
#include "settings/settings.h"
#include "sim/d50sim_process.h"
#include "sim/test_signal.h"
#include "tests/midi/recording_poster.h"
#include "tests/support/build_tree_path.h"
#include "tools/collection/collection_layouts.h"

#include <benchmark/benchmark.h>

#include <QSettings>
#include <QTemporaryDir>

#include <unistd.h>

#include <iostream>

namespace {

constexpr const char* kSimulatorName = "D50 simulator record bench";
constexpr int kSounds = 12;

struct Rig {
    std::unique_ptr<D50SimProcess> simulator;
    std::unique_ptr<RtMidiBackend> backend;
    RecordingPoster poster;
    std::unique_ptr<MidiEngine> engine;
    std::unique_ptr<MidiSettingsFeed> settingsFeed;
    AudioInput input;
    std::string folder;
};
Rig* g_rig = nullptr;

int FindDevice(const std::vector<std::string>& devices) {
    for (std::size_t i = 0; i < devices.size(); ++i) {
        if (devices[i].find(std::string(":") + kSimulatorName) != std::string::npos) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Sounds of every kind the test signal makes: short and long releases, dull and bright.
std::vector<d50::PatchData> Sounds() {
    RandomGenerator generator;
    std::vector<d50::PatchData> sounds;
    for (int i = 0; i < kSounds; ++i) {
        d50::PatchData patch = RandomNamedPatch(generator, "SOUND " + std::to_string(i), "U", "L");
        patch[TestSignal::kCutoff] = static_cast<std::uint8_t>(i * 9);
        patch[TestSignal::kLevel] = 60;
        patch[TestSignal::kAttack] = static_cast<std::uint8_t>(i % 4 * 5);
        patch[TestSignal::kSustain] = static_cast<std::uint8_t>(40 + i * 5);
        patch[TestSignal::kRelease] = static_cast<std::uint8_t>(i % 3 * 30);
        patch[TestSignal::kWaveForm] = 0;
        sounds.push_back(patch);
    }
    return sounds;
}

void BM_RecordingPassOverJack(benchmark::State& state) {
    Rig& rig = *g_rig;
    EnginePreviewInstrument audition(*rig.engine, PreviewNote{});
    int run = 0;
    for (auto _ : state) {
        Library library(rig.folder + "/library" + std::to_string(run++) + ".sqlite");
        AddBankPatches(library, "bench", Sounds());
        PreviewPass pass(library, {});
        while (!pass.AtEnd()) {
            pass.RecordNext(audition, rig.input);
        }
        state.SetIterationTime(pass.Seconds());
        state.counters["sounds"] = pass.Total();
        state.counters["audio_s"] = pass.AudioSeconds();
        state.counters["pass_s"] = pass.Seconds();
        state.counters["overhead"] = pass.Seconds() / pass.AudioSeconds() - 1.0;
        state.counters["silent"] = pass.Silent();
    }
}
BENCHMARK(BM_RecordingPassOverJack)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());

    JackServerProcess server("vexal-bench-" + std::to_string(::getpid()));
    if (!server.IsRunning()) {
        std::cerr << "bench_record_over_jack: " << server.Error() << "\n";
        return 1;
    }
    Rig rig;
    rig.folder = home.path().toStdString();
    rig.simulator = std::make_unique<D50SimProcess>(
        InBuildTree(D50SIM_PATH),
        std::vector<std::string>{"--jack", "--name", kSimulatorName, "--audio"});
    if (!rig.simulator->IsReady()) {
        std::cerr << "bench_record_over_jack: " << rig.simulator->StartError() << "\n";
        return 1;
    }
    rig.backend = std::make_unique<RtMidiBackend>();
    const int out = FindDevice(rig.backend->OutputDevices());
    if (out < 0) {
        std::cerr << "bench_record_over_jack: the simulator's port is not listed\n";
        return 1;
    }
    Settings::Set_midi_OutDevice(out);
    Settings::Set_midi_D50Channel(1);
    rig.engine = std::make_unique<MidiEngine>(*rig.backend, rig.poster);
    rig.settingsFeed = std::make_unique<MidiSettingsFeed>(*rig.engine);
    rig.engine->Open();
    if (!rig.engine->IsOutputOpen()) {
        std::cerr << "bench_record_over_jack: the MIDI output did not open\n";
        return 1;
    }
    if (const std::string problem =
            rig.input.Open(std::string("JACK: ") + kSimulatorName + " audio");
        !problem.empty()) {
        std::cerr << "bench_record_over_jack: " << problem << "\n";
        return 1;
    }
    g_rig = &rig;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rig.input.Close();
    rig.settingsFeed.reset();
    rig.engine.reset();
    g_rig = nullptr;
    return 0;
}
