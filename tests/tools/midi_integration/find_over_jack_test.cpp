// vexal-cli find against three d50sim programs over JACK: a port nobody answers on, the D50 and
// a loop that echoes everything, in that order, each switched to the case under test.

#include "midi/backends/rtmidi/rtmidi_backend.h"
#include "settings/settings.h"
#include "tests/tools/midi_integration/jack_test.h"

#include <gmock/gmock.h>

#include <QProcess>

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

    static CliResult Run(const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral(VEXAL_CLI_PATH), arguments);
        return FinishCli(process, 60s);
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
    const CliResult r = Run({QStringLiteral("find"), QStringLiteral("--apply")});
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
    const CliResult r = Run({QStringLiteral("find"), QStringLiteral("--apply")});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr("No D50 answered on any of the "));
    EXPECT_THAT(r.out, HasSubstr("MIDI arrives on input " + Port(kD50)));
    EXPECT_THAT(r.out, HasSubstr("\" (Active Sensing), but no output got an answer"));
    EXPECT_THAT(r.out, Not(HasSubstr("Stored:")));
    EXPECT_EQ(Settings::midi_OutDevice(), outputs[kSilent]);
}

TEST_F(FindOverJack, SilenceEverywhereSaysTheD50sMidiOutIsNotConnectedAndNamesTheLoop) {
    QuietenD50(false);
    const CliResult r = Run({QStringLiteral("find")});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr("MIDI loop: input " + Port(kEcho)));
    EXPECT_THAT(r.out, HasSubstr("received exactly what Vexal sent on output " + Port(kEcho)));
    EXPECT_THAT(r.out, HasSubstr("Nothing arrives on any MIDI input"));
}
