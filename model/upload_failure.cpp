#include "model/upload_failure.h"

#include "codec/dt1_codec.h"
#include "model/slot_number.h"

std::string DescribeUploadStop(const d50::HandshakeUpload& upload) {
    const int packet = upload.StoppedPacket();
    std::string text;
    if (packet == 0) {
        text = "The upload stopped before its first packet: ";
    } else if (packet > static_cast<int>(dt1::kBankPacketCount)) {
        text = "The upload stopped at its end (EOD): ";
    } else {
        text = "The upload stopped at packet " + std::to_string(packet) + " (address " +
               dt1::AddressText(upload.PacketAddress(packet)) + "): ";
    }
    text += upload.Failure() + ". ";

    // Packets go in slot order: the patches delivered are 11 up to some slot.
    const int delivered = static_cast<int>(upload.DeliveredSlots().size());
    if (delivered == 0) {
        return text + "No patch reached the D50.";
    }
    if (upload.ReverbDelivered()) {
        return text + "All patches and the reverb part reached the D50.";
    }
    text += SlotRangeText(0, delivered - 1, true) + " reached the D50; ";
    if (delivered < kBankSlots) {
        text += SlotRangeText(delivered, kBankSlots - 1, false) + " and ";
    }
    return text + "the reverb part did not.";
}
