#pragma once
// The start while no MIDI port was ever chosen: "Connect your D50" until the user has chosen
// ports (by Find D50 or on the MIDI page) or to work without an instrument, or closes it; MIDI
// then opens on what the settings name. Closed without a choice, MIDI stays closed until ports
// are chosen, and the next start asks again.

struct InstrumentReach;

void ConnectOnFirstStart(const InstrumentReach& reach);
