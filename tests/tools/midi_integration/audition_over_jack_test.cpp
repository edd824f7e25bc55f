// The test of a sound and the keyboard thru on RtMidi over a real JACK server, with d50sim as
// the instrument and a second d50sim as the keyboard: Play sends the patch, then the notes on
// the D50's channel with their note-offs; Play on select; the thru passes notes and bend on to
// the D50's channel, never into a System Exclusive message and never into a bank upload.

#include "codec/dt1_codec.h"
#include "midi/backends/rtmidi/rtmidi_backend.h"
#include "midi/keyboard_port.h"
#include "midi/midi_engine.h"
#include "midi/settings_feed/audition_feed.h"
#include "midi/settings_feed/midi_settings_feed.h"
#include "settings/settings.h"
#include "tests/midi/recording_poster.h"
#include "tests/tools/midi_integration/jack_test.h"

#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

namespace {

// The receiver handed to SendBank; the poster counts the WM_MIDI_DONE messages under the same
// number.
constexpr ReceiverHandle kUploadDialog = 41;

// One channel message as the simulated D50 received it, with the number of System Exclusive
// packets that had arrived before it. That number lets the tests check the order of notes and
// packets.
struct Heard {
    std::string hex; // "923C64"
    int packetsBefore = 0;
};

// Fixture with two simulators: one stands for the D50, the other for a keyboard. SetUp opens the
// engine on the D50's ports only; a test that needs the thru calls OpenKeyboard itself. The tests
// send through the engine, its player or the keyboard, then ask the simulator what arrived.
class AuditionOverJack : public JackTest {
protected:
    void SetUp() override {
        JackTest::SetUp();
        // A return from the base SetUp does not end this one, so it has to ask whether to go on.
        if (SetUpStopped()) {
            return;
        }
        // The D50 on channel 3, the keyboard playing on channel 10.
        ASSERT_EQ(simulator->Command("device 2"), "ok device 2");
        // A name of its own, so that the two simulators can be told apart in the device lists.
        keyboardName = UniqueSimulatorName();
        keyboard = std::make_unique<D50SimProcess>(
            D50SimPath(), std::vector<std::string>{"--jack", "--name", keyboardName});
        ASSERT_TRUE(keyboard->IsReady()) << keyboard->StartError();
        ASSERT_EQ(keyboard->Command("device 9"), "ok device 9");

        Settings::Set_midi_D50Channel(3);
        Settings::Set_midi_IpDelay(0);
        Settings::Set_midi_UpdateFrequency(1);
        // The ports are polled for, since a simulator's ports may take a moment to show up in the
        // list. A negative number fails the checks below.
        const int out = WaitForDevice([&] { return backend.OutputDevices(); }, simulatorName);
        const int in = WaitForDevice([&] { return backend.InputDevices(); }, simulatorName);
        keyboardDevice = WaitForDevice([&] { return backend.InputDevices(); }, keyboardName);
        ASSERT_GE(out, 0);
        ASSERT_GE(in, 0);
        ASSERT_GE(keyboardDevice, 0);
        Settings::Set_midi_OutDevice(out);
        Settings::Set_midi_InDevice(in);
        engine = std::make_unique<MidiEngine>(backend, poster);
        feed = std::make_unique<MidiSettingsFeed>(*engine);
        engine->Open();
        ASSERT_TRUE(engine->IsOutputOpen());
        ASSERT_TRUE(engine->IsInputOpen());
    }

    // The port and the feed were built on *engine, so they must go before it. Resetting an empty
    // pointer does nothing, so this also holds after a SetUp that returned early.
    void TearDown() override {
        port.reset();
        feed.reset();
        engine.reset();
    }

    // Starts the thru. The port gets a backend of its own, apart from the engine's, and is told
    // both the keyboard's input and the D50's.
    void OpenKeyboard() {
        port = std::make_unique<KeyboardPort>(
            *engine, [] { return std::make_unique<RtMidiBackend>("VexalKeyboard"); });
        ASSERT_TRUE(port->Follow(keyboardDevice, Settings::midi_InDevice()));
    }

    // What the simulated D50 heard, once it heard at least count messages (or 10 s passed).
    std::vector<Heard> HeardAtLeast(std::size_t count) {
        // The predicate stores each poll's answer, so after a timeout the caller gets the last,
        // shorter list instead of a failure. The list can also be longer than count; callers check
        // the contents themselves.
        std::vector<Heard> heard;
        Eventually([&] { return (heard = HeardNow()).size() >= count; }, 10s, 50ms);
        return heard;
    }
    std::vector<Heard> HeardNow() {
        const std::string answer = simulator->Command("heard");
        // Drops the answer's first word. An answer without a space gives an empty list.
        std::istringstream words(answer.substr(
            answer.find(' ') == std::string::npos ? answer.size() : answer.find(' ') + 1));
        std::vector<Heard> heard;
        for (std::string word; words >> word;) {
            // "923C64@2" becomes the message 923C64 with 2 packets before it.
            const auto at = word.find('@');
            heard.push_back({word.substr(0, at), std::stoi(word.substr(at + 1))});
        }
        return heard;
    }
    static std::vector<std::string> Hex(const std::vector<Heard>& heard) {
        std::vector<std::string> texts;
        for (const Heard& message : heard) {
            texts.push_back(message.hex);
        }
        return texts;
    }

    // Writes a whole patch, which travels as two packets (256 + 192 bytes), and keeps it for
    // comparison. The mask holds each byte to seven bits: with seed 1, byte 18 is 127 and byte 19
    // wraps to 6. Another seed from 0 to 127 changes every byte, so a stale patch cannot pass for
    // the new one.
    void WritePatch(int seed) {
        Bytes patch(448);
        for (std::size_t i = 0; i < patch.size(); ++i) {
            patch[i] = static_cast<std::uint8_t>((i * 7 + static_cast<std::size_t>(seed)) & 0x7F);
        }
        ASSERT_EQ(engine->WriteEditBuffer(patch.data(), patch.size(), 0), 1);
        lastPatch = patch;
    }

    // Declared before the engine, which is built on the backend and the poster, so that both
    // outlive it.
    RtMidiBackend backend;
    RecordingPoster poster;
    std::unique_ptr<MidiEngine> engine;
    std::unique_ptr<MidiSettingsFeed> feed;
    std::unique_ptr<KeyboardPort> port;
    std::string keyboardName;
    std::unique_ptr<D50SimProcess> keyboard;
    int keyboardDevice = -1;
    Bytes lastPatch;
};

} // namespace

TEST_F(AuditionOverJack, PlaySendsThePatchThenTheChordOnTheD50sChannelWithNoteOffs) {
    ASSERT_EQ(simulator->Command("reset"), "ok reset");
    WritePatch(1);
    ASSERT_TRUE(engine->Player().Play({AuditionKind::Chord, 60, 100, 300}));
    ASSERT_TRUE(engine->Player().WaitUntilDone(std::chrono::steady_clock::now() + 10s));
    const std::vector<Heard> heard = HeardAtLeast(6);
    // 92 is note-on and 82 note-off on channel 3. Keys 60, 64 and 67 are 3C, 40 and 43; velocity
    // 100 is 64, and the note-offs carry 40.
    EXPECT_EQ(Hex(heard), (std::vector<std::string>{"923C64", "924064", "924364", "823C40",
                                                    "824040", "824340"}));
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front().packetsBefore, 2); // the whole patch came first
    EXPECT_EQ(simulator->Patch(), lastPatch);
}

TEST_F(AuditionOverJack, PlayOnSelectPlaysEachPatchAfterItAndEndsTheOneBefore) {
    // Long enough that the first note still sounds when the next patch is chosen, so its note-off
    // comes from that change and not from its length running out.
    Settings::Set_audition_Length(5000);
    Settings::Set_audition_Key(64);
    ASSERT_EQ(simulator->Command("reset"), "ok reset");
    // Off: a change plays nothing.
    WritePatch(2);
    AuditionAfterChange(engine->Player());
    // Patch 2 must go out before patch 3 is written, as the packet counts below include both.
    engine->SendPendingEdits();

    Settings::Set_audition_PlayOnSelect(true);
    WritePatch(3);
    AuditionAfterChange(engine->Player());
    ASSERT_EQ(HeardAtLeast(1).size(), 1u);
    WritePatch(4);
    AuditionAfterChange(engine->Player());
    const std::vector<Heard> heard = HeardAtLeast(3);
    EXPECT_EQ(Hex(heard), (std::vector<std::string>{"924064", "824040", "924064"}));
    ASSERT_EQ(heard.size(), 3u);
    // Two packets each for patches 2 and 3; patch 4 makes it 6 before the second note.
    EXPECT_EQ(heard[0].packetsBefore, 4);
    EXPECT_EQ(heard[2].packetsBefore, 6);
    EXPECT_EQ(simulator->Patch(), lastPatch);
    // The second note is still held, so stopping adds its note-off as the fourth message.
    engine->Player().Stop();
    EXPECT_EQ(HeardAtLeast(4).size(), 4u);
}

TEST_F(AuditionOverJack, TheThruPassesNotesAndBendOnTheD50sChannel) {
    OpenKeyboard();
    ASSERT_EQ(simulator->Command("heard clear"), "ok heard clear");
    ASSERT_EQ(keyboard->Command("note 60 100"), "ok note 60 100");
    ASSERT_EQ(keyboard->Command("raw E9 00 50"), "ok raw 3 bytes");
    ASSERT_EQ(keyboard->Command("noteoff 60"), "ok noteoff 60");
    // Status bytes move from channel 10 to 3 (E9 to E2) and the data stays. The release arrives as
    // a note-on with velocity 0, which MIDI treats as a note-off.
    EXPECT_EQ(Hex(HeardAtLeast(3)), (std::vector<std::string>{"923C64", "E20050", "923C00"}));
}

TEST_F(AuditionOverJack, TheThruNeverSplitsASystemExclusiveMessage) {
    OpenKeyboard();
    ASSERT_EQ(simulator->Command("reset"), "ok reset");
    ASSERT_EQ(simulator->Command("heard clear"), "ok heard clear");
    // Whole patches streaming while the keyboard plays fast.
    std::atomic<bool> playing{true};
    std::thread player([&] {
        for (int note = 0; playing && note < 400; ++note) {
            keyboard->Command("note " + std::to_string(40 + note % 40) + " 90");
            std::this_thread::sleep_for(2ms);
        }
    });
    for (int round = 0; round < 6; ++round) {
        WritePatch(10 + round);
        engine->SendPendingEdits();
        std::this_thread::sleep_for(150ms);
    }
    playing = false;
    player.join();
    // Six patches of two packets make 12. After the wait for at least 12, the exact comparison
    // below also catches a surplus packet.
    ASSERT_TRUE(Eventually([&] { return simulator->Counter("accepted") >= 12; }, 20s));
    const auto state = simulator->State();
    EXPECT_EQ(state.at("accepted"), "12");
    EXPECT_EQ(state.at("malformed"), "0");
    EXPECT_EQ(state.at("bad_checksums"), "0");
    EXPECT_EQ(simulator->Patch(), lastPatch);
    // Without notes passing through, the checks above would prove nothing about the thru.
    EXPECT_GT(HeardNow().size(), 10u);
}

TEST_F(AuditionOverJack, ABankUploadWithTheThruBusyArrivesWhole) {
    OpenKeyboard();
    BankImage image(dt1::kBankImageSize);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>((i * 13 + i / 256) & 0x7F);
    }
    // Device ID 2 matches channel 3, so the saved file can be compared with this one byte for
    // byte, headers and checksums included.
    const Bytes bankFile = dt1::Packetize(image.data(), image.size(), 2, 0x8000);
    QTemporaryDir files;
    const std::string saved = files.filePath(QStringLiteral("loaded.d50")).toStdString();

    // An xrun on a loaded machine loses a cycle's events, which a one-way load cannot notice;
    // so one of three uploads must arrive whole.
    bool arrivedWhole = false;
    for (int attempt = 1; attempt <= 3 && !arrivedWhole; ++attempt) {
        ASSERT_EQ(simulator->Command("reset"), "ok reset");
        ASSERT_EQ(simulator->Command("heard clear"), "ok heard clear");
        ASSERT_EQ(simulator->Command("load"), "ok load");
        // The poster keeps its count over the attempts, so each waits for one more message than
        // before it began.
        const std::size_t doneBefore = poster.Count(kUploadDialog, WM_MIDI_DONE);
        std::atomic<bool> playing{true};
        std::thread player([&] {
            for (int note = 0; playing; ++note) {
                keyboard->Command("note " + std::to_string(40 + note % 40) + " 90");
                // raw reads hex, so the decimal texts 10 to 59 become the bytes 10h to 59h, all
                // valid data bytes.
                keyboard->Command("raw E9 00 " + std::to_string(10 + note % 50));
                std::this_thread::sleep_for(5ms);
            }
        });
        // Lets the keyboard get going first, so that the upload starts with the thru already busy.
        std::this_thread::sleep_for(100ms);
        engine->SuspendStreaming();
        ASSERT_EQ(engine->SendBank(kUploadDialog, image), 0);
        // Kept in a variable and asserted after the join: leaving the function with the thread
        // still joinable would end the whole program.
        const bool done = poster.WaitFor(kUploadDialog, WM_MIDI_DONE, doneBefore + 1, 120s);
        std::this_thread::sleep_for(100ms);
        playing = false;
        player.join();
        ASSERT_TRUE(done);

        // Nothing of the keyboard's went between the bank's packets.
        for (const Heard& heard : HeardNow()) {
            // 0 is before the bank's first packet and 136 after its last; anything between means a
            // message got in among them.
            EXPECT_TRUE(heard.packetsBefore == 0 || heard.packetsBefore >= 136)
                << heard.hex << " after packet " << heard.packetsBefore;
        }
        // A lost packet leaves the load unfinished. The play command takes the simulator out of
        // loading before the next attempt.
        if (!Eventually([&] { return simulator->Counter("loads") == 1; }, 20s)) {
            ASSERT_EQ(simulator->Command("play"), "ok play");
            continue;
        }
        const auto state = simulator->State();
        EXPECT_EQ(state.at("malformed"), "0");
        EXPECT_EQ(state.at("bad_checksums"), "0");
        ASSERT_EQ(simulator->Command("save " + saved), "ok saved 36048 bytes");
        std::ifstream file(saved, std::ios::binary);
        arrivedWhole = Bytes(std::istreambuf_iterator<char>(file), {}) == bankFile;
    }
    EXPECT_TRUE(arrivedWhole);
}
