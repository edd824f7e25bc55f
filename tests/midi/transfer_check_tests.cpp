// Test Transfers over in-process loopback ports, with the simulated D50 behind the studio's
// second pair: a D50 that needs time between packets, interfaces that lose bytes, and one that
// never answers. The D50's patch must be as before after every check.

#include "midi/finder/transfer_check.h"

#include "codec/dt1_codec.h"
#include "sim/simulated_d50.h"
#include "tests/midi/loopback_studio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using ::testing::HasSubstr;
using ::testing::Not;
using namespace std::chrono_literals;
using Outcome = TransferReport::Outcome;

namespace {

class TransferCheckTest : public ::testing::Test {
protected:
    TransferCheckTest() {
        d50.SetDeviceId(5);
        // Name codes and parameter values alike stay within 0..63 in this pattern.
        Bytes memory(SimulatedD50::kMemorySize);
        for (std::size_t i = 0; i < memory.size(); ++i)
            memory[i] = static_cast<std::uint8_t>((i * 7 + 3) & 0x3F);
        d50.SetMemory(memory);
        d50.SelectPatch(2);
        original = d50.TemporaryPatch();
        d50.SetSender([this](const std::uint8_t* bytes, std::size_t length) {
            studio.Deliver(LoopbackStudio::kD50, Bytes(bytes, bytes + length));
        });
        // What goes to the D50 passes `toD50` first: an interface that may damage it.
        studio.route = [this](int output, Bytes message) {
            if (output != LoopbackStudio::kD50)
                return;
            if (outboundLimit > 0 && message.size() > outboundLimit)
                message.erase(message.begin() + static_cast<std::ptrdiff_t>(message.size() / 2));
            d50.Receive(message.data(), message.size());
        };
    }

    TransferReport Check(int configuredDelayMs, const TransferCheck::Progress& progress = nullptr) {
        check = std::make_unique<TransferCheck>([this] { return studio.Make(); }, target,
                                                configuredDelayMs);
        check->SetAnswerTime(300ms);
        return check->Run(progress);
    }

    static std::string Joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }

    LoopbackStudio studio;
    SimulatedD50 d50;
    std::array<std::uint8_t, SimulatedD50::kTemporaryPatchSize> original{};
    std::size_t outboundLimit = 0; // lose a byte of longer messages on the way to the D50
    FoundD50 target{LoopbackStudio::kD50, "D50 in", LoopbackStudio::kD50, "D50 out", 5, ""};
    std::unique_ptr<TransferCheck> check;
};

struct DelayCase {
    const char* name;
    int busyMs;       // the D50's time between packets
    int configuredMs; // midi_IpDelay
    int expectedMs;   // the smallest delay that passes
    bool suggested;   // offered to store
    const char* text;
};

class TransferDelays : public TransferCheckTest, public ::testing::WithParamInterface<DelayCase> {};

// The engine pauses delay + 1 ms: a D50 busy for 15 ms loses packets at 10 ms (11 ms of pause)
// and takes every one at 20 ms, with margins that a loaded machine's late wake-ups cannot close.
TEST_P(TransferDelays, FindTheSmallestDelayThatPassesEveryRoundAndRestoreThePatch) {
    const DelayCase& c = GetParam();
    d50.SetBusyTime(std::chrono::milliseconds(c.busyMs));
    const TransferReport report = Check(c.configuredMs);

    EXPECT_EQ(report.outcome, Outcome::Intact);
    EXPECT_EQ(report.smallestDelayMs, c.expectedMs);
    EXPECT_EQ(SuggestedDelay(report).has_value(), c.suggested);
    EXPECT_TRUE(report.wrote);
    EXPECT_TRUE(report.restored);
    EXPECT_EQ(d50.TemporaryPatch(), original);
    EXPECT_EQ(d50.GetCounters().busyLosses > 0, c.busyMs > 0);
    EXPECT_EQ(d50.GetCounters().badChecksums, 0);
    EXPECT_THAT(Joined(DescribeTransfers(report)), HasSubstr(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    TransferCheck, TransferDelays,
    ::testing::Values(
        DelayCase{"QuickD50", 0, 0, 0, false,
                  "Packets of 256 bytes arrive intact with a packet delay of 0 ms or more."},
        DelayCase{"SlowD50", 15, 0, 20, true,
                  "With the packet delay set now, 0 ms, the D50 loses packets: set it to 20 ms."},
        DelayCase{"SlowD50LongConfiguredDelay", 15, 30, 20, true,
                  "The packet delay set now, 30 ms, is longer than needed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferCheckTest, AnInterfaceLosingBytesOfLongMessagesIsLossyAtTheLongestDelay) {
    outboundLimit = 256; // a packet of 256 data bytes is 266 bytes long
    const TransferReport report = Check(0);

    EXPECT_EQ(report.outcome, Outcome::Lossy);
    ASSERT_EQ(report.trials.size(), 1u);
    EXPECT_EQ(report.trials[0].delayMs, 50);
    EXPECT_TRUE(report.trials[0].failed);
    EXPECT_FALSE(SuggestedDelay(report));
    // The full-size packets of the restore break too; short ones bring the patch back.
    EXPECT_TRUE(report.restored);
    EXPECT_EQ(d50.TemporaryPatch(), original);
    const std::string text = Joined(DescribeTransfers(report));
    EXPECT_THAT(text, HasSubstr("Even with a packet delay of 50 ms, packets of 256 bytes did not "
                                "arrive intact."));
    EXPECT_THAT(text, HasSubstr("loses bytes in long System Exclusive messages"));
    EXPECT_THAT(text, HasSubstr("handshake transfer"));
}

// The cable drops the middle byte of the answer's first packet, patch byte 125. A lost zero
// leaves the Roland checksum valid: the packet looks whole but one byte short, and the answer
// never completes, which must count as damaged, not as silence.
TEST_F(TransferCheckTest, DamagedAnswersAreALossyInterfaceAndNothingIsWritten) {
    for (const std::uint8_t lost : {std::uint8_t{9}, std::uint8_t{0}}) {
        SCOPED_TRACE(int{lost});
        const Bytes packet = dt1::Packetize(&lost, 1, 5, 125);
        d50.Receive(packet.data(), packet.size());
        d50.SetCableLimit(256); // both ways: the D50's answer breaks as well
        d50.ResetCounters();
        const TransferReport report = Check(0);

        EXPECT_EQ(report.outcome, Outcome::Lossy);
        EXPECT_TRUE(report.answersDamaged);
        EXPECT_FALSE(report.wrote);
        EXPECT_EQ(d50.GetCounters().accepted, 0);
        EXPECT_THAT(Joined(DescribeTransfers(report)),
                    HasSubstr("answer of 448 bytes arrived damaged"));
        d50.SetCableLimit(0);
    }
}

TEST_F(TransferCheckTest, NoAnswerOrPortsThatDoNotOpenWriteNothing) {
    d50.SetExclusiveReception(false);
    TransferReport report = Check(0);
    EXPECT_EQ(report.outcome, Outcome::NoAnswer);
    EXPECT_FALSE(report.wrote);
    EXPECT_TRUE(report.trials.empty());
    EXPECT_THAT(Joined(DescribeTransfers(report)), HasSubstr("did not answer"));

    target.output = 7; // the studio has three
    report = Check(0);
    EXPECT_EQ(report.outcome, Outcome::NoAnswer);
    EXPECT_FALSE(report.portsOpened);
    EXPECT_THAT(Joined(DescribeTransfers(report)), HasSubstr("ports could not be opened"));
}

TEST_F(TransferCheckTest, CancelStopsTheTrialsButStillRestoresThePatch) {
    std::vector<int> steps;
    const TransferReport report = Check(0, [&](int done, int total) {
        steps.push_back(done);
        if (done == 2)
            check->Cancel();
        EXPECT_EQ(total, 2 + 6 * TransferCheck::kRounds);
    });

    EXPECT_EQ(report.outcome, Outcome::Cancelled);
    ASSERT_EQ(report.trials.size(), 1u);
    EXPECT_EQ(report.trials[0].roundsPassed, 1);
    EXPECT_TRUE(report.restored);
    EXPECT_EQ(d50.TemporaryPatch(), original);
    EXPECT_EQ(steps.front(), 0);
    EXPECT_EQ(steps.back(), 2 + 6 * TransferCheck::kRounds);
    EXPECT_THAT(Joined(DescribeTransfers(report)), HasSubstr("cancelled"));
}

TEST(TransferDelayLadder, TheConfiguredDelayJoinsTheLadderInOrder) {
    EXPECT_EQ(TransferCheck::Delays(0), (std::vector<int>{0, 2, 5, 10, 20, 50}));
    EXPECT_EQ(TransferCheck::Delays(7), (std::vector<int>{0, 2, 5, 7, 10, 20, 50}));
    EXPECT_EQ(TransferCheck::Delays(200), (std::vector<int>{0, 2, 5, 10, 20, 50, 200}));
}

TEST(TransferDescription, AnUnverifiedRestoreIsSaid) {
    TransferReport report;
    report.outcome = Outcome::Lossy;
    report.longestDelayMs = 50;
    report.trials = {{50, 0, true}};
    report.wrote = true;
    report.restored = false;
    EXPECT_THAT(DescribeTransfers(report).back(), HasSubstr("could not read it back to verify"));
    report.restored = true;
    EXPECT_THAT(DescribeTransfers(report).back(), Not(HasSubstr("verify")));
}

} // namespace
