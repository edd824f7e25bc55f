// RtMidiBackend where no MIDI system answers, and its test for our own ports. No server needed.

#include "midi/backends/rtmidi/midi_systems.h"
#include "midi/backends/rtmidi/rtmidi_backend.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

TEST(RtMidiBackend, OwnPortsAreThoseOfItsClientName) {
    struct Row {
        const char* port;
        bool own;
    };
    const Row rows[] = {
        {"Vexal:input", true},
        {"Vexal:output", true},
        {"Vexal-01:input", true}, // JACK's renaming of a second "Vexal" client
        {"Vexal-12:output", true},
        {"Vexal:output 129:0", true}, // ALSA: client:port client-number:port-number
        {"Vexal-1x:input", false},
        {"Vexal-:input", false},
        {"Vexalino:input", false},
        {"vexal:input", false},
        {"D50 simulator:D50 simulator", false},
        {"Vexal", false},
        {"", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(RtMidiBackend::IsOwnPort(row.port, "Vexal"), row.own) << row.port;
    }
}

// A machine without a JACK server (and, like build machines, without an ALSA sequencer) has
// simply no devices: no exception, no message on stderr, no server started.
TEST(RtMidiBackend, NoServerMeansNoDevicesAndNoNoise) {
    const char* old = std::getenv("JACK_DEFAULT_SERVER");
    const std::string saved = old ? old : "";
    const std::string nowhere = "vexal-no-such-server-" + std::to_string(::getpid());
    ::setenv("JACK_DEFAULT_SERVER", nowhere.c_str(), 1);

    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    bool openedIn = true;
    bool openedOut = true;
    bool jackRunning = true;
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    {
        RtMidiBackend backend;
        inputs = backend.InputDevices();
        outputs = backend.OutputDevices();
        openedOut = backend.OpenOutput(static_cast<int>(outputs.size()));
        openedIn = backend.OpenInput(static_cast<int>(inputs.size()),
                                     [](const std::uint8_t*, std::size_t) {});
        jackRunning = midi_systems::JackServerRunning();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();

    if (old) {
        ::setenv("JACK_DEFAULT_SERVER", saved.c_str(), 1);
    } else {
        ::unsetenv("JACK_DEFAULT_SERVER");
    }

    EXPECT_FALSE(jackRunning) << "a JACK server was started by looking for one";
    for (const auto& name : inputs) {
        EXPECT_EQ(name.rfind("JACK: ", 0), std::string::npos) << name;
    }
    for (const auto& name : outputs) {
        EXPECT_EQ(name.rfind("JACK: ", 0), std::string::npos) << name;
    }
    if (!midi_systems::AlsaSequencerPresent()) {
        EXPECT_TRUE(inputs.empty());
        EXPECT_TRUE(outputs.empty());
    }
    EXPECT_FALSE(openedIn);
    EXPECT_FALSE(openedOut);
    EXPECT_EQ(err, "");
    EXPECT_EQ(out, "");
}
