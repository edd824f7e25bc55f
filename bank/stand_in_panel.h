#pragma once
// The front panel of the simulated D50 while it stands in for the instrument ("Work without an
// instrument", or a run on the loopback): what the user would press on the D50 to start a
// transfer, pressed for them from the transfer dialogs, since no real panel is there to press.
// Empty functions: this program has no simulated D50 (tests that give none).

#include <functional>

struct StandInPanel {
    // Whether the simulated D50 answers in the instrument's place now.
    std::function<bool()> active;
    // DATA TRANSFER + KEY MODE, ENTER: it sends its memory (offered by WSD with the handshake).
    std::function<void(bool handshake)> bulkDump;
    // DATA TRANSFER + SPLIT POINT, ENTER: it takes the next bank sent to its memory.
    std::function<void()> bulkLoad;

    bool Active() const { return active && active(); }
};
