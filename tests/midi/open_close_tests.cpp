// Opening and closing: device numbers, failure texts and the rule that the streaming worker
// starts only with an input.

#include "midi/port_choice.h"
#include "tests/midi/engine_fixture.h"

namespace {

class OpenCloseTest : public EngineTest {};

struct OpenCase {
    const char* name;
    bool failOutput;
    bool failInput;
    bool failStart;
    std::vector<std::string> errors;
    bool outputOpen;
    bool inputOpen;
    bool worker;
};

TEST_F(OpenCloseTest, FailuresAreReportedInOrderAndTheWorkerNeedsAnInput) {
    const OpenCase cases[] = {
        {"all fine", false, false, false, {}, true, true, true},
        {"no output", true, false, false, {"Could not open MIDI for output"}, false, true, true},
        {"no input", false, true, false, {"Could not open MIDI for input"}, true, false, false},
        {"neither",
         true,
         true,
         false,
         {"Could not open MIDI for output", "Could not open MIDI for input"},
         false,
         false,
         false},
        {"input does not start",
         false,
         false,
         true,
         {"Could not start MIDI input"},
         true,
         false,
         true},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        backend.SetFailOpenOutput(c.failOutput);
        backend.SetFailOpenInput(c.failInput);
        backend.SetFailStartInput(c.failStart);
        errors.clear();
        engine->Open();
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(engine->IsOutputOpen(), c.outputOpen);
        EXPECT_EQ(engine->IsInputOpen(), c.inputOpen);
        EXPECT_EQ(backend.IsInputOpen(), c.inputOpen); // a failed start closes the input again
        EXPECT_EQ(engine->IsStreamingWorkerRunning(), c.worker);
        engine->Close();
        EXPECT_FALSE(engine->IsOutputOpen());
        EXPECT_FALSE(engine->IsInputOpen());
        EXPECT_FALSE(backend.IsOutputOpen());
        EXPECT_FALSE(backend.IsInputOpen());
        EXPECT_FALSE(engine->IsStreamingWorkerRunning());
    }
}

TEST_F(OpenCloseTest, OpensTheDevicesNamedInTheSettings) {
    backend.SetInputDevices({"In A", "In B", "In C"});
    backend.SetOutputDevices({"Out A", "Out B"});
    Settings::Set_midi_InDevice(2);
    Settings::Set_midi_OutDevice(1);
    engine->Open();
    EXPECT_EQ(backend.OpenedInputDevice(), 2);
    EXPECT_EQ(backend.OpenedOutputDevice(), 1);
    EXPECT_TRUE(errors.empty());

    Settings::Set_midi_OutDevice(5); // no such device
    engine->Open();
    EXPECT_EQ(errors, std::vector<std::string>{"Could not open MIDI for output"});
}

TEST_F(OpenCloseTest, OpensTheChosenPortsByNameWhenOtherClientsCameOrWent) {
    backend.SetInputDevices({"In A", "D50 out", "In C"});
    backend.SetOutputDevices({"Out A", "D50 in"});
    Settings::Set_midi_InDeviceAndName(1, QStringLiteral("D50 out"));
    Settings::Set_midi_OutDeviceAndName(1, QStringLiteral("D50 in"));
    // A client came before the D50's input; one went before its output.
    backend.SetInputDevices({"Synth", "In A", "D50 out", "In C"});
    backend.SetOutputDevices({"D50 in"});
    engine->Open();
    EXPECT_EQ(backend.OpenedInputDevice(), 2);
    EXPECT_EQ(backend.OpenedOutputDevice(), 0);
    EXPECT_TRUE(errors.empty());
    engine->Close();
    // The position setting stays as it was chosen.
    EXPECT_EQ(Settings::midi_InDevice(), 1);
    EXPECT_EQ(Settings::midi_OutDevice(), 1);
}

TEST(FindPort, TheStoredNameFindsThePortWhereverTheListMovedIt) {
    const std::vector<std::string> ports{"ALSA: Synth", "ALSA: D50", "JACK: D50", "ALSA: D50"};
    const struct {
        const char* name;
        int position;
        std::string portName;
        int expected;
    } cases[] = {
        {"still in its place", 2, "JACK: D50", 2},
        {"moved", 0, "JACK: D50", 2},
        {"moved past the end of the list", 7, "JACK: D50", 2},
        {"two of one name: the nearer", 2, "ALSA: D50", 1},
        {"two of one name: the nearer, from past the end", 5, "ALSA: D50", 3},
        {"no name kept: the position", 0, "", 0},
        {"the name gone: the position", 1, "ALSA: Drums", 1},
        {"the name gone, the position too", 9, "ALSA: Drums", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindPort(ports, c.position, c.portName), c.expected);
    }
}

TEST_F(OpenCloseTest, WithoutAnInputEditsStayInTheBufferAndNothingIsSent) {
    backend.SetFailOpenInput(true);
    engine->Open();
    const std::uint8_t value = 9;
    EXPECT_EQ(engine->WriteEditBuffer(&value, 1, 0), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // three streaming periods
    EXPECT_EQ(backend.SentCount(), 0u);
}

TEST_F(OpenCloseTest, CloseIsHarmlessWhenClosedAndReturnsWithoutWaitingAPeriod) {
    engine->Close();
    Settings::Set_midi_UpdateFrequency(1);
    engine->Open();
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the worker is asleep
    const auto start = std::chrono::steady_clock::now();
    engine->Close();
    // Not a speed goal: the worker's one-second sleep is cut short.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    engine->Close();
}

} // namespace

namespace {

TEST_F(OpenCloseTest, AnOutputOnlyOpenLeavesTheInputClosedWithoutAnError) {
    MidiOptions options = engine->Options();
    options.openInput = false;
    engine->ApplyOptions(options);
    engine->Open();
    EXPECT_TRUE(engine->IsOutputOpen());
    EXPECT_FALSE(engine->IsInputOpen());
    EXPECT_FALSE(backend.IsInputOpen());
    EXPECT_FALSE(engine->IsStreamingWorkerRunning());
    EXPECT_TRUE(errors.empty());
}

} // namespace
