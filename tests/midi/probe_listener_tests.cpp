// The listener of Find D50 takes input on the backend's thread while the finder's thread takes
// what arrived: nothing may be lost or torn between the two.

#include "midi/backends/loopback/loopback_backend.h"
#include "midi/finder/probe_listener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

TEST(ProbeListener, EveryMessageThatArrivesWhileItIsTakenIsTakenOnceWhole) {
    constexpr int kMessages = 16000; // numbers below 2^14, in two data bytes
    auto backend = std::make_unique<LoopbackBackend>();
    backend->SetInputDevices({"D50 out"});
    LoopbackBackend* input = backend.get();
    ProbeListener listener(std::move(backend), 0);
    ASSERT_TRUE(listener.IsOpen());

    std::atomic<bool> delivered{false};
    std::thread driver([&] {
        for (int i = 0; i < kMessages; ++i) {
            // A note-on carrying its own number, with Active Sensing inside the event.
            const std::uint8_t event[] = {0x90, static_cast<std::uint8_t>(i & 0x7F),
                                          static_cast<std::uint8_t>((i >> 7) & 0x7F), 0xFE};
            input->DeliverInput(event, sizeof event);
        }
        delivered = true;
    });
    int taken = 0;
    bool torn = false;
    bool sensed = false;
    for (bool last = false; !last;) {
        last = delivered;
        const ProbeListener::Heard heard = listener.Take();
        sensed = sensed || heard.activeSensing;
        for (const auto& message : heard.messages) {
            const int number = message.size() == 3 ? message[1] | (message[2] << 7) : -1;
            torn = torn || number != taken;
            ++taken;
        }
    }
    driver.join();
    EXPECT_EQ(taken, kMessages);
    EXPECT_FALSE(torn);
    EXPECT_TRUE(sensed);
}
