// A bank upload over JACK to the d50sim program, as the Upload dialog does it: the engine's
// SendBank from the call to WM_MIDI_DONE. The engine paces by a MIDI cable's wire time, so the
// figure that matters is the ratio of the measured time to the lower bound
//   36048 bytes x 320 us + 136 packets x (midi_IpDelay + 1) ms,
// reported as the counter "ratio" (goal: below 1.03). The benchmark starts its own jackd
// (dummy driver) and d50sim, and stops them at the end; it needs jackd on PATH.
//
// BM_HandshakeAgainstOneWayOverJack times a handshake upload (WSD, DAT/ACK x 136, EOD/ACK, as
// the Upload dialog runs it with midi_Handshake) against a one-way upload at the default
// midi_IpDelay (0), alternately, and reports "handshake_over_one_way": the price of having
// every packet acknowledged.

#include "bench/tools/jack_server_process.h"
#include "codec/dt1_codec.h"
#include "codec/handshake_upload.h"
#include "midi/backends/rtmidi/rtmidi_backend.h"
#include "midi/midi_engine.h"
#include "midi/settings_feed/midi_settings_feed.h"
#include "settings/settings.h"
#include "sim/d50sim_process.h"
#include "tests/midi/recording_poster.h"
#include "tests/support/build_tree_path.h"

#include <benchmark/benchmark.h>

#include <QSettings>
#include <QTemporaryDir>

#include <unistd.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr ReceiverHandle kUploadDialog = 1;
constexpr ReceiverHandle kHandshakeDialog = 2;
constexpr const char* kSimulatorName = "D50 simulator bench";

struct Rig {
    std::unique_ptr<D50SimProcess> simulator;
    std::unique_ptr<RtMidiBackend> backend;
    RecordingPoster poster;
    std::unique_ptr<MidiEngine> engine;
    // As in the program: a setting a case stores reaches the engine, which never reads the
    // store itself.
    std::unique_ptr<MidiSettingsFeed> settingsFeed;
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

BankImage Image() {
    BankImage image(dt1::kBankImageSize);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>((i * 13 + i / 256) & 0x7F);
    }
    return image;
}

// One upload as the Upload dialog runs it one way; the time from SendBank to WM_MIDI_DONE, and
// how long after that the simulator reported the whole bank. An error text, or empty.
std::string UploadOneWay(Rig& rig, const BankImage& image, double& seconds, double& lagMs) {
    const int loadsBefore = rig.simulator->Counter("loads");
    if (rig.simulator->Command("load") != "ok load") {
        return "d50sim does not answer";
    }
    rig.poster.Clear();
    rig.engine->SuspendStreaming(); // as the Upload dialog; the engine resumes at the end
    const auto start = Clock::now();
    if (rig.engine->SendBank(kUploadDialog, image) != 0) {
        return "SendBank refused";
    }
    if (!rig.poster.WaitFor(kUploadDialog, WM_MIDI_DONE, 1, std::chrono::seconds(120))) {
        return "no WM_MIDI_DONE";
    }
    const auto done = Clock::now();
    seconds = std::chrono::duration<double>(done - start).count();
    // The bank must really have arrived; the lag is how long after WM_MIDI_DONE the simulator
    // reported it (JACK periods plus our polling).
    if (!Eventually([&] { return rig.simulator->Counter("loads") == loadsBefore + 1; },
                    std::chrono::seconds(10), std::chrono::milliseconds(2))) {
        return "the simulator did not take the whole bank";
    }
    lagMs = std::chrono::duration<double, std::milli>(Clock::now() - done).count();
    return {};
}

// One upload as the Upload dialog runs it by handshake: from WSD to the ACK of EOD, which tells
// that the D50 has the whole bank. An error text, or empty.
std::string UploadByHandshake(Rig& rig, const BankImage& image, double& seconds) {
    if (rig.simulator->Command("load") != "ok load") {
        return "d50sim does not answer";
    }
    rig.poster.Clear();
    if (rig.engine->StartReceive(kHandshakeDialog, dt1::kPacketSize,
                                 MidiEngine::kReceiveUntilEnded) != 0) {
        return "StartReceive refused";
    }
    rig.engine->SuspendStreaming();
    d50::HandshakeUpload upload(image, 0);
    const auto start = Clock::now();
    rig.engine->SendHandshake(upload.Start(start));
    std::size_t taken = 0;
    while (upload.IsRunning()) {
        if (!rig.poster.WaitFor(kHandshakeDialog, WM_MIDI_PROGRESS, taken + 1,
                                std::chrono::milliseconds(100))) {
            rig.engine->SendHandshake(upload.Tick(Clock::now()));
            continue;
        }
        const int slot = rig.poster.For(kHandshakeDialog)[taken++].wParam;
        rig.engine->SendHandshake(upload.Take(rig.engine->ReceivedBuffer(slot), Clock::now()));
    }
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    rig.engine->AbandonReceive();
    rig.engine->ResumeStreaming();
    if (upload.Current() != d50::HandshakeUpload::State::Done) {
        return "the handshake upload stopped: " + upload.Failure();
    }
    return {};
}

void BM_HandshakeAgainstOneWayOverJack(benchmark::State& state) {
    Settings::Set_midi_IpDelay(0); // the default
    const BankImage image = Image();
    Rig& rig = *g_rig;
    double oneWay = 0;
    double oneWayLagMs = 0;
    double byHandshake = 0;
    int runs = 0;
    for (auto _ : state) {
        double seconds = 0;
        double lagMs = 0;
        std::string error = UploadOneWay(rig, image, seconds, lagMs);
        oneWay += seconds;
        oneWayLagMs += lagMs;
        if (error.empty()) {
            error = UploadByHandshake(rig, image, seconds);
        }
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        byHandshake += seconds;
        state.SetIterationTime(seconds);
        ++runs;
    }
    if (runs == 0) {
        return;
    }
    state.counters["one_way_ms"] = oneWay / runs * 1000;
    // How long after its last packet the one-way upload was seen to have arrived; the
    // handshake's time includes that (the ACK of EOD).
    state.counters["one_way_lag_ms"] = oneWayLagMs / runs;
    state.counters["handshake_ms"] = byHandshake / runs * 1000;
    state.counters["handshake_over_one_way"] = byHandshake / oneWay;
}

BENCHMARK(BM_HandshakeAgainstOneWayOverJack)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_BankUploadOverJack(benchmark::State& state) {
    const int ipDelay = static_cast<int>(state.range(0));
    Settings::Set_midi_IpDelay(ipDelay);
    const BankImage image = Image();

    Rig& rig = *g_rig;
    double totalSeconds = 0;
    double totalLagMs = 0;
    int runs = 0;
    for (auto _ : state) {
        double seconds = 0;
        double lagMs = 0;
        if (const std::string error = UploadOneWay(rig, image, seconds, lagMs); !error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(seconds);
        totalLagMs += lagMs;
        totalSeconds += seconds;
        ++runs;
    }
    if (runs == 0) {
        return;
    }
    const double lowerBound = dt1::kBankDumpSize * 320e-6 +
                              static_cast<double>(dt1::kBankPacketCount) * (ipDelay + 1) * 1e-3;
    state.counters["lower_bound_ms"] = lowerBound * 1000;
    state.counters["mean_ms"] = totalSeconds / runs * 1000;
    state.counters["ratio"] = totalSeconds / runs / lowerBound;
    state.counters["sim_lag_ms"] = totalLagMs / runs;
    if (rig.simulator->Counter("bad_checksums") != 0) {
        state.SkipWithError("the simulator counted bad checksums");
    }
    // Faster than the wire and the pauses allow: the engine did not pause as long as asked.
    if (totalSeconds / runs < lowerBound) {
        state.SkipWithError("the upload took less than its lower bound: the engine did not "
                            "apply midi_IpDelay");
    }
}

BENCHMARK(BM_BankUploadOverJack)
    ->ArgName("midi_IpDelay")
    ->Arg(0)
    ->Arg(20)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }

    // A private settings store: the benchmark writes midi_ settings.
    QTemporaryDir settingsHome;
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toLocal8Bit());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsHome.path());

    JackServerProcess server("vexal-bench-" + std::to_string(::getpid()));
    if (!server.IsRunning()) {
        std::cerr << "bench_upload_over_jack: " << server.Error() << "\n";
        return 1;
    }
    Rig rig;
    rig.simulator = std::make_unique<D50SimProcess>(
        InBuildTree(D50SIM_PATH), std::vector<std::string>{"--jack", "--name", kSimulatorName});
    if (!rig.simulator->IsReady()) {
        std::cerr << "bench_upload_over_jack: " << rig.simulator->StartError() << "\n";
        return 1;
    }
    rig.backend = std::make_unique<RtMidiBackend>();
    const int out = FindDevice(rig.backend->OutputDevices());
    const int in = FindDevice(rig.backend->InputDevices());
    if (out < 0 || in < 0) {
        std::cerr << "bench_upload_over_jack: the simulator's ports are not listed\n";
        return 1;
    }
    Settings::Set_midi_OutDevice(out);
    Settings::Set_midi_InDevice(in);
    Settings::Set_midi_D50Channel(1);
    rig.engine = std::make_unique<MidiEngine>(*rig.backend, rig.poster);
    rig.settingsFeed = std::make_unique<MidiSettingsFeed>(*rig.engine);
    rig.engine->Open();
    if (!rig.engine->IsOutputOpen() || !rig.engine->IsInputOpen()) {
        std::cerr << "bench_upload_over_jack: the MIDI devices did not open\n";
        return 1;
    }
    g_rig = &rig;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rig.settingsFeed.reset();
    rig.engine.reset();
    g_rig = nullptr;
    return 0;
}
