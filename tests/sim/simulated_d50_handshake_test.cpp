// The simulated D50's handshake, played against Vexal's own state machines in-process.

#include "codec/dt1_codec.h"
#include "codec/handshake_download.h"
#include "codec/handshake_messages.h"
#include "codec/handshake_upload.h"
#include "sim/simulated_d50.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using handshake::Command;
using Clock = std::chrono::steady_clock;

namespace {

Bytes Pattern() {
    Bytes bytes(dt1::kBankImageSize);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * 29 + i / 256) & 0x7F);
    }
    return bytes;
}

// The D50's messages, queued as its sender hands them over.
struct Wire {
    std::deque<Bytes> fromD50;
    SimulatedD50::Sender Sender() {
        return [this](const std::uint8_t* bytes, std::size_t length) {
            fromD50.emplace_back(bytes, bytes + length);
        };
    }
};

// Passes messages back and forth until neither side has anything to say; returns what Vexal
// sent last.
template <typename Machine>
Bytes Converse(SimulatedD50& d50, Wire& wire, Machine& machine, Bytes first) {
    Bytes last = first;
    if (!first.empty()) {
        d50.Receive(first.data(), first.size());
    }
    while (!wire.fromD50.empty()) {
        const Bytes message = wire.fromD50.front();
        wire.fromD50.pop_front();
        const Bytes answer = machine.Take(message, Clock::now());
        if (!answer.empty()) {
            last = answer;
            d50.Receive(answer.data(), answer.size());
        }
    }
    return last;
}

Command CommandOf(const Bytes& message) {
    return static_cast<Command>(message.at(4));
}

} // namespace

TEST(SimulatedD50Handshake, TakesABankAndSendsItBackByteForByte) {
    Wire wire;
    SimulatedD50 d50(wire.Sender());
    const Bytes image = Pattern();
    d50.EnterBulkLoad();
    d50::HandshakeUpload upload(image, 0);
    Converse(d50, wire, upload, upload.Start(Clock::now()));
    EXPECT_EQ(upload.Current(), d50::HandshakeUpload::State::Done);
    EXPECT_EQ(d50.Memory(), image);
    EXPECT_EQ(d50.GetCounters().handshakes, 1);

    // By request, and by ENTER on the front panel (the D50 starts with WSD).
    d50.EnterBulkDump();
    d50::HandshakeDownload requested(0);
    Converse(d50, wire, requested, requested.Request(Clock::now()));
    EXPECT_EQ(requested.Current(), d50::HandshakeDownload::State::Complete);
    EXPECT_EQ(requested.Dump().Dump(), dt1::Packetize(image.data(), image.size(), 0, 0x8000));

    d50::HandshakeDownload offered(0);
    ASSERT_TRUE(d50.OfferDump());
    Converse(d50, wire, offered, {});
    EXPECT_EQ(offered.Current(), d50::HandshakeDownload::State::Complete)
        << offered.Dump().Failure();
    EXPECT_EQ(d50.GetCounters().handshakes, 3);
}

// A fault at packet 10, each way: the transfer stops there on both sides, and the next one runs.
TEST(SimulatedD50Handshake, AFaultStopsBothSidesAndTheNextTransferRuns) {
    for (const auto fault : {SimulatedD50::Fault::Error, SimulatedD50::Fault::Silent}) {
        Wire wire;
        SimulatedD50 d50(wire.Sender());
        const Bytes image = Pattern();
        d50.EnterBulkLoad();
        d50.SetFault(fault, 10);
        d50::HandshakeUpload upload(image, 0, std::chrono::milliseconds(50));
        Converse(d50, wire, upload, upload.Start(Clock::now()));
        if (fault == SimulatedD50::Fault::Silent) {
            EXPECT_TRUE(upload.IsRunning());
            const Bytes rjc = upload.Tick(Clock::now() + std::chrono::seconds(1));
            EXPECT_EQ(CommandOf(rjc), Command::Rjc);
            d50.Receive(rjc.data(), rjc.size());
        }
        EXPECT_EQ(upload.Current(), d50::HandshakeUpload::State::Stopped);
        EXPECT_EQ(upload.StoppedPacket(), 10);
        EXPECT_EQ(upload.Acknowledged(), 9);

        d50::HandshakeUpload again(image, 0);
        Converse(d50, wire, again, again.Start(Clock::now()));
        EXPECT_EQ(again.Current(), d50::HandshakeUpload::State::Done);
        EXPECT_EQ(d50.Memory(), image);

        d50.EnterBulkDump();
        d50.SetFault(fault, 10);
        d50::HandshakeDownload download(0, std::chrono::milliseconds(50));
        const Bytes last = Converse(d50, wire, download, download.Request(Clock::now()));
        if (fault == SimulatedD50::Fault::Error) {
            EXPECT_EQ(CommandOf(last), Command::Err); // a damaged DAT, answered with RJC
            EXPECT_EQ(download.Dump().Failure(), "its checksum is wrong");
        } else {
            const Bytes rjc = download.Tick(Clock::now() + std::chrono::seconds(1));
            d50.Receive(rjc.data(), rjc.size());
        }
        EXPECT_EQ(download.Dump().FailedPacket(), 10);
        EXPECT_EQ(download.Dump().Packets(), 9);
        d50::HandshakeDownload next(0);
        Converse(d50, wire, next, next.Request(Clock::now()));
        EXPECT_EQ(next.Current(), d50::HandshakeDownload::State::Complete);
    }
}

TEST(SimulatedD50Handshake, RejectsWhatItIsNotReadyFor) {
    Wire wire;
    SimulatedD50 d50(wire.Sender());
    const struct {
        const char* name;
        Bytes message;
    } cases[] = {
        {"WSD while playing", handshake::BuildRange(Command::Wsd, 0, 0x8000, 34688)},
        {"RQD while playing", handshake::BuildRange(Command::Rqd, 0, 0x8000, 34688)},
        {"DAT without WSD", handshake::BuildData(0, 0x8000, Bytes(256, 1))},
    };
    for (const auto& c : cases) {
        wire.fromD50.clear();
        d50.Receive(c.message.data(), c.message.size());
        ASSERT_EQ(wire.fromD50.size(), 1u) << c.name;
        EXPECT_EQ(wire.fromD50.front(), handshake::BuildSignal(Command::Rjc, 0)) << c.name;
    }
    wire.fromD50.clear();
    d50.EnterBulkLoad();
    const Bytes partial = handshake::BuildRange(Command::Wsd, 0, 0x8000, 448);
    d50.Receive(partial.data(), partial.size());
    EXPECT_EQ(wire.fromD50.front(), handshake::BuildSignal(Command::Rjc, 0));
    EXPECT_EQ(d50.Memory(), Bytes(dt1::kBankImageSize, 0));
}
