#include "model/dump_failure.h"

#include "codec/d50_reader.h"
#include "model/slot_number.h"

std::string DescribeDumpFailure(const d50::BankDumpReceiver& receiver) {
    // Packets arrive in slot order, so what did not arrive is everything from the first slot
    // the refused packet holds.
    const int firstMissing = static_cast<int>(receiver.IntactSlots().size());
    std::string text = "Packet " + std::to_string(receiver.FailedPacket()) +
                       " of the bulk dump (address " + d50::AddressText(receiver.FailedAddress()) +
                       ") was refused: " + receiver.Failure() + ". ";
    if (firstMissing < kBankSlots) {
        text += firstMissing == kBankSlots - 1
                    ? "Patch " + SlotLabel(firstMissing)
                    : "Patches " + SlotLabel(firstMissing) + "-" + SlotLabel(kBankSlots - 1);
        text += " and the reverb part did not arrive.";
    } else {
        text += "The reverb part did not arrive.";
    }
    return text;
}
