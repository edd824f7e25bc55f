#pragma once
// Puts a SimulatedD50 at the other end of an in-process LoopbackBackend, for tests and for a
// MIDI-less demonstration: what the engine sends reaches the D50 (on the engine's output
// thread), and what the D50 sends arrives as the engine's input (on the loopback's input
// thread). Both objects must outlive the engine's use of the backend; Detach before the D50
// goes away if the backend lives longer.

class LoopbackBackend;
class SimulatedD50;

void AttachToLoopback(SimulatedD50& d50, LoopbackBackend& backend);
void DetachFromLoopback(SimulatedD50& d50, LoopbackBackend& backend);
