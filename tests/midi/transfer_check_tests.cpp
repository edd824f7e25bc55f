// Test Transfers over in-process loopback ports, with the simulated D50 behind the studio's
// second pair: a D50 that needs time between packets, interfaces that lose bytes, and one that
// never answers. The D50's patch must be as before after every check.

#include "midi/finder/transfer_check.h"

#include "codec/dt1_codec.h"
#include "sim/simulated_d50.h"
#include "tests/midi/loopback_studio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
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
        Bytes memory(dt1::kBankImageSize);
        for (std::size_t i = 0; i < memory.size(); ++i) {
            memory[i] = static_cast<std::uint8_t>((i * 7 + 3) & 0x3F);
        }
        d50.SetMemory(memory);
        d50.SelectPatch(2);
        original = d50.TemporaryPatch();
        d50.SetSender([this](const std::uint8_t* bytes, std::size_t length) {
            studio.Deliver(LoopbackStudio::kD50, Bytes(bytes, bytes + length));
        });
        // What goes to the D50 passes `toD50` first: an interface that may damage it.
        studio.route = [this](int output, Bytes message) {
            if (output != LoopbackStudio::kD50) {
                return;
            }
            if (outboundLimit > 0 && message.size() > outboundLimit) {
                message.erase(message.begin() + static_cast<std::ptrdiff_t>(message.size() / 2));
            }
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
        for (const std::string& line : lines) {
            text += line + "\n";
        }
        return text;
    }

    LoopbackStudio studio;
    SimulatedD50 d50;
    d50::PatchData original{};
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
        if (done == 2) {
            check->Cancel();
        }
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

TEST(TransferDelayLadder, TheConfiguredDelayJoinsTheLadderInOrderWithinTheLongestTrial) {
    EXPECT_EQ(TransferCheck::Delays(0), (std::vector<int>{0, 2, 5, 10, 20, 50}));
    EXPECT_EQ(TransferCheck::Delays(7), (std::vector<int>{0, 2, 5, 7, 10, 20, 50}));
    EXPECT_EQ(TransferCheck::Delays(200), (std::vector<int>{0, 2, 5, 10, 20, 50, 100}));
    EXPECT_EQ(TransferCheck::Delays(2000000000), (std::vector<int>{0, 2, 5, 10, 20, 50, 100}));
    EXPECT_EQ(TransferCheck::Delays(-5), (std::vector<int>{0, 2, 5, 10, 20, 50}));
}

// A packet delay of ten minutes once made every trial packet wait that long, Cancel and all.
TEST_F(TransferCheckTest, AHugeConfiguredDelayIsTriedBoundedAndCancelEndsTheCheckAtOnce) {
    check = std::make_unique<TransferCheck>([this] { return studio.Make(); }, target, 600000);
    check->SetAnswerTime(300ms);
    auto run = std::async(std::launch::async, [this] { return check->Run(); });
    while (d50.GetCounters().accepted == 0 && run.wait_for(1ms) == std::future_status::timeout) {
    }
    check->Cancel();
    ASSERT_EQ(run.wait_for(20s), std::future_status::ready) << "the check did not end";
    const TransferReport report = run.get();

    EXPECT_EQ(report.outcome, Outcome::Cancelled);
    EXPECT_EQ(report.longestDelayMs, TransferCheck::kLongestTrialMs);
    EXPECT_TRUE(report.restored);
    EXPECT_EQ(d50.TemporaryPatch(), original);
}

// A D50 that takes most packets 8 ms apart but now and then needs 35 ms over one loses a few
// percent at 10 and 20 ms: a handful of rounds passed 10 ms, enough rounds see the losses and
// only 50 ms is offered.
TEST_F(TransferCheckTest, ALossOfAFewPercentIsSeenAndTheDelayOfferedLeavesAMargin) {
    d50.SetBusyTime(8ms);
    d50.SetSlowPackets(35ms, 5);
    const TransferReport report = Check(0);

    EXPECT_EQ(report.outcome, Outcome::Intact);
    EXPECT_EQ(report.smallestDelayMs, 50);
    EXPECT_EQ(SuggestedDelay(report), 50);
    std::vector<int> failed;
    for (const TransferTrial& trial : report.trials) {
        if (trial.failed) {
            failed.push_back(trial.delayMs);
        }
    }
    EXPECT_EQ(failed, (std::vector<int>{0, 2, 5, 10, 20}));
    EXPECT_TRUE(report.restored);
    EXPECT_EQ(d50.TemporaryPatch(), original);
}

struct MarginCase {
    const char* name;
    std::vector<TransferTrial> trials;
    int smallestMs;
    int configuredMs;
    std::optional<int> suggested;
    const char* text;
};

class TransferMargins : public ::testing::TestWithParam<MarginCase> {};

TEST_P(TransferMargins, TheDelayOfferedLiesAMarginAboveTheLastThatLostPackets) {
    const MarginCase& c = GetParam();
    TransferReport report;
    report.outcome = Outcome::Intact;
    report.longestDelayMs = c.trials.front().delayMs;
    report.smallestDelayMs = c.smallestMs;
    report.configuredDelayMs = c.configuredMs;
    report.trials = c.trials;
    EXPECT_EQ(SuggestedDelay(report), c.suggested);
    std::string text;
    for (const std::string& line : DescribeTransfers(report)) {
        text += line + "\n";
    }
    EXPECT_THAT(text, HasSubstr(c.text));
}

constexpr int R = TransferCheck::kRounds;

INSTANTIATE_TEST_SUITE_P(
    TransferCheck, TransferMargins,
    ::testing::Values(MarginCase{"NothingFailed",
                                 {{50, 3, false}, {0, R, false}},
                                 0,
                                 0,
                                 std::nullopt,
                                 "arrive intact with a packet delay of 0 ms or more."},
                      MarginCase{"TheNextStepIsMarginEnough",
                                 {{50, 3, false}, {0, 0, true}, {10, 4, true}, {20, R, false}},
                                 20,
                                 0,
                                 20,
                                 "the D50 loses packets: set it to 20 ms."},
                      MarginCase{
                          "AConfiguredDelayJustAboveAFailingOne",
                          {{100, 3, false}, {0, 0, true}, {20, 9, true}, {22, R, false}},
                          22,
                          22,
                          30,
                          "At 20 ms the D50 lost packets: 30 ms leaves a margin above that."},
                      MarginCase{"NeverBeyondTheLongestTried",
                                 {{50, R, false}, {0, 0, true}, {40, 20, true}},
                                 50,
                                 0,
                                 50,
                                 "set it to 50 ms."}),
    [](const auto& info) { return std::string(info.param.name); });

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

namespace {

// A second D50 with the same device ID on the same cables: a splitter feeds both, a merger
// brings both answers to one input, one message after the other or packet by packet.
class TwoD50sOnOneId : public TransferCheckTest, public ::testing::WithParamInterface<bool> {
protected:
    TwoD50sOnOneId() {
        other.SetDeviceId(5);
        Bytes memory(dt1::kBankImageSize);
        for (std::size_t i = 0; i < memory.size(); ++i) {
            memory[i] = static_cast<std::uint8_t>((i * 5 + 1) & 0x3F);
        }
        other.SetMemory(memory);
        other.SelectPatch(9);
        otherOriginal = other.TemporaryPatch();
        d50.SetSender([this](const std::uint8_t* bytes, std::size_t length) {
            fromFirst.emplace_back(bytes, bytes + length);
        });
        other.SetSender([this](const std::uint8_t* bytes, std::size_t length) {
            fromOther.emplace_back(bytes, bytes + length);
        });
        studio.route = [this](int output, Bytes message) {
            if (output != LoopbackStudio::kD50) {
                return;
            }
            d50.Receive(message.data(), message.size());
            other.Receive(message.data(), message.size());
            std::vector<Bytes> merged;
            if (GetParam()) { // packet by packet
                for (std::size_t i = 0; i < std::max(fromFirst.size(), fromOther.size()); ++i) {
                    if (i < fromFirst.size()) {
                        merged.push_back(fromFirst[i]);
                    }
                    if (i < fromOther.size()) {
                        merged.push_back(fromOther[i]);
                    }
                }
            } else {
                merged = fromFirst;
                merged.insert(merged.end(), fromOther.begin(), fromOther.end());
            }
            fromFirst.clear();
            fromOther.clear();
            for (const Bytes& answer : merged) {
                studio.Deliver(LoopbackStudio::kD50, answer);
            }
        };
    }

    SimulatedD50 other;
    d50::PatchData otherOriginal{};
    std::vector<Bytes> fromFirst;
    std::vector<Bytes> fromOther;
};

TEST_P(TwoD50sOnOneId, TheCheckIsRefusedAndNeitherPatchIsTouched) {
    const TransferReport report = Check(0);

    EXPECT_EQ(report.outcome, Outcome::SeveralInstruments);
    EXPECT_FALSE(report.wrote);
    EXPECT_EQ(d50.GetCounters().accepted, 0);
    EXPECT_EQ(other.GetCounters().accepted, 0);
    EXPECT_EQ(d50.TemporaryPatch(), original);
    EXPECT_EQ(other.TemporaryPatch(), otherOriginal);
    EXPECT_THAT(Joined(DescribeTransfers(report)),
                HasSubstr("More than one instrument answered on MIDI channel 6"));
}

INSTANTIATE_TEST_SUITE_P(TransferCheck, TwoD50sOnOneId, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "Interleaved" : "OneAfterTheOther");
});

// A folder of its own under the system's temporary folder, gone afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vexal-kept-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

class KeptOriginalTest : public TransferCheckTest {
protected:
    TransferReport CheckKept(const TransferCheck::Progress& progress = nullptr) {
        check = std::make_unique<TransferCheck>([this] { return studio.Make(); }, target, 0);
        check->SetAnswerTime(300ms);
        check->SetKeeper(&keeper);
        return check->Run(progress);
    }

    TempFolder folder;
    KeptOriginal keeper{folder.Path() / "data"};
};

// The cable goes dead after the first round: the patch cannot be written back, so the file
// keeps it, and the next check, with the cable back, writes it back before anything else.
TEST_F(KeptOriginalTest, TheOriginalIsKeptUntilAReadBackProvesItIsBack) {
    std::optional<KeptOriginal::Kept> keptDuring;
    TransferReport report = CheckKept([&](int done, int) {
        if (done == 2) {
            keptDuring = keeper.Load();
            d50.SetExclusiveReception(false);
        }
    });
    ASSERT_TRUE(keptDuring);
    EXPECT_EQ(keptDuring->patch, original);
    EXPECT_EQ(keptDuring->d50.deviceId, 5);
    EXPECT_EQ(keptDuring->d50.outputName, "D50 in");
    EXPECT_EQ(keptDuring->d50.input, LoopbackStudio::kD50);
    EXPECT_FALSE(report.restored);
    EXPECT_NE(d50.TemporaryPatch(), original);
    ASSERT_TRUE(keeper.Exists());
    EXPECT_THAT(Joined(DescribeTransfers(report)),
                HasSubstr("stays kept in " + keeper.PatchPath().string()));

    d50.SetExclusiveReception(true);
    report = CheckKept();
    EXPECT_TRUE(report.keptWrittenBack);
    EXPECT_EQ(report.outcome, Outcome::Intact);
    EXPECT_TRUE(report.restored);
    EXPECT_EQ(d50.TemporaryPatch(), original);
    EXPECT_FALSE(keeper.Exists());
    EXPECT_THAT(Joined(DescribeTransfers(report)), HasSubstr("went back to the D50 first"));
}

// Nothing is written while the original is not safe: a kept patch of another D50 (or one that
// cannot be read) waits for its own instrument, and a folder that cannot be written keeps
// nothing.
TEST_F(KeptOriginalTest, NothingIsWrittenWhileAnotherOriginalWaitsOrNoneCanBeKept) {
    FoundD50 elsewhere = target;
    elsewhere.deviceId = 3;
    d50::PatchData otherPatch{};
    ASSERT_TRUE(keeper.Keep(otherPatch, elsewhere));
    TransferReport report = CheckKept();
    EXPECT_EQ(report.outcome, Outcome::KeptWaiting);
    EXPECT_THAT(Joined(DescribeTransfers(report)), HasSubstr("MIDI channel 4"));

    std::ofstream(keeper.PatchPath(), std::ios::trunc) << "not a patch";
    report = CheckKept();
    EXPECT_EQ(report.outcome, Outcome::KeptWaiting);
    EXPECT_THAT(Joined(DescribeTransfers(report)), HasSubstr("holds no patch"));
    EXPECT_TRUE(keeper.Exists());

    keeper.Release();
    std::ofstream(folder.Path() / "file") << "in the way";
    keeper = KeptOriginal(folder.Path() / "file" / "data");
    report = CheckKept();
    EXPECT_EQ(report.outcome, Outcome::KeepFailed);
    EXPECT_THAT(Joined(DescribeTransfers(report)), HasSubstr("could not keep a copy"));

    EXPECT_FALSE(report.wrote);
    EXPECT_EQ(d50.GetCounters().accepted, 0);
    EXPECT_EQ(d50.TemporaryPatch(), original);
}

} // namespace
