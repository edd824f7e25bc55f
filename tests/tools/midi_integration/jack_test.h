#pragma once
// The base of every test over JACK: a server (the jackd_start fixture starts one under the
// name in JACK_DEFAULT_SERVER), a private settings store, and a d50sim child process with its
// own name, so that tests never talk to each other's simulator.

#include "midi/backends/rtmidi/midi_systems.h"
#include "sim/d50sim_process.h"
#include "tests/settings/temp_settings_home.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// Whether a jackd program is on PATH; without one the tests skip instead of failing.
bool JackdInstalled();

// Where the build put the d50sim program.
std::string D50SimPath();

// A JACK client name no other test in this run uses.
std::string UniqueSimulatorName();

// The position of the simulator's port in one of Vexal's device lists, or -1.
int DeviceIndex(const std::vector<std::string>& devices, const std::string& simulatorName);

// DeviceIndex on a list taken again until the simulator shows up (or 10 s passed): on a loaded
// machine the JACK server can turn a client away for a moment.
template <class List> int WaitForDevice(List list, const std::string& simulatorName) {
    int index = -1;
    Eventually([&] { return (index = DeviceIndex(list(), simulatorName)) >= 0; },
               std::chrono::seconds(10), std::chrono::milliseconds(100));
    return index;
}

// Points JACK_DEFAULT_SERVER, for this program and the programs it starts, at a server of the
// jackd_start fixture that no other test program holds, and holds it until this program ends;
// waits while every one is held. VEXAL_TEST_JACK_SERVERS names the servers' common start
// ("STATE_DIR/PREFIX": servers PREFIX1, PREFIX2, ... with lock files STATE_DIR/PREFIX1.lock,
// ...). Without it JACK_DEFAULT_SERVER stays as it is. Once per program; later calls return.
void ClaimJackServer();

// Skips the test when jackd is not installed, fails it when jackd is installed but no server
// answers (the fixture did not do its job).
#define REQUIRE_JACK_SERVER()                                                                      \
    do {                                                                                           \
        ClaimJackServer();                                                                         \
        if (!midi_systems::JackServerRunning()) {                                                  \
            if (!JackdInstalled())                                                                 \
                GTEST_SKIP() << "jackd is not installed: MIDI tests over JACK skipped";            \
            FAIL() << "no JACK server answers under JACK_DEFAULT_SERVER=\""                        \
                   << (std::getenv("JACK_DEFAULT_SERVER") ? std::getenv("JACK_DEFAULT_SERVER")     \
                                                          : "")                                    \
                   << "\" although jackd is installed";                                            \
        }                                                                                          \
    } while (false)

class JackTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_JACK_SERVER();
        simulatorName = UniqueSimulatorName();
        simulator = std::make_unique<D50SimProcess>(
            D50SimPath(), std::vector<std::string>{"--jack", "--name", simulatorName});
        ASSERT_TRUE(simulator->IsReady()) << simulator->StartError();
    }

    // True when SetUp did not get everything ready; derived SetUps return early then.
    bool SetUpStopped() const { return IsSkipped() || HasFatalFailure(); }

    TempSettingsHome home; // first: outlives everything that reads settings
    std::string simulatorName;
    std::unique_ptr<D50SimProcess> simulator;
};
