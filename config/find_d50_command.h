#pragma once
// Find D50 as the command of both window kinds runs it, the same search offered where the D50 did
// not answer, and the start-up offer to write back a patch Test Transfers kept. Each holds every
// port itself while it runs: ours stay closed until it is over, so that no streamed packet or
// note of ours mixes with its requests.

#include "midi/finder/d50_finder.h"

#include <functional>

class MidiBackend;
class MidiEngine;
class QWidget;
class ReceiverRegistry;

// What reaching the instrument uses of the program around it.
struct InstrumentReach {
    MidiEngine& engine;
    MidiBackend& backend;
    ReceiverRegistry& receivers;
    // The backends a search opens, one per port; none where this run has no ports to search.
    D50Finder::BackendFactory probes;
    // Recomputes every window's enabled commands once MIDI opened again.
    std::function<void()> commandsChanged;
};

// The Find D50 dialog over parent; MIDI is reopened on what the settings name afterwards, a D50
// applied or not.
void RunFindD50(QWidget* parent, const InstrumentReach& reach);

// At start-up, with a Test Transfers that never ended: offers to write the D50's patch from
// before it back.
void OfferKeptOriginalAtStart(const InstrumentReach& reach);
