// The ring that carries MIDI input out of JACK's process cycle: whole messages in order across
// its wrap, nothing taken from the heap or lost on the real-time side while there is room, a
// full ring that drops and counts, and no handler call after Stop.

#include "midi/backends/rtmidi/realtime_input_queue.h"
#include "tests/codec/allocation_meter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <numeric>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A message of the length whose bytes tell its number and position.
Bytes Message(std::size_t number, std::size_t length) {
    Bytes bytes(length);
    std::iota(bytes.begin(), bytes.end(), static_cast<std::uint8_t>(number * 7));
    return bytes;
}

// What the handler received, waited for from the test's thread.
class Received {
public:
    RealTimeInputQueue::Handler Handler() {
        return [this](const std::uint8_t* bytes, std::size_t length) {
            const std::lock_guard lock(m_mutex);
            m_messages.emplace_back(bytes, bytes + length);
            m_changed.notify_all();
        };
    }
    std::vector<Bytes> WaitFor(std::size_t count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(10),
                           [&] { return m_messages.size() >= count; });
        return m_messages;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Bytes> m_messages;
};

} // namespace

TEST(RealTimeInputQueue, DeliversWholeMessagesInOrderAcrossTheWrapOfTheRing) {
    // 1 KiB of ring, messages of lengths that do not divide it, a SysEx packet's among them:
    // headers and bodies both land across the end of the ring again and again.
    RealTimeInputQueue queue(1024);
    Received received;
    queue.Start(received.Handler());
    std::vector<Bytes> sent;
    for (std::size_t i = 0; i < 400; ++i) {
        sent.push_back(Message(i, std::size_t{1} + (i * 37) % 266));
        // The producer outruns the handler now and then; it only waits where a full ring
        // would otherwise refuse the message, so that none of this test's messages is dropped.
        while (!queue.Push(sent.back().data(), sent.back().size())) {
            std::this_thread::yield();
        }
    }
    EXPECT_EQ(received.WaitFor(sent.size()), sent);
}

TEST(RealTimeInputQueue, PushTakesNothingFromTheHeap) {
    // A bulk dump's worth of packets pushed while the heap refuses every request: the real-time
    // side copies into the ring it was given, so none of them fails or is lost.
    RealTimeInputQueue queue;
    const Bytes packet = Message(1, 266);
    constexpr int kPackets = 136;
    {
        const allocation_meter::ScopedLimit noHeap(allocation_meter::Live());
        for (int i = 0; i < kPackets; ++i) {
            ASSERT_TRUE(queue.Push(packet.data(), packet.size())) << "packet " << i;
        }
    }
    Received received;
    queue.Start(received.Handler());
    const std::vector<Bytes> delivered = received.WaitFor(kPackets);
    EXPECT_EQ(delivered, std::vector<Bytes>(kPackets, packet));
    EXPECT_EQ(queue.Dropped(), 0u);
}

TEST(RealTimeInputQueue, AFullRingDropsAndCountsWhatFindsNoRoomAndTakesMoreOnceRead) {
    // 64 bytes: three messages of 16 bytes with their headers fit, the fourth does not, and
    // neither does one longer than the ring.
    RealTimeInputQueue queue(64);
    const Bytes message = Message(2, 16);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(queue.Push(message.data(), message.size()));
    }
    EXPECT_FALSE(queue.Push(message.data(), message.size()));
    const Bytes tooLong = Message(3, 100);
    EXPECT_FALSE(queue.Push(tooLong.data(), tooLong.size()));
    EXPECT_EQ(queue.Dropped(), 2u);

    Received received;
    queue.Start(received.Handler());
    EXPECT_EQ(received.WaitFor(3).size(), 3u);
    const Bytes after = Message(4, 40);
    while (!queue.Push(after.data(), after.size())) {
        std::this_thread::yield(); // the handler has the three, the ring may not be read yet
    }
    const std::vector<Bytes> delivered = received.WaitFor(4);
    ASSERT_EQ(delivered.size(), 4u);
    EXPECT_EQ(delivered.back(), after);
}

TEST(RealTimeInputQueue, NoHandlerRunsAfterStopAndWhatWasLeftIsDropped) {
    RealTimeInputQueue queue;
    std::atomic<int> calls{0};
    std::atomic<bool> stopped{false};
    std::atomic<bool> calledAfterStop{false};
    queue.Start([&](const std::uint8_t*, std::size_t) {
        // Slow, so that messages are still waiting when Stop comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (stopped) {
            calledAfterStop = true;
        }
        ++calls;
    });
    const Bytes message = Message(5, 8);
    for (int i = 0; i < 100; ++i) {
        queue.Push(message.data(), message.size());
    }
    queue.Stop();
    stopped = true;
    const int callsAtStop = calls;
    EXPECT_LT(callsAtStop, 100);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(calls, callsAtStop);
    EXPECT_FALSE(calledAfterStop);

    // Started again, it delivers only what came after.
    Received received;
    queue.Start(received.Handler());
    const Bytes next = Message(6, 3);
    queue.Push(next.data(), next.size());
    EXPECT_EQ(received.WaitFor(1), std::vector<Bytes>{next});
}
