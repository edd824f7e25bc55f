// Reading the D50's memory by program changes, against the simulated D50 in-process: every
// slot byte for byte, the D50 put back, and the ways a read stops.

#include "codec/dt1_codec.h"
#include "codec/program_memory_read.h"
#include "codec/rq1_request.h"
#include "sim/simulated_d50.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Read = d50::ProgramMemoryRead;
using Clock = Read::Clock;

Bytes DistinctMemory() {
    Bytes memory(dt1::kBankImageSize);
    for (std::size_t i = 0; i < memory.size(); ++i) {
        memory[i] = static_cast<std::uint8_t>((i * 7 + i / 448) & 0x7F);
    }
    return memory;
}

// Carries the read's steps to the D50 and its answers back, as the engine would, and counts
// what went out.
struct Wire {
    SimulatedD50 d50;
    Read read;
    Clock::time_point now = Clock::now();
    std::vector<Bytes> answers;
    int programChanges = 0;
    int requests = 0;
    int writeBacks = 0;
    int lastProgramSent = -1;

    Wire() {
        d50.SetSender([this](const std::uint8_t* bytes, std::size_t length) {
            answers.emplace_back(bytes, bytes + length);
        });
    }

    void Send(const Read::Step& step) {
        if (step.programChange >= 0) {
            const Bytes change{static_cast<std::uint8_t>(0xC0 | d50.DeviceId()),
                               static_cast<std::uint8_t>(step.programChange)};
            d50.Receive(change.data(), change.size());
            ++programChanges;
            lastProgramSent = step.programChange;
        }
        if (step.request) {
            const auto request = rq1::BuildRequest(d50.DeviceId(), 0, 448);
            d50.Receive(request.data(), request.size());
            ++requests;
        }
        if (step.writeBack) {
            const Bytes packets =
                dt1::Packetize(step.writeBack->data(), step.writeBack->size(), d50.DeviceId(), 0);
            for (std::size_t at = 0; at < packets.size(); at += dt1::kPacketSize) {
                const std::size_t length = std::min(dt1::kPacketSize, packets.size() - at);
                d50.Receive(packets.data() + at, length);
            }
            ++writeBacks;
        }
    }

    // Runs until the read ends, or until stopAfter slots are read; each answer is one piece.
    void Run(int stopAfter = kBankSlots) {
        Send(read.Start(now));
        while (read.IsRunning() && read.SlotsRead() < stopAfter) {
            if (answers.empty()) {
                now += Read::kDefaultAnswerTime;
                Send(read.Tick(now));
                continue;
            }
            const Bytes answer = answers.front();
            answers.erase(answers.begin());
            Send(read.Take(answer, now));
        }
    }

    Bytes Temporary() const {
        const auto patch = d50.TemporaryPatch();
        return Bytes(patch.begin(), patch.end());
    }
};

TEST(ProgramMemoryRead, ReadsEverySlotAndPutsTheSelectedPatchAndProgramBack) {
    Wire wire;
    wire.d50.SetDeviceId(4);
    const Bytes memory = DistinctMemory();
    wire.d50.SetMemory(memory);
    wire.d50.SelectPatch(21);

    wire.Run();
    ASSERT_EQ(wire.read.Current(), Read::State::Complete);
    EXPECT_EQ(wire.read.SlotsRead(), 64);
    EXPECT_EQ(wire.read.Patches(), Bytes(memory.begin(), memory.begin() + 64 * 448));
    EXPECT_EQ(wire.read.RestoredProgram(), 21);
    EXPECT_EQ(wire.d50.CurrentProgram(), 21);
    EXPECT_EQ(wire.Temporary(), Bytes(memory.begin() + 21 * 448, memory.begin() + 22 * 448));
    EXPECT_EQ(wire.requests, 65);
    EXPECT_EQ(wire.programChanges, 65);
    EXPECT_EQ(wire.writeBacks, 1);
}

TEST(ProgramMemoryRead, AnEditNotYetWrittenOnTheD50SurvivesTheRead) {
    Wire wire;
    const Bytes memory = DistinctMemory();
    wire.d50.SetMemory(memory);
    wire.d50.SelectPatch(5);
    Bytes edited(memory.begin() + 5 * 448, memory.begin() + 6 * 448);
    edited[100] ^= 0x01;
    const Bytes packet = dt1::Packetize(&edited[100], 1, 0, 100);
    wire.d50.Receive(packet.data(), packet.size());

    wire.Run();
    ASSERT_EQ(wire.read.Current(), Read::State::Complete);
    // No slot holds the edit: the program stays on the last one read, the edit is back.
    EXPECT_EQ(wire.read.RestoredProgram(), -1);
    EXPECT_EQ(wire.Temporary(), edited);
    EXPECT_EQ(wire.read.Patches(), Bytes(memory.begin(), memory.begin() + 64 * 448));
}

TEST(ProgramMemoryRead, ASilentD50StopsTheReadWithoutAnythingSent) {
    Wire wire;
    wire.d50.SetExclusiveReception(false);
    wire.d50.SelectPatch(9);
    wire.Run();
    EXPECT_EQ(wire.read.Current(), Read::State::Stopped);
    EXPECT_TRUE(wire.read.NeverAnswered());
    EXPECT_FALSE(wire.read.TouchedTheD50());
    EXPECT_EQ(wire.read.StopReason(), "The D50's current patch did not arrive twice.");
    EXPECT_EQ(wire.requests, 2);
    EXPECT_EQ(wire.programChanges, 0);
    EXPECT_EQ(wire.writeBacks, 0);
    EXPECT_EQ(wire.d50.CurrentProgram(), 9);
}

TEST(ProgramMemoryRead, ADamagedAnswerIsAskedForOnceMoreThenTheReadStopsAndPutsBack) {
    Wire wire;
    const Bytes memory = DistinctMemory();
    wire.d50.SetMemory(memory);
    wire.d50.SelectPatch(0);
    wire.Run(3);
    ASSERT_EQ(wire.read.SlotsRead(), 3);
    // From now on every full-size packet loses a byte on the way; slot 3's answer is on its
    // way already, whole.
    wire.d50.SetCableLimit(200);
    wire.Run();
    EXPECT_EQ(wire.read.Current(), Read::State::Stopped);
    EXPECT_FALSE(wire.read.NeverAnswered());
    EXPECT_EQ(wire.read.StopReason(), "Patch 15 arrived damaged twice.");
    EXPECT_EQ(wire.read.SlotsRead(), 4);
    EXPECT_EQ(wire.requests, 1 + 4 + 2);
    // The original (slot 0) was put back.
    EXPECT_EQ(wire.lastProgramSent, 0);
    EXPECT_EQ(wire.read.RestoredProgram(), 0);
    EXPECT_EQ(wire.writeBacks, 1);
}

TEST(ProgramMemoryRead, CancelPutsTheD50BackAndLaterAnswersChangeNothing) {
    Wire wire;
    const Bytes memory = DistinctMemory();
    wire.d50.SetMemory(memory);
    wire.d50.SelectPatch(40);
    wire.Run(10);
    const Read::Step back = wire.read.Cancel();
    EXPECT_EQ(wire.read.Current(), Read::State::Cancelled);
    // Slot 40 was not read yet: its program cannot be told, the patch goes back all the same.
    EXPECT_EQ(back.programChange, -1);
    ASSERT_TRUE(back.writeBack.has_value());
    wire.Send(back);
    EXPECT_EQ(wire.Temporary(), Bytes(memory.begin() + 40 * 448, memory.begin() + 41 * 448));
    for (const Bytes& answer : wire.answers) {
        EXPECT_TRUE(wire.read.Take(answer, wire.now).Empty());
    }
    EXPECT_TRUE(wire.read.Cancel().Empty());
    EXPECT_TRUE(wire.read.Start(wire.now).Empty());
}

} // namespace
