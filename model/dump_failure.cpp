#include "model/dump_failure.h"

#include "codec/d50_reader.h"
#include "model/slot_number.h"

std::string DescribeDumpFailure(const d50::BankDumpReceiver& receiver) {
    // Packets arrive in slot order, so what is lost is everything from the first slot the
    // refused packet holds.
    const int firstMissing = static_cast<int>(receiver.IntactSlots().size());
    std::string text;
    if (!receiver.WasStopped()) {
        text = "Packet " + std::to_string(receiver.FailedPacket()) + " of the bulk dump (address " +
               d50::AddressText(receiver.FailedAddress()) + ") was refused: " + receiver.Failure() +
               ". ";
    } else if (receiver.IsComplete()) {
        text = "The bulk dump stopped after its last packet: " + receiver.Failure() +
               ". Nothing of it was kept.";
    } else {
        text = "The bulk dump stopped at packet " + std::to_string(receiver.FailedPacket()) +
               " (address " + d50::AddressText(receiver.FailedAddress()) +
               "): " + receiver.Failure() + ". ";
    }
    if (receiver.IsComplete()) {
        return text;
    }
    // A refused packet's patches arrived, and those after it may have: none of them was taken.
    // A dump that stopped sent nothing more.
    const char* fate = receiver.WasStopped() ? "did not arrive." : "were refused.";
    if (firstMissing < kBankSlots) {
        text += SlotRangeText(firstMissing, kBankSlots - 1, true) + " and the reverb part " + fate;
    } else {
        text += receiver.WasStopped() ? "The reverb part did not arrive."
                                      : "The reverb part was refused.";
    }
    return text;
}
