// vexal-cli find against three d50sim programs over JACK: a port nobody answers on, the D50 and
// a loop that echoes everything, in that order, each switched to the case under test.

#include "midi/backends/rtmidi/rtmidi_backend.h"
#include "settings/settings.h"
#include "tests/tools/midi_integration/cli_run.h"
#include "tests/tools/midi_integration/jack_test.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <thread>

#include <memory>
#include <string>
#include <vector>

using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;
using namespace std::chrono_literals;

namespace {

class FindOverJack : public ::testing::Test {
protected:
    enum Peer { kSilent, kD50, kEcho };

    void SetUp() override {
        REQUIRE_JACK_SERVER();
        const std::vector<std::vector<std::string>> options = {
            {"--exclusive-off"}, {"--device", "5"}, {"--echo"}};
        RtMidiBackend backend;
        for (const auto& extra : options) {
            names.push_back(UniqueSimulatorName());
            std::vector<std::string> arguments = {"--jack", "--name", names.back()};
            arguments.insert(arguments.end(), extra.begin(), extra.end());
            peers.push_back(std::make_unique<D50SimProcess>(D50SimPath(), arguments));
            ASSERT_TRUE(peers.back()->IsReady()) << peers.back()->StartError();
            outputs.push_back(WaitForDevice([&] { return backend.OutputDevices(); }, names.back()));
            inputs.push_back(WaitForDevice([&] { return backend.InputDevices(); }, names.back()));
            ASSERT_GE(outputs.back(), 0);
            ASSERT_GE(inputs.back(), 0);
        }
        Settings::Set_midi_D50Channel(1);
        Settings::Set_midi_OutDevice(outputs[kSilent]);
        Settings::Set_midi_InDevice(inputs[kSilent]);
    }

    // The D50 keeps quiet: no answers, and with sensing off nothing else either.
    void QuietenD50(bool activeSensing) {
        ASSERT_EQ(peers[kD50]->Command("exclusive off"), "ok exclusive off");
        ASSERT_EQ(peers[kD50]->Command(activeSensing ? "sensing on" : "sensing off"),
                  activeSensing ? "ok sensing on" : "ok sensing off");
    }

    std::string Port(Peer peer) const { return "\"JACK: " + names[peer]; }

    TempSettingsHome home; // first: outlives everything that reads settings
    std::vector<std::string> names;
    std::vector<std::unique_ptr<D50SimProcess>> peers;
    std::vector<int> outputs;
    std::vector<int> inputs;
};

} // namespace

TEST_F(FindOverJack, FindsTheD50OnDeviceId5AndApplyStoresItsPortsAndChannel) {
    ASSERT_EQ(peers[kD50]->Command("select 11"), "ok select 11");
    const CliResult r = RunCli({QStringLiteral("find"), QStringLiteral("--apply")});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr("D50 on output " + Port(kD50)));
    EXPECT_THAT(r.out, ContainsRegex(", MIDI channel 6, playing \"[^\"]+\"\\."));
    EXPECT_THAT(r.out, HasSubstr("Vexal is set to MIDI channel 1. Apply sets channel 6."));
    EXPECT_THAT(r.out, HasSubstr("MIDI loop: input " + Port(kEcho)));
    EXPECT_EQ(Settings::midi_OutDevice(), outputs[kD50]);
    EXPECT_EQ(Settings::midi_InDevice(), inputs[kD50]);
    EXPECT_EQ(Settings::midi_D50Channel(), 6);
    // Every device ID once on each output; the D50 answered only its own.
    EXPECT_EQ(peers[kD50]->Counter("requests"), 1);
    EXPECT_EQ(peers[kD50]->Counter("other_device"), 15);
    EXPECT_EQ(peers[kSilent]->Counter("ignored_exclusive"), 16);
}

TEST_F(FindOverJack, ActiveSensingWithoutAnswersBlamesTheD50sMidiInOrItsExclusiveSwitch) {
    QuietenD50(true);
    const CliResult r = RunCli({QStringLiteral("find"), QStringLiteral("--apply")});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr("No D50 answered on any of the "));
    EXPECT_THAT(r.out, HasSubstr("MIDI arrives on input " + Port(kD50)));
    EXPECT_THAT(r.out, HasSubstr("\" (Active Sensing), but no output got an answer"));
    EXPECT_THAT(r.out, Not(HasSubstr("Stored:")));
    EXPECT_EQ(Settings::midi_OutDevice(), outputs[kSilent]);
}

TEST_F(FindOverJack, SilenceEverywhereSaysTheD50sMidiOutIsNotConnectedAndNamesTheLoop) {
    QuietenD50(false);
    const CliResult r = RunCli({QStringLiteral("find")});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr("MIDI loop: input " + Port(kEcho)));
    EXPECT_THAT(r.out, HasSubstr("received exactly what Vexal sent on output " + Port(kEcho)));
    EXPECT_THAT(r.out, HasSubstr("Nothing arrives on any MIDI input"));
}

namespace {

// find --test-transfers against one d50sim on device ID 5 whose options make the case: a busy
// D50 or a cable that spoils full-size packets.
class TransfersOverJack : public ::testing::Test {
protected:
    void Start(std::vector<std::string> options) {
        REQUIRE_JACK_SERVER();
        name = UniqueSimulatorName();
        std::vector<std::string> arguments = {"--jack", "--name", name, "--device", "5"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        sim = std::make_unique<D50SimProcess>(D50SimPath(), arguments);
        ASSERT_TRUE(sim->IsReady()) << sim->StartError();
        RtMidiBackend backend;
        ASSERT_GE(WaitForDevice([&] { return backend.OutputDevices(); }, name), 0);
        ASSERT_GE(WaitForDevice([&] { return backend.InputDevices(); }, name), 0);
        ASSERT_EQ(sim->Command("select 11"), "ok select 11");
        patchBefore = sim->Command("patch");
        Settings::Set_midi_IpDelay(0);
        // The check keeps the D50's patch in the data folder: this test's own.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    }
    ~TransfersOverJack() override { qunsetenv("XDG_DATA_HOME"); }

    TempSettingsHome home;
    QTemporaryDir dataHome;
    std::string name;
    std::unique_ptr<D50SimProcess> sim;
    std::string patchBefore;
};

} // namespace

// JACK hands MIDI over once a period (5.3 ms here), so the pauses the D50 sees are the sent
// ones give or take that much: a D50 busy for 30 ms loses packets at 20 ms (21 ms of pause) and
// takes them all at 50 ms whatever the rounding.
TEST_F(TransfersOverJack, TheDelayASlowD50NeedsIsFoundAndStored) {
    Start({"--slow", "30"});
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    const CliResult r = RunCli(
        {QStringLiteral("find"), QStringLiteral("--test-transfers"), QStringLiteral("--apply")});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr("Packets of 256 bytes arrive intact with a packet delay of 50 ms "
                                 "or more."));
    EXPECT_THAT(r.out, HasSubstr("Stored: midi_IpDelay = 50"));
    EXPECT_EQ(Settings::midi_IpDelay(), 50);
    EXPECT_EQ(Settings::midi_D50Channel(), 6);
    EXPECT_GT(sim->Counter("busy_losses"), 0);
    EXPECT_EQ(sim->Command("patch"), patchBefore);
}

TEST_F(TransfersOverJack, ACableThatSpoilsFullSizePacketsIsRecognised) {
    Start({"--cable", "256"});
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    const CliResult r = RunCli(
        {QStringLiteral("find"), QStringLiteral("--test-transfers"), QStringLiteral("--apply")});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr("loses bytes in long System Exclusive messages"));
    EXPECT_THAT(r.out, HasSubstr("handshake transfer"));
    EXPECT_THAT(r.out, Not(HasSubstr("midi_IpDelay")));
    EXPECT_GT(sim->Counter("cable_losses"), 0);
    EXPECT_EQ(sim->Counter("accepted"), 0); // nothing was written
    EXPECT_EQ(sim->Command("patch"), patchBefore);
}

namespace {

// The check over JACK as a child that a signal interrupts once its first trial reached the D50.
class InterruptedTransfers : public TransfersOverJack {
protected:
    CliResult RunInterrupted(int signal) {
        if (sim->Command("reset") != "ok reset") {
            return {};
        }
        QProcess cli;
        const QStringList arguments = {QStringLiteral("find"), QStringLiteral("--test-transfers")};
        if (!StartCli(cli, arguments)) {
            return {};
        }
        for (int i = 0; i < 2000 && sim->Counter("accepted") == 0; ++i) {
            std::this_thread::sleep_for(10ms);
        }
        ::kill(static_cast<pid_t>(cli.processId()), signal);
        return FinishCli(cli, 30s);
    }

    bool Kept() const {
        return QFile::exists(dataHome.path() +
                             QStringLiteral("/Oakmere/Vexal/test-transfers-original.p50"));
    }
};

} // namespace

TEST_F(InterruptedTransfers, CtrlCOrATermEndTheCheckWithThePatchBack) {
    Start({"--slow", "30"});
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const CliResult r = RunInterrupted(signal);
        EXPECT_EQ(r.exitCode, 128 + signal) << r.out << r.err;
        EXPECT_THAT(r.out, HasSubstr("The check was cancelled."));
        EXPECT_THAT(r.out, Not(HasSubstr("could not read it back")));
        EXPECT_EQ(sim->Command("patch"), patchBefore);
        EXPECT_FALSE(Kept());
    }
}

// A kill leaves the trial letter on the D50 and the patch as it was in the file; the next
// check writes it back before it tries anything.
TEST_F(InterruptedTransfers, AfterAKillTheNextCheckWritesTheKeptPatchBackFirst) {
    Start({});
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    const CliResult killed = RunInterrupted(SIGKILL);
    EXPECT_EQ(killed.exitCode, -1);
    ASSERT_TRUE(Kept());
    const CliResult r = RunCli({QStringLiteral("find"), QStringLiteral("--test-transfers")});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr("went back to the D50 first"));
    EXPECT_EQ(sim->Command("patch"), patchBefore);
    EXPECT_FALSE(Kept());
}
