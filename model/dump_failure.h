#pragma once
// What a user is told when a bulk dump is refused part way: the packet, why, and the patches
// refused with it (or, where the dump stopped, that did not arrive), as the D50 numbers them.

#include "codec/bank_dump_receiver.h"

#include <string>

// "Packet 10 of the bulk dump (address 02-12-00) was refused: it arrived cut short. Patches
// 16-88 and the reverb part were refused."
std::string DescribeDumpFailure(const d50::BankDumpReceiver& receiver);
