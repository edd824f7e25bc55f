// Find D50 over in-process loopback ports: a small studio in which each output reaches one
// device and each device answers on one input, so every case of the search is exact.

#include "codec/dt1_codec.h"
#include "midi/finder/d50_finder.h"
#include "model/name_code.h"
#include "sim/simulated_d50.h"
#include "tests/midi/loopback_studio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using namespace std::chrono_literals;

namespace {

constexpr int kSilent = LoopbackStudio::kSilent;
constexpr int kD50 = LoopbackStudio::kD50;
constexpr int kEcho = LoopbackStudio::kEcho;

class FinderTest : public ::testing::Test {
protected:
    FinderTest() : finder([this] { return studio.Make(); }) {
        finder.SetListenTime(30ms);
        d50.SetDeviceId(5);
        d50.SetSender([this](const std::uint8_t* bytes, std::size_t length) {
            studio.Deliver(kD50, Bytes(bytes, bytes + length));
        });
        std::uint8_t name[D50Finder::kNameSize];
        EncodeName("Fantasia", sizeof name, name);
        const Bytes packet = dt1::Packetize(name, sizeof name, 5, D50Finder::kNameAddress);
        d50.Receive(packet.data(), packet.size());
    }

    // The D50 behind output 1 (answering on input 1), a loop from output 2 to input 2, and
    // nothing behind output 0; the D50 sends Active Sensing whenever anything is sent.
    void WireStudio(bool activeSensing = false) {
        studio.route = [this, activeSensing](int output, const Bytes& message) {
            if (activeSensing) {
                studio.Deliver(kD50, {0xFE});
            }
            if (output == kD50) {
                d50.Receive(message.data(), message.size());
            } else if (output == kEcho) {
                studio.Deliver(kEcho, message);
            }
        };
    }

    LoopbackStudio studio;
    SimulatedD50 d50;
    D50Finder finder;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

} // namespace

TEST_F(FinderTest, FindsTheD50BehindTheSecondOutputAndNamesTheLoop) {
    WireStudio();
    std::vector<int> progress;
    const FindReport report = finder.Run([&](int done, int) { progress.push_back(done); });

    ASSERT_EQ(report.found.size(), 1u);
    const FoundD50& found = report.found[0];
    EXPECT_EQ(found.output, kD50);
    EXPECT_EQ(found.input, kD50);
    EXPECT_EQ(found.Channel(), 6);
    EXPECT_EQ(found.patchName, "Fantasia");
    ASSERT_EQ(report.loops.size(), 1u);
    EXPECT_EQ(report.loops[0].output, kEcho);
    EXPECT_EQ(report.loops[0].input, kEcho);
    EXPECT_TRUE(report.traffic.empty());
    EXPECT_THAT(progress, ElementsAre(0, 1, 2, 3));
    // One request per device ID on each output; the D50 answered only its own.
    EXPECT_EQ(studio.outputsSent.size(), 48u);
    EXPECT_EQ(d50.GetCounters().requests, 1);
    EXPECT_EQ(d50.GetCounters().otherDevice, 15);

    const std::string text = Joined(Diagnose(report, 1));
    EXPECT_THAT(text, HasSubstr("D50 on output \"D50 in\", input \"D50 out\", MIDI channel 6, "
                                "playing \"Fantasia\"."));
    EXPECT_THAT(text, HasSubstr("device ID 5, so it answers on MIDI channel 6, but Vexal is set "
                                "to MIDI channel 1. Apply sets channel 6."));
    EXPECT_THAT(text, HasSubstr("MIDI loop: input \"Echo out\" received exactly what Vexal sent "
                                "on output \"Echo in\""));
    EXPECT_THAT(Joined(Diagnose(report, 6)), Not(HasSubstr("Apply sets")));
}

TEST_F(FinderTest, AnAnswerWithADeviceIdAbove0FIsNoD50AndIsNamed) {
    // A merger that rewrites the device ID: the answer stays intact, as the checksum leaves
    // the ID out.
    d50.SetSender([this](const std::uint8_t* bytes, std::size_t length) {
        Bytes answer(bytes, bytes + length);
        answer[2] = 0x7F;
        studio.Deliver(kD50, answer);
    });
    WireStudio();
    const FindReport report = finder.Run();
    EXPECT_TRUE(report.found.empty());
    ASSERT_EQ(report.foreignIdAnswers.size(), 1u);
    EXPECT_EQ(report.foreignIdAnswers[0].deviceId, 0x7F);
    EXPECT_EQ(report.foreignIdAnswers[0].output, kD50);
    EXPECT_EQ(report.foreignIdAnswers[0].input, kD50);
    EXPECT_EQ(report.damagedAnswers, 0);
    const std::string text = Joined(Diagnose(report, 1));
    EXPECT_THAT(text, HasSubstr("No D50 answered on any of the 3 MIDI outputs."));
    EXPECT_THAT(text, HasSubstr("An answer with device ID 7FH came on input \"D50 out\" to the "
                                "requests on output \"D50 in\". A D50's device ID is 00H-0FH"));
    EXPECT_THAT(text, Not(HasSubstr("Nothing arrives")));
}

TEST_F(FinderTest, TheConfiguredOutputIsTriedFirst) {
    WireStudio();
    finder.SetConfiguredOutput(kEcho);
    finder.Run();
    ASSERT_FALSE(studio.outputsSent.empty());
    EXPECT_EQ(studio.outputsSent.front(), kEcho);
    EXPECT_EQ(studio.outputsSent[16], kSilent);
}

TEST_F(FinderTest, ActiveSensingWithoutAnAnswerPointsAtTheD50sMidiIn) {
    d50.SetExclusiveReception(false);
    WireStudio(true);
    const FindReport report = finder.Run();
    EXPECT_TRUE(report.found.empty());
    ASSERT_EQ(report.traffic.size(), 1u);
    EXPECT_EQ(report.traffic[0].input, kD50);
    EXPECT_TRUE(report.traffic[0].activeSensing);
    const std::string text = Joined(Diagnose(report, 1));
    EXPECT_THAT(text, HasSubstr("No D50 answered on any of the 3 MIDI outputs."));
    EXPECT_THAT(text, HasSubstr("MIDI arrives on input \"D50 out\" (Active Sensing), but no "
                                "output got an answer"));
    EXPECT_THAT(text, HasSubstr("exclusive reception is off"));
    EXPECT_THAT(text, Not(HasSubstr("Nothing arrives")));
}

TEST_F(FinderTest, SilenceOnEveryInputMeansTheD50sMidiOutIsNotConnected) {
    const FindReport report = finder.Run();
    EXPECT_TRUE(report.found.empty());
    EXPECT_TRUE(report.loops.empty());
    EXPECT_EQ(report.outputsProbed, 3);
    EXPECT_THAT(Joined(Diagnose(report, 1)),
                HasSubstr("Nothing arrives on any MIDI input: the D50's MIDI OUT is not "
                          "connected"));
}

TEST_F(FinderTest, CancelEndsTheSearchAtTheNextStep) {
    WireStudio();
    const FindReport report = finder.Run([&](int done, int) {
        if (done == 1) {
            finder.Cancel();
        }
    });
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(report.outputsProbed, 1);
    EXPECT_THAT(Joined(Diagnose(report, 1)), HasSubstr("cancelled after 1 of 3 outputs"));
}

// An answer spoilt on the way names no D50 (its device ID or name may be the damaged bytes):
// it is counted, and the search goes on as if none had come.
TEST_F(FinderTest, AnAnswerWithAWrongChecksumOrLengthIsCountedAsDamagedAndNamesNoD50) {
    const struct {
        const char* damage;
        std::function<void(Bytes&)> spoil;
    } cases[] = {
        {"checksum", [](Bytes& answer) { answer[answer.size() - 2] ^= 0x01; }},
        {"one name byte lost", [](Bytes& answer) { answer.erase(answer.begin() + 10); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        d50.SetSender([&](const std::uint8_t* bytes, std::size_t length) {
            Bytes answer(bytes, bytes + length);
            c.spoil(answer);
            studio.Deliver(kD50, answer);
        });
        WireStudio();
        D50Finder search([this] { return studio.Make(); });
        search.SetListenTime(30ms);
        const FindReport report = search.Run();
        EXPECT_TRUE(report.found.empty());
        EXPECT_EQ(report.damagedAnswers, 1);
    }
}

TEST(FindDiagnosis, PortsMissingOrAnswersDamaged) {
    FindReport noPorts;
    EXPECT_THAT(Joined(Diagnose(noPorts, 1)), HasSubstr("There is no MIDI output port"));

    FindReport noInputs;
    noInputs.outputNames = {"out"};
    noInputs.outputsProbed = 1;
    EXPECT_THAT(Joined(Diagnose(noInputs, 1)), HasSubstr("There is no MIDI input port"));

    FindReport damaged = noInputs;
    damaged.inputNames = {"in"};
    damaged.damagedAnswers = 2;
    const std::string text = Joined(Diagnose(damaged, 1));
    EXPECT_THAT(text, HasSubstr("2 answers arrived damaged"));
    EXPECT_THAT(text, Not(HasSubstr("Nothing arrives")));
}
