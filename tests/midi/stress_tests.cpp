// Everything at once: writers, sends, note floods and reopening, with a simulated temporary
// patch on the far side to prove that no write is lost.

#include "tests/midi/engine_fixture.h"

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

using std::chrono::milliseconds;

// The D50's temporary patch as DT1 packets to 00-00-00..00-03-3F leave it.
class TemporaryPatch {
public:
    void Apply(const std::uint8_t* bytes, std::size_t length) {
        if (length < 11 || bytes[0] != 0xF0 || bytes[4] != 0x12) {
            return;
        }
        const std::size_t address =
            (static_cast<std::size_t>(bytes[5]) << 14) | (bytes[6] << 7) | bytes[7];
        std::lock_guard lock(m_mutex);
        for (std::size_t i = 0; i + 10 < length && address + i < m_bytes.size(); ++i) {
            m_bytes[address + i] = bytes[8 + i];
        }
    }
    std::uint8_t At(std::size_t offset) {
        std::lock_guard lock(m_mutex);
        return m_bytes[offset];
    }

private:
    std::mutex m_mutex;
    d50::PatchData m_bytes{};
};

class StressTest : public EngineTest {
protected:
    StressTest() {
        Settings::Set_midi_UpdateFrequency(10);
        backend.SetOutputPeer(
            [this](const std::uint8_t* bytes, std::size_t length) { patch.Apply(bytes, length); });
    }

    // Waits until the worker has had two cycles and the ring is drained.
    void Drain() {
        std::this_thread::sleep_for(milliseconds(250));
        for (int i = 0; i < 2000 && engine->IsSendBusy(); ++i) {
            std::this_thread::sleep_for(milliseconds(10));
        }
        ASSERT_FALSE(engine->IsSendBusy());
    }

    TemporaryPatch patch;
};

TEST_F(StressTest, ConcurrentWritesSendsAndNotesLoseNoWrite) {
    engine->Open();
    engine->SetRemoteTarget(kDialog);
    engine->SetCaptureTarget(kOther);

    constexpr int kWriters = 3;
    constexpr int kRounds = 400;
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    // Each writer owns its own offsets, 51 apart, and writes them over and over across several
    // streaming cycles.
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&, w] {
            for (int round = 0; round < kRounds; ++round) {
                for (std::size_t offset = static_cast<std::size_t>(w); offset < 384;
                     offset += kWriters * 17) {
                    const std::uint8_t value = static_cast<std::uint8_t>((round + offset) % 128);
                    engine->WriteEditBuffer(&value, 1, offset);
                }
                if (round % 4 == 0) {
                    std::this_thread::sleep_for(milliseconds(1));
                }
            }
        });
    }
    // Sends beside the worker's, to addresses the writers leave alone.
    threads.emplace_back([&] {
        std::vector<std::uint8_t> name(18, 0x20);
        while (!stop) {
            engine->Send(kNoReceiver, name.data(), name.size(), 0x8000);
            std::this_thread::sleep_for(milliseconds(5));
        }
    });
    constexpr int kNotes = 3000; // every third with velocity 0
    threads.emplace_back([&] {
        for (int i = 0; i < kNotes; ++i) {
            backend.InjectInput(Bytes({0x90, i % 128, (i % 3) * 40}));
            if (i % 200 == 0) {
                std::this_thread::sleep_for(milliseconds(1));
            }
        }
    });
    for (int w = 0; w < kWriters; ++w) {
        threads[static_cast<std::size_t>(w)].join();
    }
    threads.back().join();
    threads.pop_back();
    stop = true;
    for (std::size_t t = kWriters; t < threads.size(); ++t) {
        threads[t].join();
    }
    ASSERT_TRUE(backend.WaitInputIdle(std::chrono::seconds(60)));

    // Final values in a quiet moment: each written offset shows its writer's last value.
    Drain();
    for (int w = 0; w < kWriters; ++w) {
        for (std::size_t offset = static_cast<std::size_t>(w); offset < 384;
             offset += kWriters * 17) {
            EXPECT_EQ(patch.At(offset), (kRounds - 1 + offset) % 128) << offset;
        }
    }
    EXPECT_EQ(poster.Count(kOther, WM_NOTE_CAPTURED), static_cast<std::size_t>(kNotes * 2 / 3));
}

TEST_F(StressTest, ReopeningWhileEverythingRunsNeitherRacesNorStrandsTheRing) {
    engine->Open();
    std::atomic<bool> stop{false};
    std::thread notes([&] {
        for (int i = 0; !stop; ++i) {
            backend.InjectInput(Bytes({0x90, i % 128, 64}));
            backend.InjectInput(std::vector<std::uint8_t>(300, 0x10));
            std::this_thread::sleep_for(milliseconds(1));
        }
    });
    std::thread sender([&] {
        const std::uint8_t value = 1;
        while (!stop) {
            engine->Send(kOther, &value, 1, 0x8000);
            std::this_thread::sleep_for(milliseconds(2));
        }
    });
    // The UI thread's part: writes, receives, suspensions, and reopening.
    for (int cycle = 0; cycle < 30; ++cycle) {
        for (int i = 0; i < 50; ++i) {
            const std::uint8_t value = static_cast<std::uint8_t>(i);
            engine->WriteEditBuffer(&value, 1, static_cast<std::size_t>(i * 7 % 448));
        }
        engine->StartReceive(kDialog, 266, 5);
        engine->SetCaptureTarget(kDialog);
        if (cycle % 3 == 0) {
            engine->SuspendStreaming();
            engine->ResumeStreaming();
        }
        std::this_thread::sleep_for(milliseconds(cycle % 4 * 10));
        engine->Open();
    }
    stop = true;
    notes.join();
    sender.join();

    // After the storm, an ordinary write still reaches the instrument.
    const std::uint8_t value = 0x55;
    ASSERT_EQ(engine->WriteEditBuffer(&value, 1, 400), 1);
    Drain();
    EXPECT_EQ(patch.At(400), 0x55);
    engine->AbandonReceive();
    EXPECT_EQ(engine->StartReceive(kDialog, 266, 1), 0);
}

} // namespace
