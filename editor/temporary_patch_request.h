#pragma once
// Asks the D50 for its temporary patch (RQ1 for 00-00-00, 448 bytes) and waits for its whole
// answer, at most the given time. The event loop runs meanwhile, so windows keep painting and
// the engine's posted messages arrive, but user input waits until the answer is in (the wait
// cursor says so): nothing else can start a transfer on the receive this one holds. UI thread.

#include "codec/d50_reader.h"

#include <chrono>

class MidiEngine;
class ReceiverRegistry;

struct TemporaryPatchAnswer {
    enum class Outcome { Whole, Damaged, NoAnswer };
    Outcome outcome = Outcome::NoAnswer;
    d50::PatchData patch{}; // when Whole
};

// NoAnswer also when the engine refused to receive or to send: then no answer can come.
TemporaryPatchAnswer RequestTemporaryPatch(MidiEngine& engine, ReceiverRegistry& receivers,
                                           std::chrono::milliseconds timeout);
