#include "sim/simulator_console.h"

#include "codec/dt1_codec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

class ConsoleTest : public ::testing::Test {
protected:
    ConsoleTest() {
        d50.SetSender([this](const std::uint8_t* bytes, std::size_t length) {
            sent.emplace_back(bytes, bytes + length);
        });
    }

    ~ConsoleTest() override { std::filesystem::remove_all(m_dir); }

    std::string TempPath(const std::string& name) {
        std::filesystem::create_directories(m_dir);
        return (m_dir / name).string();
    }

    SimulatedD50 d50;
    SimulatorConsole console{d50};
    std::vector<Bytes> sent;

private:
    std::filesystem::path m_dir =
        std::filesystem::temp_directory_path() / ("d50sim-console-" + std::to_string(::getpid()));
};

Bytes ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

TEST_F(ConsoleTest, EveryAnswerIsOneOkOrErrorLine) {
    struct Row {
        const char* command;
        const char* answer; // the whole answer, or its start when it ends in "..."
    };
    const Row rows[] = {
        {"state", "ok mode=play device=0 messages=0 accepted=0 bad_checksums=0 other_device=0 "
                  "foreign=0 malformed=0 patch_bytes=0 memory_bytes=0 dropped_bytes=0 "
                  "load_packets=0 loads=0 requests=0 refused_requests=0 handshakes=0 errors=0 "
                  "rejections=0 ignored_exclusive=0 cable_losses=0 busy_losses=0 program_changes=0 "
                  "program=11"},
        {"load", "ok load"},
        {"enter", "error enter offers a dump only in bulkdump mode"},
        {"fault err 3", "ok fault err 3"},
        {"fault silent 136", "ok fault silent 136"},
        {"fault none", "ok fault none"},
        {"fault err 0", "error the packet of a fault must be 1..136"},
        {"fault loud 3", "error unknown command or wrong arguments: fault loud 3"},
        {"play", "ok play"},
        {"device 5", "ok device 5"},
        {"device", "ok device 5"},
        {"device 16", "error device ID must be 0..15"},
        {"note 60", "ok note 60 64"},
        {"note 61 127", "ok note 61 127"},
        {"note 128 1", "error note and velocity must be 0..127"},
        {"note x", "error note and velocity must be 0..127"},
        {"noteoff 61", "ok noteoff 61"},
        {"raw F8", "ok raw 1 byte"},
        {"raw F0 41 05 F7", "ok raw 4 bytes"},
        {"raw F", "error raw takes pairs of hex digits"},
        {"raw GG", "error raw takes pairs of hex digits"},
        {"select 11", "ok select 11"},
        {"select 88", "ok select 88"},
        {"select 19", "error select takes a patch 11..88"},
        {"select 90", "error select takes a patch 11..88"},
        {"exclusive off", "ok exclusive off"},
        {"exclusive on", "ok exclusive on"},
        {"exclusive maybe", "error unknown command or wrong arguments: exclusive maybe"},
        {"sensing on", "ok sensing on"},
        {"sensing off", "ok sensing off"},
        {"cable 128", "ok cable 128"},
        {"cable off", "ok cable off"},
        {"cable 0", "error cable takes a message length of 1..100000 bytes, or off"},
        {"slow 20", "ok slow 20"},
        {"slow off", "ok slow off"},
        {"slow 0", "error slow takes 1..10000 milliseconds, or off"},
        {"reset", "ok reset"},
        {"", "error empty command"},
        {"state now", "error unknown command or wrong arguments: state now"},
        {"frobnicate", "error unknown command or wrong arguments: frobnicate"},
    };
    for (const Row& row : rows) {
        const std::string answer = console.Execute(row.command);
        EXPECT_EQ(answer, row.answer) << "command \"" << row.command << "\"";
        EXPECT_EQ(answer.find('\n'), std::string::npos);
    }
    // Choosing a patch sends its program change, as the D50's panel does.
    EXPECT_THAT(sent, ElementsAre(Bytes{0x95, 60, 64}, Bytes{0x95, 61, 127}, Bytes{0x95, 61, 0},
                                  Bytes{0xF8}, Bytes{0xF0, 0x41, 0x05, 0xF7}, Bytes{0xC5, 0},
                                  Bytes{0xC5, 63}));
    EXPECT_FALSE(console.QuitRequested());
    EXPECT_EQ(console.Execute("quit"), "ok quit");
    EXPECT_TRUE(console.QuitRequested());
}

TEST_F(ConsoleTest, StateAndPatchShowWhatArrived) {
    const Bytes packet{0xF0, 0x41, 0x00, 0x14, 0x12, 0x00, 0x00, 0x00, 0x05, 0x7B, 0xF7};
    d50.Receive(packet.data(), packet.size());
    d50.Receive(packet.data(), packet.size() - 2); // cut short
    // A request for the first byte, answered, and one with a wrong checksum.
    const Bytes request{0xF0, 0x41, 0x00, 0x14, 0x11, 0x00, 0x00,
                        0x00, 0x00, 0x00, 0x01, 0x7F, 0xF7};
    d50.Receive(request.data(), request.size());
    Bytes wrong = request;
    wrong[11] = 0x7E;
    d50.Receive(wrong.data(), wrong.size());
    console.Execute("load");

    EXPECT_EQ(console.Execute("state"),
              "ok mode=load device=0 messages=4 accepted=1 bad_checksums=0 other_device=0 "
              "foreign=0 malformed=1 patch_bytes=1 memory_bytes=0 dropped_bytes=0 "
              "load_packets=0 loads=0 requests=1 refused_requests=1 handshakes=0 errors=0 "
              "rejections=0 ignored_exclusive=0 cable_losses=0 busy_losses=0 program_changes=0 "
              "program=11");
    const std::string patch = console.Execute("patch");
    EXPECT_EQ(patch, "ok 05" + std::string(447 * 2, '0'));
    const std::string memory = console.Execute("memory");
    EXPECT_EQ(memory.size(), 3u + 34688u * 2u);
}

TEST_F(ConsoleTest, HeardListsTheChannelMessagesWithThePacketsBeforeThem) {
    const Bytes noteOn{0x92, 0x3C, 0x64};
    const Bytes packet{0xF0, 0x41, 0x00, 0x14, 0x12, 0x00, 0x00, 0x00, 0x05, 0x7B, 0xF7};
    const Bytes bend{0xE2, 0x00, 0x50};
    const Bytes clock{0xF8};
    const Bytes foreign{0xF0, 0x43, 0x00, 0xF7};
    for (const Bytes* message : {&noteOn, &packet, &bend, &clock, &foreign}) {
        d50.Receive(message->data(), message->size());
    }
    EXPECT_EQ(console.Execute("heard"), "ok 923C64@0 E20050@1");
    EXPECT_EQ(console.Execute("heard clear"), "ok heard clear");
    EXPECT_EQ(console.Execute("heard"), "ok");
}

TEST_F(ConsoleTest, DumpSendsMemory) {
    EXPECT_EQ(console.Execute("dump"), "ok dumped 136 packets");
    EXPECT_EQ(sent.size(), 136u);
}

TEST_F(ConsoleTest, SaveAndReadRoundTripABankDump) {
    Bytes image(34688);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>((i * 11 + i / 256) & 0x7F);
    }
    d50.SetMemory(image);
    const std::string path = TempPath("saved.d50");

    EXPECT_EQ(console.Execute("save " + path), "ok saved 36048 bytes");
    const Bytes file = ReadFile(path);
    EXPECT_EQ(file, dt1::Packetize(image.data(), image.size(), 0, 0x8000));

    d50.SetMemory(Bytes(34688, 0));
    EXPECT_EQ(console.Execute("read " + path), "ok read 36048 bytes");
    EXPECT_EQ(d50.Memory(), image);
}

TEST_F(ConsoleTest, ReadRefusesWhatIsNotABankDumpAndKeepsMemory) {
    const std::string shortFile = TempPath("short.d50");
    std::ofstream(shortFile, std::ios::binary) << std::string(468, '\x01');

    EXPECT_THAT(console.Execute("read " + shortFile),
                StartsWith("error " + shortFile + " is 468 bytes"));
    EXPECT_THAT(console.Execute("read " + TempPath("missing.d50")),
                StartsWith("error cannot read"));
    EXPECT_THAT(console.Execute("save " + TempPath("no/such/dir.d50")),
                StartsWith("error cannot write"));
    EXPECT_EQ(d50.Memory(), Bytes(34688, 0));
}
