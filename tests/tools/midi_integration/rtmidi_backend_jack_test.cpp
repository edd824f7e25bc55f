// RtMidiBackend against a simulated D50 on a real JACK server.

#include "codec/dt1_codec.h"
#include "midi/backends/rtmidi/rtmidi_backend.h"
#include "tests/tools/midi_integration/jack_test.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAre;
using ::testing::StartsWith;
using namespace std::chrono_literals;

namespace {

class RtMidiBackendOverJack : public JackTest {
protected:
    void Collect(const std::uint8_t* bytes, std::size_t length) {
        std::lock_guard lock(m_mutex);
        m_received.emplace_back(bytes, bytes + length);
    }

    std::vector<Bytes> Received() {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

    RtMidiBackend backend;

private:
    std::mutex m_mutex;
    std::vector<Bytes> m_received;
};

} // namespace

TEST_F(RtMidiBackendOverJack, ListsNameTheSystemAndLeaveOutOurOwnPorts) {
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    const int in = WaitForDevice([&] { return inputs = backend.InputDevices(); }, simulatorName);
    const int out = WaitForDevice([&] { return outputs = backend.OutputDevices(); }, simulatorName);
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    for (const auto& name : inputs) {
        EXPECT_THAT(name, StartsWith("JACK: "));
    }

    // Our own output port is an input device for JACK; numbering must not move when it opens.
    ASSERT_TRUE(backend.OpenOutput(out));
    EXPECT_EQ(backend.InputDevices(), inputs);
    ASSERT_TRUE(backend.OpenInput(in, [](const std::uint8_t*, std::size_t) {}));
    EXPECT_EQ(backend.OutputDevices(), outputs);

    // And a second Vexal (JACK renames its client "Vexal-01") is not offered either.
    RtMidiBackend second;
    EXPECT_EQ(second.InputDevices(), inputs);
    EXPECT_EQ(second.OutputDevices(), outputs);
}

TEST_F(RtMidiBackendOverJack, SentMessagesReachThePeer) {
    ASSERT_TRUE(
        backend.OpenOutput(WaitForDevice([&] { return backend.OutputDevices(); }, simulatorName)));
    const Bytes packet{0xF0, 0x41, 0x00, 0x14, 0x12, 0x00, 0x00, 0x00, 0x05, 0x7B, 0xF7};
    backend.SendMessage(packet.data(), packet.size());
    EXPECT_TRUE(Eventually([&] { return simulator->Patch().at(0) == 0x05; }, 10s));
    EXPECT_EQ(simulator->Counter("accepted"), 1);
}

TEST_F(RtMidiBackendOverJack, DeliversWholeMessagesWithoutClockOrActiveSensing) {
    ASSERT_TRUE(
        backend.OpenInput(WaitForDevice([&] { return backend.InputDevices(); }, simulatorName),
                          [this](const std::uint8_t* b, std::size_t n) { Collect(b, n); }));
    ASSERT_EQ(simulator->Command("note 50 1"), "ok note 50 1");
    std::this_thread::sleep_for(
        100ms); // JACK hands it over within a period or two: before the start
    ASSERT_TRUE(backend.StartInput());

    ASSERT_EQ(simulator->Command("raw F8"), "ok raw 1 byte");
    ASSERT_EQ(simulator->Command("raw FE"), "ok raw 1 byte");
    ASSERT_EQ(simulator->Command("note 60 100"), "ok note 60 100");
    // A 266-byte packet arrives as one message, F0 to F7.
    Bytes packet(266);
    const Bytes data(256, 0x33);
    dt1::BuildPacket(data.data(), data.size(), 0, 0x8000, packet.data());
    std::string hex = "raw";
    for (std::uint8_t b : packet) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        hex += ' ';
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0F];
    }
    ASSERT_EQ(simulator->Command(hex), "ok raw 266 bytes");
    ASSERT_EQ(simulator->Command("note 61 0"), "ok note 61 0");

    ASSERT_TRUE(Eventually([&] { return Received().size() >= 3; }, 10s));
    std::this_thread::sleep_for(100ms); // anything extra would show up now
    EXPECT_THAT(Received(), ElementsAre(Bytes{0x90, 60, 100}, packet, Bytes{0x90, 61, 0}));

    backend.CloseInput();
    ASSERT_EQ(simulator->Command("note 62 100"), "ok note 62 100");
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(Received().size(), 3u);
}

TEST_F(RtMidiBackendOverJack, DeviceNumbersPastTheListDoNotOpen) {
    const int outputs = static_cast<int>(backend.OutputDevices().size());
    const int inputs = static_cast<int>(backend.InputDevices().size());
    EXPECT_FALSE(backend.OpenOutput(outputs));
    EXPECT_FALSE(backend.OpenOutput(-1));
    EXPECT_FALSE(backend.OpenInput(inputs, [](const std::uint8_t*, std::size_t) {}));
    EXPECT_FALSE(backend.StartInput());
    backend.SendMessage(reinterpret_cast<const std::uint8_t*>("\x90\x3C\x40"),
                        3); // no output: no effect
}

// A handler slower than a JACK period (the engine reads settings for every note-on) must not
// make the server skip cycles and lose the events in them.
TEST_F(RtMidiBackendOverJack, ASlowHandlerLosesNothing) {
    ASSERT_TRUE(
        backend.OpenInput(WaitForDevice([&] { return backend.InputDevices(); }, simulatorName),
                          [this](const std::uint8_t* b, std::size_t n) {
                              std::this_thread::sleep_for(30ms);
                              Collect(b, n);
                          }));
    ASSERT_TRUE(backend.StartInput());
    // JACK carries events over a new connection from one of its next cycles on, so what the
    // simulator sends at once can go nowhere: notes of velocity 1 go first until one arrives.
    const Bytes probe{0x90, 0, 1};
    ASSERT_TRUE(Eventually(
        [&] {
            simulator->Command("note 0 1");
            return !Received().empty();
        },
        10s));
    for (int note = 1; note <= 8; ++note) {
        ASSERT_EQ(simulator->Command("note " + std::to_string(note) + " 9"),
                  "ok note " + std::to_string(note) + " 9");
    }

    const auto notes = [&] {
        std::vector<Bytes> kept = Received();
        std::erase(kept, probe);
        return kept;
    };
    ASSERT_TRUE(Eventually([&] { return notes().size() >= 8; }, 10s))
        << notes().size() << " of 8 arrived";
    const auto received = notes();
    for (int note = 1; note <= 8; ++note) {
        EXPECT_EQ(received[static_cast<std::size_t>(note - 1)],
                  (Bytes{0x90, static_cast<std::uint8_t>(note), 9}));
    }
    backend.CloseInput(); // returns only after the handler call in progress ended
}
