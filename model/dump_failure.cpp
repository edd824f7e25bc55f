#include "model/dump_failure.h"

#include "codec/d50_reader.h"
#include "model/slot_number.h"

std::string DescribeDumpFailure(const d50::BankDumpReceiver& receiver) {
    // Packets arrive in slot order, so what did not arrive is everything from the first slot
    // the refused packet holds.
    const int firstMissing = static_cast<int>(receiver.IntactSlots().size());
    std::string text;
    if (!receiver.WasStopped())
        text = "Packet " + std::to_string(receiver.FailedPacket()) + " of the bulk dump (address " +
               d50::AddressText(receiver.FailedAddress()) + ") was refused: " + receiver.Failure() +
               ". ";
    else if (receiver.IsComplete())
        text = "The bulk dump stopped after its last packet: " + receiver.Failure() +
               ". Nothing of it was kept.";
    else
        text = "The bulk dump stopped at packet " + std::to_string(receiver.FailedPacket()) +
               " (address " + d50::AddressText(receiver.FailedAddress()) +
               "): " + receiver.Failure() + ". ";
    if (receiver.IsComplete())
        return text;
    if (firstMissing < kBankSlots)
        text += SlotRangeText(firstMissing, kBankSlots - 1, true) +
                " and the reverb part did not arrive.";
    else
        text += "The reverb part did not arrive.";
    return text;
}
