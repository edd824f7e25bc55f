// The simulated D50 in-process behind the loopback backend, with a real engine: the cheap way
// for unit tests to have an instrument at the other end.

#include "codec/dt1_codec.h"
#include "midi/backends/loopback/loopback_backend.h"
#include "midi/midi_engine.h"
#include "midi/settings_feed/midi_settings_feed.h"
#include "settings/settings.h"
#include "sim/loopback_attachment.h"
#include "sim/simulated_d50.h"
#include "tests/midi/recording_poster.h"
#include "tests/settings/temp_settings_home.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAre;
using namespace std::chrono_literals;

namespace {

constexpr ReceiverHandle kDialog = 31;
constexpr ReceiverHandle kCapture = 32;

class D50OnLoopback : public ::testing::Test {
protected:
    D50OnLoopback() {
        Settings::Set_midi_InDevice(0);
        Settings::Set_midi_OutDevice(0);
        Settings::Set_midi_D50Channel(1);
        Settings::Set_midi_IpDelay(0);
        Settings::Set_midi_UpdateFrequency(10);
        AttachToLoopback(d50, backend);
        engine.Open();
    }

    ~D50OnLoopback() override {
        engine.Close();
        DetachFromLoopback(d50, backend);
    }

    template <class Check> static bool Eventually(Check check) {
        for (auto deadline = std::chrono::steady_clock::now() + 10s;
             std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(5ms)) {
            if (check()) {
                return true;
            }
        }
        return false;
    }

    TempSettingsHome home;
    SimulatedD50 d50;
    LoopbackBackend backend;
    RecordingPoster poster;
    MidiEngine engine{backend, poster};
    MidiSettingsFeed settingsFeed{engine};
};

} // namespace

TEST_F(D50OnLoopback, EditsReachTheTemporaryPatch) {
    Bytes patch(448);
    for (std::size_t i = 0; i < patch.size(); ++i) {
        patch[i] = static_cast<std::uint8_t>((i * 3) & 0x7F);
    }
    ASSERT_EQ(engine.WriteEditBuffer(patch.data(), patch.size(), 0), 1);
    ASSERT_TRUE(Eventually([&] {
        const auto temporary = d50.TemporaryPatch();
        return Bytes(temporary.begin(), temporary.end()) == patch;
    }));
    EXPECT_EQ(d50.GetCounters().accepted, 2);
}

TEST_F(D50OnLoopback, ABulkDumpFillsAReceive) {
    Bytes image(34688);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>((i * 5 + i / 256) & 0x7F);
    }
    d50.SetMemory(image);
    ASSERT_EQ(engine.StartReceive(kDialog, 266, 136), 0);

    EXPECT_EQ(d50.BulkDump(), 136);
    ASSERT_TRUE(poster.WaitFor(kDialog, WM_MIDI_DONE, 1, 10s));

    Bytes received;
    for (const auto& posted : poster.For(kDialog)) {
        if (posted.message == WM_MIDI_PROGRESS) {
            const auto bytes = engine.ReceivedBuffer(posted.wParam);
            received.insert(received.end(), bytes.begin(), bytes.end());
        }
    }
    EXPECT_EQ(received, dt1::Packetize(image.data(), image.size(), 0, 0x8000));
}

TEST_F(D50OnLoopback, KeysPlayedReachTheCaptureTarget) {
    engine.SetCaptureTarget(kCapture);
    d50.NoteOn(62, 80);
    d50.NoteOff(62);
    ASSERT_TRUE(poster.WaitFor(kCapture, WM_NOTE_CAPTURED, 1, 10s));
    ASSERT_TRUE(backend.WaitInputIdle());
    EXPECT_THAT(poster.For(kCapture),
                ElementsAre(RecordingPoster::Posted{kCapture, WM_NOTE_CAPTURED, 62}));
}
