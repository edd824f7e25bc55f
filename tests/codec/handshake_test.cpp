#include "codec/dt1_codec.h"
#include "codec/handshake_download.h"
#include "codec/handshake_messages.h"
#include "codec/handshake_upload.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using handshake::Command;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr std::uint8_t kDevice = 3;
constexpr int kPackets = 136;

Bytes Image() {
    Bytes image(dt1::kBankImageSize);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>((i * 7 + i / 448) & 0x7F);
    }
    return image;
}

Bytes Signal(Command command, std::uint8_t device = kDevice) {
    return handshake::BuildSignal(command, device);
}

// DAT k (1-based) of the image, as the D50 sends it.
Bytes Dat(const Bytes& image, int k) {
    const std::size_t first = static_cast<std::size_t>(k - 1) * dt1::kDataPerPacket;
    const std::size_t count = std::min(dt1::kDataPerPacket, image.size() - first);
    return handshake::BuildData(kDevice,
                                dt1::kInternalMemoryAddress + static_cast<std::uint32_t>(first),
                                std::span<const std::uint8_t>(image).subspan(first, count));
}

Command CommandOf(const Bytes& message) {
    return static_cast<Command>(message.at(4));
}

} // namespace

TEST(HandshakeMessages, BuildsTheLayoutsOfTheD50sManual) {
    // Checksums worked out by hand: 02+00+00+02+0F+00 = 0x13, 0x80 - 0x13 = 0x6D.
    EXPECT_EQ(
        handshake::BuildRange(Command::Rqd, 0, 0x8000, 34688),
        (Bytes{0xF0, 0x41, 0x00, 0x14, 0x41, 0x02, 0x00, 0x00, 0x02, 0x0F, 0x00, 0x6D, 0xF7}));
    EXPECT_EQ(handshake::BuildRange(Command::Wsd, 0x11, 0x8000, 34688)[2], 0x01);
    EXPECT_EQ(Signal(Command::Ack), (Bytes{0xF0, 0x41, 0x03, 0x14, 0x43, 0xF7}));
    const Bytes dat = handshake::BuildData(0, 0x8000, Bytes{0x01, 0x02});
    EXPECT_EQ(dat, (Bytes{0xF0, 0x41, 0x00, 0x14, 0x42, 0x02, 0x00, 0x00, 0x01, 0x02, 0x7B, 0xF7}));
}

TEST(HandshakeMessages, ParsesWhatItBuildsAndFlagsDamage) {
    const auto rqd = handshake::Parse(handshake::BuildRange(Command::Rqd, 5, 0x8000, 34688));
    ASSERT_TRUE(rqd);
    EXPECT_EQ(rqd->command, Command::Rqd);
    EXPECT_EQ(rqd->deviceId, 5);
    EXPECT_EQ(rqd->address, 0x8000u);
    EXPECT_EQ(rqd->size, 34688u);
    EXPECT_TRUE(rqd->intact);

    Bytes badSum = handshake::BuildData(0, 0x8000, Bytes(256, 0x10));
    badSum[100] ^= 0x01;
    Bytes cutShort = handshake::BuildData(0, 0x8000, Bytes(256, 0x10));
    cutShort.erase(cutShort.begin() + 20);
    Bytes eightBit = handshake::BuildData(0, 0x8000, Bytes(4, 0x10));
    eightBit[9] = 0x90;
    Bytes noEnd = Signal(Command::Ack);
    noEnd.back() = 0x00;
    for (const Bytes& damaged : {badSum, cutShort, eightBit, noEnd}) {
        const auto parsed = handshake::Parse(damaged);
        ASSERT_TRUE(parsed);
        EXPECT_FALSE(parsed->intact);
    }
    // Not handshake messages: a DT1 packet, RQ1, another maker, a truncated header.
    EXPECT_FALSE(handshake::Parse(dt1::Packetize(Bytes(4, 1).data(), 4, 0, 0)));
    EXPECT_FALSE(handshake::Parse(Bytes{0xF0, 0x41, 0x00, 0x14, 0x11, 0xF7}));
    EXPECT_FALSE(handshake::Parse(Bytes{0xF0, 0x43, 0x00, 0x14, 0x43, 0xF7}));
    EXPECT_FALSE(handshake::Parse(Bytes{0xF0, 0x41, 0x00, 0x14}));
}

// The whole conversation of a dump: by request and by the D50's WSD.
TEST(HandshakeDownload, AcknowledgesEachCheckedPacketAndCompletesOnEod) {
    const Bytes image = Image();
    for (const bool byRequest : {true, false}) {
        d50::HandshakeDownload download(kDevice);
        const auto now = Clock::now();
        if (byRequest) {
            EXPECT_EQ(CommandOf(download.Request(now)), Command::Rqd);
        } else {
            const Bytes wsd = handshake::BuildRange(Command::Wsd, kDevice, 0x8000, 34688);
            EXPECT_EQ(download.Take(wsd, now), Signal(Command::Ack));
        }
        for (int k = 1; k <= kPackets; ++k) {
            ASSERT_EQ(download.Take(Dat(image, k), now), Signal(Command::Ack)) << k;
        }
        EXPECT_EQ(download.Current(), d50::HandshakeDownload::State::Ending);
        EXPECT_EQ(download.Take(Signal(Command::Eod), now), Signal(Command::Ack));
        EXPECT_EQ(download.Current(), d50::HandshakeDownload::State::Complete);
        EXPECT_EQ(download.Dump().Dump(),
                  dt1::Packetize(image.data(), image.size(), kDevice, 0x8000));
    }
}

// Each way a dump can go wrong at packet 10: the answer sent, and nothing taken as good.
TEST(HandshakeDownload, StopsAtTheFirstFaultWithThePacketNamed) {
    const Bytes image = Image();
    Bytes damaged = Dat(image, 10);
    damaged[50] ^= 0x01;
    struct Case {
        const char* name;
        Bytes message;
        Bytes answer;
        const char* failure;
    } cases[] = {
        {"bad checksum", damaged, Signal(Command::Err), "its checksum is wrong"},
        {"repeated packet", Dat(image, 9), Signal(Command::Err), "a packet for 02-10-00"},
        {"error", Signal(Command::Err), Signal(Command::Rjc), handshake::kErrorReason},
        {"rejection", Signal(Command::Rjc), Bytes{}, handshake::kRejectedReason},
        {"early end", Signal(Command::Eod), Signal(Command::Rjc), "early (EOD)"},
    };
    for (const Case& c : cases) {
        d50::HandshakeDownload download(kDevice);
        const auto now = Clock::now();
        download.Request(now);
        for (int k = 1; k < 10; ++k) {
            download.Take(Dat(image, k), now);
        }
        EXPECT_EQ(download.Take(c.message, now), c.answer) << c.name;
        EXPECT_EQ(download.Current(), d50::HandshakeDownload::State::Stopped) << c.name;
        EXPECT_TRUE(download.Dump().HasFailed()) << c.name;
        EXPECT_EQ(download.Dump().FailedPacket(), 10) << c.name;
        EXPECT_NE(download.Dump().Failure().find(c.failure), std::string::npos)
            << c.name << ": " << download.Dump().Failure();
        // Whatever comes afterwards is not taken.
        EXPECT_TRUE(download.Take(Dat(image, 10), now).empty()) << c.name;
    }
}

TEST(HandshakeDownload, ASilentD50TimesOutButAListeningOneWaits) {
    const auto start = Clock::now();
    d50::HandshakeDownload listening(kDevice, 500ms);
    EXPECT_TRUE(listening.Tick(start + 1h).empty());
    EXPECT_EQ(listening.Current(), d50::HandshakeDownload::State::Listening);

    const Bytes image = Image();
    d50::HandshakeDownload download(kDevice, 500ms);
    download.Request(start);
    download.Take(Dat(image, 1), start + 400ms);
    EXPECT_TRUE(download.Tick(start + 899ms).empty()); // the ACK restarted the wait
    EXPECT_EQ(download.Tick(start + 900ms), Signal(Command::Rjc));
    EXPECT_EQ(download.Dump().FailedPacket(), 2);
    EXPECT_EQ(download.Dump().Failure(), "the D50 sent no answer within 500 ms");
}

TEST(HandshakeDownload, CancelEndsTheD50sSideOnlyWhenADumpRuns) {
    d50::HandshakeDownload idle(kDevice);
    EXPECT_TRUE(idle.Cancel().empty());
    d50::HandshakeDownload running(kDevice);
    running.Request(Clock::now());
    EXPECT_EQ(running.Cancel(), Signal(Command::Rjc));
    EXPECT_FALSE(running.IsRunning());
}

TEST(HandshakeDownload, IgnoresOtherDevicesAndForeignMessages) {
    d50::HandshakeDownload download(kDevice);
    const auto now = Clock::now();
    download.Request(now);
    EXPECT_TRUE(download.Take(Signal(Command::Rjc, kDevice + 1), now).empty());
    EXPECT_TRUE(download.Take(Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, now).empty());
    EXPECT_TRUE(download.IsRunning());
}

TEST(HandshakeUpload, SendsEachPacketOnTheAckOfTheOneBefore) {
    const Bytes image = Image();
    d50::HandshakeUpload upload(image, kDevice);
    const auto now = Clock::now();
    EXPECT_EQ(upload.Start(now), handshake::BuildRange(Command::Wsd, kDevice, 0x8000, 34688));
    for (int k = 1; k <= kPackets; ++k) {
        const Bytes dat = upload.Take(Signal(Command::Ack), now);
        ASSERT_EQ(dat, Dat(image, k)) << k;
    }
    EXPECT_EQ(upload.Take(Signal(Command::Ack), now), Signal(Command::Eod));
    EXPECT_TRUE(upload.Take(Signal(Command::Ack), now).empty());
    EXPECT_EQ(upload.Current(), d50::HandshakeUpload::State::Done);
    EXPECT_EQ(upload.Acknowledged(), kPackets);
    EXPECT_TRUE(upload.ReverbDelivered());
}

TEST(HandshakeUpload, StopsOnErrRjcOrSilenceAndKnowsWhatArrived) {
    const Bytes image = Image();
    struct Case {
        const char* name;
        int acknowledged; // DAT packets acknowledged before the fault
        Bytes fault;      // empty: no answer at all
        Bytes answer;
        int stoppedAt;
        int delivered;
    } cases[] = {
        {"ERR on packet 10", 9, Signal(Command::Err), Signal(Command::Rjc), 10, 5},
        {"RJC of the WSD", -1, Signal(Command::Rjc), Bytes{}, 0, 0},
        {"silence after packet 136", 136, Bytes{}, Signal(Command::Rjc), 137, 64},
    };
    for (const Case& c : cases) {
        d50::HandshakeUpload upload(image, kDevice, 1s);
        const auto now = Clock::now();
        upload.Start(now);
        for (int k = 0; k <= c.acknowledged; ++k) {
            upload.Take(Signal(Command::Ack), now);
        }
        const Bytes answer =
            c.fault.empty() ? upload.Tick(now + 1s) : upload.Take(c.fault, now + 10ms);
        EXPECT_EQ(answer, c.answer) << c.name;
        EXPECT_EQ(upload.Current(), d50::HandshakeUpload::State::Stopped) << c.name;
        EXPECT_EQ(upload.StoppedPacket(), c.stoppedAt) << c.name;
        EXPECT_EQ(static_cast<int>(upload.DeliveredSlots().size()), c.delivered) << c.name;
        EXPECT_TRUE(upload.Take(Signal(Command::Ack), now).empty()) << c.name;
    }
    d50::HandshakeUpload cancelled(image, kDevice);
    EXPECT_TRUE(cancelled.Cancel().empty());
    cancelled.Start(Clock::now());
    EXPECT_EQ(cancelled.Cancel(), Signal(Command::Rjc));
}
