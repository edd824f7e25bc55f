// d50sim: a simulated D50 on MIDI ports, driven by a line protocol on stdin/stdout (README.md).

#include "midi/backends/rtmidi/midi_systems.h"
#include "model/factory_dump.h"
#include "sim/simulated_d50.h"
#include "sim/simulator_console.h"
#include "tools/d50sim/audio_output.h"
#include "tools/d50sim/simulator_ports.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kDefaultName = "D50 simulator";

constexpr const char* kUsage =
    "usage: d50sim [--jack] [--alsa] [--name NAME] [--memory FILE] [--device ID]\n"
    "              [--byte-time US] [--active-sensing] [--exclusive-off] [--cable N]\n"
    "              [--slow MS] [--echo] [--audio]\n"
    "  --jack, --alsa   the MIDI systems to open ports on (default: every one available)\n"
    "  --name NAME      client and port name (default \"D50 simulator\")\n"
    "  --memory FILE    preload internal memory from a 36048-byte bank dump\n"
    "                   (default: the built-in factory bank)\n"
    "  --device ID      device ID 0..15, the D50's MIDI channel - 1 (default 0)\n"
    "  --byte-time US   output pacing per byte in microseconds (default 320, a MIDI cable)\n"
    "  --active-sensing send Active Sensing (FEH) every 300 ms, as the D50 does\n"
    "  --exclusive-off  ignore every System Exclusive message (the D50's MIDI function)\n"
    "  --cable N        a lossy cable: messages longer than N bytes lose a byte, both ways\n"
    "  --slow MS        a busy D50: a DT1 packet arriving less than MS after the end of\n"
    "                   the previous one is lost\n"
    "  --echo           not a D50: a MIDI loop that sends back everything it receives\n"
    "  --audio          a JACK audio output (client \"NAME audio\", port \"out\") playing a\n"
    "                   test signal of the notes received: not the D50's sound\n"
    "Commands are read from stdin, one per line; see README.md.\n";

struct Options {
    std::vector<midi_systems::System> systems;
    std::string name = kDefaultName;
    std::string memoryFile;
    int deviceId = 0;
    int byteTime = 320;
    bool activeSensing = false;
    bool exclusiveOff = false;
    int cableLimit = 0;
    int busyMs = 0;
    bool echo = false;
    bool audio = false;
};

std::optional<int> Number(const std::string& text, int low, int high) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// Fills options from the command line; an empty result means go on, anything else is what to
// print before exiting.
std::optional<std::string> ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--jack") {
            options.systems.push_back(midi_systems::System::Jack);
        } else if (arg == "--alsa") {
            options.systems.push_back(midi_systems::System::Alsa);
        } else if (arg == "--name" && hasValue) {
            options.name = argv[++i];
        } else if (arg == "--memory" && hasValue) {
            options.memoryFile = argv[++i];
        } else if (arg == "--device" && hasValue) {
            const auto id = Number(argv[++i], 0, 15);
            if (!id) {
                return std::string("d50sim: --device takes 0..15\n");
            }
            options.deviceId = *id;
        } else if (arg == "--byte-time" && hasValue) {
            const auto us = Number(argv[++i], 0, 100000);
            if (!us) {
                return std::string("d50sim: --byte-time takes 0..100000 microseconds\n");
            }
            options.byteTime = *us;
        } else if (arg == "--active-sensing") {
            options.activeSensing = true;
        } else if (arg == "--exclusive-off") {
            options.exclusiveOff = true;
        } else if (arg == "--echo") {
            options.echo = true;
        } else if (arg == "--audio") {
            options.audio = true;
        } else if (arg == "--cable" && hasValue) {
            const auto limit = Number(argv[++i], 1, 100000);
            if (!limit) {
                return std::string("d50sim: --cable takes a message length of 1..100000 bytes\n");
            }
            options.cableLimit = *limit;
        } else if (arg == "--slow" && hasValue) {
            const auto busy = Number(argv[++i], 1, 10000);
            if (!busy) {
                return std::string("d50sim: --slow takes 1..10000 milliseconds\n");
            }
            options.busyMs = *busy;
        } else if (arg == "--help" || arg == "-h") {
            return std::string(kUsage);
        } else {
            return "d50sim: unknown or incomplete option " + arg + "\n" + kUsage;
        }
    }
    if (options.name.empty()) {
        return std::string("d50sim: --name must not be empty\n");
    }
    return std::nullopt;
}

bool Preload(SimulatedD50& d50, const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << "d50sim: cannot read " << path << "\n";
        return false;
    }
    const std::vector<std::uint8_t> dump{std::istreambuf_iterator<char>(file),
                                         std::istreambuf_iterator<char>()};
    if (!d50.LoadMemoryDump(dump)) {
        std::cerr << "d50sim: " << path << " is " << dump.size()
                  << " bytes, not a 36048-byte bank dump\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (const auto message = ParseOptions(argc, argv, options)) {
        const bool help = message->rfind("usage:", 0) == 0;
        (help ? std::cout : std::cerr) << *message;
        return help ? 0 : 2;
    }

    SimulatedD50 d50;
    d50.SetDeviceId(static_cast<std::uint8_t>(options.deviceId));
    d50.SetActiveSensing(options.activeSensing);
    d50.SetExclusiveReception(!options.exclusiveOff);
    d50.SetCableLimit(static_cast<std::size_t>(options.cableLimit));
    d50.SetBusyTime(std::chrono::milliseconds(options.busyMs));
    if (options.memoryFile.empty()) {
        // A D50 fresh from the factory holds its preset bank.
        d50.LoadMemoryDump(BuiltInFactoryDump());
    } else if (!Preload(d50, options.memoryFile)) {
        return 1;
    }

    SimulatorPorts ports(d50);
    ports.SetWireTimePerByte(std::chrono::microseconds(options.byteTime));
    ports.SetEcho(options.echo);
    std::vector<midi_systems::System> systems = options.systems;
    if (systems.empty()) {
        for (midi_systems::System system : midi_systems::AllSystems()) {
            if (midi_systems::Available(system)) {
                systems.push_back(system);
            }
        }
        if (systems.empty()) {
            std::cerr << "d50sim: no MIDI system available (no JACK server running, no ALSA "
                         "sequencer)\n";
            return 1;
        }
    }
    std::string opened;
    for (midi_systems::System system : systems) {
        if (opened.find(midi_systems::SystemName(system)) != std::string::npos) {
            continue; // named twice
        }
        if (const std::string error = ports.Open(system, options.name); !error.empty()) {
            std::cerr << "d50sim: " << error << "\n";
            return 1;
        }
        opened += std::string(" ") + midi_systems::SystemName(system);
    }
    AudioOutput audio(d50);
    if (options.audio) {
        if (const std::string error = audio.Open(options.name); !error.empty()) {
            std::cerr << "d50sim: " << error << "\n";
            return 1;
        }
        d50.SetNoteListener([&audio](int key, int velocity) { audio.Play(key, velocity); });
        opened += " audio";
    }
    d50.SetSender(
        [&ports](const std::uint8_t* bytes, std::size_t length) { ports.Send(bytes, length); });

    std::cout << "ready" << opened << std::endl;
    SimulatorConsole console(d50);
    std::string line;
    while (!console.QuitRequested() && std::getline(std::cin, line)) {
        const std::string answer = console.Execute(line);
        // A command that sends (dump, note, raw) answers once its messages are out.
        ports.Drain();
        std::cout << answer << std::endl;
    }
    d50.SetSender(nullptr);
    d50.SetNoteListener(nullptr);
    return 0;
}
