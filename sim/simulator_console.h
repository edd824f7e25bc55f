#pragma once
// The line protocol that drives a SimulatedD50: one command per line in, one answer line out,
// beginning "ok" or "error". README.md lists the commands.

#include "sim/simulated_d50.h"

#include <string>

class SimulatorConsole {
public:
    explicit SimulatorConsole(SimulatedD50& d50);

    // Carries out one command line and returns its answer, without a line end.
    std::string Execute(const std::string& line);

    bool QuitRequested() const { return m_quit; }

private:
    SimulatedD50& m_d50;
    bool m_quit = false;
};
