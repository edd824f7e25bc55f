// The MidiEngine on RtMidi over a real JACK server, with d50sim as the instrument: what the
// Upload and Download dialogs, the live edits and the remote control rely on.

#include "codec/dt1_codec.h"
#include "midi/backends/rtmidi/rtmidi_backend.h"
#include "midi/midi_engine.h"
#include "midi/settings_feed/midi_settings_feed.h"
#include "settings/settings.h"
#include "tests/midi/recording_poster.h"
#include "tests/tools/midi_integration/jack_test.h"

#include <gmock/gmock.h>

#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAre;
using namespace std::chrono_literals;

namespace {

constexpr ReceiverHandle kDialog = 21;
constexpr ReceiverHandle kCapture = 22;
constexpr ReceiverHandle kRemote = 23;

// 7-bit data that differ from packet to packet, so a lost, doubled or misplaced packet shows.
Bytes Pattern(std::size_t count, int seed) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(
            (i * 13 + i / 256 * 5 + static_cast<std::size_t>(seed)) & 0x7F);
    }
    return bytes;
}

Bytes ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

class EngineOverJack : public JackTest {
protected:
    void SetUp() override {
        JackTest::SetUp();
        if (SetUpStopped()) {
            return;
        }
        Settings::Set_midi_D50Channel(1);
        Settings::Set_midi_IpDelay(0);
        Settings::Set_midi_UpdateFrequency(5);
        const int out = WaitForDevice([&] { return backend.OutputDevices(); }, simulatorName);
        const int in = WaitForDevice([&] { return backend.InputDevices(); }, simulatorName);
        ASSERT_GE(out, 0);
        ASSERT_GE(in, 0);
        Settings::Set_midi_OutDevice(out);
        Settings::Set_midi_InDevice(in);
        engine = std::make_unique<MidiEngine>(backend, poster);
        engine->ApplyOptions(ReadMidiOptions());
        engine->SetErrorHook([this](const std::string& message) { errors.push_back(message); });
        engine->Open();
        ASSERT_TRUE(engine->IsOutputOpen());
        ASSERT_TRUE(engine->IsInputOpen());
        EXPECT_TRUE(errors.empty());
    }

    void TearDown() override { engine.reset(); }

    // The notes that reached the capture target and the codes that reached the remote target,
    // after a pause in which a wrong remote command would have arrived.
    void ExpectNotesAndCommands(const std::vector<int>& notes, const std::vector<int>& commands) {
        std::this_thread::sleep_for(200ms);
        const auto wParams = [this](ReceiverHandle target, int message) {
            std::vector<int> values;
            for (const auto& posted : poster.For(target)) {
                EXPECT_EQ(posted.message, message);
                values.push_back(posted.wParam);
            }
            return values;
        };
        EXPECT_EQ(wParams(kCapture, WM_NOTE_CAPTURED), notes);
        EXPECT_EQ(wParams(kRemote, WM_REMOTE_COMMAND), commands);
    }

    std::string TempPath(const std::string& name) const {
        return m_files.filePath(QString::fromStdString(name)).toStdString();
    }

    RtMidiBackend backend;
    RecordingPoster poster;
    std::vector<std::string> errors;
    std::unique_ptr<MidiEngine> engine;

private:
    QTemporaryDir m_files;
};

} // namespace

TEST_F(EngineOverJack, UploadReachesTheBulkLoadByteForByte) {
    const Bytes image = Pattern(34688, 1);
    const Bytes bankFile = dt1::Packetize(image.data(), image.size(), 0, 0x8000);
    // A JACK client that misses its process cycle on a loaded machine (an xrun) loses that
    // cycle's MIDI events, and the one-way bulk load has no way to notice; such a loss is random,
    // a fault of the engine is not. So one of three uploads must arrive byte for byte.
    bool arrivedWhole = false;
    for (int attempt = 1; attempt <= 3 && !arrivedWhole; ++attempt) {
        ASSERT_EQ(simulator->Command("load"), "ok load");
        const int loadsBefore = simulator->Counter("loads");
        const std::size_t doneBefore = poster.Count(kDialog, WM_MIDI_DONE);
        const std::size_t progressBefore = poster.Count(kDialog, WM_MIDI_PROGRESS);

        // As the Upload dialog: streaming suspended, the engine resumes it after the last packet.
        engine->SuspendStreaming();
        ASSERT_EQ(engine->SendBank(kDialog, image), 0);
        ASSERT_TRUE(poster.WaitFor(kDialog, WM_MIDI_DONE, doneBefore + 1, 120s));
        EXPECT_EQ(poster.Count(kDialog, WM_MIDI_PROGRESS) - progressBefore, 136u);
        EXPECT_EQ(engine->SuspensionCount(), 0);

        // A lost last packet leaves the load unfinished: that attempt failed.
        if (!Eventually([&] { return simulator->Counter("loads") > loadsBefore; }, 20s)) {
            ASSERT_EQ(simulator->Command("play"), "ok play");
            continue;
        }
        const auto state = simulator->State();
        EXPECT_EQ(state.at("bad_checksums"), "0");
        EXPECT_EQ(state.at("malformed"), "0");
        EXPECT_EQ(state.at("mode"), "play");

        const std::string saved = TempPath("loaded.d50");
        ASSERT_EQ(simulator->Command("save " + saved), "ok saved 36048 bytes");
        const Bytes memoryDump = ReadFile(saved);
        EXPECT_THAT(Bytes(memoryDump.begin(), memoryDump.begin() + 8),
                    ElementsAre(0xF0, 0x41, 0x00, 0x14, 0x12, 0x02, 0x00, 0x00));
        arrivedWhole = memoryDump == bankFile;
    }
    EXPECT_TRUE(arrivedWhole);
}

TEST_F(EngineOverJack, DumpArrivesInAReceiveOf136Buffers) {
    const Bytes image = Pattern(34688, 2);
    const Bytes dump = dt1::Packetize(image.data(), image.size(), 0, 0x8000);
    const std::string file = TempPath("memory.d50");
    WriteFile(file, dump);
    ASSERT_EQ(simulator->Command("read " + file), "ok read 36048 bytes");

    ASSERT_EQ(engine->StartReceive(kDialog, 266, 136), 0);
    ASSERT_EQ(simulator->Command("dump", 120s), "ok dumped 136 packets");
    ASSERT_TRUE(poster.WaitFor(kDialog, WM_MIDI_DONE, 1, 30s))
        << poster.Count(kDialog, WM_MIDI_PROGRESS) << " buffers arrived";

    // What the Download dialog does with each WM_MIDI_PROGRESS: append the recorded bytes.
    Bytes received;
    int progress = 0;
    for (const auto& posted : poster.For(kDialog)) {
        if (posted.message != WM_MIDI_PROGRESS) {
            continue;
        }
        ++progress;
        const auto bytes = engine->ReceivedBuffer(posted.wParam);
        received.insert(received.end(), bytes.begin(), bytes.end());
    }
    EXPECT_EQ(progress, 136);
    EXPECT_EQ(received.size(), 36048u);
    EXPECT_EQ(received, dump);
}

TEST_F(EngineOverJack, EditBufferWritesReachTheTemporaryPatchWithinAPeriod) {
    // midi_UpdateFrequency 5: a 200 ms period. The margin covers a loaded machine and the
    // polling of another process; a lost or late-by-a-cycle write would still be caught by the
    // byte checks, not only by the time.
    constexpr auto kPeriodAndMargin = 200ms + 1500ms;

    const std::uint8_t five = 5;
    const std::uint8_t seven = 7;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(engine->WriteEditBuffer(&five, 1, 10), 1);
    ASSERT_EQ(engine->WriteEditBuffer(&seven, 1, 12), 1);
    ASSERT_TRUE(Eventually(
        [&] {
            const Bytes patch = simulator->Patch();
            return patch.size() == 448 && patch[10] == 5 && patch[12] == 7;
        },
        kPeriodAndMargin, 5ms));
    const auto took = std::chrono::steady_clock::now() - start;
    RecordProperty(
        "two_bytes_ms",
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    // Two separate runs: two one-byte packets, nothing else.
    EXPECT_EQ(simulator->Counter("accepted"), 2);
    EXPECT_EQ(simulator->Counter("patch_bytes"), 2);

    const Bytes patch = Pattern(448, 3);
    ASSERT_EQ(engine->WriteEditBuffer(patch.data(), patch.size(), 0), 1);
    // The whole patch is two packets, 468 bytes: 150 ms of wire time on top of the period.
    EXPECT_TRUE(
        Eventually([&] { return simulator->Patch() == patch; }, kPeriodAndMargin + 150ms, 5ms));
    EXPECT_EQ(simulator->Counter("accepted"), 4);
    EXPECT_EQ(simulator->Counter("bad_checksums"), 0);
}

TEST_F(EngineOverJack, NotesFromTheInstrumentReachCaptureAndRemoteTargets) {
    engine->SetCaptureTarget(kCapture);
    engine->SetRemoteTarget(kRemote);
    // Default keys: toggle 96 (C7), next patch 95 (B6).
    ASSERT_EQ(simulator->Command("raw F8"), "ok raw 1 byte"); // clock: ignored
    ASSERT_EQ(simulator->Command("note 96 100"), "ok note 96 100");
    ASSERT_EQ(simulator->Command("note 95 100"), "ok note 95 100");
    ASSERT_TRUE(poster.WaitFor(kRemote, WM_REMOTE_COMMAND, 2, 10s));
    ASSERT_TRUE(poster.WaitFor(kCapture, WM_NOTE_CAPTURED, 2, 10s));

    // The D50 releases the toggle key with a note-on of velocity 0; next patch then does nothing
    // but still reaches the capture target.
    ASSERT_EQ(simulator->Command("noteoff 96"), "ok noteoff 96");
    ASSERT_EQ(simulator->Command("note 95 100"), "ok note 95 100");
    ASSERT_TRUE(poster.WaitFor(kCapture, WM_NOTE_CAPTURED, 3, 10s));
    ExpectNotesAndCommands({96, 95, 95}, {3, 1});
}

// A JACK client may write several short messages as one event, and use running status in it.
TEST_F(EngineOverJack, NotesPackedInOneEventAreEachDispatched) {
    engine->SetCaptureTarget(kCapture);
    engine->SetRemoteTarget(kRemote);
    // Default keys: toggle 96 (60 hex), next patch 95 (5F hex).
    ASSERT_EQ(simulator->Command("note 96 100"), "ok note 96 100");
    // The toggle key's release packed behind another note, then a next patch: nothing more.
    ASSERT_EQ(simulator->Command("raw 90 3C 40 90 60 00"), "ok raw 6 bytes");
    ASSERT_EQ(simulator->Command("note 95 100"), "ok note 95 100");
    ASSERT_TRUE(poster.WaitFor(kCapture, WM_NOTE_CAPTURED, 3, 10s));
    // Toggle and next patch under running status, a clock byte between them.
    ASSERT_EQ(simulator->Command("raw 90 60 64 F8 5F 64 60 00"), "ok raw 8 bytes");
    ASSERT_TRUE(poster.WaitFor(kCapture, WM_NOTE_CAPTURED, 5, 10s));
    ExpectNotesAndCommands({96, 60, 95, 96, 95}, {3, 3, 1});
    EXPECT_FALSE(engine->IsToggleHeld());
}
