// What the user reads when a handshake transfer stops, for each place it can stop.

#include "codec/dt1_codec.h"
#include "codec/handshake_download.h"
#include "codec/handshake_messages.h"
#include "codec/handshake_upload.h"
#include "model/dump_failure.h"
#include "model/upload_failure.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

// An upload that the D50 acknowledged `acks` times (the first ACK answers the WSD) before the
// fault arrived.
std::string TextAfter(int acks, handshake::Command fault) {
    d50::HandshakeUpload upload(std::vector<std::uint8_t>(34688), 0);
    const auto now = std::chrono::steady_clock::now();
    upload.Start(now);
    for (int i = 0; i < acks; ++i) {
        upload.Take(handshake::BuildSignal(handshake::Command::Ack, 0), now);
    }
    upload.Take(handshake::BuildSignal(fault, 0), now);
    return DescribeUploadStop(upload);
}

} // namespace

TEST(UploadStopText, NamesThePacketAndThePatchesThatArrived) {
    using handshake::Command;
    const struct {
        int acks;
        Command fault;
        const char* text;
    } rows[] = {
        {0, Command::Rjc,
         "The upload stopped before its first packet: the D50 rejected the transfer (RJC). No "
         "patch reached the D50."},
        {1, Command::Err,
         "The upload stopped at packet 1 (address 02-00-00): the D50 reported a communication "
         "error (ERR). No patch reached the D50."},
        {126, Command::Err,
         "The upload stopped at packet 126 (address 03-7A-00): the D50 reported a communication "
         "error (ERR). Patches 11-88 reached the D50; the reverb part did not."},
        {112, Command::Rjc,
         "The upload stopped at packet 112 (address 03-5E-00): the D50 rejected the transfer "
         "(RJC). Patches 11-87 reached the D50; patch 88 and the reverb part did not."},
        {137, Command::Rjc,
         "The upload stopped at its end (EOD): the D50 rejected the transfer (RJC). All patches "
         "and the reverb part reached the D50."},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(TextAfter(row.acks, row.fault), row.text) << row.acks;
    }
}

TEST(DumpStopText, NamesWhereAHandshakeDumpStoppedAndWhatDidNotArrive) {
    const std::vector<std::uint8_t> memory(dt1::kBankImageSize, 0x01);
    const auto now = std::chrono::steady_clock::now();
    const struct {
        int packets; // DAT packets acknowledged before the D50 fell silent
        const char* text;
    } rows[] = {
        {2, "The bulk dump stopped at packet 3 (address 02-04-00): the D50 sent no answer within "
            "2 seconds. Patches 12-88 and the reverb part did not arrive."},
        {136, "The bulk dump stopped after its last packet: the D50 sent no answer within 2 "
              "seconds. Nothing of it was kept."},
    };
    for (const auto& row : rows) {
        d50::HandshakeDownload download(0);
        download.Request(now);
        for (int k = 0; k < row.packets; ++k) {
            const std::size_t first = static_cast<std::size_t>(k) * dt1::kDataPerPacket;
            download.Take(handshake::BuildData(
                              0, dt1::kInternalMemoryAddress + static_cast<std::uint32_t>(first),
                              std::span<const std::uint8_t>(memory).subspan(
                                  first, std::min(dt1::kDataPerPacket, memory.size() - first))),
                          now);
        }
        download.Tick(now + std::chrono::seconds(3));
        EXPECT_EQ(DescribeDumpFailure(download.Dump()), row.text) << row.packets;
    }
}
